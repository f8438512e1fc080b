// The constants of the built-in cases, digit for digit. The final times of cases 2 and 3 are one
// full period, written as twice the half period; the product is exact in doubles.

#include "dialogue/builtin_cases.hpp"

#include <array>
#include <string_view>

namespace dialogue {

namespace {

struct BuiltinCase {
    double x;
    double ydot;
    double MU;
    double TF;
    double half_width;  // the window is the square [-half_width, half_width]^2
    double XMARK;
    std::string_view CAPTION;
};

constexpr std::array<BuiltinCase, 3> kCases{{
    {0.300000161, -2.536145497, 0.012155092, 5.349501906, 1.25, 0.836892919,
     "Periodic orbit about the L1 libration point"},
    {2.840829343, -2.747640074, 0.012155085, 5.966659294 * 2, 3.0, 1.115699521,
     "Periodic orbit about the L2 libration point"},
    {-1.600000312, 2.066174572, 0.012155092, 3.151928156 * 2, 1.75, -1.005064527,
     "Periodic orbit about the L3 libration point"},
}};

}  // namespace

void set_builtin_case(std::int16_t SEL, CaseParams& params) {
    const BuiltinCase& c = kCases.at(static_cast<std::size_t>(SEL - 1));
    params.Y[1] = c.x;
    params.Y[2] = 0.0;
    params.Y[3] = 0.0;
    params.Y[4] = c.ydot;
    model::MU = c.MU;
    params.TI = 0.0;
    params.TF = c.TF;
    params.H = 0.01;
    params.XLL = -c.half_width;
    params.YLL = -c.half_width;
    params.XUR = c.half_width;
    params.YUR = c.half_width;
    params.XMARK = c.XMARK;
    params.CAPTION = c.CAPTION;
}

}  // namespace dialogue
