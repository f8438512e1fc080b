#include "records/double_text.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

// The 16 digits after the first are formed in an SSE2 register where there is one, elsewhere (the
// WebAssembly build) in the bytes of a word; TRAJEK_PORTABLE_DIGITS asks for the word anywhere, so
// that its tests run natively too.
#if defined(__SSE2__) && defined(__x86_64__) && !defined(TRAJEK_PORTABLE_DIGITS)
#define TRAJEK_SSE2_DIGITS
#include <emmintrin.h>
#endif

namespace records {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr int kDigits = 17;
constexpr std::uint64_t kLowest = 10'000'000'000'000'000;  // 10^16, the least 17-digit number
constexpr std::uint64_t kBeyond = 10 * kLowest;
constexpr std::uint64_t kSign = std::uint64_t{1} << 63;

constexpr int kFractionBits = 52;
constexpr int kBias = 1023;

// value * 10^scale = m * 5^scale * 2^(e + scale) is computed exactly in 128 bits while
// m * 5^scale fits, that is for scale from 0 to 32.
constexpr int kMaxScale = 32;
constexpr auto kPowersOfFive = [] {
    std::array<U128, kMaxScale + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 5;
    }
    return powers;
}();

// The magnitudes written here, 2^-53 to below 2^56, by their biased exponents: within 1E-16 to
// 1E17, so that the decimal exponent is -16 to 16 and the scale 0 to 32. Every value of an orbit
// lies there but 0; the C++ library writes the others.
constexpr std::uint64_t kLeastBiased = kBias - 53;
constexpr std::uint64_t kMostBiased = kBias + 55;

// floor(log10(2^x)) for the x of these magnitudes, which the decimal exponent of a value from 2^x
// to below 2^(x + 1) equals or exceeds by one.
constexpr int least_decimal_exponent(int x) {
    return (x * 78913) >> 18;
}

// The bits of the least double at or above 10^k: a positive double's bits are at least these
// exactly when it is at least 10^k. 10^k itself for k from 0 on; below, 1 / 10^-k rounded to
// nearest, one place up where that fell below 10^k.
constexpr std::uint64_t least_at_or_above_ten_to(int k) {
    std::uint64_t power = 1;
    for (int j = 0; j < (k < 0 ? -k : k); ++j) {
        power *= 10;
    }
    if (k >= 0) {
        return __builtin_bit_cast(std::uint64_t, static_cast<double>(power));
    }
    const auto bits = __builtin_bit_cast(std::uint64_t, 1.0 / static_cast<double>(power));
    const std::uint64_t m =
        (bits & ((std::uint64_t{1} << kFractionBits) - 1)) | (std::uint64_t{1} << kFractionBits);
    const int e = static_cast<int>(bits >> kFractionBits) - kBias - kFractionBits;
    // m * 2^e >= 10^k exactly when m * 5^-k >= 2^(k - e)
    return U128{m} * kPowersOfFive[static_cast<std::size_t>(-k)] >= U128{1} << (k - e) ? bits
                                                                                       : bits + 1;
}

// For each biased exponent written here, the bits from which on its values have the greater of
// their two possible decimal exponents.
constexpr auto kNextDecade = [] {
    std::array<std::uint64_t, kMostBiased - kLeastBiased + 1> bits{};
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const int x = static_cast<int>(kLeastBiased + i) - kBias;
        bits[i] = least_at_or_above_ten_to(least_decimal_exponent(x) + 1);
    }
    return bits;
}();

// value = digits * 10^(exponent - 16), digits of exactly 17 decimal places.
struct Decimal {
    std::uint64_t digits;
    int exponent;
};

// A magnitude written here rounded to 17 significant digits, to nearest with ties to even, as
// printf rounds the exact value.
[[gnu::always_inline]] inline Decimal seventeen_digits(std::uint64_t magnitude) {
    const auto biased = static_cast<int>(magnitude >> kFractionBits);
    const std::uint64_t m = (magnitude & ((std::uint64_t{1} << kFractionBits) - 1)) |
                            (std::uint64_t{1} << kFractionBits);
    const int e = biased - kBias - kFractionBits;  // magnitude = m * 2^e
    const int exponent =
        least_decimal_exponent(biased - kBias) +
        (magnitude >= kNextDecade[static_cast<std::size_t>(biased) - kLeastBiased]);
    const int scale = kDigits - 1 - exponent;
    // magnitude * 10^scale = n * 2^-shift, from 10^16 to below 10^17
    const U128 n = U128{m} * kPowersOfFive[static_cast<std::size_t>(scale)];
    const int shift = -(e + scale);
    std::uint64_t whole = 0;
    bool up = false;
    if (shift <= 0) {
        whole = static_cast<std::uint64_t>(n << -shift);
    } else if (shift < 64) {
        // The whole part within the low half's reach, as for values from about 10^-11 on.
        // The bits cut off, from the top of a word: a half is its top bit alone.
        whole = static_cast<std::uint64_t>(n >> shift);
        const std::uint64_t rest = static_cast<std::uint64_t>(n) << (64 - shift);
        up = rest > (std::uint64_t{1} << 63) - (whole & 1);
    } else {
        whole = static_cast<std::uint64_t>(n >> shift);
        const U128 rest = n & ((U128{1} << shift) - 1);
        const U128 half = U128{1} << (shift - 1);
        up = rest > half || (rest == half && (whole & 1) != 0);
    }
    whole += up;
    if (whole == kBeyond) {
        return {kLowest, exponent + 1};
    }
    return {whole, exponent};
}

// The 17 digits of a decimal as characters: the first, and the other 16 in the bytes of a 128-bit
// word, the first of them in the lowest; and how many are left without the trailing zeros.
struct Digits {
    char first;
    U128 rest;
    int kept;
};

#if defined(TRAJEK_SSE2_DIGITS)

// The digits of two numbers below 10^8 at once, one in each 64-bit lane, each digit's value in a
// byte, the first in the lowest: split into halves of 4 digits in 32-bit lanes, those into pairs
// in 16-bit lanes, the pairs into digits, each by a multiply that divides exactly for the values
// a lane holds (by 10^4 below 10^8, by 100 below 10^4, by 10 below 100).
[[gnu::always_inline]] inline __m128i sixteen_digits(std::uint32_t first, std::uint32_t second) {
    const __m128i eights = _mm_set_epi64x(second, first);
    const __m128i upper4 = _mm_srli_epi64(_mm_mul_epu32(eights, _mm_set1_epi64x(109'951'163)), 40);
    const __m128i lower4 = _mm_sub_epi32(eights, _mm_mul_epu32(upper4, _mm_set1_epi64x(10'000)));
    const __m128i fours = _mm_or_si128(upper4, _mm_slli_epi64(lower4, 32));
    const __m128i upper2 = _mm_srli_epi16(_mm_mulhi_epu16(fours, _mm_set1_epi32(5'243)), 3);
    const __m128i lower2 = _mm_sub_epi16(fours, _mm_mullo_epi16(upper2, _mm_set1_epi32(100)));
    const __m128i twos = _mm_or_si128(upper2, _mm_slli_epi32(lower2, 16));
    const __m128i tens = _mm_mulhi_epu16(twos, _mm_set1_epi16(6'554));
    const __m128i ones = _mm_sub_epi16(twos, _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
    return _mm_or_si128(tens, _mm_slli_epi16(ones, 8));
}

[[gnu::always_inline]] inline Digits rest_of(char first, std::uint32_t middle, std::uint32_t low) {
    const __m128i digits = sixteen_digits(middle, low);
    // A trailing zero is a byte of value 0 at the top.
    const auto nonzero = static_cast<unsigned>(
        ~_mm_movemask_epi8(_mm_cmpeq_epi8(digits, _mm_setzero_si128())) & 0xFFFF);
    const __m128i chars = _mm_add_epi8(digits, _mm_set1_epi8('0'));
    const auto lower = static_cast<std::uint64_t>(_mm_cvtsi128_si64(chars));
    const auto upper =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(chars, chars)));
    return {first, U128{upper} << 64 | lower, nonzero != 0 ? 33 - __builtin_clz(nonzero) : 1};
}

#else

// The 8 digits of a number below 10^8, in the bytes of one 64-bit word, the first digit in the
// lowest, each byte the digit's value. All at once: the halves of 4 digits split into pairs, the
// pairs into digits, each by a multiply that divides exactly for the values a lane holds (by 100
// below 10^4, by 10 below 100).
std::uint64_t eight_digits(std::uint32_t digits) {
    std::uint64_t lanes = digits / 10'000 | std::uint64_t{digits % 10'000} << 32;
    const std::uint64_t hundreds = (lanes * 10'486 >> 20) & 0x0000'007F'0000'007F;
    lanes = (lanes - hundreds * 100) << 16 | hundreds;
    const std::uint64_t tens = (lanes * 103 >> 10) & 0x000F'000F'000F'000F;
    return (lanes - tens * 10) << 8 | tens;
}

constexpr std::uint64_t kZeros = 0x3030'3030'3030'3030;  // '0' in every byte

[[gnu::always_inline]] inline Digits rest_of(char first, std::uint32_t middle, std::uint32_t low) {
    const std::uint64_t middle_digits = eight_digits(middle);
    const std::uint64_t low_digits = eight_digits(low);
    // A trailing zero is a byte of value 0 at the top of its word.
    const int kept = low_digits != 0      ? 17 - __builtin_clzll(low_digits) / 8
                     : middle_digits != 0 ? 9 - __builtin_clzll(middle_digits) / 8
                                          : 1;
    return {first, U128{low_digits | kZeros} << 64 | (middle_digits | kZeros), kept};
}

#endif

[[gnu::always_inline]] inline Digits digits_of(std::uint64_t digits) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    // The three parts each straight from the whole, side by side.
    const std::uint64_t first = digits / kLowest;
    const std::uint64_t high = digits / 100'000'000;
    return rest_of(static_cast<char>('0' + first),
                   static_cast<std::uint32_t>(high - first * 100'000'000),
                   static_cast<std::uint32_t>(digits - high * 100'000'000));
}

void store(char* out, U128 bytes) {
    std::memcpy(out, &bytes, sizeof bytes);
}

// "%g": the digits without their trailing zeros, in fixed notation for exponents from -4 to 16,
// otherwise with an exponent of at least two digits. Whole words are stored from registers, the
// later over the earlier, never read back: up to 33 bytes from out on.
char* write_decimal(char* out, int exponent, const Digits& digits) {
    if (exponent >= 0 && exponent < kDigits) {
        // The digits after the point go one place to the right of where they are first stored.
        const int whole = exponent + 1;
        *out = digits.first;
        store(out + 1, digits.rest);
        if (digits.kept <= whole) {
            return out + whole;
        }
        store(out + whole + 1, digits.rest >> (8 * (whole - 1)));
        out[whole] = '.';
        return out + digits.kept + 1;
    }
    if (exponent < 0 && exponent >= -4) {
        std::memcpy(out, "0.000000", 8);
        char* const first = out + 1 - exponent;
        *first = digits.first;
        store(first + 1, digits.rest);
        return first + digits.kept;
    }
    out[0] = digits.first;
    out[1] = '.';
    store(out + 2, digits.rest);
    char* end = out + (digits.kept > 1 ? digits.kept + 1 : 1);
    *end++ = 'e';
    *end++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) {
        *end++ = static_cast<char>('0' + magnitude / 100);
    }
    *end++ = static_cast<char>('0' + magnitude / 10 % 10);
    *end++ = static_cast<char>('0' + magnitude % 10);
    return end;
}

// The C++ library's conversion, for 0, subnormals, infinities, NaNs and magnitudes beyond the
// exact product. A library without floating-point to_chars (emscripten's) has a C library whose
// printf always writes a point.
char* write_from_library(char* out, double value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(out, out + kDoubleTextBytes, value, std::chars_format::general, kDigits)
        .ptr;
#else
    std::array<char, kDoubleTextBytes + 1> buffer{};  // and the terminating 0
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.17g", value);
    std::memcpy(out, buffer.data(), static_cast<std::size_t>(length));
    return out + length;
#endif
}

// The value's magnitude as a decimal, where the exact product covers it.
[[gnu::always_inline]] inline std::optional<Decimal> decimal_of(double value) {
    const std::uint64_t magnitude = __builtin_bit_cast(std::uint64_t, value) & ~kSign;
    if ((magnitude >> kFractionBits) - kLeastBiased > kMostBiased - kLeastBiased) {
        return std::nullopt;
    }
    return seventeen_digits(magnitude);
}

// The digits of a value that has no decimal are not written.
constexpr Decimal kNoDecimal{kLowest, 0};

[[gnu::always_inline]] inline char* write_value(char* out, double value,
                                                const std::optional<Decimal>& decimal,
                                                const Digits& digits) {
    if (!decimal) {
        return write_from_library(out, value);
    }
    if ((__builtin_bit_cast(std::uint64_t, value) & kSign) != 0) {
        *out++ = '-';
    }
    return write_decimal(out, decimal->exponent, digits);
}

}  // namespace

static_assert(kDoubleTextRoom >= 1 + 33, "a sign and the words of a decimal");

char* write_double_in_room(char* out, double value) {
    const std::optional<Decimal> decimal = decimal_of(value);
    return write_value(out, value, decimal, digits_of(decimal.value_or(kNoDecimal).digits));
}

char* write_doubles_in_room(char* out, const std::array<double, kDoublesAtOnce>& values) {
    // The arrays formed whole, not default-made and then filled in.
    const auto write_all = [&]<std::size_t... I>(std::index_sequence<I...>) {
        const std::array decimals{decimal_of(values[I])...};
        const std::array digits{digits_of(decimals[I].value_or(kNoDecimal).digits)...};
        out = write_value(out, values[0], decimals[0], digits[0]);
        for (std::size_t i = 1; i < kDoublesAtOnce; ++i) {
            *out++ = ',';
            out = write_value(out, values[i], decimals[i], digits[i]);
        }
        return out;
    };
    return write_all(std::make_index_sequence<kDoublesAtOnce>{});
}

std::string double_text(double value) {
    std::array<char, kDoubleTextBytes> digits{};
    const char* end = write_double(digits.data(), value);
    return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

char* write_double(char* out, double value) {
    std::array<char, kDoubleTextRoom> room;
    const auto length =
        static_cast<std::size_t>(write_double_in_room(room.data(), value) - room.data());
    std::memcpy(out, room.data(), length);
    return out + length;
}

}  // namespace records
