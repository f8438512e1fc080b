#include "dialogue/trace_number.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

namespace dialogue {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr int kDigits = 17;
constexpr std::uint64_t kLowest = 10'000'000'000'000'000;  // 10^16, the least 17-digit number
constexpr std::uint64_t kBeyond = 10 * kLowest;
constexpr std::uint64_t kSign = std::uint64_t{1} << 63;

// value * 10^scale = m * 5^scale * 2^(e + scale) is computed exactly in 128 bits while
// m * 5^scale fits, that is for scale from 0 to 32: values from 1E-16 to below 1E17, where every
// value of an orbit lies but 0. The C++ library writes the others.
constexpr int kMaxScale = 32;
constexpr auto kPowersOfFive = [] {
    std::array<U128, kMaxScale + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 5;
    }
    return powers;
}();

// The doubles nearest 10^-16 to 10^17, the decimal exponents the exact product covers.
constexpr int kLeastPower = -16;
constexpr std::array<double, 34> kPowersOfTen{
    1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5,
    1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,  1e4,  1e5,  1e6,  1e7,
    1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15, 1e16, 1e17};

// value = digits * 10^(exponent - 16), digits of exactly 17 decimal places.
struct Decimal {
    std::uint64_t digits;
    int exponent;
};

// A positive normal value rounded to 17 significant digits, to nearest with ties to even, as
// printf rounds the exact value; nothing outside the range the exact product covers.
[[gnu::always_inline]] inline std::optional<Decimal> seventeen_digits(double value) {
    const auto bits = __builtin_bit_cast(std::uint64_t, value);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = biased - 1075;  // value = m * 2^e
    // floor(log10(2^(e + 52))), which the decimal exponent equals or exceeds by one; the power of
    // ten next above tells which, but for values within rounding of it, which the loop mends.
    int exponent = ((e + 52) * 78913) >> 18;
    if (exponent + 1 >= kLeastPower && exponent + 1 < kLeastPower + int{kPowersOfTen.size()}) {
        exponent += value >= kPowersOfTen[static_cast<std::size_t>(exponent + 1 - kLeastPower)];
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = kDigits - 1 - exponent;
        if (scale < 0 || scale > kMaxScale) {
            return std::nullopt;
        }
        const U128 n = U128{m} * kPowersOfFive[static_cast<std::size_t>(scale)];
        const int shift = -(e + scale);  // value * 10^scale = n * 2^-shift
        std::uint64_t whole = 0;
        bool up = false;
        if (shift <= 0) {
            whole = static_cast<std::uint64_t>(n << -shift);  // an integer below 10^18
        } else if (shift < 64) {
            // The whole part within the low half's reach, as for values from about 10^-3 on.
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
        if (whole < kLowest) {
            --exponent;
        } else if (whole >= kBeyond) {
            ++exponent;
        } else {
            whole += up;
            if (whole == kBeyond) {
                return Decimal{kLowest, exponent + 1};
            }
            return Decimal{whole, exponent};
        }
    }
    return std::nullopt;
}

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

// The 17 digits of a decimal as characters: the first, and the other 16 in the bytes of a 128-bit
// word, the first of them in the lowest; and how many are left without the trailing zeros.
struct Digits {
    char first;
    U128 rest;
    int kept;
};

[[gnu::always_inline]] inline Digits digits_of(std::uint64_t digits) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    // The three parts each straight from the whole, side by side.
    const std::uint64_t first = digits / kLowest;
    const std::uint64_t high = digits / 100'000'000;
    const std::uint64_t middle =
        eight_digits(static_cast<std::uint32_t>(high - first * 100'000'000));
    const std::uint64_t low = eight_digits(static_cast<std::uint32_t>(digits - high * 100'000'000));
    // A trailing zero is a byte of value 0 at the top of its word.
    const int kept = low != 0      ? 17 - __builtin_clzll(low) / 8
                     : middle != 0 ? 9 - __builtin_clzll(middle) / 8
                                   : 1;
    return {static_cast<char>('0' + first), U128{low | kZeros} << 64 | (middle | kZeros), kept};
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
    return std::to_chars(out, out + kTraceNumberBytes, value, std::chars_format::general, kDigits)
        .ptr;
#else
    std::array<char, kTraceNumberBytes + 1> buffer{};  // and the terminating 0
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.17g", value);
    std::memcpy(out, buffer.data(), static_cast<std::size_t>(length));
    return out + length;
#endif
}

// The value's magnitude as a decimal, where the exact product covers it.
[[gnu::always_inline]] inline std::optional<Decimal> decimal_of(double value) {
    const std::uint64_t magnitude = __builtin_bit_cast(std::uint64_t, value) & ~kSign;
    const bool normal = magnitude >= (std::uint64_t{1} << 52) && (magnitude >> 52) != 0x7FF;
    return normal ? seventeen_digits(__builtin_bit_cast(double, magnitude)) : std::nullopt;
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

static_assert(kTraceNumberRoom >= 1 + 33, "a sign and the words of a decimal");

char* write_trace_number_in_room(char* out, double value) {
    const std::optional<Decimal> decimal = decimal_of(value);
    return write_value(out, value, decimal, digits_of(decimal.value_or(kNoDecimal).digits));
}

char* write_trace_numbers_in_room(char* out, const std::array<double, kTraceNumbers>& values) {
    std::array<std::optional<Decimal>, kTraceNumbers> decimals;
    for (std::size_t i = 0; i < kTraceNumbers; ++i) {
        decimals[i] = decimal_of(values[i]);
    }
    std::array<Digits, kTraceNumbers> digits;
    for (std::size_t i = 0; i < kTraceNumbers; ++i) {
        digits[i] = digits_of(decimals[i].value_or(kNoDecimal).digits);
    }
    out = write_value(out, values[0], decimals[0], digits[0]);
    for (std::size_t i = 1; i < kTraceNumbers; ++i) {
        *out++ = ',';
        out = write_value(out, values[i], decimals[i], digits[i]);
    }
    return out;
}

std::string trace_number_text(double value) {
    std::array<char, kTraceNumberBytes> digits{};
    const char* end = write_trace_number(digits.data(), value);
    return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

char* write_trace_number(char* out, double value) {
    std::array<char, kTraceNumberRoom> room;
    const auto length =
        static_cast<std::size_t>(write_trace_number_in_room(room.data(), value) - room.data());
    std::memcpy(out, room.data(), length);
    return out + length;
}

}  // namespace dialogue
