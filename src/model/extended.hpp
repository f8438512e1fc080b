#pragma once
// The program's arithmetic: every named value is a double, while the intermediate results of one
// expression keep a 64-bit significand, rounded to nearest. On x86-64 `long double` is the x87
// extended format, which has exactly that significand, so every formula is written in `Ext` and
// every value it names passes through `store`, which rounds once to the nearest double. Operands
// widen from double to `Ext` exactly.
//
// Elsewhere the same code still builds: where long double is plain double (MSVC, Apple arm64)
// each operation rounds to double at once, and where it is IEEE quad (Linux on arm64) the
// intermediates carry more bits than here; either way results may differ in the last bits from
// an x86-64 run, and the bit-exact tests then fail.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace model {

using Ext = long double;

// True where the intermediates are those this program's figures were computed with.
inline constexpr bool kExactIntermediates = std::numeric_limits<Ext>::digits == 64;

// Rounds an intermediate to the double that a named value holds.
inline double store(Ext x) {
    return static_cast<double>(x);
}

// x = (negative ? -1 : 1) * significand * 2^exponent, top bit of significand set; x finite and
// nonzero.
struct ExtParts {
    bool negative;
    std::uint64_t significand;
    int exponent;
};

// Exact where Ext has at most 64 significand bits.
inline ExtParts split(Ext x) {
    if constexpr (std::numeric_limits<Ext>::digits == 64 && sizeof(Ext) >= 10) {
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
        const Ext m = std::frexp(std::fabs(x), &exponent);
        return {std::signbit(x), static_cast<std::uint64_t>(std::ldexp(m, 64)), exponent - 64};
    }
}

inline Ext join(ExtParts parts) {
    if constexpr (std::numeric_limits<Ext>::digits == 64 && sizeof(Ext) >= 10) {
        const int biased = parts.exponent + 63 + 16383;
        if (biased >= 1 && biased <= 0x7FFE) {
            const auto sign_exponent =
                static_cast<std::uint16_t>((parts.negative ? 0x8000 : 0) | biased);
            Ext x{};
            std::memcpy(&x, &parts.significand, 8);
            std::memcpy(reinterpret_cast<char*>(&x) + 8, &sign_exponent, 2);
            return x;
        }
    }
    const Ext magnitude = std::ldexp(static_cast<Ext>(parts.significand), parts.exponent);
    return parts.negative ? -magnitude : magnitude;
}

}  // namespace model
