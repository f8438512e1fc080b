// The number format works on the exact decimal expansion of the double: std::to_chars with a
// precision beyond the longest expansion (767 significant digits) writes every digit exactly, so
// cutting at the 16th digit never sees a digit that an earlier rounding has already changed.

#include "screen/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace screen {
namespace {

constexpr int kDigits = 15;
constexpr int kExactPrecision = 800;

struct Decimal {
    std::string digits;  // significant digits, no trailing zeros, at least one
    int exponent = 0;    // power of ten of the first digit
};

// |value| > 0 and finite, to kDigits significant digits, half up on the 16th.
Decimal round_to_digits(double magnitude) {
    char buf[kExactPrecision + 16];
#if defined(__cpp_lib_to_chars)
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                   kExactPrecision);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
#else
    // Without floating-point to_chars (emscripten's C++ library): that C library's printf is
    // exact to every digit too, and always writes a point.
    const int length = std::snprintf(buf, sizeof buf, "%.*e", kExactPrecision, magnitude);
    const std::string_view text(buf, static_cast<std::size_t>(length));
#endif
    const std::size_t e_pos = text.find('e');

    // d.ddddd...: the first digit, then the digits after the point.
    std::string all;
    all += text[0];
    all += text.substr(2, e_pos - 2);
    int exponent = std::atoi(std::string(text.substr(e_pos + 1)).c_str());

    std::string digits = all.substr(0, kDigits);
    if (all[kDigits] >= '5') {
        int i = kDigits - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

std::string fixed_form(const Decimal& d) {
    const int count = static_cast<int>(d.digits.size());
    std::string out;
    if (d.exponent < 0) {
        out.append(".").append(static_cast<std::size_t>(-d.exponent - 1), '0').append(d.digits);
        return out;
    }
    const int before_point = d.exponent + 1;
    if (count <= before_point) {
        return d.digits + std::string(static_cast<std::size_t>(before_point - count), '0');
    }
    out.append(d.digits, 0, static_cast<std::size_t>(before_point))
        .append(".")
        .append(d.digits, static_cast<std::size_t>(before_point));
    return out;
}

std::string exponent_form(const Decimal& d) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        out.append(".").append(d.digits, 1);
    }
    out += d.exponent < 0 ? "E-" : "E+";
    const int power = std::abs(d.exponent);
    if (power < 10) {
        out += '0';
    }
    out += std::to_string(power);
    return out;
}

}  // namespace

std::string format_number(double value) {
    const std::string sign = std::signbit(value) && value != 0.0 ? "-" : " ";
    if (std::isnan(value)) {
        return " NaN ";
    }
    if (std::isinf(value)) {
        return sign + "Inf ";
    }
    if (value == 0.0) {
        return " 0 ";
    }
    const Decimal d = round_to_digits(std::fabs(value));
    const int count = static_cast<int>(d.digits.size());
    // Digits that would stand before the point, or after it, in the fixed form.
    const bool too_many_before = d.exponent + 1 > kDigits;
    const bool too_many_after = d.exponent < 0 && -d.exponent - 1 + count > kDigits;
    const std::string body = too_many_before || too_many_after ? exponent_form(d) : fixed_form(d);
    std::string out = sign;
    out.append(body).append(" ");
    return out;
}

}  // namespace screen
