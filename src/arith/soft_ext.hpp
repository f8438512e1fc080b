#pragma once
// A software float with the arithmetic of the x87 extended format as a 64-bit Linux sets it up: a
// 64-bit significand with an explicit leading bit, the exponent range of that format (gradual
// underflow below 2^-16382, infinity from 2^16384 on), and every operation rounded once to
// nearest, ties to even. Where long double is not that format (WebAssembly, arm64), it gives the
// program the same intermediates, and so the same doubles, as an x86-64 build.
//
// A finite nonzero value is significand * 2^(exponent - 63) with the top bit of the significand
// set, also below 2^-16382, where the bits beneath 2^-16445 are simply 0; so every operation sees
// normalised operands and only the rounding knows about the bottom of the range. Zero has
// significand 0; infinity and NaN, the exponent kSpecial with significand 0 and 1. Then both
// operands are finite and nonzero exactly when both significands have their top bit set, which
// is the one test the fast path of each operation makes.
//
// NaNs carry no payload, only a sign, which follows the x87 unit: an invalid operation gives its
// default NaN, which is negative; a NaN operand is passed on, and of two the positive one.

#include <cfloat>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "arith/ext_parts.hpp"

// How the operations are compiled. Natively they are inline functions, as any. In WebAssembly a
// call passes a struct through memory, and an inline function compiled in several translation
// units at different optimisation levels is linked once, from any one of them, so that code
// compiled for speed could call a copy compiled for size. There (TRAJEK_SOFT_EXT_CALLS) each
// operation and the rounding to a double is one function of soft_ext.cpp, compiled for speed,
// that takes the operands' words as scalars, which a call passes in registers; the operations are
// inlined into it alone. Inlining them wherever they are used instead was no faster and made the
// page half as large again; inlining the rounding to a double where TRAJEK_SOFT_EXT_INLINE_STORE is
// defined (the code compiled for speed) made a family of orbits a tenth faster, for 6 KB more of
// page. Either way every result is the same.
#define TRAJEK_SOFT_EXT_INLINE [[gnu::always_inline]]
#ifdef TRAJEK_SOFT_EXT_CALLS
#define TRAJEK_SOFT_EXT_OP TRAJEK_SOFT_EXT_INLINE
#else
#define TRAJEK_SOFT_EXT_OP
#endif
// The operations' rare ways (operands that are 0, infinite or NaN; a square root's Newton step
// near 2^64) are functions of their own there, on scalars: a function that keeps anything in
// memory, on any of its ways, sets up a frame on the shadow stack on every call, and these ways
// would (the optimiser of the module may inline them again; the frame then stays on their way).
#ifdef TRAJEK_SOFT_EXT_CALLS
#define TRAJEK_SOFT_EXT_COLD [[gnu::noinline, gnu::cold]]
#else
#define TRAJEK_SOFT_EXT_COLD
#endif

namespace arith {

class SoftExt;

namespace soft_ext_detail {

#ifdef TRAJEK_SOFT_EXT_CALLS
inline constexpr bool kCallOps = true;
#else
inline constexpr bool kCallOps = false;
#endif
#if defined(TRAJEK_SOFT_EXT_CALLS) && !defined(TRAJEK_SOFT_EXT_INLINE_STORE)
inline constexpr bool kCallStore = true;
#else
inline constexpr bool kCallStore = false;
#endif

// The operations of soft_ext.cpp, on each operand's two words (significand, then sign and
// exponent); add_words subtracts where `subtract`.
SoftExt add_words(std::uint64_t a_sig, std::uint64_t a_sign_exp, std::uint64_t b_sig,
                  std::uint64_t b_sign_exp, bool subtract) noexcept;
SoftExt multiply_words(std::uint64_t a_sig, std::uint64_t a_sign_exp, std::uint64_t b_sig,
                       std::uint64_t b_sign_exp) noexcept;
SoftExt divide_words(std::uint64_t a_sig, std::uint64_t a_sign_exp, std::uint64_t b_sig,
                     std::uint64_t b_sign_exp) noexcept;
SoftExt sqrt_words(std::uint64_t sig, std::uint64_t sign_exp) noexcept;
double double_words(std::uint64_t sig, std::uint64_t sign_exp) noexcept;

__extension__ typedef unsigned __int128 U128;

inline constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// The wide operations below are written on 64-bit halves: a target without a 64 x 64 -> 128
// multiply or a 128 / 64 divide (WebAssembly) would otherwise call its library's general 128-bit
// routines for them, and for each shift by a variable count.

TRAJEK_SOFT_EXT_INLINE constexpr std::uint64_t high_half(U128 x) {
    return static_cast<std::uint64_t>(x >> 64);
}

TRAJEK_SOFT_EXT_INLINE constexpr U128 join_halves(std::uint64_t high, std::uint64_t low) {
    return (U128{high} << 64) | low;
}

// x << s for s from 0 to 127.
TRAJEK_SOFT_EXT_INLINE constexpr U128 shift_left(U128 x, int s) {
    const auto lo = static_cast<std::uint64_t>(x);
    if (s >= 64) {
        return join_halves(lo << (s - 64), 0);
    }
    if (s == 0) {
        return x;
    }
    return join_halves((high_half(x) << s) | (lo >> (64 - s)), lo << s);
}

// x >> s for s from 0 to 127.
TRAJEK_SOFT_EXT_INLINE constexpr U128 shift_right(U128 x, int s) {
    const std::uint64_t hi = high_half(x);
    if (s >= 64) {
        return hi >> (s - 64);
    }
    if (s == 0) {
        return x;
    }
    return join_halves(hi >> s, (static_cast<std::uint64_t>(x) >> s) | (hi << (64 - s)));
}

// x >> s with every bit shifted out or-ed into bit 0, so that rounding at bit 63 or above still
// sees whether anything was lost.
constexpr U128 shift_right_jamming(U128 x, int s) {
    if (s == 0) {
        return x;
    }
    if (s >= 128) {
        return x != 0;
    }
    return shift_right(x, s) | (shift_left(x, 128 - s) != 0);
}

// a * b, exactly, from the products of 32-bit halves.
TRAJEK_SOFT_EXT_INLINE constexpr U128 wide_product(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLow32 = 0xFFFF'FFFF;
    const std::uint64_t low = (a & kLow32) * (b & kLow32);
    const std::uint64_t cross1 = (a >> 32) * (b & kLow32);
    const std::uint64_t cross2 = (a & kLow32) * (b >> 32);
    const std::uint64_t middle = (low >> 32) + (cross1 & kLow32) + (cross2 & kLow32);
    const std::uint64_t high =
        (a >> 32) * (b >> 32) + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32);
    return join_halves(high, (middle << 32) | (low & kLow32));
}

// 1 where the bits below those kept, `rest` against `half` of their unit, round the kept ones up
// to nearest, ties to even. Without a branch: which way it goes is as good as random.
TRAJEK_SOFT_EXT_INLINE constexpr std::uint64_t rounds_up(std::uint64_t kept, std::uint64_t rest,
                                                         std::uint64_t half) {
    return std::uint64_t{rest > half} | (std::uint64_t{rest == half} & kept & 1);
}

struct Division {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (high * 2^64 + low) / d for d with its top bit set and high < d, so that the quotient fits 64
// bits: Knuth's long division in 32-bit digits, two 64-bit divides, each digit estimated from
// the divisor's top digit and corrected at most twice.
TRAJEK_SOFT_EXT_INLINE constexpr Division divide_wide(std::uint64_t high, std::uint64_t low,
                                                      std::uint64_t d) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const std::uint64_t d1 = d >> 32;
    const std::uint64_t d0 = d & (kBase - 1);
    const std::uint64_t l1 = low >> 32;
    const std::uint64_t l0 = low & (kBase - 1);
    const auto digit = [d1, d0](std::uint64_t dividend, std::uint64_t next) {
        std::uint64_t q = dividend / d1;
        std::uint64_t r = dividend - q * d1;
        while (q >= kBase || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >= kBase) {
                break;
            }
        }
        return q;
    };
    const std::uint64_t q1 = digit(high, l1);
    const std::uint64_t middle = ((high << 32) | l1) - q1 * d;
    const std::uint64_t q0 = digit(middle, l0);
    return {(q1 << 32) | q0, ((middle << 32) | l0) - q0 * d};
}

// The Newton step (root + n / root) / 2, at most 2^64 - 1, for a root no greater than the top half
// of n (only roots just below 2^64), whose quotient may not fit 64 bits.
TRAJEK_SOFT_EXT_COLD inline std::uint64_t newton_step_near_top(U128 n, std::uint64_t root) {
    const U128 newton = (U128{root} + n / root) >> 1;
    return (newton >> 64) != 0 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(newton);
}

}  // namespace soft_ext_detail

class SoftExt {
  public:
    constexpr SoftExt() = default;  // +0

    // Exact, and implicit, as the widening of a double to the x87 type is.
    TRAJEK_SOFT_EXT_OP constexpr SoftExt(double x) noexcept {
        const auto bits = __builtin_bit_cast(std::uint64_t, x);
        const bool negative = (bits >> 63) != 0;
        const int biased = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        std::int32_t exponent = 0;
        if (biased == 0x7FF) {
            exponent = kSpecial;
            sig_ = fraction != 0;
        } else if (biased != 0) {
            exponent = biased - 1023;
            sig_ = (fraction | (std::uint64_t{1} << 52)) << 11;
        } else if (fraction != 0) {
            const int lz = __builtin_clzll(fraction);
            exponent = -1074 + 63 - lz;
            sig_ = fraction << lz;
        }
        sign_exp_ = pack(negative, exponent);
    }

    // Exact for every integer of up to 64 bits.
    template <std::integral I>
    constexpr SoftExt(I n) noexcept {
        std::uint64_t magnitude = static_cast<std::uint64_t>(n);
        bool negative = false;
        if constexpr (std::is_signed_v<I>) {
            if (n < 0) {
                negative = true;
                magnitude = 0 - magnitude;
            }
        }
        if (magnitude != 0) {
            const int lz = __builtin_clzll(magnitude);
            sig_ = magnitude << lz;
            sign_exp_ = pack(negative, 63 - lz);
        } else {
            sign_exp_ = pack(negative, 0);
        }
    }

    // Rounded once to the nearest double, ties to even, with the double's subnormals and
    // overflow to infinity: what the x87 unit stores.
    TRAJEK_SOFT_EXT_INLINE constexpr explicit operator double() const noexcept {
        if (soft_ext_detail::kCallStore && !std::is_constant_evaluated()) {
            return soft_ext_detail::double_words(sig_, sign_exp_);
        }
        return to_double();
    }

    // Rounded once to the nearest float, as to a double: what the x87 unit stores to a float.
    constexpr explicit operator float() const noexcept {
        return __builtin_bit_cast(float, stored_bits<std::uint32_t, 23, 127>());
    }

    // Truncated toward zero, as the built-in conversion of a floating value to an integer. As
    // there, the truncated value must fit I; otherwise the result is unspecified, though defined.
    template <std::integral I>
    requires(!std::same_as<I, bool>) constexpr explicit operator I() const noexcept {
        if ((sig_ & soft_ext_detail::kTop) == 0 || exp() < 0 || exp() > 63) {
            return 0;  // 0, below 1 in magnitude, or out of range
        }
        const std::uint64_t magnitude = sig_ >> (63 - exp());
        return static_cast<I>(neg() ? 0 - magnitude : magnitude);
    }

    static constexpr SoftExt infinity(bool negative = false) {
        return SoftExt(negative, kSpecial, 0);
    }
    // The NaN of an invalid operation.
    static constexpr SoftExt indefinite() { return SoftExt(true, kSpecial, 1); }

    constexpr bool is_nan() const { return exp() == kSpecial && sig_ != 0; }
    constexpr bool is_inf() const { return exp() == kSpecial && sig_ == 0; }
    constexpr bool is_zero() const { return exp() != kSpecial && sig_ == 0; }
    constexpr bool is_finite() const { return exp() != kSpecial; }
    constexpr bool sign_bit() const { return neg(); }

    friend constexpr SoftExt operator-(SoftExt x) {
        x.sign_exp_ ^= kSignBit;
        return x;
    }
    TRAJEK_SOFT_EXT_INLINE friend constexpr SoftExt operator+(SoftExt a, SoftExt b) {
        if (soft_ext_detail::kCallOps && !std::is_constant_evaluated()) {
            return soft_ext_detail::add_words(a.sig_, a.sign_exp_, b.sig_, b.sign_exp_, false);
        }
        return add(a, b, b.neg());
    }
    TRAJEK_SOFT_EXT_INLINE friend constexpr SoftExt operator-(SoftExt a, SoftExt b) {
        if (soft_ext_detail::kCallOps && !std::is_constant_evaluated()) {
            return soft_ext_detail::add_words(a.sig_, a.sign_exp_, b.sig_, b.sign_exp_, true);
        }
        return add(a, b, !b.neg());
    }
    TRAJEK_SOFT_EXT_INLINE friend constexpr SoftExt operator*(SoftExt a, SoftExt b) {
        if (soft_ext_detail::kCallOps && !std::is_constant_evaluated()) {
            return soft_ext_detail::multiply_words(a.sig_, a.sign_exp_, b.sig_, b.sign_exp_);
        }
        return multiply(a, b);
    }
    TRAJEK_SOFT_EXT_INLINE friend constexpr SoftExt operator/(SoftExt a, SoftExt b) {
        if (soft_ext_detail::kCallOps && !std::is_constant_evaluated()) {
            return soft_ext_detail::divide_words(a.sig_, a.sign_exp_, b.sig_, b.sign_exp_);
        }
        return divide(a, b);
    }
    constexpr SoftExt& operator+=(SoftExt b) { return *this = *this + b; }
    constexpr SoftExt& operator-=(SoftExt b) { return *this = *this - b; }
    constexpr SoftExt& operator*=(SoftExt b) { return *this = *this * b; }
    constexpr SoftExt& operator/=(SoftExt b) { return *this = *this / b; }

    friend constexpr bool operator==(SoftExt a, SoftExt b) {
        if (a.is_nan() || b.is_nan()) {
            return false;
        }
        return (a.is_zero() && b.is_zero()) ||
               (a.neg() == b.neg() && a.exp() == b.exp() && a.sig_ == b.sig_);
    }

    friend constexpr std::partial_ordering operator<=>(SoftExt a, SoftExt b) {
        if (a.is_nan() || b.is_nan()) {
            return std::partial_ordering::unordered;
        }
        const bool a_zero = a.is_zero();
        const bool b_zero = b.is_zero();
        if (a_zero && b_zero) {
            return std::partial_ordering::equivalent;
        }
        const bool a_neg = !a_zero && a.neg();
        const bool b_neg = !b_zero && b.neg();
        if (a_neg != b_neg) {
            return a_neg ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        // Same sign: order the magnitudes (zero the smallest, infinity the largest), then let
        // a negative sign turn the order round.
        const std::strong_ordering magnitude = a_zero               ? std::strong_ordering::less
                                               : b_zero             ? std::strong_ordering::greater
                                               : a.exp() != b.exp() ? a.exp() <=> b.exp()
                                                                    : a.sig_ <=> b.sig_;
        return a_neg ? 0 <=> magnitude : magnitude <=> 0;
    }

    friend SoftExt sqrt(SoftExt x);
    friend SoftExt soft_ext_detail::add_words(std::uint64_t, std::uint64_t, std::uint64_t,
                                              std::uint64_t, bool) noexcept;
    friend SoftExt soft_ext_detail::multiply_words(std::uint64_t, std::uint64_t, std::uint64_t,
                                                   std::uint64_t) noexcept;
    friend SoftExt soft_ext_detail::divide_words(std::uint64_t, std::uint64_t, std::uint64_t,
                                                 std::uint64_t) noexcept;
    friend SoftExt soft_ext_detail::sqrt_words(std::uint64_t, std::uint64_t) noexcept;
    friend double soft_ext_detail::double_words(std::uint64_t, std::uint64_t) noexcept;
    friend constexpr ExtParts split(SoftExt x);
    // Exact; the parts must name a value of the format (a finite one, with no bits below
    // 2^-16445).
    static constexpr SoftExt from_parts(ExtParts parts) {
        return SoftExt(parts.negative, parts.exponent + 63, parts.significand);
    }

  private:
    using U128 = soft_ext_detail::U128;

    // The value of the words a SoftExt holds.
    TRAJEK_SOFT_EXT_INLINE static constexpr SoftExt of_words(std::uint64_t sig,
                                                             std::uint64_t sign_exp) {
        SoftExt x;
        x.sig_ = sig;
        x.sign_exp_ = sign_exp;
        return x;
    }

    TRAJEK_SOFT_EXT_OP constexpr double to_double() const noexcept {
        return __builtin_bit_cast(double, stored_bits<std::uint64_t, 52, 1023>());
    }

    static constexpr std::int32_t kSpecial = std::numeric_limits<std::int32_t>::max();
    static constexpr std::int32_t kMaxExp = 16383;   // of the largest finite value
    static constexpr std::int32_t kMinExp = -16382;  // of the smallest normal one

    // The bits of the value rounded once to the nearest value of a binary format (Fraction
    // stored bits of significand, MaxExponent that of its largest finite values), ties to even,
    // with the format's subnormals and overflow to infinity; a NaN is the format's quiet NaN.
    template <class Bits, int Fraction, int MaxExponent>
    TRAJEK_SOFT_EXT_INLINE constexpr Bits stored_bits() const noexcept {
        constexpr int kWidth = 8 * sizeof(Bits);
        constexpr Bits kInfinity = ((Bits{1} << (kWidth - 1 - Fraction)) - 1) << Fraction;
        constexpr Bits kQuietNaN = kInfinity | Bits{1} << (Fraction - 1);
        constexpr int kMinNormal = 1 - MaxExponent;  // the exponent of the smallest normal value
        constexpr int kNormalShift = 63 - Fraction;  // the significand bits a normal value drops
        const Bits sign = static_cast<Bits>(Bits{neg()} << (kWidth - 1));
        if ((sig_ & soft_ext_detail::kTop) == 0) {
            const Bits rest = exp() != kSpecial ? 0 : sig_ == 0 ? kInfinity : kQuietNaN;
            return sign | rest;
        }
        if (exp() > MaxExponent) {
            return sign | kInfinity;
        }
        // The significand keeps Fraction + 1 bits down to 2^kMinNormal and ever fewer below.
        const int shift = exp() >= kMinNormal ? kNormalShift : kNormalShift + kMinNormal - exp();
        if (shift >= 64) {
            // At most half the least subnormal, which rounds to 0 unless it is more than half.
            const bool up = shift == 64 && sig_ != soft_ext_detail::kTop;
            return sign | Bits{up};
        }
        std::uint64_t kept = sig_ >> shift;
        const std::uint64_t rest = sig_ & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        kept += soft_ext_detail::rounds_up(kept, rest, half);
        // The leading bit of a normal result adds 1 to its biased exponent, a carry one more:
        // up to the pattern of infinity from just below the overflow threshold.
        const std::uint64_t biased =
            exp() >= kMinNormal ? static_cast<std::uint64_t>(exp() + MaxExponent - 1) : 0;
        return sign | static_cast<Bits>((biased << Fraction) + kept);
    }

    TRAJEK_SOFT_EXT_INLINE constexpr SoftExt(bool negative, std::int32_t exponent,
                                             std::uint64_t significand)
        : sig_(significand), sign_exp_(pack(negative, exponent)) {}

    // The sign and the exponent share one word, so that each copy of a value through memory (a
    // call passes operands and results there on WebAssembly) moves two words just as they were
    // stored; loading a word that was stored in smaller parts stalls the processor.
    static constexpr std::uint64_t kSignBit = std::uint64_t{1} << 32;
    TRAJEK_SOFT_EXT_INLINE static constexpr std::uint64_t pack(bool negative,
                                                               std::int32_t exponent) {
        return (std::uint64_t{negative} << 32) | static_cast<std::uint32_t>(exponent);
    }
    TRAJEK_SOFT_EXT_INLINE constexpr std::int32_t exp() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(sign_exp_));
    }
    TRAJEK_SOFT_EXT_INLINE constexpr bool neg() const { return (sign_exp_ & kSignBit) != 0; }
    TRAJEK_SOFT_EXT_INLINE constexpr SoftExt with_sign(bool negative) const {
        return SoftExt(negative, exp(), sig_);
    }

    // sig * 2^(exp - 127) rounded to the format, sig having its top bit set and every bit that
    // lies below its lowest one or-ed into bit 0.
    TRAJEK_SOFT_EXT_INLINE static constexpr SoftExt round(bool negative, int exponent, U128 sig) {
        if (exponent < kMinExp) [[unlikely]] {
            return round_tiny(negative, exponent, sig);
        }
        auto kept = static_cast<std::uint64_t>(sig >> 64);
        const auto rest = static_cast<std::uint64_t>(sig);
        kept += soft_ext_detail::rounds_up(kept, rest, soft_ext_detail::kTop);
        if (kept == 0) [[unlikely]] {  // all ones, rounded up
            kept = soft_ext_detail::kTop;
            ++exponent;
        }
        if (exponent > kMaxExp) [[unlikely]] {
            return infinity(negative);
        }
        return SoftExt(negative, exponent, kept);
    }

    // Below 2^-16382 the value is rounded once at 2^-16445, the unit of the smallest subnormal.
    static constexpr SoftExt round_tiny(bool negative, int exponent, U128 sig) {
        sig = soft_ext_detail::shift_right_jamming(sig, kMinExp - exponent);
        auto kept = static_cast<std::uint64_t>(sig >> 64);
        const auto rest = static_cast<std::uint64_t>(sig);
        kept += soft_ext_detail::rounds_up(kept, rest, soft_ext_detail::kTop);
        if (kept == 0) {
            return SoftExt(negative, 0, 0);
        }
        const int lz = __builtin_clzll(kept);
        return SoftExt(negative, kMinExp - lz, kept << lz);
    }

    // The result of an operation with a NaN operand.
    static constexpr SoftExt pass_nan(SoftExt a, SoftExt b) {
        if (a.is_nan() && b.is_nan()) {
            return SoftExt(a.neg() && b.neg(), kSpecial, 1);
        }
        return a.is_nan() ? a : b;
    }

    // a + b with b's sign replaced by b_neg.
    TRAJEK_SOFT_EXT_OP static constexpr SoftExt add(SoftExt a, SoftExt b, bool b_neg) {
        if (((a.sig_ & b.sig_) >> 63) == 0) [[unlikely]] {
            return add_special(a.sig_, a.sign_exp_, b.sig_, b.sign_exp_, b_neg);
        }
        // The operands as scalars, the larger magnitude first: a call passes them in memory,
        // where swapping the two would be a copy each way.
        const bool swap = a.exp() < b.exp() || (a.exp() == b.exp() && a.sig_ < b.sig_);
        const bool negative = swap ? b_neg : a.neg();
        const bool subtract = a.neg() != b_neg;
        const int exponent = swap ? b.exp() : a.exp();
        const std::uint64_t big = swap ? b.sig_ : a.sig_;
        const std::uint64_t small = swap ? a.sig_ : b.sig_;
        // In 128 bits with the larger significand in the upper half: the smaller one's aligned
        // bits that fall in that half, and below them those shifted out, exact unless the gap
        // exceeds 64 (then or-ed into bit 0). A difference cancels more than one leading bit
        // only for a gap of at most 1, where nothing is lost.
        const int gap = exponent - (swap ? a.exp() : b.exp());
        // The common gaps, below 64, take no branch (shifting by 63 - gap, then by 1, leaves
        // nothing for a gap of 0), as neither do the carry of a sum and the renormalisation of a
        // difference: their ways are as good as random.
        std::uint64_t aligned = small >> (gap & 63);
        std::uint64_t lost = (small << (63 - (gap & 63))) << 1;
        if (gap >= 64) [[unlikely]] {
            aligned = 0;
            if (gap == 64) {
                lost = small;
            } else if (gap < 128) {
                lost = (small >> (gap - 64)) | ((small << (128 - gap)) != 0);
            } else {
                lost = 1;
            }
        }
        using soft_ext_detail::join_halves;
        if (!subtract) {
            // A carry is the leading bit; the lowest bit of the sum then joins the ones below.
            // (Only a gap below 64 carries, which shifts out nothing to be or-ed into bit 0.)
            const std::uint64_t sum = big + aligned;
            const std::uint64_t carry = sum < big;
            return round(negative, exponent + static_cast<int>(carry),
                         join_halves((sum >> carry) | (carry << 63),
                                     (lost >> carry) | ((sum << 63) & (0 - carry))));
        }
        const std::uint64_t low = 0 - lost;
        const std::uint64_t high = big - aligned - (lost != 0);
        if (high != 0) [[likely]] {
            const int lz = __builtin_clzll(high);
            const std::uint64_t shifted_high = (high << lz) | ((low >> 1) >> (63 - lz));
            return round(negative, exponent - lz, join_halves(shifted_high, low << lz));
        }
        if (low == 0) {
            return SoftExt{};  // x - x is +0 when rounding to nearest
        }
        const int lz = __builtin_clzll(low);
        return round(negative, exponent - 64 - lz, join_halves(low << lz, 0));
    }

    // a + b with b's sign replaced by b_neg, one of them 0, infinite or NaN.
    TRAJEK_SOFT_EXT_COLD static constexpr SoftExt add_special(std::uint64_t a_sig,
                                                              std::uint64_t a_sign_exp,
                                                              std::uint64_t b_sig,
                                                              std::uint64_t b_sign_exp,
                                                              bool b_neg) {
        SoftExt a = of_words(a_sig, a_sign_exp);
        SoftExt b = of_words(b_sig, b_sign_exp);
        if (a.is_nan() || b.is_nan()) {
            return pass_nan(a, b);
        }
        b = b.with_sign(b_neg);
        if (a.is_inf() && b.is_inf() && a.neg() != b.neg()) {
            return indefinite();
        }
        if (a.is_inf() || b.is_zero()) {
            if (a.is_zero()) {
                a = a.with_sign(a.neg() && b.neg());  // -0 + -0 is -0, every other sum of zeros +0
            }
            return a;
        }
        return b;  // b is infinite, or a is 0
    }

    // a * b, one of them 0, infinite or NaN.
    TRAJEK_SOFT_EXT_COLD static constexpr SoftExt multiply_special(std::uint64_t a_sig,
                                                                   std::uint64_t a_sign_exp,
                                                                   std::uint64_t b_sig,
                                                                   std::uint64_t b_sign_exp) {
        const SoftExt a = of_words(a_sig, a_sign_exp);
        const SoftExt b = of_words(b_sig, b_sign_exp);
        if (a.is_nan() || b.is_nan()) {
            return pass_nan(a, b);
        }
        if ((a.is_inf() && b.is_zero()) || (a.is_zero() && b.is_inf())) {
            return indefinite();
        }
        const bool negative = a.neg() != b.neg();
        return a.is_inf() || b.is_inf() ? infinity(negative) : SoftExt(negative, 0, 0);
    }

    TRAJEK_SOFT_EXT_OP static constexpr SoftExt multiply(SoftExt a, SoftExt b) {
        if (((a.sig_ & b.sig_) >> 63) == 0) [[unlikely]] {
            return multiply_special(a.sig_, a.sign_exp_, b.sig_, b.sign_exp_);
        }
        const bool negative = a.neg() != b.neg();
        // From 2^126 to below 2^128; shifted up by one where below 2^127, without a branch.
        const U128 product = soft_ext_detail::wide_product(a.sig_, b.sig_);
        const auto high = soft_ext_detail::high_half(product);
        const auto low = static_cast<std::uint64_t>(product);
        const std::uint64_t shift = 1 - (high >> 63);
        return round(
            negative, a.exp() + b.exp() + 1 - static_cast<int>(shift),
            soft_ext_detail::join_halves((high << shift) | ((low >> 63) & shift), low << shift));
    }

    // a / b, one of them 0, infinite or NaN.
    TRAJEK_SOFT_EXT_COLD static constexpr SoftExt divide_special(std::uint64_t a_sig,
                                                                 std::uint64_t a_sign_exp,
                                                                 std::uint64_t b_sig,
                                                                 std::uint64_t b_sign_exp) {
        const SoftExt a = of_words(a_sig, a_sign_exp);
        const SoftExt b = of_words(b_sig, b_sign_exp);
        if (a.is_nan() || b.is_nan()) {
            return pass_nan(a, b);
        }
        if ((a.is_inf() && b.is_inf()) || (a.is_zero() && b.is_zero())) {
            return indefinite();
        }
        const bool negative = a.neg() != b.neg();
        return a.is_inf() || b.is_zero() ? infinity(negative) : SoftExt(negative, 0, 0);
    }

    TRAJEK_SOFT_EXT_OP static constexpr SoftExt divide(SoftExt a, SoftExt b) {
        if (((a.sig_ & b.sig_) >> 63) == 0) [[unlikely]] {
            return divide_special(a.sig_, a.sign_exp_, b.sig_, b.sign_exp_);
        }
        const bool negative = a.neg() != b.neg();
        // A 64-bit quotient with its top bit set, and the remainder to round it by: the next
        // bit is 1 when twice the remainder reaches the divisor, and the bits after it are all 0
        // only when twice the remainder is 0 or the divisor.
        // The dividend is a's significand, halved where not smaller than the divisor, without a
        // branch.
        const std::uint64_t smaller = a.sig_ < b.sig_;
        const std::uint64_t halved = 1 - smaller;
        const auto [quotient, remainder] =
            soft_ext_detail::divide_wide(a.sig_ >> halved, (a.sig_ & halved) << 63, b.sig_);
        const std::uint64_t complement = b.sig_ - remainder;
        const U128 sig = (U128{quotient} << 64) | (U128{remainder >= complement} << 63) |
                         (remainder != 0 && remainder != complement);
        return round(negative, a.exp() - b.exp() - static_cast<int>(smaller), sig);
    }

    TRAJEK_SOFT_EXT_OP static SoftExt root(SoftExt x);

    std::uint64_t sig_ = 0;
    std::uint64_t sign_exp_ = 0;  // the sign in bit 32, below it the exponent of the leading bit
};

// Rounded once; sqrt(-0) is -0.
TRAJEK_SOFT_EXT_INLINE inline SoftExt sqrt(SoftExt x) {
    if constexpr (soft_ext_detail::kCallOps) {
        return soft_ext_detail::sqrt_words(x.sig_, x.sign_exp_);
    } else {
        return SoftExt::root(x);
    }
}

inline SoftExt SoftExt::root(SoftExt x) {
    using soft_ext_detail::U128;
    if ((x.sig_ & soft_ext_detail::kTop) == 0 || x.neg()) [[unlikely]] {
        return x.neg() && !x.is_zero() && !x.is_nan() ? SoftExt::indefinite() : x;
    }
    // sqrt(x) = sqrt(n) * 2^(floor(exp / 2) - 63) with n = sig * 2^63 or 2^64, whichever makes
    // the exponent even; n lies in [2^126, 2^128), its root in [2^63, 2^64).
    const bool odd = (x.exp() & 1) != 0;
    const U128 n = odd ? soft_ext_detail::join_halves(x.sig_, 0)
                       : soft_ext_detail::join_halves(x.sig_ >> 1, x.sig_ << 63);
    // A double root of the top half is within 2^12 of the root; one integer Newton step from
    // there lands on floor(sqrt(n)) or, rarely, just above it.
    const std::uint64_t high = soft_ext_detail::high_half(n);
    const double estimate = std::sqrt(static_cast<double>(high));
    const double scaled = estimate * 0x1p32;
    std::uint64_t root = scaled >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(scaled);
    if (high < root) [[likely]] {
        const std::uint64_t quotient =
            soft_ext_detail::divide_wide(high, static_cast<std::uint64_t>(n), root).quotient;
        root = static_cast<std::uint64_t>((U128{root} + quotient) >> 1);
    } else {
        root = soft_ext_detail::newton_step_near_top(n, root);
    }
    U128 square = soft_ext_detail::wide_product(root, root);
    while (square > n) {
        --root;
        square = soft_ext_detail::wide_product(root, root);
    }
    // n is never (root + 1/2)^2, an integer plus 1/4: the rest is more than half exactly when
    // n - root^2 exceeds root.
    const U128 rest = n - square;
    const U128 sig = (U128{root} << 64) | (U128{rest > root} << 63) | (rest != 0);
    return SoftExt::round(false, x.exp() >> 1, sig);
}

constexpr SoftExt fabs(SoftExt x) {
    return x.sign_bit() ? -x : x;
}

constexpr bool signbit(SoftExt x) {
    return x.sign_bit();
}

constexpr bool isfinite(SoftExt x) {
    return x.is_finite();
}

constexpr bool isnan(SoftExt x) {
    return x.is_nan();
}

// Rounds an intermediate to the double that a named value holds.
constexpr double store(SoftExt x) {
    return static_cast<double>(x);
}

constexpr ExtParts split(SoftExt x) {
    return ExtParts{x.neg(), x.sig_, x.exp() - 63};
}

namespace soft_ext_detail {

enum class Toward { kNearestEven, kMinusInfinity, kPlusInfinity };

// x rounded to an integral value, exactly; a result of 0 keeps the sign of x, and 0, infinity and
// NaN are returned as they are.
constexpr SoftExt round_integral(SoftExt x, Toward toward) {
    if (!x.is_finite() || x.is_zero()) {
        return x;
    }
    const ExtParts p = split(x);
    if (p.exponent >= 0) {
        return x;  // no bits below the units
    }
    // |x| = whole + fraction, and how the fraction compares with one half. Once the leading bit
    // itself lies below the units, the whole part is 0 and the fraction is not.
    const int bits = -p.exponent;
    std::uint64_t whole = 0;
    std::strong_ordering against_half = std::strong_ordering::less;
    bool fraction = true;
    if (bits < 64) {
        whole = p.significand >> bits;
        const std::uint64_t rest = p.significand & ((std::uint64_t{1} << bits) - 1);
        against_half = rest <=> (std::uint64_t{1} << (bits - 1));
        fraction = rest != 0;
    } else if (bits == 64) {
        against_half = p.significand <=> kTop;
    }
    bool up = false;
    switch (toward) {
        case Toward::kNearestEven:
            up = against_half > 0 || (against_half == 0 && (whole & 1) != 0);
            break;
        case Toward::kMinusInfinity:
            up = fraction && p.negative;
            break;
        case Toward::kPlusInfinity:
            up = fraction && !p.negative;
            break;
    }
    const SoftExt magnitude{whole + up};  // at most 2^63
    return p.negative ? -magnitude : magnitude;
}

}  // namespace soft_ext_detail

// Rounded to the nearest integral value, ties to even, as the x87 unit rounds to nearest.
constexpr SoftExt rint(SoftExt x) {
    return soft_ext_detail::round_integral(x, soft_ext_detail::Toward::kNearestEven);
}

constexpr SoftExt floor(SoftExt x) {
    return soft_ext_detail::round_integral(x, soft_ext_detail::Toward::kMinusInfinity);
}

constexpr SoftExt ceil(SoftExt x) {
    return soft_ext_detail::round_integral(x, soft_ext_detail::Toward::kPlusInfinity);
}

}  // namespace arith
