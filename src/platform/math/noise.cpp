/*
 * Computes gradient noise for a point from the four corners of its lattice cell. split separates
 * each coordinate into a cell number and an offset, perm hashes the corners, grad turns each hash
 * into a slope contribution, and fade and mix blend the four values. The result depends only on
 * the arguments and a constant table.
 */
#include "platform/math/noise.h"

#include <cmath>

namespace bl {

namespace {
// Ken Perlin's reference permutation.
constexpr unsigned char kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int perm(int i) {
  return kPerm[i & 255];
}
double fade(double t) {
  // Rises from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells
  // join without a visible crease; fade(0.5) is 0.5.
  return t * t * t * (t * (t * 6 - 15) + 10);
}
double mix(double a, double b, double t) {
  return a + t * (b - a);
}
// The 12 improved-noise edge gradients, sliced at z = 0.
double grad(int hash, double x, double y) {
  // The low four hash bits pick the gradient: 0 gives x + y, 5 gives -x, 14 gives y - x.
  const int h = hash & 15;
  const double u = h < 8 ? x : y;
  const double v = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0);
  return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}
// Lattice cell (mod 256) and fractional part.
void split(float v, int& cell, double& frac) {
  const double f = std::floor(static_cast<double>(v));
  // fmod comes before the cast because a large float would not fit in an int. The mask then wraps
  // negatives: v = -0.25 has floor -1, giving cell 255 and fraction 0.75.
  cell = static_cast<int>(std::fmod(f, 256.0)) & 255;
  frac = static_cast<double>(v) - f;
}
}  // namespace

float perlinNoise(float x, float y) {
  // Infinity and NaN have no cell, and converting them to int would be undefined.
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  int xi, yi;
  double xf, yf;
  split(x, xi, xf);
  split(y, yi, yf);
  const double u = fade(xf), v = fade(yf);
  // Cell 255 has cell 0 as its right neighbour because perm masks its index, which makes the
  // pattern tile.
  const int a = perm(xi) + yi, b = perm(xi + 1) + yi;
  // Each corner gets the offset measured from itself, hence the - 1 for the right and upper
  // corners.
  const double raw = mix(mix(grad(perm(a), xf, yf), grad(perm(b), xf - 1, yf), u),
                         mix(grad(perm(a + 1), xf, yf - 1), grad(perm(b + 1), xf - 1, yf - 1), u), v);
  const double n = 0.5 + 0.5 * raw;
  return static_cast<float>(n < 0.0 ? 0.0 : (n > 1.0 ? 1.0 : n));
}

}  // namespace bl
