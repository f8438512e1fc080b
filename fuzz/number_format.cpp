// Fuzz target: the number printer on any double built from 8 fuzz bytes: subnormals, every NaN
// pattern, infinities, the largest values.
//
// Checks, for every value: at most 23 characters (sign, 15 digits, point, "E-308", blank), a sign
// place in front and one blank behind. For finite values also: the digits are glibc's exact
// decimal expansion cut after 15 significant digits and rounded up when the 16th is 5 or more,
// trailing zeros dropped, no zero before the point; and the exponent form stands exactly where the
// fixed form would need more than 15 digits before or after the point.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/number_format.hpp"

namespace {

constexpr std::size_t kLongest = 23;
constexpr int kDigits = 15;

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

struct Decimal {
    std::string digits;  // significant digits, no trailing zeros
    int exponent = 0;    // power of ten of the first digit
};

Decimal reference(double magnitude) {
    char buf[900];
    std::snprintf(buf, sizeof buf, "%.800e", magnitude);
    std::string all{buf[0]};
    const char* e = std::strchr(buf, 'e');
    all.append(buf + 2, static_cast<std::size_t>(e - (buf + 2)));
    int exponent = std::atoi(e + 1);
    std::string digits = all.substr(0, kDigits);
    if (all[kDigits] >= '5') {
        int i = kDigits - 1;
        for (; i >= 0 && digits[i] == '9'; --i) {
            digits[i] = '0';
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits.substr(0, kDigits), exponent};
}

// Reads back the digits of a printed body without its sign and blanks.
Decimal printed(const std::string& body, bool& exponent_form) {
    const std::size_t e = body.find('E');
    exponent_form = e != std::string::npos;
    const std::string mantissa = body.substr(0, e);
    for (char c : mantissa) {
        check((c >= '0' && c <= '9') || c == '.');
    }
    const std::size_t point = mantissa.find('.');
    check(point == std::string::npos || mantissa.find('.', point + 1) == std::string::npos);
    check(point == std::string::npos || point + 1 < mantissa.size());  // no bare trailing point
    if (point != std::string::npos) {
        check(mantissa.back() != '0');  // trailing zeros dropped after the point
        check(point != 0 || mantissa.size() > 1);
    }
    check(mantissa.front() != '0' || mantissa == "0");  // no zero before the point

    std::string digits;
    int first = -1;  // index in the mantissa (without the point) of the first non-zero digit
    int before_point =
        point == std::string::npos ? static_cast<int>(mantissa.size()) : static_cast<int>(point);
    int index = 0;
    for (char c : mantissa) {
        if (c == '.') {
            continue;
        }
        if (first < 0 && c != '0') {
            first = index;
        }
        if (first >= 0) {
            digits += c;
        }
        ++index;
    }
    check(first >= 0);
    digits.erase(digits.find_last_not_of('0') + 1);
    int exponent = before_point - 1 - first;
    if (exponent_form) {
        check(before_point == 1);
        const std::string power = body.substr(e + 1);
        check(power.size() >= 3 && (power[0] == '+' || power[0] == '-'));
        for (std::size_t i = 1; i < power.size(); ++i) {
            check(power[i] >= '0' && power[i] <= '9');
        }
        exponent += std::atoi(power.c_str());
    } else {
        check(before_point <= kDigits);
        const int after_point =
            point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
        check(after_point <= kDigits);
    }
    return {digits, exponent};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) {
        return 0;
    }
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::string text = screen::format_number(value);

    check(!text.empty() && text.size() <= kLongest);
    check(text.front() == ' ' || text.front() == '-');
    check(text.back() == ' ');
    if (!std::isfinite(value) || value == 0) {
        return 0;
    }
    check((text.front() == '-') == (value < 0));

    bool exponent_form = false;
    const Decimal got = printed(text.substr(1, text.size() - 2), exponent_form);
    const Decimal want = reference(std::fabs(value));
    check(got.digits == want.digits);
    check(got.exponent == want.exponent);

    // More than 15 digits before the point, or after it, calls for the exponent form.
    const int count = static_cast<int>(want.digits.size());
    const bool too_long_before = want.exponent >= kDigits;
    const bool too_long_after = want.exponent < 0 ? (-want.exponent - 1) + count > kDigits
                                                  : count - want.exponent - 1 > kDigits;
    check(exponent_form == (too_long_before || too_long_after));
    return 0;
}
