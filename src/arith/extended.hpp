#pragma once
// The program's arithmetic: every named value is a double, while the intermediate results of one
// expression keep a 64-bit significand, rounded to nearest. On x86-64 `long double` is the x87
// extended format, which has exactly that significand, so every formula is written in `Ext` and
// every value it names passes through `store`, which rounds once to the nearest double. Operands
// widen from double to `Ext` exactly.
//
// Where long double is another format (WebAssembly, arm64), `Ext` is the software float
// SoftExt, which has the x87 format's arithmetic bit for bit, so every platform computes the same
// doubles. Building with TRAJEK_SOFT_EXT defined selects it on x86-64 too, to test it on whole
// runs against the x87 unit. Formulas take square roots, magnitudes and integral values of `Ext`
// through arith::sqrt, fabs, signbit, isnan, isfinite, rint, floor and ceil, which exist for both
// types, as does the conversion to float or to an integer by static_cast.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "arith/ext_parts.hpp"
#include "arith/soft_ext.hpp"

namespace arith {

#ifdef TRAJEK_SOFT_EXT
inline constexpr bool kSoftExtChosen = true;
#else
inline constexpr bool kSoftExtChosen = false;
#endif

using Ext = std::conditional_t<kSoftExtChosen || std::numeric_limits<long double>::digits != 64,
                               SoftExt, long double>;

// Rounds an intermediate to the double that a named value holds.
inline double store(long double x) {
    return static_cast<double>(x);
}

inline long double sqrt(long double x) {
    return std::sqrt(x);
}

inline long double fabs(long double x) {
    return std::fabs(x);
}

inline bool signbit(long double x) {
    return std::signbit(x);
}

// Exact where Ext has at most 64 significand bits.
inline ExtParts split(long double x) {
    if constexpr (std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10) {
        // The x87 layout: an explicit 64-bit significand, then the sign and a biased exponent.
        std::uint64_t significand;
        std::uint16_t sign_exponent;
        std::memcpy(&significand, &x, 8);
        std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&x) + 8, 2);
        const bool negative = (sign_exponent & 0x8000) != 0;
        int biased = sign_exponent & 0x7FFF;
        if (biased == 0) {  // denormal: normalise
            const int shift = std::countl_zero(significand);
            return {negative, significand << shift, -16382 - 63 - shift};
        }
        return {negative, significand, biased - 16383 - 63};
    } else {
        int exponent = 0;
        const long double m = std::frexp(std::fabs(x), &exponent);
        return {std::signbit(x), static_cast<std::uint64_t>(std::ldexp(m, 64)), exponent - 64};
    }
}

// Exact: the Ext whose parts these are. (A template only so that the branch of the type not
// chosen is never compiled.)
template <class T = Ext>
T join(ExtParts parts) {
    if constexpr (std::is_same_v<T, SoftExt>) {
        return SoftExt::from_parts(parts);
    } else {
        const int biased = parts.exponent + 63 + 16383;
        if (biased >= 1 && biased <= 0x7FFE) {
            const auto sign_exponent =
                static_cast<std::uint16_t>((parts.negative ? 0x8000 : 0) | biased);
            long double x{};
            std::memcpy(&x, &parts.significand, 8);
            std::memcpy(reinterpret_cast<char*>(&x) + 8, &sign_exponent, 2);
            return x;
        }
        const long double magnitude =
            std::ldexp(static_cast<long double>(parts.significand), parts.exponent);
        return parts.negative ? -magnitude : magnitude;
    }
}

inline bool isnan(long double x) {
    return std::isnan(x);
}

inline bool isfinite(long double x) {
    return std::isfinite(x);
}

// To nearest, ties to even: rint rounds in the current mode, which the program never changes from
// that (and, unlike nearbyint, it needs no save and restore of the floating-point environment).
inline long double rint(long double x) {
    return std::rint(x);
}

inline long double floor(long double x) {
    return std::floor(x);
}

inline long double ceil(long double x) {
    return std::ceil(x);
}

}  // namespace arith
