/*
 * Builds the escaped copy in one pass, byte by byte without decoding UTF-8, so "é" comes out as
 * \xc3\xa9.
 */
#include "output/printable.hpp"

namespace output {

std::string printable(std::string_view text) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, 0x9B would be negative, and the shift below would give an index
        // outside kHex.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += ch;
            continue;
        }
        switch (byte) {
            case 0x1B:
                shown += "\\e";
                break;
            case '\n':
                shown += "\\n";
                break;
            case '\r':
                shown += "\\r";
                break;
            case '\t':
                shown += "\\t";
                break;
            default:
                shown += "\\x";
                // High digit first, and two digits even for small values: 0x9B takes indexes 9 and
                // 11, and 0x07 gives \x07.
                shown += kHex[byte >> 4U];
                shown += kHex[byte & 0xFU];
                break;
        }
    }
    return shown;
}

}  // namespace output
