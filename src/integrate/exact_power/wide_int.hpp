#pragma once
// Natural numbers of up to 448 bits for the exact step factor: the fifth power of a 66-bit
// midpoint, a 64-bit significand shifted by up to 384 places, and products of two 127-bit
// fixed-point values.

#include <array>
#include <cstdint>

namespace integrate::exact_power::wide {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// A natural number below 2^448, in 64-bit limbs, least significant first.
inline constexpr int kLimbs = 7;
using Big = std::array<u64, kLimbs>;

// a * b, for a product below 2^448.
inline Big times(const Big& a, u128 b) {
    Big r{};
    const u64 limbs[2] = {static_cast<u64>(b), static_cast<u64>(b >> 64)};
    for (int j = 0; j < 2; ++j) {
        u64 carry = 0;
        for (int i = 0; i + j < kLimbs; ++i) {
            const u128 t = u128{a[i]} * limbs[j] + r[i + j] + carry;
            r[i + j] = static_cast<u64>(t);
            carry = static_cast<u64>(t >> 64);
        }
    }
    return r;
}

// v * 2^n, for n from 0 to 384: only n below 384 spills into a limb above.
inline Big shifted_left(u64 v, int n) {
    Big r{};
    const int limb = n / 64;
    const int bit = n % 64;
    r[limb] = v << bit;
    if (bit != 0) {
        r[limb + 1] = v >> (64 - bit);
    }
    return r;
}

// a / 2^n rounded down, for n from 0 to 447.
inline Big shifted_right(const Big& a, int n) {
    Big r{};
    const int limb = n / 64;
    const int bit = n % 64;
    for (int i = 0; i + limb < kLimbs; ++i) {
        r[i] = a[i + limb] >> bit;
        if (bit != 0 && i + limb + 1 < kLimbs) {
            r[i] |= a[i + limb + 1] << (64 - bit);
        }
    }
    return r;
}

// -1, 0 or 1 as a < b, a == b or a > b.
inline int compare(const Big& a, const Big& b) {
    for (int i = kLimbs - 1; i >= 0; --i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

// a - b, for a >= b.
inline Big minus(const Big& a, const Big& b) {
    Big r{};
    u64 borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const u128 t = u128{a[i]} - b[i] - borrow;
        r[i] = static_cast<u64>(t);
        borrow = static_cast<u64>(t >> 64) & 1;
    }
    return r;
}

// (a * b) / 2^n rounded down, for a, b below 2^127, n at least 64, the result below 2^128.
inline u128 product_shifted(u128 a, u128 b, int n) {
    const u64 a0 = static_cast<u64>(a), a1 = static_cast<u64>(a >> 64);
    const u64 b0 = static_cast<u64>(b), b1 = static_cast<u64>(b >> 64);
    const u128 p00 = u128{a0} * b0, p01 = u128{a0} * b1, p10 = u128{a1} * b0, p11 = u128{a1} * b1;
    // The product as four limbs.
    const u128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
    const u64 w0 = static_cast<u64>(p00);
    const u64 w1 = static_cast<u64>(mid);
    const u128 high = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
    const Big wide{w0, w1, static_cast<u64>(high), static_cast<u64>(high >> 64), 0, 0, 0};
    const Big r = shifted_right(wide, n);
    return (u128{r[1]} << 64) | r[0];
}

}  // namespace integrate::exact_power::wide
