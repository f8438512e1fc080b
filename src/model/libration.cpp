// Each collinear point is solved for in the variable that keeps its x exact to the last bit:
// the distance r from the nearer primary, or, for L1 near MU = 1/2, where x itself is near 0, its
// offset u from the midpoint of the primaries. Each equation is rearranged so that no two terms of
// size 1 cancel: for a small MU, L1 and L2 stand a Hill radius (MU / 3)^(1/3) from the Moon, and
// the pulls that balance there are of that size, not of 1. The variable and every intermediate keep
// the 64-bit significand and the wide exponent range of the program's arithmetic, so that r^3 stays
// far from underflow even for the smallest subnormal MU, and x is rounded to a double once.
//
// For 1/2 < MU < 1 the frame mirrored about the centre of mass is the problem with mass ratio
// 1 - MU (exact then): L1 mirrors to L1, and L2 and L3 to each other. From MU = 1 on the first
// primary has no mass or a negative one, and the one equilibrium left on the axis is found as x.

#include "model/libration.hpp"

#include <cstdint>
#include <limits>

#include "arith/extended.hpp"

namespace model {

namespace {

using arith::Ext;
using arith::store;

struct ValueAndSlope {
    Ext f;
    Ext slope;
};

struct Root {
    Ext v;
    int steps;
};

// Far more than the six or so steps the starting points below need; the tests count them.
constexpr int kMaxNewtonSteps = 64;

// Newton's method from v. Converging quadratically, the steps shrink until rounding alone sets
// them; the iteration stops at the first step that no longer shrinks once the steps are small
// against v, or when a step leaves v as it is.
template <class Function>
Root newton(Ext v, Function value_and_slope) {
    Ext last_step = 0;
    for (int steps = 0; steps < kMaxNewtonSteps; ++steps) {
        const ValueAndSlope at = value_and_slope(v);
        const Ext step = at.f / at.slope;
        const Ext next = v - step;
        if (next == v || (steps > 0 && !(arith::fabs(step) < arith::fabs(last_step)) &&
                          arith::fabs(step) <= 0x1p-40 * arith::fabs(v))) {
            return {v, steps};
        }
        last_step = step;
        v = next;
    }
    return {v, kMaxNewtonSteps};
}

// a^(1/3) for a > 0, finite: Newton's method from a power of two above the root falls
// monotonically onto it.
Ext cube_root(Ext a) {
    const int bits = arith::split(a).exponent + 64;           // a < 2^bits
    const int k = bits >= 0 ? (bits + 2) / 3 : -(-bits / 3);  // ceil(bits / 3)
    Ext r =
        arith::join({.negative = false, .significand = std::uint64_t{1} << 63, .exponent = k - 63});
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const Ext next = (2 * r + a / (r * r)) / 3;
        if (!(next < r)) {
            return r;
        }
        r = next;
    }
    return r;
}

// L1 as r, its distance from the Moon: with d1 = 1 - r the distance from the Earth,
//   f(r) = MU / r^2 - r - (1 - MU) r (2 - r) / d1^2,
// the collinear equation with x = 1 - MU - r and 1 / d1^2 - 1 written as r (2 - r) / d1^2.
Root l1_by_distance(Ext mu, Ext hill) {
    return newton(hill * (1 - hill / 3), [mu](Ext r) {
        const Ext d1 = 1 - r;
        return ValueAndSlope{(mu / (r * r) - r) - ((1 - mu) * (r * (2 - r))) / (d1 * d1),
                             (-2 * mu / ((r * r) * r) - 1) - (2 * (1 - mu)) / ((d1 * d1) * d1)};
    });
}

// L1 as u, its offset from the midpoint 1/2 - MU = e of the primaries: with d1 = 1/2 + u and
// d2 = 1/2 - u,
//   f(u) = e + u + (u - 2 e (1/4 + u^2)) / (d1 d2)^2,
// where every term vanishes with u and e, so none is lost to the others as MU nears 1/2.
Root l1_by_offset(Ext mu, Ext e) {
    return newton(7 * e / 17, [mu, e](Ext u) {
        const Ext d1 = 0.5 + u;
        const Ext d2 = 0.5 - u;
        const Ext p = d1 * d2;
        return ValueAndSlope{(e + u) + (u - (2 * e) * (0.25 + u * u)) / (p * p),
                             (1 + (2 * (1 - mu)) / ((d1 * d1) * d1)) + (2 * mu) / ((d2 * d2) * d2)};
    });
}

// L2 as r, its distance from the Moon: with d1 = 1 + r,
//   f(r) = (1 - MU) r (2 + r) / d1^2 + r - MU / r^2.
Root l2_by_distance(Ext mu, Ext hill) {
    return newton(hill * (1 + hill / 3), [mu](Ext r) {
        const Ext d1 = 1 + r;
        return ValueAndSlope{(((1 - mu) * (r * (2 + r))) / (d1 * d1) + r) - mu / (r * r),
                             ((2 * (1 - mu)) / ((d1 * d1) * d1) + 1) + (2 * mu) / ((r * r) * r)};
    });
}

// L3 as s, its distance from the Earth, which is near 1: with d2 = 1 + s,
//   f(s) = (1 - MU) / s^2 + MU / d2^2 - MU - s.
// x = -MU - s has units of 2^-52 there, so the cancellation of the terms of size 1 costs nothing.
Root l3_by_distance(Ext mu) {
    return newton(1 - (7 * mu) / 12, [mu](Ext s) {
        const Ext d2 = 1 + s;
        return ValueAndSlope{(((1 - mu) / (s * s) + mu / (d2 * d2)) - mu) - s,
                             ((-2 * (1 - mu)) / ((s * s) * s) - (2 * mu) / ((d2 * d2) * d2)) - 1};
    });
}

// For MU >= 1 (a first primary of no or negative mass) the one collinear equilibrium, right of
// the Moon, as x itself: with d1 = x + MU and d2 = x + MU - 1, the pulls of both primaries over a
// common denominator, whose numerator
//   N = -(3 MU (MU - 1) + 1) - (4 MU - 2) x - x^2
// is a sum of terms of one sign there, so that f(x) = x + N / (d1 d2)^2 keeps its bits while the
// two pulls, each of size 1 / MU, cancel to about 3 / MU^2.
Root beyond_the_moon(Ext mu) {
    const Ext start = 3 / (mu * mu);
    return newton(start < 1 ? start : Ext{1}, [mu](Ext x) {
        const Ext d1 = x + mu;
        const Ext d2 = x + (mu - 1);
        const Ext n = (-(3 * mu * (mu - 1) + 1) - (4 * mu - 2) * x) - x * x;
        const Ext dn = -(4 * mu - 2) - 2 * x;
        const Ext p = d1 * d2;
        const Ext denominator = p * p;
        const Ext d_denominator = 2 * p * (d1 + d2);
        return ValueAndSlope{x + n / denominator, 1 + (dn * denominator - n * d_denominator) /
                                                          (denominator * denominator)};
    });
}

// Below this MU, L1 is found by its distance from the Moon, from the Hill radius; at and above,
// by its offset from the midpoint.
constexpr double kL1ByOffsetFrom = 0.125;

// The collinear points for 0 < MU <= 1/2.
CollinearPoint lighter_moon(int index, double MU) {
    const Ext mu = MU;
    if (index == 2) {
        const Root s = l3_by_distance(mu);
        return {store(-mu - s.v), s.steps};
    }
    if (index == 0 && MU >= kL1ByOffsetFrom) {
        const Ext e = 0.5 - mu;
        const Root u = l1_by_offset(mu, e);
        return {store(e + u.v), u.steps};
    }
    const Ext hill = cube_root(mu / 3);
    if (index == 0) {
        const Root r = l1_by_distance(mu, hill);
        return {store((1 - mu) - r.v), r.steps};
    }
    const Root r = l2_by_distance(mu, hill);
    return {store((1 - mu) + r.v), r.steps};
}

}  // namespace

CollinearPoint collinear_point(int index, double MU) {
    if (!(MU < 1)) {
        if (index != 1 || !(MU <= std::numeric_limits<double>::max())) {
            return {std::numeric_limits<double>::quiet_NaN(), 0};
        }
        const Root x = beyond_the_moon(MU);
        return {store(x.v), x.steps};
    }
    if (MU > 0.5) {
        constexpr int kMirrored[3] = {0, 2, 1};
        const CollinearPoint p = lighter_moon(kMirrored[index], store(1 - Ext{MU}));
        return {-p.x, p.newton_steps};
    }
    return lighter_moon(index, MU);
}

std::array<LibrationPoint, 5> libration_points(double MU) {
    // sqrt(3) / 2 as the correctly rounded double.
    constexpr double kHalfRoot3 = 0.8660254037844386;
    const double apex_x = store(Ext{0.5} - MU);
    return {{{collinear_point(0, MU).x, 0.0},
             {collinear_point(1, MU).x, 0.0},
             {collinear_point(2, MU).x, 0.0},
             {apex_x, kHalfRoot3},
             {apex_x, -kHalfRoot3}}};
}

}  // namespace model
