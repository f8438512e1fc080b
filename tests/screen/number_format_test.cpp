// The number format, one row per case: the exact text for a given double.

#include "screen/number_format.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Row {
    double value;
    const char* text;
};

TEST(NumberFormat, Table) {
    const Row rows[] = {
        // Zero, signs, integers
        {0.0, " 0 "},
        {-0.0, " 0 "},
        {1.0, " 1 "},
        {-1.0, "-1 "},
        {4.0, " 4 "},
        {100.0, " 100 "},
        {123456789.0, " 123456789 "},
        // No zero before the point
        {0.5, " .5 "},
        {-0.25, "-.25 "},
        {0.300000161, " .300000161 "},
        {-2.536145497, "-2.536145497 "},
        {0.1, " .1 "},
        {1.0 / 3.0, " .333333333333333 "},
        {2.0 / 3.0, " .666666666666667 "},
        {-2.0 / 3.0, "-.666666666666667 "},
        // The 16th digit decides, exact decimal value: 0.1 + 0.2 is .3000000000000000444
        {0.1 + 0.2, " .3 "},
        // 1.0000000000000004 (16th digit 0 after the 1) and the next doubles near a half:
        // 1.00000000000000044 keeps 15 digits 100000000000000, then 4: down
        {1.0000000000000004, " 1 "},
        // 0.1234567890123455 is stored as .12345678901234549695...: the 16th digit is 4, so it
        // rounds down, where rounding to 16 digits first would have made it a 5
        {0.1234567890123455, " .123456789012345 "},
        // 0.1234567890123457 is stored as .12345678901234570...: 16th digit 7, up
        {0.1234567890123457, " .123456789012346 "},
        // Exact halves round up, never to even
        {1234567890123445.0, " 1.23456789012345E+15 "},
        {1234567890123455.0, " 1.23456789012346E+15 "},
        // A carry through all digits: the doubles just below 10 and 1
        {9.999999999999998, " 10 "},
        {0.9999999999999999, " 1 "},
        // 15 digits before the point stay fixed, 16 go to the exponent form
        {999999999999999.0, " 999999999999999 "},
        {-999999999999999.0, "-999999999999999 "},
        {1e15, " 1E+15 "},
        {1234567890123456.0, " 1.23456789012346E+15 "},
        // 999999999999999.5 rounds up to 1E+15
        {999999999999999.5, " 1E+15 "},
        {999999999999999.4, " 999999999999999 "},
        {1e20, " 1E+20 "},
        {1.5e300, " 1.5E+300 "},
        // 15 digits after the point stay fixed, 16 go to the exponent form
        {1e-15, " .000000000000001 "},
        {1e-16, " 1E-16 "},
        {1.5e-15, " 1.5E-15 "},
        {1.2e-14, " .000000000000012 "},
        {1.5e-20, " 1.5E-20 "},
        {-1.5e-20, "-1.5E-20 "},
        {1e-8, " .00000001 "},
        {1.25e-5, " .0000125 "},
        {1.234567e-5, " .00001234567 "},
        {1.2345678901e-5, " .000012345678901 "},
        {1.23456789012e-5, " 1.23456789012E-05 "},
        // Extremes
        {std::numeric_limits<double>::max(), " 1.79769313486232E+308 "},
        {std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-324 "},
        {std::numeric_limits<double>::infinity(), " Inf "},
        {-std::numeric_limits<double>::infinity(), "-Inf "},
        {std::numeric_limits<double>::quiet_NaN(), " NaN "},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(screen::format_number(row.value), row.text) << "value " << row.value;
    }
}

}  // namespace
