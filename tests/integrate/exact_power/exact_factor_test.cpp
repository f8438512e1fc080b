// The exact step factor's decision, piece by piece, on values built to sit on each threshold and
// either side of it: the relative gap u = M^5 / q - 1 and its far cases, the rough and the fine
// comparison of u with expm1(L) and the rounding down where neither tells, and the walk from a
// start a few units off to the nearest value, across the ends of a binade.

#include "integrate/exact_power/exact_factor.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cstdint>
#include <vector>

namespace {

using arith::ExtParts;
using integrate::exact_power::i128;
using integrate::exact_power::kFarGap;
using integrate::exact_power::Side;
using integrate::exact_power::wide::Big;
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
        // g either side of each end of [166, 320]: outside it no shift is made, and the sign alone
        // is known; inside it the gap is formed and found far.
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
        EXPECT_TRUE(integrate::exact_power::relative_gap(c.fifth, c.significand, c.g) == c.u)
            << c.what;
    }
}

// A rough logarithm, u as an offset from expm1 of it or of the fine one, and the side.
struct Probe {
    i128 rough_off;   // the rough logarithm less the fine one
    bool from_rough;  // the offset is from expm1 of the rough logarithm, else of the fine one
    i128 offset;
    Side side;
};

// q = significand * 2^(binade - 63) for some binades across the range, with L its fine logarithm.
struct Q {
    u64 significand;
    int binade;
};
constexpr Q kQs[] = {{kTop, 0},
                     {kTop + 0x123456789abcdefULL, 1000},
                     {kAllOnes, 16383},
                     {kTop + 3, -16445},
                     {kAllOnes - 2, -1}};

TEST(SideFromGap, TheRoughLogarithmDecidesBeyondItsAllowance) {
    const i128 rough = integrate::exact_power::kRoughAllowance;
    const i128 off = i128{1} << 54;  // the rough logarithm taken 2^54 off: the fine one disagrees
    const Probe probes[] = {
        {-off, true, rough + 1, Side::below},
        {-off, true, rough, Side::above},
        {off, true, -rough - 1, Side::above},
        {off, true, -rough, Side::below},
        // Within its allowance from both sides: the fine one agrees.
        {0, true, rough + 1, Side::below},
        {0, true, rough, Side::below},
        {0, true, -rough, Side::above},
        {0, true, -rough - 1, Side::above},
    };
    for (const Q& q : kQs) {
        const i128 L = integrate::exact_power::fine_log(q.significand, q.binade);
        for (const Probe& p : probes) {
            const i128 rough_log = L + p.rough_off;
            const i128 u =
                integrate::exact_power::expm1_units(p.from_rough ? rough_log : L) + p.offset;
            EXPECT_EQ(integrate::exact_power::side_from_gap(u, rough_log, q.significand, q.binade),
                      p.side)
                << q.binade << " " << static_cast<double>(p.offset);
        }
    }
}

TEST(SideFromGap, TheFineLogarithmDecidesBeyondItsAllowanceAndOpenSidesRoundDown) {
    const i128 fine = integrate::exact_power::kFineAllowance;
    const i128 off = i128{1} << 52;  // the rough logarithm leaves the side open
    for (const Q& q : kQs) {
        const i128 L = integrate::exact_power::fine_log(q.significand, q.binade);
        for (const i128 rough_off : {off, -off}) {
            const Probe probes[] = {
                {rough_off, false, fine + 1, Side::below},  {rough_off, false, fine, Side::below},
                {rough_off, false, 0, Side::below},         {rough_off, false, -fine, Side::below},
                {rough_off, false, -fine - 1, Side::above},
            };
            for (const Probe& p : probes) {
                const i128 u = integrate::exact_power::expm1_units(L) + p.offset;
                EXPECT_EQ(integrate::exact_power::side_from_gap(u, L + p.rough_off, q.significand,
                                                                q.binade),
                          p.side)
                    << q.binade << " " << static_cast<double>(p.offset);
            }
        }
    }
}

TEST(SideFromGap, FarGapsGoByTheirSign) {
    for (const Q& q : kQs) {
        const i128 L = integrate::exact_power::fine_log(q.significand, q.binade);
        EXPECT_EQ(integrate::exact_power::side_from_gap(kFarGap, L, q.significand, q.binade),
                  Side::below);
        EXPECT_EQ(integrate::exact_power::side_from_gap(-kFarGap, L, q.significand, q.binade),
                  Side::above);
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

ExtParts steps(ExtParts f, int n) {
    for (int i = 0; i < (n < 0 ? -n : n); ++i) {
        f = step(f, n);
    }
    return f;
}

// y to 113 bits, rounded to a 64-bit significand, where it lies clear of a midpoint.
ExtParts nearest_of(__float128 y) {
    const int binade = ilogbq(y);
    const __float128 units = ldexpq(y, 63 - binade);
    EXPECT_GT(fabsq(units - floorq(units) - static_cast<__float128>(0.5)), 0x1p-40);
    const auto significand = static_cast<unsigned __int128>(rintq(units));
    return significand >> 64 ? ExtParts{false, kTop, binade - 62}
                             : ExtParts{false, static_cast<u64>(significand), binade - 63};
}

bool same(const ExtParts& a, const ExtParts& b) {
    return a.significand == b.significand && a.exponent == b.exponent;
}

// q^kFifth for q = significand * 2^exponent, kFifth = ((2^66 + 1) / 5) * 2^-66 exactly.
__float128 power(const ExtParts& q) {
    const __float128 fifth = ldexpq(static_cast<__float128>(((u128{1} << 66) + 1) / 5), -66);
    return powq(ldexpq(static_cast<__float128>(q.significand), q.exponent), fifth);
}

// q = 2^(5k) puts y = 2^(k (1 + 2^-66)) just above 2^k, or for k below 0 just below, some
// hundredths or tenths of a unit per k: walks that cross the ends of binades both ways. And q
// anywhere else.
TEST(WalkToNearest, ReachesTheNearestValueFromThreeUnitsAway) {
    std::vector<ExtParts> qs;
    for (const int k : {-3289, -20, -6, -3, -2, -1, 1, 2, 6, 20, 3276}) {
        qs.push_back({false, kTop, 5 * k - 63});
    }
    for (const u64 significand : {kTop + u64{0x0f0f0f0f0f0f0f0f}, kAllOnes - 12345}) {
        for (const int exponent : {-16000, -63, -60, 1000}) {
            qs.push_back({false, significand, exponent});
        }
    }
    for (const ExtParts& q : qs) {
        const ExtParts nearest = nearest_of(power(q));
        const integrate::exact_power::Midpoints midpoints(q);
        for (int offset = -3; offset <= 3; ++offset) {
            EXPECT_TRUE(
                same(integrate::exact_power::walk_to_nearest(steps(nearest, offset), midpoints),
                     nearest))
                << q.significand << " " << q.exponent << " " << offset;
        }
        // The walk is bounded: from further away it stops short.
        EXPECT_TRUE(same(integrate::exact_power::walk_to_nearest(steps(nearest, 5), midpoints),
                         step(nearest, 1)));
        EXPECT_TRUE(same(integrate::exact_power::walk_to_nearest(steps(nearest, -5), midpoints),
                         step(nearest, -1)));
    }
}

// The whole decision for q = 1, where y = 1: every midpoint near it on the right side.
TEST(Midpoints, PlaceOneBetweenItsNeighbours) {
    const integrate::exact_power::Midpoints one({false, kTop, -63});
    // 1 + 2^-64 and 1 - 2^-65.
    EXPECT_EQ(one.side((u128{kTop} << 1) | 1, -64), Side::below);
    EXPECT_EQ(one.side((u128{1} << 65) - 1, -65), Side::above);
    EXPECT_EQ(one.side((u128{kTop} << 1) + 5, -64), Side::below);
    EXPECT_EQ(one.side((u128{1} << 65) - 5, -65), Side::above);
}

}  // namespace
