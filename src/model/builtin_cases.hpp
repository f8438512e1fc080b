#pragma once
// The three built-in periodic orbits of the Earth-Moon system, about L1, L2 and L3, digit for
// digit: each starts on the x axis at time 0 moving across it. The final times of cases 2 and 3
// are one full period, written as twice the half period; the product is exact in doubles.

#include <array>
#include <string_view>

#include "model/deriv.hpp"

namespace model {

// The Earth-Moon mass ratio of cases 1 and 3.
inline constexpr double kEarthMoonMU = 0.012155092;

struct BuiltinCase {
    double x;
    double ydot;
    double MU;
    double TF;
    double half_width;  // the window is the square [-half_width, half_width]^2
    double XMARK;       // the libration point's marker on the x axis
    std::string_view CAPTION;

    // The initial state: (x, 0) with velocity (0, ydot).
    [[nodiscard]] constexpr State start() const { return State{0, x, 0, 0, ydot}; }
};

inline constexpr std::array<BuiltinCase, 3> kBuiltinCases{{
    {0.300000161, -2.536145497, kEarthMoonMU, 5.349501906, 1.25, 0.836892919,
     "Periodic orbit about the L1 libration point"},
    {2.840829343, -2.747640074, 0.012155085, 5.966659294 * 2, 3.0, 1.115699521,
     "Periodic orbit about the L2 libration point"},
    {-1.600000312, 2.066174572, kEarthMoonMU, 3.151928156 * 2, 1.75, -1.005064527,
     "Periodic orbit about the L3 libration point"},
}};

}  // namespace model
