// A number field is scanned by hand, so that exactly the accepted characters reach the
// conversion; std::from_chars then converts them correctly rounded and, unlike strtod, whatever
// locale a backend has set. D is the exponent letter of double precision and reads like E.

#include "screen/fields.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

namespace screen {
namespace {

bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Out of range for from_chars: the power of ten of the first non-zero digit tells overflow from
// underflow, and out of range it is far from 0 either way.
[[maybe_unused]] double out_of_range(const std::string& mantissa, long exponent, bool negative) {
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    long order =
        first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point);
    order += exponent;
    const double magnitude = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

}  // namespace

Fields::Fields(std::string line) : line_(std::move(line)) {}

double Fields::number() {
    const std::size_t n = line_.size();
    while (pos_ < n && line_[pos_] == ' ') {
        ++pos_;
    }

    bool negative = false;
    if (pos_ < n && (line_[pos_] == '+' || line_[pos_] == '-')) {
        negative = line_[pos_] == '-';
        ++pos_;
    }
    std::string mantissa;
    bool any_digit = false;
    while (pos_ < n && is_digit(line_[pos_])) {
        mantissa += line_[pos_++];
        any_digit = true;
    }
    if (pos_ < n && line_[pos_] == '.') {
        mantissa += line_[pos_++];
        while (pos_ < n && is_digit(line_[pos_])) {
            mantissa += line_[pos_++];
            any_digit = true;
        }
    }
    long exponent = 0;
    if (any_digit && pos_ < n && std::string_view("EeDd").find(line_[pos_]) != std::string::npos) {
        ++pos_;
        bool exponent_negative = false;
        if (pos_ < n && (line_[pos_] == '+' || line_[pos_] == '-')) {
            exponent_negative = line_[pos_] == '-';
            ++pos_;
        }
        // Saturates far beyond any double's range, so a long run of digits cannot overflow.
        constexpr long kLimit = 1'000'000;
        while (pos_ < n && is_digit(line_[pos_])) {
            exponent = std::min(kLimit, exponent * 10 + (line_[pos_++] - '0'));
        }
        if (exponent_negative) {
            exponent = -exponent;
        }
    }

    // The field ends at a comma or a blank; whatever else it holds is ignored.
    while (pos_ < n && line_[pos_] != ',' && line_[pos_] != ' ') {
        ++pos_;
    }
    while (pos_ < n && line_[pos_] == ' ') {
        ++pos_;
    }
    if (pos_ < n && line_[pos_] == ',') {
        ++pos_;
    }

    if (!any_digit) {
        return 0.0;
    }
    const std::string text = mantissa + "e" + std::to_string(exponent);
    double value = 0.0;
#if defined(__cpp_lib_to_chars)
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        return out_of_range(mantissa, exponent, negative);
    }
#else
    // A C++ library without floating-point from_chars (emscripten's): that C library's strtod is
    // correctly rounded too, always reads a point, and gives the same infinity or 0 out of range.
    value = std::strtod(text.c_str(), nullptr);
#endif
    return negative ? -value : value;
}

std::string Fields::text() {
    const std::size_t n = line_.size();
    while (pos_ < n && line_[pos_] == ' ') {
        ++pos_;
    }
    const std::size_t comma = std::min(line_.find(',', pos_), n);
    std::string answer = line_.substr(pos_, comma - pos_);
    pos_ = std::min(comma + 1, n);
    return answer;
}

std::string upper_case(std::string text) {
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return text;
}

}  // namespace screen
