#pragma once
// The parts of an extended value, for code that must reason about its exact bits.

#include <cstdint>

namespace arith {

// x = (negative ? -1 : 1) * significand * 2^exponent, top bit of significand set; x finite and
// nonzero.
struct ExtParts {
    bool negative;
    std::uint64_t significand;
    int exponent;
};

}  // namespace arith
