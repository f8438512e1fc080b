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

#include <limits>

namespace model {

using Ext = long double;

// True where the intermediates are those this program's figures were computed with.
inline constexpr bool kExactIntermediates = std::numeric_limits<Ext>::digits == 64;

// Rounds an intermediate to the double that a named value holds.
inline double store(Ext x) {
    return static_cast<double>(x);
}

}  // namespace model
