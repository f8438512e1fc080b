/*
 * Builds the text of a fault report, without a line break.
 */
#include "screen/program_end.hpp"

namespace screen {

std::string fault_line(const Fault& fault) {
    return "Error " + std::to_string(fault.number) + " at pgm-ctr: " + fault.where;
}

}  // namespace screen
