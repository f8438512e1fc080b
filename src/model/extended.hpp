#pragma once
// The program's arithmetic: every named value is a double, while the intermediate results of one
// expression keep a 64-bit significand, rounded to nearest. On x86-64 `long double` is the x87
// extended format, which has exactly that significand, so every formula is written in `Ext` and
// every value it names passes through `store`, which rounds once to the nearest double. Operands
// widen from double to `Ext` exactly.
//
// Where long double is another format (WebAssembly, arm64, MSVC), `Ext` is the software float
// SoftExt, which has the x87 format's arithmetic bit for bit, so every platform computes the same
// doubles. Building with TRAJEK_SOFT_EXT defined selects it on x86-64 too, to test it on whole
// runs against the x87 unit. Formulas take square roots and magnitudes of `Ext` through
// model::sqrt, model::fabs and model::signbit, which exist for both types.

#include <cmath>
#include <limits>
#include <type_traits>

#include "model/ext_parts.hpp"
#include "model/soft_ext.hpp"

namespace model {

#ifdef TRAJEK_SOFT_EXT
inline constexpr bool kSoftExtChosen = true;
#else
inline constexpr bool kSoftExtChosen = false;
#endif

using Ext = std::conditional_t<kSoftExtChosen || std::numeric_limits<long double>::digits != 64,
                               SoftExt, long double>;

// True where the intermediates are those this program's figures were computed with.
inline constexpr bool kExactIntermediates =
    std::is_same_v<Ext, SoftExt> || std::numeric_limits<Ext>::digits == 64;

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

}  // namespace model
