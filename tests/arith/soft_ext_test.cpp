// SoftExt against the x87 unit, bit for bit, as extended values and as the doubles they are
// stored to: every operation on millions of random operands of the shapes where rounding is
// hard (exponent gaps, cancellation, exact ties, results at the limits of the double and of the
// extended range), and every pair of special values.

#include "arith/soft_ext.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "arith/extended.hpp"
#include "x87_reference.hpp"

namespace {

using arith::SoftExt;
using soft_ext_test::describe;
using soft_ext_test::Source;
using soft_ext_test::Tally;
using soft_ext_test::Value;

enum class Op { kAdd, kSubtract, kMultiply, kDivide };

SoftExt apply(Op op, SoftExt a, SoftExt b) {
    switch (op) {
        case Op::kAdd:
            return a + b;
        case Op::kSubtract:
            return a - b;
        case Op::kMultiply:
            return a * b;
        case Op::kDivide:
            return a / b;
    }
    return {};
}

long double apply(Op op, long double a, long double b) {
    switch (op) {
        case Op::kAdd:
            return a + b;
        case Op::kSubtract:
            return a - b;
        case Op::kMultiply:
            return a * b;
        case Op::kDivide:
            return a / b;
    }
    return 0;
}

const char* name(Op op) {
    switch (op) {
        case Op::kAdd:
            return "Add";
        case Op::kSubtract:
            return "Subtract";
        case Op::kMultiply:
            return "Multiply";
        case Op::kDivide:
            return "Divide";
    }
    return "";
}

int leading_zeros(unsigned __int128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? __builtin_clzll(high) : 64 + __builtin_clzll(static_cast<std::uint64_t>(x));
}

// Exponents of operands in the extended range that put the result of `op` near `target`: for a
// sum the larger operand there, for a product or quotient the two spread as widely as the range
// allows.
std::pair<int, int> exponents_for(Op op, int target, int gap, Source& s) {
    constexpr int kLowest = -16445;
    constexpr int kHighest = 16383;
    switch (op) {
        case Op::kAdd:
        case Op::kSubtract: {
            const int e = std::min(target, kHighest);
            return {e, std::max(e - gap, kLowest)};
        }
        case Op::kMultiply: {
            const int e = s.uniform(std::max(kLowest, target - kHighest),
                                    std::min(kHighest, target - kLowest));
            return {e, target - e};
        }
        case Op::kDivide: {
            const int e = s.uniform(std::max(kLowest, target + kLowest),
                                    std::min(kHighest, target + kHighest));
            return {e, e - target};
        }
    }
    return {0, 0};
}

// The leading-bit exponent of a result in the double's subnormal range or near its overflow;
// or, for the extended range itself, near its own.
int double_limit(Source& s) {
    return s.coin() ? s.uniform(-1090, -1015) : s.uniform(1015, 1026);
}
int extended_limit(Source& s) {
    return s.coin() ? s.uniform(-16460, -16370) : s.uniform(16370, 16390);
}

struct Shape {
    const char* name;
    long count;
    std::pair<Value, Value> (*make)(Op, Source&);
};

const Shape kShapes[] = {
    {"Random", 4'000'000,
     [](Op, Source& s) {
         return std::pair{s.value(s.uniform(-90, 90)), s.value(s.uniform(-90, 90))};
     }},
    // Gaps from none to well beyond the significand, either way round.
    {"ExponentGaps", 5'000'000,
     [](Op, Source& s) {
         const int e = s.uniform(-300, 300);
         return std::pair{s.value(e), s.value(e - s.uniform(-140, 140))};
     }},
    // b shares a's leading bits, at the same exponent or one off; a sum subtracts.
    {"Cancellation", 4'000'000,
     [](Op op, Source& s) {
         const Value a = s.value(s.uniform(-200, 200));
         const arith::ExtParts p = split(a.soft);
         const int kept = s.uniform(1, 64);
         const std::uint64_t low = kept == 64 ? 0 : s.bits() >> kept;
         const std::uint64_t high =
             kept == 64 ? p.significand : (p.significand >> (64 - kept)) << (64 - kept);
         const bool negative = (op == Op::kSubtract) == p.negative;
         return std::pair{a, Source::value(op == Op::kAdd ? !p.negative : negative,
                                           high | low | (std::uint64_t{1} << 63),
                                           p.exponent + 63 + s.uniform(-1, 1))};
     }},
    // Exact results that lie halfway between two extended values, or just beside that.
    {"Ties", 4'000'000,
     [](Op op, Source& s) {
         const int e = s.uniform(-100, 100);
         switch (op) {
             case Op::kAdd:
             case Op::kSubtract: {
                 // b's lowest bit is half a unit of a's last place.
                 const Value a = s.value(e);
                 const int length = s.uniform(1, 64);
                 const std::uint64_t m = s.odd(length);
                 return std::pair{a,
                                  Source::value(s.coin(), m << (64 - length), e - 64 + length - 1)};
             }
             case Op::kMultiply: {
                 // Odd factors whose product has 65 or 66 bits.
                 const int la = s.uniform(2, 64);
                 const int lb = 66 - la > 64 ? 64 : 66 - la;
                 return std::pair{Source::value(s.coin(), s.odd(la) << (64 - la), e),
                                  Source::value(s.coin(), s.odd(lb) << (64 - lb), -e)};
             }
             case Op::kDivide: {
                 // a = q * m exactly, so a / m = q: of 54 bits, a tie when stored to double.
                 const int lm = s.uniform(1, 10);
                 const int lq = s.uniform(40, 64 - lm);
                 const std::uint64_t m = s.odd(lm);
                 const unsigned __int128 a = static_cast<unsigned __int128>(s.odd(lq)) * m;
                 const int la = 128 - leading_zeros(a);
                 return std::pair{
                     Source::value(s.coin(), static_cast<std::uint64_t>(a) << (64 - la), e + la),
                     Source::value(s.coin(), m << (64 - lm), lm - 1)};
             }
         }
         return std::pair{s.value(0), s.value(0)};
     }},
    // Significands of mostly ones, the gaps at the edges of a word: sums that carry and then
    // round up to the next power of two, differences that borrow across the word.
    {"RunsOfOnes", 2'000'000,
     [](Op, Source& s) {
         const auto ones = [&s] {
             const std::uint64_t run = ~std::uint64_t{0} << s.uniform(0, 12);
             return run | (s.coin() ? s.bits() & 0xFFF : 0);
         };
         const int e = s.uniform(-100, 100);
         const int gaps[] = {0, 1, 2, 62, 63, 64, 65, 66, 126, 127, 128, 129};
         const int gap = s.coin() ? gaps[s.uniform(0, 11)] : s.uniform(0, 130);
         return std::pair{Source::value(s.coin(), ones(), e),
                          Source::value(s.coin(), ones(), e - gap)};
     }},
    {"NearTheDoubleLimits", 5'000'000,
     [](Op op, Source& s) {
         const auto [ea, eb] = exponents_for(op, double_limit(s), s.uniform(-70, 70), s);
         return std::pair{s.value(ea), s.value(eb)};
     }},
    {"NearTheExtendedLimits", 3'000'000,
     [](Op op, Source& s) {
         const auto [ea, eb] = exponents_for(op, extended_limit(s), s.uniform(-70, 70), s);
         return std::pair{s.value(ea), s.value(eb)};
     }},
};

struct BinaryCase {
    Op op;
    const Shape* shape;
};

void PrintTo(const BinaryCase& c, std::ostream* os) {
    *os << name(c.op) << " on " << c.shape->name;
}

class BinaryOp : public testing::TestWithParam<BinaryCase> {};

TEST_P(BinaryOp, MatchesTheX87Unit) {
    const Op op = GetParam().op;
    const Shape* shape = GetParam().shape;
    Source s(0x5eed0000 + static_cast<int>(op) * 131 + (shape - kShapes));
    Tally tally;
    const long n = soft_ext_test::samples(shape->count);
    for (long i = 0; i < n; ++i) {
        const auto operands = shape->make(op, s);
        const Value& a = operands.first;
        const Value& b = operands.second;
        tally.check([&] { return describe(a) + " " + name(op) + " " + describe(b); },
                    apply(op, a.soft, b.soft), apply(op, a.x87, b.x87));
    }
    RecordProperty("operands", std::to_string(tally.checked()));
    EXPECT_EQ(tally.mismatched(), 0) << tally.first();
}

std::vector<BinaryCase> binary_cases() {
    std::vector<BinaryCase> cases;
    for (const Op op : {Op::kAdd, Op::kSubtract, Op::kMultiply, Op::kDivide}) {
        for (const Shape& shape : kShapes) {
            cases.push_back({op, &shape});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Operands, BinaryOp, testing::ValuesIn(binary_cases()),
                         [](const testing::TestParamInfo<BinaryCase>& info) {
                             return std::string(name(info.param.op)) + info.param.shape->name;
                         });

// Every pair of zeros, infinities, NaN, the extremes of both formats and a few ordinary values.
std::vector<Value> special_values() {
    std::vector<Value> values;
    const long double magnitudes[] = {0.0L,
                                      std::numeric_limits<long double>::infinity(),
                                      std::numeric_limits<long double>::quiet_NaN(),
                                      std::numeric_limits<long double>::denorm_min(),
                                      std::numeric_limits<long double>::min(),
                                      std::numeric_limits<long double>::max(),
                                      LDBL_MIN - std::numeric_limits<long double>::denorm_min(),
                                      DBL_MAX,
                                      DBL_MIN,
                                      std::numeric_limits<double>::denorm_min(),
                                      1.0L,
                                      3.0L,
                                      0.1L,
                                      1.0L + LDBL_EPSILON};
    for (const long double m : magnitudes) {
        for (const long double x : {m, -m}) {
            values.push_back({soft_ext_test::from_long_double(x), x});
        }
    }
    return values;
}

TEST(SoftExt, SpecialOperandsGiveTheX87Results) {
    const std::vector<Value> values = special_values();
    Tally tally;
    for (const Value& a : values) {
        for (const Value& b : values) {
            for (const Op op : {Op::kAdd, Op::kSubtract, Op::kMultiply, Op::kDivide}) {
                tally.check([&] { return describe(a) + " " + name(op) + " " + describe(b); },
                            apply(op, a.soft, b.soft), apply(op, a.x87, b.x87));
            }
        }
        tally.check([&] { return std::string("sqrt ") + describe(a); }, sqrt(a.soft),
                    std::sqrt(a.x87));
        tally.check([&] { return std::string("-") + describe(a); }, -a.soft, -a.x87);
        tally.check([&] { return std::string("fabs ") + describe(a); }, fabs(a.soft),
                    std::fabs(a.x87));
    }
    EXPECT_EQ(tally.mismatched(), 0) << tally.first();
}

TEST(SoftExt, SignedZerosFollowIeee) {
    const SoftExt zero{};
    const SoftExt minus_zero = -zero;
    EXPECT_TRUE(signbit(minus_zero + minus_zero));
    EXPECT_FALSE(signbit(minus_zero + zero));
    EXPECT_FALSE(signbit(zero - zero));
    EXPECT_FALSE(signbit(SoftExt{3} - SoftExt{3}));
    EXPECT_TRUE(signbit(minus_zero * SoftExt{2}));
    EXPECT_TRUE(signbit(sqrt(minus_zero)));
    EXPECT_TRUE(minus_zero == zero);
    EXPECT_TRUE(signbit(SoftExt{-0.0}));
}

TEST(SoftExt, InvalidOperationsGiveNaNAndOverflowInfinity) {
    const SoftExt inf = SoftExt::infinity();
    EXPECT_TRUE(isnan(inf - inf));
    EXPECT_TRUE(isnan(SoftExt{} * inf));
    EXPECT_TRUE(isnan(SoftExt{} / SoftExt{}));
    EXPECT_TRUE(isnan(sqrt(SoftExt{-1})));
    EXPECT_EQ(SoftExt{1} / SoftExt{}, inf);
    EXPECT_EQ(SoftExt{-1} / SoftExt{}, -inf);
    const SoftExt huge = SoftExt{DBL_MAX} * DBL_MAX;  // finite in the extended range
    EXPECT_TRUE(isfinite(huge));
    EXPECT_TRUE(std::isinf(arith::store(huge)));
    SoftExt x = huge;
    for (int i = 0; i < 10; ++i) {
        x *= huge;
    }
    EXPECT_FALSE(isfinite(x));
    EXPECT_EQ(x, inf);
}

// Square roots: over the whole range, of results in the double's subnormal range, of exact
// squares, and of values with the significand patterns that make rounding close.
TEST(SoftExt, SquareRootMatchesTheX87Unit) {
    Source s(0x5eed5017);
    Tally tally;
    const long n = soft_ext_test::samples(12'000'000);
    for (long i = 0; i < n; ++i) {
        Value x;
        switch (i % 4) {
            case 0:
                x = s.value(s.uniform(-200, 200));
                break;
            case 1:
                x = s.value(s.uniform(-16445, 16383));
                break;
            case 2:
                x = s.value(2 * double_limit(s) + s.uniform(0, 1));
                break;
            default: {
                const int length = s.uniform(1, 32);
                const std::uint64_t m = s.odd(length);
                const std::uint64_t square = m * m;
                const int ls = 64 - __builtin_clzll(square);
                x = Source::value(false, square << (64 - ls), 2 * s.uniform(-100, 100) + ls);
            }
        }
        if (x.x87 < 0 && i % 16 != 0) {
            x = {-x.soft, -x.x87};  // mostly positive, so that mostly roots are compared
        }
        tally.check([&] { return std::string("sqrt ") + describe(x); }, sqrt(x.soft),
                    std::sqrt(x.x87));
    }
    RecordProperty("operands", std::to_string(tally.checked()));
    EXPECT_EQ(tally.mismatched(), 0) << tally.first();
}

// Square roots of the largest significands, at both parities of the exponent: with all ones and an
// odd exponent the first estimate of the root is 2^64 - 1, no smaller than the top half of the
// square it is the root of, and the Newton step from it takes its other way.
TEST(SoftExt, SquareRootOfTheLargestSignificandsMatchesTheX87Unit) {
    Tally tally;
    for (const std::uint64_t below : {0ULL, 1ULL, 2ULL, 0x3FFULL, 0x400ULL, 0x7FFULL, 0x800ULL,
                                      0xFFFF'FFFFULL, 0x1'0000'0000ULL}) {
        for (const int exponent :
             {-16445, -16444, -16382, -16381, -1, 0, 1, 2, 63, 64, 16382, 16383}) {
            const Value x = Source::value(false, ~std::uint64_t{0} - below, exponent);
            tally.check([&] { return std::string("sqrt ") + describe(x); }, sqrt(x.soft),
                        std::sqrt(x.x87));
        }
    }
    EXPECT_EQ(tally.mismatched(), 0) << tally.first();
}

// Storing to double: random values across and beyond the double range, and values exactly
// halfway between two doubles, or one unit of the extended format beside that, normal and
// subnormal, with both parities of the double below.
TEST(SoftExt, StoreRoundsAsTheX87UnitStores) {
    Source s(0x5eed5707);
    Tally tally;
    const long n = soft_ext_test::samples(16'000'000);
    for (long i = 0; i < n; ++i) {
        const int exponent = i % 2 ? s.uniform(-1100, 1030) : double_limit(s);
        std::uint64_t sig = s.significand();
        if (i % 4 < 2) {
            // The bits that do not fit the double at this exponent: exactly half, or one off.
            const int dropped = std::min(65, std::max(11, -1011 - exponent));
            if (dropped <= 64) {
                const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
                const std::uint64_t mask = dropped == 64 ? ~std::uint64_t{0} : (half << 1) - 1;
                sig = (sig & ~mask) | (half + static_cast<std::uint64_t>(s.uniform(-1, 1)));
                sig |= std::uint64_t{1} << 63;
            }
        }
        const Value x = Source::value(s.coin(), sig, exponent);
        tally.check([&] { return std::string("store ") + describe(x); }, x.soft, x.x87);
    }
    RecordProperty("operands", std::to_string(tally.checked()));
    EXPECT_EQ(tally.mismatched(), 0) << tally.first();
}

// From double: uniformly random bit patterns (NaNs and infinities included), subnormals, zeros.
TEST(SoftExt, WidensEveryDoubleExactly) {
    Source s(0x5eedd0b1);
    Tally tally;
    const long n = soft_ext_test::samples(16'000'000);
    for (long i = 0; i < n; ++i) {
        std::uint64_t bits = s.bits();
        if (i % 4 == 0) {
            bits &= 0x800FFFFFFFFFFFFF;  // subnormal or zero
            bits >>= s.uniform(0, 52) * (i % 8 == 0);
        }
        const double d = __builtin_bit_cast(double, bits);
        tally.check([&] { return std::to_string(bits); }, SoftExt{d}, static_cast<long double>(d));
    }
    RecordProperty("operands", std::to_string(tally.checked()));
    EXPECT_EQ(tally.mismatched(), 0) << tally.first();
}

TEST(SoftExt, WidensEveryIntegerExactly) {
    Source s(0x5eed1e64);
    Tally tally;
    const long n = soft_ext_test::samples(8'000'000);
    for (long i = 0; i < n; ++i) {
        const auto v = static_cast<std::int64_t>(s.bits() >> s.uniform(0, 63));
        const auto negated = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(v));
        tally.check([&] { return std::to_string(v); }, SoftExt{v}, static_cast<long double>(v));
        tally.check([&] { return std::to_string(negated); }, SoftExt{negated},
                    static_cast<long double>(negated));
        const auto u = static_cast<std::uint64_t>(v);
        tally.check([&] { return std::to_string(u); }, SoftExt{u}, static_cast<long double>(u));
        const auto small = static_cast<int>(v);
        tally.check([&] { return std::to_string(small); }, SoftExt{small},
                    static_cast<long double>(small));
    }
    for (const std::int64_t v : {INT64_MIN, INT64_MAX, std::int64_t{0}, std::int64_t{-1}}) {
        tally.check([&] { return std::to_string(v); }, SoftExt{v}, static_cast<long double>(v));
    }
    RecordProperty("operands", std::to_string(tally.checked()));
    EXPECT_EQ(tally.mismatched(), 0) << tally.first();
}

// All six comparisons on pairs that are often equal, differ in the last bit, are zeros of
// either sign, infinite or NaN.
TEST(SoftExt, ComparesAsTheX87UnitCompares) {
    Source s(0x5eedc0de);
    const std::vector<Value> specials = special_values();
    long mismatched = 0;
    std::string first;
    const long n = soft_ext_test::samples(16'000'000);
    for (long i = 0; i < n; ++i) {
        Value a = s.value(s.uniform(-3, 3));
        Value b = s.value(s.uniform(-3, 3));
        switch (i % 5) {
            case 0:
                b = a;
                break;
            case 1:
                b = soft_ext_test::both(
                    SoftExt::from_parts({split(a.soft).negative, split(a.soft).significand ^ 1,
                                         split(a.soft).exponent}));
                break;
            case 2:
                b = specials[i % specials.size()];
                break;
            default:
                break;
        }
        const int soft = (a.soft == b.soft) | (a.soft != b.soft) << 1 | (a.soft < b.soft) << 2 |
                         (a.soft <= b.soft) << 3 | (a.soft > b.soft) << 4 | (a.soft >= b.soft) << 5;
        const int x87 = (a.x87 == b.x87) | (a.x87 != b.x87) << 1 | (a.x87 < b.x87) << 2 |
                        (a.x87 <= b.x87) << 3 | (a.x87 > b.x87) << 4 | (a.x87 >= b.x87) << 5;
        if (soft != x87 && ++mismatched <= 5) {
            first += describe(a) + " vs " + describe(b) + "\n";
        }
    }
    EXPECT_EQ(mismatched, 0) << first;
}

TEST(SoftExt, SplitAndJoinAreExactInverses) {
    EXPECT_EQ(split(SoftExt{6.0}).significand, std::uint64_t{3} << 62);
    EXPECT_EQ(split(SoftExt{6.0}).exponent, -61);
    EXPECT_FALSE(split(SoftExt{6.0}).negative);
    EXPECT_TRUE(split(SoftExt{-0.75}).negative);
    Source s(0x5eed0051);
    for (int i = 0; i < 100000; ++i) {
        const Value x = s.value(s.uniform(-16445, 16383));
        if (x.soft == SoftExt{}) {
            continue;
        }
        const arith::ExtParts p = split(x.soft);
        EXPECT_NE(p.significand >> 63, 0u);
        const SoftExt back = SoftExt::from_parts(p);
        ASSERT_TRUE(soft_ext_test::same(back, x.x87));
        ASSERT_EQ(std::ldexp(static_cast<long double>(p.significand), p.exponent),
                  std::fabs(x.x87));
    }
}

// The bridge to the platform's long double: the x87 type's values and the software float's are
// the same numbers, which the tests that compare the two rely on.
TEST(SoftExt, GoesToAndFromTheX87TypeExactly) {
    Source s(0x5eedb71d);
    std::vector<Value> values = special_values();
    for (int i = 0; i < 200000; ++i) {
        values.push_back(s.value(s.uniform(-16445, 16383)));
    }
    for (const Value& v : values) {
        ASSERT_TRUE(soft_ext_test::same(soft_ext_test::to_long_double(v.soft), v.x87))
            << soft_ext_test::hex(v.soft);
        ASSERT_TRUE(soft_ext_test::same(soft_ext_test::from_long_double(v.x87), v.x87))
            << soft_ext_test::hex(v.x87);
    }
}

TEST(SoftExt, WorksInConstantExpressions) {
    constexpr SoftExt fifth = SoftExt{1} / 5;
    static_assert(arith::store(SoftExt{3} * SoftExt{0.5} - 1) == 0.5);
    static_assert(fifth < SoftExt{0.2} || fifth > SoftExt{0.2});
    static_assert(arith::store(fifth * 5) == 1.0);
    EXPECT_TRUE(soft_ext_test::same(fifth, 1.0L / 5));
}

// On x86-64 the program computes with the x87 type unless the build asks for the software float.
TEST(SoftExt, IsTheProgramsArithmeticExactlyWhereChosen) {
    EXPECT_EQ((std::is_same_v<arith::Ext, SoftExt>), arith::kSoftExtChosen);
}

// The reference is only the reference with the x87 unit computing at its full precision and
// rounding to nearest, as Linux sets it up.
TEST(SoftExt, ReferenceUnitRoundsToNearestWithA64BitSignificand) {
    std::uint16_t control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    EXPECT_EQ(control & 0x0F00, 0x0300);
}

}  // namespace
