#pragma once
// The one fixed format in which the screen prints numbers.

#include <string>

namespace screen {

// A blank or "-", up to 15 significant digits, trailing zeros dropped, no zero before the point,
// then one blank: 0.300000161 gives " .300000161 ". The digits are the exact decimal value of the
// double cut after 15 significant digits and rounded up when the 16th is 5 or more. Where more than
// 15 digits would stand before or after the point the exponent form is used instead: " 1.5E-20 ",
// " 1E+15 ". Infinities and NaN print as " Inf ", "-Inf " and " NaN ".
std::string format_number(double value);

}  // namespace screen
