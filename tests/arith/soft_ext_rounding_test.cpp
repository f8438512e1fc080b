// SoftExt's roundings to an integral value, to a float and to an integer against the x87 unit's,
// bit for bit: on random values of every size and on those where rounding is decided, halves and
// integers and their neighbours, the limits of the float, tiny, huge and special values.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "arith/extended.hpp"
#include "arith/soft_ext.hpp"
#include "x87_reference.hpp"

namespace {

using arith::SoftExt;
using soft_ext_test::describe;
using soft_ext_test::Source;
using soft_ext_test::Tally;
using soft_ext_test::Value;

Value from_x87(long double x) {
    return {soft_ext_test::from_long_double(x), x};
}

// The value one unit of the extended format beside x, toward `direction`.
Value beside(const Value& x, long double direction) {
    return from_x87(std::nextafter(x.x87, direction));
}

// An odd number of `length` bits times 2^-1: an integer and a half, below 2^63.
Value half_past(Source& s, int length) {
    return Source::value(s.coin(), s.odd(length) << (64 - length), length - 2);
}

// An integer of `length` bits.
Value integer(Source& s, int length) {
    const std::uint64_t top = std::uint64_t{1} << 63;
    return Source::value(s.coin(), (s.bits() | top) >> (64 - length) << (64 - length), length - 1);
}

// Zeros, infinities, NaNs, the extremes, and the values about 1/2, 1, 3/2 and 2^63 where a
// rounding to an integral value changes its mind.
std::vector<Value> special_values() {
    constexpr long double kHalfUnit = 0x1p-64L;  // of a value just below 1
    const long double magnitudes[] = {0.0L,
                                      std::numeric_limits<long double>::infinity(),
                                      std::numeric_limits<long double>::quiet_NaN(),
                                      std::numeric_limits<long double>::denorm_min(),
                                      std::numeric_limits<long double>::min(),
                                      std::numeric_limits<long double>::max(),
                                      0.5L,
                                      0.5L - kHalfUnit / 2,
                                      0.5L + kHalfUnit,
                                      1.0L - kHalfUnit,
                                      1.0L,
                                      1.5L,
                                      2.5L,
                                      0x1p63L - 0.5L,
                                      0x1p63L - 1.5L,
                                      0x1p63L,
                                      0x1p64L - 1.0L,
                                      0x1p64L,
                                      FLT_MAX,
                                      FLT_MIN,
                                      std::numeric_limits<float>::denorm_min()};
    std::vector<Value> values;
    for (const long double m : magnitudes) {
        values.push_back(from_x87(m));
        values.push_back(from_x87(-m));
    }
    return values;
}

// Values of every kind an integral rounding meets; `i` picks the kind.
Value integral_operand(Source& s, long i) {
    switch (i % 8) {
        case 0:
            return s.value(s.uniform(-3, 66));  // fraction bits from all to none
        case 1:
            return s.value(s.uniform(-16445, 16383));
        case 2:
            return s.value(s.uniform(-16445, -2));  // below 1/2, subnormals included
        case 3:
            return half_past(s, s.uniform(1, 64));
        case 4:
        case 5: {
            const Value half = half_past(s, s.uniform(1, 64));
            return beside(half, s.coin() ? INFINITY : -INFINITY);
        }
        case 6:
            return integer(s, s.uniform(1, 64));
        default: {
            const Value whole = integer(s, s.uniform(1, 64));
            return beside(whole, s.coin() ? INFINITY : -INFINITY);
        }
    }
}

TEST(SoftExtRounding, IntegralValuesAreTheX87Units) {
    Source s(0x5eed1217);
    std::vector<Value> values = special_values();
    const long n = soft_ext_test::samples(6'000'000);
    for (long i = 0; i < n; ++i) {
        values.push_back(integral_operand(s, i));
    }
    Tally tally;
    for (const Value& x : values) {
        tally.check([&] { return "rint " + describe(x); }, arith::rint(x.soft), std::rint(x.x87));
        tally.check([&] { return "floor " + describe(x); }, arith::floor(x.soft),
                    std::floor(x.x87));
        tally.check([&] { return "ceil " + describe(x); }, arith::ceil(x.soft), std::ceil(x.x87));
    }
    RecordProperty("operands", std::to_string(tally.checked()));
    EXPECT_EQ(tally.mismatched(), 0) << tally.first();
}

// Only where the built-in conversion is defined: the truncated value fits the integer type.
TEST(SoftExtRounding, TruncatesToIntegersAsTheX87Unit) {
    Source s(0x5eed7e17);
    std::vector<Value> values = special_values();
    const long n = soft_ext_test::samples(4'000'000);
    for (long i = 0; i < n; ++i) {
        values.push_back(i % 2 == 0 ? integral_operand(s, i) : s.value(s.uniform(-3, 34)));
    }
    long checked = 0;
    long mismatched = 0;
    std::string first;
    const auto compare = [&](const Value& x, auto soft, auto x87) {
        ++checked;
        if (soft != x87 && ++mismatched <= 5) {
            first += describe(x) + ": " + std::to_string(soft) + " instead of " +
                     std::to_string(x87) + "\n";
        }
    };
    for (const Value& x : values) {
        if (!std::isfinite(x.x87)) {
            continue;
        }
        if (std::fabs(x.x87) < 0x1p31L) {
            compare(x, static_cast<int>(x.soft), static_cast<int>(x.x87));
        }
        if (std::fabs(x.x87) < 0x1p63L) {
            compare(x, static_cast<std::int64_t>(x.soft), static_cast<std::int64_t>(x.x87));
        }
        if (x.x87 > -1 && x.x87 < 0x1p64L) {
            compare(x, static_cast<std::uint64_t>(x.soft), static_cast<std::uint64_t>(x.x87));
        }
    }
    compare(from_x87(-0x1p63L), static_cast<std::int64_t>(SoftExt{INT64_MIN}), INT64_MIN);
    RecordProperty("operands", std::to_string(checked));
    EXPECT_GT(checked, n);
    EXPECT_EQ(mismatched, 0) << first;
}

bool same_float(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The leading-bit exponent of a value in the float's subnormal range or near its overflow.
int float_limit(Source& s) {
    return s.coin() ? s.uniform(-152, -124) : s.uniform(124, 129);
}

// Random values across and beyond the float range, and values halfway between two floats or one
// unit of the extended format beside that, normal and subnormal, with both parities below.
TEST(SoftExtRounding, StoresToFloatAsTheX87Unit) {
    Source s(0x5eedf10a);
    std::vector<Value> values = special_values();
    const long n = soft_ext_test::samples(8'000'000);
    for (long i = 0; i < n; ++i) {
        const int exponent = i % 2 ? s.uniform(-170, 140) : float_limit(s);
        std::uint64_t sig = s.significand();
        if (i % 3 != 0) {
            // The bits that do not fit the float at this exponent: exactly half, or one off.
            const int dropped = std::min(65, std::max(40, -86 - exponent));
            if (dropped <= 64) {
                const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
                const std::uint64_t mask = dropped == 64 ? ~std::uint64_t{0} : (half << 1) - 1;
                sig = (sig & ~mask) | (half + static_cast<std::uint64_t>(s.uniform(-1, 1)));
                sig |= std::uint64_t{1} << 63;
            }
        }
        values.push_back(Source::value(s.coin(), sig, exponent));
    }
    long mismatched = 0;
    std::string first;
    for (const Value& x : values) {
        const auto soft = static_cast<float>(x.soft);
        const auto x87 = static_cast<float>(x.x87);
        if (!same_float(soft, x87) && ++mismatched <= 5) {
            char text[80];
            std::snprintf(text, sizeof text, ": %a instead of %a\n", soft, x87);
            first += describe(x) + text;
        }
    }
    RecordProperty("operands", std::to_string(values.size()));
    EXPECT_EQ(mismatched, 0) << first;
}

TEST(SoftExtRounding, ClassifiesAsTheX87Unit) {
    for (const Value& x : special_values()) {
        EXPECT_EQ(isnan(x.soft), std::isnan(x.x87)) << describe(x);
        EXPECT_EQ(isfinite(x.soft), std::isfinite(x.x87)) << describe(x);
    }
}

// The program's own type, whichever the build chose: the roundings the screen relies on.
TEST(ExtRounding, RoundsAsTheScreenNeeds) {
    using arith::Ext;
    struct Case {
        double x, rint, floor, ceil;
    };
    const Case cases[] = {
        {2.5, 2, 2, 3},
        {3.5, 4, 3, 4},
        {-2.5, -2, -3, -2},
        {-0.5, -0.0, -1, -0.0},
        {0.4999999999999999, 0, 0, 1},
        {239.4999924, 239, 239, 240},
        {-1e300, -1e300, -1e300, -1e300},
    };
    for (const Case& c : cases) {
        const Ext x = c.x;
        EXPECT_TRUE(soft_ext_test::same(arith::store(arith::rint(x)), c.rint)) << c.x;
        EXPECT_TRUE(soft_ext_test::same(arith::store(arith::floor(x)), c.floor)) << c.x;
        EXPECT_TRUE(soft_ext_test::same(arith::store(arith::ceil(x)), c.ceil)) << c.x;
    }
    // 0.5 + 2^-64 is a number only the wide type holds, and it rounds up.
    EXPECT_EQ(arith::store(arith::rint(Ext{0.5} + 0x1p-64)), 1.0);
    EXPECT_EQ(static_cast<int>(Ext{-638.75}), -638);
    EXPECT_EQ(static_cast<float>(Ext{479} / 7), static_cast<float>(479.0L / 7));
    const Ext zero = 0;
    EXPECT_TRUE(arith::isnan(zero / zero));
    EXPECT_FALSE(arith::isfinite(1 / zero));
    EXPECT_TRUE(arith::isfinite(Ext{DBL_MAX} * 2));
}

}  // namespace
