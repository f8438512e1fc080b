#pragma once
// Random operands held both as SoftExt and as the x87 type, and the bit-for-bit comparison of
// what the two make of them: as extended values and as the doubles they are stored to.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "arith/soft_ext.hpp"

namespace soft_ext_test {

// The bridge between the software float and the x87 type that the tests compare it with: exact
// both ways.
inline long double to_long_double(arith::SoftExt x) {
    if (!x.is_finite() || x.is_zero()) {
        const long double magnitude = x.is_nan()   ? std::numeric_limits<long double>::quiet_NaN()
                                      : x.is_inf() ? std::numeric_limits<long double>::infinity()
                                                   : 0.0L;
        return x.sign_bit() ? -magnitude : magnitude;
    }
    const arith::ExtParts p = split(x);
    const long double magnitude = std::ldexp(static_cast<long double>(p.significand), p.exponent);
    return p.negative ? -magnitude : magnitude;
}

inline arith::SoftExt from_long_double(long double x) {
    if (std::isnan(x)) {
        return std::signbit(x) ? arith::SoftExt::indefinite() : -arith::SoftExt::indefinite();
    }
    if (std::isinf(x)) {
        return arith::SoftExt::infinity(std::signbit(x));
    }
    if (x == 0) {
        return std::signbit(x) ? -arith::SoftExt{} : arith::SoftExt{};
    }
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(x), &exponent);  // in [1/2, 1)
    const long double sig = std::nearbyint(std::ldexp(fraction, 64));  // ties to even
    if (sig == 0x1p64L) {
        return arith::SoftExt::from_parts({std::signbit(x), std::uint64_t{1} << 63, exponent - 63});
    }
    return arith::SoftExt::from_parts(
        {std::signbit(x), static_cast<std::uint64_t>(sig), exponent - 64});
}

static_assert(std::numeric_limits<long double>::digits == 64,
              "the reference is the x87 unit, so these tests run where long double is its type");

#ifndef TRAJEK_SOFT_EXT_SAMPLE_DIVISOR
#define TRAJEK_SOFT_EXT_SAMPLE_DIVISOR 1
#endif

// Samples per case, fewer under the sanitizers.
constexpr long samples(long full) {
    return full / TRAJEK_SOFT_EXT_SAMPLE_DIVISOR;
}

using arith::SoftExt;

struct Value {
    SoftExt soft;
    long double x87;
};

// The x87 value of sign * sig * 2^(exponent - 63), exponent being that of the leading bit,
// written bit by bit; it must be a value of the format, subnormal ones included.
inline long double x87_value(bool negative, std::uint64_t sig, int exponent) {
    std::uint16_t top = 0;
    if (exponent >= -16382) {
        top = static_cast<std::uint16_t>(exponent + 16383);
    } else {
        sig >>= -16382 - exponent;
    }
    top |= static_cast<std::uint16_t>(negative) << 15;
    long double x = 0;
    std::memcpy(&x, &sig, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &top, 2);
    return x;
}

inline Value both(SoftExt x) {
    if (!x.is_finite() || x.is_zero()) {
        const long double magnitude = x.is_nan()   ? std::numeric_limits<long double>::quiet_NaN()
                                      : x.is_inf() ? std::numeric_limits<long double>::infinity()
                                                   : 0;
        return {x, x.sign_bit() ? -magnitude : magnitude};
    }
    const arith::ExtParts p = split(x);
    return {x, x87_value(p.negative, p.significand, p.exponent + 63)};
}

// The ten bytes of an x87 value as sign-exponent word and significand, for messages.
inline std::string hex(long double x) {
    std::uint64_t sig = 0;
    std::uint16_t top = 0;
    std::memcpy(&sig, &x, 8);
    std::memcpy(&top, reinterpret_cast<const char*>(&x) + 8, 2);
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016llx", top, static_cast<unsigned long long>(sig));
    return text;
}

inline std::string hex(SoftExt x) {
    if (x.is_nan() || x.is_inf() || x.is_zero()) {
        return hex(both(x).x87);
    }
    const arith::ExtParts p = split(x);
    char text[60];
    std::snprintf(text, sizeof text, "%c%016llx*2^%d", p.negative ? '-' : '+',
                  static_cast<unsigned long long>(p.significand), p.exponent);
    return text;
}

// NaNs are the same when their signs are: SoftExt keeps no payload.
inline bool same(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    return std::memcmp(&a, &b, 10) == 0;
}

inline bool same(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether soft holds exactly the x87 value, read from its bits: the same class and sign, and for
// a finite nonzero value the same significand and exponent once a subnormal is normalised.
inline bool same(SoftExt soft, long double x87) {
    if (soft.sign_bit() != std::signbit(x87)) {
        return false;
    }
    if (std::isnan(x87) || soft.is_nan()) {
        return std::isnan(x87) && soft.is_nan();
    }
    if (std::isinf(x87) || x87 == 0) {
        return std::isinf(x87) ? soft.is_inf() : soft.is_zero();
    }
    if (!soft.is_finite() || soft.is_zero()) {
        return false;
    }
    std::uint64_t sig = 0;
    std::uint16_t top = 0;
    std::memcpy(&sig, &x87, 8);
    std::memcpy(&top, reinterpret_cast<const char*>(&x87) + 8, 2);
    int exponent = (top & 0x7FFF) - 16383;
    if ((top & 0x7FFF) == 0) {
        const int lz = __builtin_clzll(sig);
        sig <<= lz;
        exponent = -16382 - lz;
    }
    const arith::ExtParts p = split(soft);
    return p.significand == sig && p.exponent + 63 == exponent;
}

// Counts the results that differ from the x87 unit's and describes the first few; `describe`
// names the operands, and is called only for those.
class Tally {
  public:
    template <class Describe>
    void check(const Describe& describe, SoftExt soft, long double x87) {
        ++checked_;
        const double soft_stored = arith::store(soft);
        const auto x87_stored = static_cast<double>(x87);
        if (same(soft, x87) && same(soft_stored, x87_stored)) {
            return;
        }
        if (++mismatched_ <= 5) {
            char stored[80];
            std::snprintf(stored, sizeof stored, ", stored %a instead of %a", soft_stored,
                          x87_stored);
            first_ += describe() + ": " + hex(soft) + " instead of " + hex(x87) + stored + "\n";
        }
    }

    long checked() const { return checked_; }
    long mismatched() const { return mismatched_; }
    const std::string& first() const { return first_; }

  private:
    long checked_ = 0;
    long mismatched_ = 0;
    std::string first_;
};

// Operands: significands of several shapes, exponents as each case asks, random signs.
class Source {
  public:
    explicit Source(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t bits() { return rng_(); }
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool coin() { return (rng_() & 1) != 0; }

    // A random odd number of exactly `length` bits.
    std::uint64_t odd(int length) {
        const std::uint64_t top = std::uint64_t{1} << (length - 1);
        const std::uint64_t below = length == 64 ? ~std::uint64_t{0} : (top << 1) - 1;
        return ((bits() & below) | top | 1);
    }

    // A 64-bit significand with its top bit set: uniform; with only a few leading bits, whose
    // sums, products and quotients are often exact or ties; or with long runs of ones or zeros.
    std::uint64_t significand() {
        constexpr std::uint64_t top = std::uint64_t{1} << 63;
        switch (rng_() % 4) {
            case 0:
            case 1:
                return bits() | top;
            case 2: {
                const int length = uniform(1, 64);
                return odd(length) << (64 - length);
            }
            default: {
                const int shift = uniform(0, 63);
                const std::uint64_t run = coin() ? ~std::uint64_t{0} >> shift : top >> shift;
                return (run ^ (bits() & (coin() ? 0 : 0xF))) | top;
            }
        }
    }

    // sign * sig * 2^(exponent - 63), exponent being that of the leading bit, with the bits
    // that lie below 2^-16445 cleared, and 0 if the leading bit is among them; infinity beyond
    // the largest exponent.
    static Value value(bool negative, std::uint64_t sig, int exponent) {
        if (exponent > 16383) {
            return both(SoftExt::infinity(negative));
        }
        const int lost = -16382 - exponent;
        if (lost >= 64) {
            return both(negative ? -SoftExt{} : SoftExt{});
        }
        if (lost > 0) {
            sig &= ~((std::uint64_t{1} << lost) - 1);
        }
        return both(SoftExt::from_parts({negative, sig, exponent - 63}));
    }

    Value value(int exponent) { return value(coin(), significand(), exponent); }

  private:
    std::mt19937_64 rng_;
};

// A value as the failure messages name it.
inline std::string describe(const Value& v) {
    return hex(v.x87);
}

}  // namespace soft_ext_test
