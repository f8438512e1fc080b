#pragma once
// Text from the user (an argument, a file name, an environment variable) as a message quotes it:
// control bytes and bytes from 0x7F up are written as escapes (\e, \n, \r, \t, else \x9b), so that
// a message stays one line and cannot move the cursor or clear the terminal it is shown on.

#include <string>
#include <string_view>

namespace output {

std::string printable(std::string_view text);

}  // namespace output
