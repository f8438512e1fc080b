// The Fehlberg 4(5) coefficients, each the double quotient of the published integers (the sign
// on the numerator), kept as compile-time constants in tableau order and copied into the
// program-wide tables on the driver's first call.

#include "integrate/fehlberg.hpp"

namespace integrate {

namespace {

constexpr double q(double p, double d) {
    return p / d;
}

constexpr Nodes kAlpha{0, 0, q(1, 4), q(3, 8), q(12, 13), 1, q(1, 2)};

constexpr Coupling kBeta{{
    {},
    {},
    {0, q(1, 4)},
    {0, q(3, 32), q(9, 32)},
    {0, q(1932, 2197), q(-7200, 2197), q(7296, 2197)},
    {0, q(439, 216), -8, q(3680, 513), q(-845, 4104)},
    {0, q(-8, 27), 2, q(-3544, 2565), q(1859, 4104), q(-11, 40)},
}};

// Fifth-order weights.
constexpr Nodes kC5{0, q(16, 135), 0, q(6656, 12825), q(28561, 56430), q(-9, 50), q(2, 55)};

// Fourth-order weights minus fifth-order ones: the local error estimate.
constexpr Nodes kCE{0, q(-1, 360), 0, q(128, 4275), q(2197, 75240), q(-1, 50), q(-2, 55)};

}  // namespace

Nodes ALPHA{};
Coupling BETA{};
Nodes C5{};
Nodes CE{};
std::int16_t TABINIT = 0;

void fill_tables() {
    ALPHA = kAlpha;
    BETA = kBeta;
    C5 = kC5;
    CE = kCE;
    TABINIT = 1;
}

}  // namespace integrate
