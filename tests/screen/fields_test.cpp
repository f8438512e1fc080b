// Number fields, text answers and upper-casing, as tables of a typed line and what it reads as.

#include "screen/fields.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using screen::Fields;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumberRow {
    const char* line;
    std::vector<double> values;  // successive number() results
};

TEST(Fields, NumberTable) {
    const NumberRow rows[] = {
        // Plain forms
        {"1", {1.0}},
        {"  42", {42.0}},
        {"-2.536145497", {-2.536145497}},
        {"+3.5", {3.5}},
        {".5", {0.5}},
        {"5.", {5.0}},
        {"-.25", {-0.25}},
        // Exponents with E or D, either case, signed or not
        {"1D-8", {1e-8}},
        {"1d-8", {1e-8}},
        {"1E-8", {1e-8}},
        {"2.5e3", {2500.0}},
        {"1E+2", {100.0}},
        {"1.5D20", {1.5e20}},
        // An exponent letter without digits adds nothing
        {"3E", {3.0}},
        {"3E+", {3.0}},
        // Missing or non-numeric: 0
        {"", {0.0, 0.0}},
        {"   ", {0.0}},
        {"abc", {0.0}},
        {".", {0.0}},
        {"-", {0.0}},
        {"E5", {0.0}},
        {"inf", {0.0}},
        {"nan", {0.0}},
        {"0x10", {0.0}},
        // Surplus text in a field is ignored; the field ends at a blank or a comma
        {"2abc", {2.0}},
        {"2abc 3", {2.0, 3.0}},
        {"1.5.5", {1.5}},
        {"1-2", {1.0}},
        // Several fields: blanks, then one comma, between them
        {"1,2,3", {1.0, 2.0, 3.0}},
        {"1 2 3", {1.0, 2.0, 3.0}},
        {"1 , 2", {1.0, 2.0}},
        {"1,,2", {1.0, 0.0, 2.0}},
        {",5", {0.0, 5.0}},
        {"1, -2.5E1", {1.0, -25.0}},
        // Correctly rounded conversion
        {"0.1", {0.1}},
        {"0.300000161", {0.300000161}},
        {"2.2250738585072011e-308", {2.2250738585072011e-308}},
        {"123456789012345678901234567890", {123456789012345678901234567890.0}},
        // Beyond the range of a double
        {"1E400", {kInf}},
        {"-1D400", {-kInf}},
        {"1E99999999999999999999", {kInf}},
        {"1E-400", {0.0}},
        {"0.0000000001E-320", {0.0}},
        {"100000000000E-330", {1e-319}},
        {"0E999999", {0.0}},
    };
    for (const NumberRow& row : rows) {
        Fields fields{row.line};
        for (const double expected : row.values) {
            EXPECT_EQ(fields.number(), expected) << "line \"" << row.line << '"';
        }
    }
}

TEST(Fields, NumbersPastTheEndReadZero) {
    Fields fields{"7"};
    EXPECT_EQ(fields.number(), 7.0);
    EXPECT_EQ(fields.number(), 0.0);
    EXPECT_EQ(fields.number(), 0.0);
}

TEST(Fields, NegativeZeroKeepsItsSign) {
    EXPECT_TRUE(std::signbit(Fields{"-0"}.number()));
}

struct TextRow {
    const char* line;
    std::vector<std::string> answers;
};

TEST(Fields, TextTable) {
    const TextRow rows[] = {
        {"y", {"y"}},      {"   n", {"n"}},      {"y ", {"y "}},         {"  yes  ", {"yes  "}},
        {"", {"", ""}},    {"a,b", {"a", "b"}},  {"a , b", {"a ", "b"}}, {"a,,b", {"a", "", "b"}},
        {",x", {"", "x"}}, {"one", {"one", ""}},
    };
    for (const TextRow& row : rows) {
        Fields fields{row.line};
        for (const std::string& expected : row.answers) {
            EXPECT_EQ(fields.text(), expected) << "line \"" << row.line << '"';
        }
    }
}

TEST(Fields, UpperCaseChangesOnlyLetters) {
    EXPECT_EQ(screen::upper_case("y"), "Y");
    EXPECT_EQ(screen::upper_case("Yes, no 1d-8 {z}"), "YES, NO 1D-8 {Z}");
    EXPECT_EQ(screen::upper_case("\xE4\xE9@[`"), "\xE4\xE9@[`");
}

}  // namespace
