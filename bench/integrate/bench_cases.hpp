#pragma once
// The built-in orbits as the benchmarks run them, and the names under which the summary finds
// their figures.

#include <array>

namespace integrate_bench {

struct Case {
    const char* name;
    double mu;
    double x, vy;  // start on the x axis moving across it
    double TF;
};

inline constexpr std::array<Case, 3> kCases{{
    {"L1", 0.012155092, 0.300000161, -2.536145497, 5.349501906},
    {"L2", 0.012155085, 2.840829343, -2.747640074, 5.966659294 * 2},
    {"L3", 0.012155092, -1.600000312, 2.066174572, 3.151928156 * 2},
}};

inline constexpr double kTOL = 1e-8;
inline constexpr double kH = 0.01;

// Counter names shared by the benchmarks and the summary.
inline constexpr const char* kPerAttempt = "s/attempt";
inline constexpr const char* kPerEvaluation = "s/eval";
inline constexpr const char* kReturnError = "return_err";
inline constexpr const char* kAttempts = "attempts";

}  // namespace integrate_bench
