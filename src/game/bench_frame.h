#pragma once
// The whole-game benchmarks step frames as the headless runner does.
namespace busline {

inline constexpr double kBenchFrameSeconds = 1.0 / 60;  // s of game time per frame

}  // namespace busline
