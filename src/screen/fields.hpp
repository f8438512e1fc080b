#pragma once
// Taking numbers and text answers from one typed line, left to right, as the dialogue reads them.
// Nothing here reports an error: a missing or non-numeric field reads as 0, surplus text is
// ignored.

#include <cstddef>
#include <string>

namespace screen {

class Fields {
  public:
    explicit Fields(std::string line);

    // The next number field: after blanks, sign, digits, point and exponent (E or D), each
    // optional; the field ends at a comma or a blank. Missing or non-numeric: 0. A value beyond
    // the range of a double comes back as an infinity, for the caller to refuse.
    double number();

    // The next text answer: up to the next comma, leading blanks dropped, trailing blanks kept.
    std::string text();

  private:
    std::string line_;
    std::size_t pos_ = 0;
};

// a-z to A-Z; everything else unchanged.
std::string upper_case(std::string text);

}  // namespace screen
