#pragma once
// The built-in orbits as the benchmarks run them, and the names under which the summary finds
// their figures.

#include <array>

#include "model/builtin_cases.hpp"

namespace integrate_bench {

struct Case {
    const char* name;
    double mu;
    double x, vy;  // start on the x axis moving across it
    double TF;
};

inline constexpr Case named(const char* name, const model::BuiltinCase& c) {
    return {name, c.MU, c.x, c.ydot, c.TF};
}

inline constexpr std::array<Case, 3> kCases{{
    named("L1", model::kBuiltinCases[0]),
    named("L2", model::kBuiltinCases[1]),
    named("L3", model::kBuiltinCases[2]),
}};

inline constexpr double kTOL = 1e-8;
inline constexpr double kH = 0.01;

// Counter names shared by the benchmarks and the summary.
inline constexpr const char* kPerAttempt = "s/attempt";
inline constexpr const char* kPerEvaluation = "s/eval";
inline constexpr const char* kReturnError = "return_err";
inline constexpr const char* kAttempts = "attempts";

}  // namespace integrate_bench
