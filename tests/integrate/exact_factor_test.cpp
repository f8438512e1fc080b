// The exact step factor's decision, piece by piece, on values built to sit on each threshold and
// either side of it: the relative gap u = M^5 / q - 1 and its far cases, the rough and the fine
// comparison of u with expm1(L) and the rounding down where neither tells, and the walk from a
// start a few units off to the nearest value, across the ends of a binade.

#include "integrate/exact_factor.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cstdint>
#include <vector>

namespace {

using integrate::i128;
using integrate::kFarGap;
using integrate::Side;
using integrate::wide::Big;
using model::ExtParts;
using u64 = std::uint64_t;
using u128 = unsigned __int128;

// a * 2^n, bit by bit.
Big shifted(u128 a, int n) {
    Big r{};
    for (int i = 0; i < 128; ++i) {
        if ((a >> i) & 1) {
            r[(n + i) / 64] |= u64{1} << ((n + i) % 64);
        }
    }
    return r;
}

Big operator+(const Big& a, const Big& b) {
    Big r{};
    u128 carry = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const u128 t = u128{a[i]} + b[i] + carry;
        r[i] = static_cast<u64>(t);
        carry = t >> 64;
    }
    return r;
}

Big operator-(const Big& a, const Big& b) {
    Big r{};
    u64 borrow = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const u128 t = u128{a[i]} - b[i] - borrow;
        r[i] = static_cast<u64>(t);
        borrow = (t >> 64) != 0 ? 1 : 0;
    }
    return r;
}

constexpr u64 kTop = u64{1} << 63;
constexpr u64 kAllOnes = ~u64{0};

struct GapCase {
    const char* what;
    Big fifth;
    u64 significand;
    int g;
    i128 u;
};

TEST(RelativeGap, IsExactWithinItsRangeAndFarBeyondIt) {
    const u128 k = (u128{0x0123456789abcdefULL} << 64) | 0xfedcba9876543210ULL;
    const u64 odd = kTop + 12345;
    const Big q257 = shifted(kTop, 257);         // q = 2^320 at g = 257
    const Big q257top = shifted(kAllOnes, 257);  // q = (2^64 - 1) * 2^257
    const GapCase cases[] = {
        // g outside [166, 320]: no shift is made, the sign alone is known.
        {"g 165", shifted(1, 320), kAllOnes, 165, kFarGap},
        {"g 166", shifted(1, 320), kAllOnes, 166, kFarGap},
        {"g 320", shifted(1, 330) - shifted(1, 0), kTop, 320, -kFarGap},
        {"g 321", shifted(1, 330) - shifted(1, 0), kTop, 321, -kFarGap},
        // |u| * significand * 2^166 of 2^188 and just below, either sign: |u| = 2^-41.
        {"u 2^-41", q257 + shifted(1, 279), kTop, 257, kFarGap},
        {"u below 2^-41", q257 + shifted(1, 279) - shifted(1, 91), kTop, 257, (i128{1} << 125) - 1},
        {"u -2^-41", q257 - shifted(1, 279), kTop, 257, -kFarGap},
        {"u above -2^-41", q257 - shifted(1, 279) + shifted(1, 91), kTop, 257,
         -((i128{1} << 125) - 1)},
        // The same with the largest significand, where it is |u| = 2^22 / (2^64 - 1).
        {"u 2^22 / (2^64 - 1)", q257top + shifted(1, 279), kAllOnes, 257, kFarGap},
        {"u below 2^22 / (2^64 - 1)", q257top + shifted(1, 279) - shifted(1, 91), kAllOnes, 257,
         (i128{1} << 124) + (i128{1} << 60)},
        // Exactly q, and a gap of k units and a bit less than one more, either sign.
        {"u 0", shifted(odd, 260), odd, 260, 0},
        {"u k / significand", shifted(odd, 260) + shifted(k, 94) + shifted((u128{1} << 94) - 1, 0),
         odd, 260, static_cast<i128>(k / odd)},
        {"u -k / significand", shifted(odd, 260) - shifted(k, 94) - shifted((u128{1} << 94) - 1, 0),
         odd, 260, -static_cast<i128>(k / odd)},
    };
    for (const GapCase& c : cases) {
        EXPECT_TRUE(integrate::relative_gap(c.fifth, c.significand, c.g) == c.u) << c.what;
    }
}

// A logarithm L and u - expm1(L) offset by d from it.
struct Offset {
    i128 d;
    Side side;
    int fine_calls;
};

TEST(SideFromGap, TheRoughLogarithmDecidesBeyondItsAllowance) {
    const i128 rough = integrate::kRoughAllowance;
    for (const i128 L : {i128{0}, i128{1} << 100, -(i128{1} << 113) + 7, (i128{1} << 114) - 1}) {
        const i128 e = integrate::expm1_units(L);
        // At the allowance the rough side is open and the fine logarithm, here L, settles it.
        const Offset offsets[] = {
            {rough + 1, Side::below, 0},
            {rough, Side::below, 1},
            {-rough, Side::above, 1},
            {-rough - 1, Side::above, 0},
        };
        for (const Offset& o : offsets) {
            int calls = 0;
            const Side side = integrate::side_from_gap(e + o.d, L, [&] {
                ++calls;
                return L;
            });
            EXPECT_EQ(side, o.side) << static_cast<double>(L) << " " << static_cast<double>(o.d);
            EXPECT_EQ(calls, o.fine_calls);
        }
    }
}

TEST(SideFromGap, TheFineLogarithmDecidesBeyondItsAllowanceAndOpenSidesRoundDown) {
    const i128 fine = integrate::kFineAllowance;
    // The rough logarithm off by 2^52 in either direction leaves the side open.
    const i128 rough_off = i128{1} << 52;
    for (const i128 L : {i128{0}, i128{1} << 100, -(i128{1} << 113) + 7, (i128{1} << 114) - 1}) {
        const i128 e = integrate::expm1_units(L);
        const Offset offsets[] = {
            {fine + 1, Side::below, 1}, {fine, Side::below, 1},      {0, Side::below, 1},
            {-fine, Side::below, 1},    {-fine - 1, Side::above, 1},
        };
        for (const i128 off : {rough_off, -rough_off}) {
            for (const Offset& o : offsets) {
                int calls = 0;
                const Side side = integrate::side_from_gap(e + o.d, L + off, [&] {
                    ++calls;
                    return L;
                });
                EXPECT_EQ(side, o.side) << static_cast<double>(o.d);
                EXPECT_EQ(calls, o.fine_calls);
            }
        }
    }
}

TEST(SideFromGap, FarGapsGoByTheirSign) {
    const i128 largest = (i128{1} << 114) - 1;
    for (const i128 L : {largest, -largest, i128{0}}) {
        const auto never = [] {
            ADD_FAILURE() << "fine logarithm formed";
            return i128{0};
        };
        EXPECT_EQ(integrate::side_from_gap(kFarGap, L, never), Side::below);
        EXPECT_EQ(integrate::side_from_gap(-kFarGap, L, never), Side::above);
    }
}

// One unit up or down from f, across the end of a binade.
ExtParts step(ExtParts f, int direction) {
    if (direction > 0) {
        return f.significand == kAllOnes ? ExtParts{false, kTop, f.exponent + 1}
                                         : ExtParts{false, f.significand + 1, f.exponent};
    }
    return f.significand == kTop ? ExtParts{false, kAllOnes, f.exponent - 1}
                                 : ExtParts{false, f.significand - 1, f.exponent};
}

// A target y a fraction of a unit from nearest, the unit being the one on that side.
__float128 target(ExtParts nearest, double fraction) {
    const bool halved = nearest.significand == kTop && fraction < 0;
    const __float128 units =
        static_cast<__float128>(nearest.significand) + (halved ? fraction / 2 : fraction);
    return ldexpq(units, nearest.exponent);
}

TEST(WalkToNearest, ReachesTheNearestValueFromThreeUnitsAwayAcrossBinades) {
    const ExtParts nearests[] = {
        {false, kTop + 0x5555555555555555ULL, -63},  // inside a binade
        {false, kTop, -63},                          // its bottom: a shorter unit below
        {false, kTop + 1, -63},
        {false, kAllOnes, 40},  // its top
        {false, kAllOnes - 1, 40},
        // The ends of the range of y, q from 2^-16445 to 2^16384.
        {false, kTop, -3289 - 63},
        {false, kAllOnes, 3276 - 63},
    };
    for (const ExtParts& nearest : nearests) {
        for (const double fraction : {-0.49, -0.1, 0.0, 0.1, 0.49}) {
            const __float128 y = target(nearest, fraction);
            int asked = 0;
            const auto side_of = [&](u128 mid, int mid_exponent) {
                ++asked;
                return y < ldexpq(static_cast<__float128>(mid), mid_exponent) ? Side::below
                                                                              : Side::above;
            };
            for (int offset = -3; offset <= 3; ++offset) {
                ExtParts start = nearest;
                for (int n = 0; n < (offset < 0 ? -offset : offset); ++n) {
                    start = step(start, offset);
                }
                asked = 0;
                const ExtParts f = integrate::walk_to_nearest(start, side_of);
                EXPECT_TRUE(f.significand == nearest.significand && f.exponent == nearest.exponent)
                    << nearest.significand << " " << fraction << " " << offset;
                // Two questions at the end; one for each unit moved up, two for each down.
                EXPECT_EQ(asked, 2 + (offset < 0 ? -offset : 2 * offset)) << offset;
            }
        }
    }
}

// The whole decision for q = 1, where y = 1: every midpoint near it on the right side.
TEST(Midpoints, PlaceOneBetweenItsNeighbours) {
    const integrate::Midpoints one({false, kTop, -63});
    // 1 + 2^-64 and 1 - 2^-65.
    EXPECT_EQ(one.side((u128{kTop} << 1) | 1, -64), Side::below);
    EXPECT_EQ(one.side((u128{1} << 65) - 1, -65), Side::above);
    EXPECT_EQ(one.side((u128{kTop} << 1) + 5, -64), Side::below);
    EXPECT_EQ(one.side((u128{1} << 65) - 5, -65), Side::above);
}

}  // namespace
