#pragma once

namespace bl {

// Deterministic 2D improved Perlin noise mapped to 0..1 (0.5 + 0.5 * raw, clamped).
// Smooth, 0.5 at integer lattice points, repeats with period 256 in x and y.
float perlinNoise(float x, float y);

}  // namespace bl
