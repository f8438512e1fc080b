/*
 * Queries the terminal and separates its graphics replies from the other bytes that arrive.
 * ask_graphics collects the input and parses the whole buffer afresh before each read, so a reply
 * split between two reads is recognised once its last byte is in. The device attributes end the
 * wait early; choose_graphics_mode then ranks what such replies report.
 */
#include "backends/terminal/graphics_query.hpp"

namespace backends::terminal {

namespace {

constexpr std::string_view kAttributesStart = "\x1b[?";
constexpr std::string_view kKittyStart = "\x1b_G";
constexpr std::string_view kStringEnd = "\x1b\\";

// "62;4;22": true when one of the attributes is 4.
bool has_sixel_attribute(std::string_view attributes) {
    // Compares whole fields, so "64" or "14" does not count as 4. For the last field semicolon is
    // npos, and substr takes all that is left.
    while (!attributes.empty()) {
        const std::size_t semicolon = attributes.find(';');
        if (attributes.substr(0, semicolon) == "4") {
            return true;
        }
        if (semicolon == std::string_view::npos) {
            break;
        }
        attributes.remove_prefix(semicolon + 1);
    }
    return false;
}

}  // namespace

GraphicsReplies parse_graphics_replies(std::string_view bytes) {
    GraphicsReplies replies;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::string_view rest = bytes.substr(i);
        if (rest.starts_with(kAttributesStart)) {
            // Indexes into rest, not bytes: for "\x1b[?62;4c" end is 7, the 'c', and i moves on by
            // 8.
            const std::size_t end = rest.find_first_not_of("0123456789;", kAttributesStart.size());
            if (end != std::string_view::npos && rest[end] == 'c') {
                replies.answered = true;
                replies.sixels =
                    replies.sixels || has_sixel_attribute(rest.substr(
                                          kAttributesStart.size(), end - kAttributesStart.size()));
                i += end + 1;
                continue;
            }
        } else if (rest.starts_with(kKittyStart)) {
            const std::size_t end = rest.find(kStringEnd);
            if (end != std::string_view::npos) {
                // "i=31;OK", or "i=31;ENOENT:..." from a kitty that cannot show it.
                const std::string_view body =
                    rest.substr(kKittyStart.size(), end - kKittyStart.size());
                const std::size_t semicolon = body.find(';');
                replies.kitty = replies.kitty || (semicolon != std::string_view::npos &&
                                                  body.substr(semicolon + 1) == "OK");
                i += end + kStringEnd.size();
                continue;
            }
        }
        // An unfinished reply lands here too, byte by byte; the next parse starts from the
        // beginning and can still take it whole.
        replies.other.push_back(bytes[i]);
        ++i;
    }
    return replies;
}

GraphicsMode choose_graphics_mode(const GraphicsReplies& replies, bool utf8) {
    // Kitty first: a kitty terminal shows it better and faster than sixels.
    if (replies.kitty) {
        return GraphicsMode::Kitty;
    }
    if (replies.sixels) {
        return GraphicsMode::Sixels;
    }
    return utf8 ? GraphicsMode::Braille : GraphicsMode::Ascii;
}

GraphicsReplies ask_graphics(TerminalDevice& device, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    device.write_at(0, 0, kGraphicsQuery);
    const Clock::time_point deadline = Clock::now() + timeout;
    std::string bytes;
    for (;;) {
        const GraphicsReplies replies = parse_graphics_replies(bytes);
        // Rounded up, so that a remaining 0.4 ms waits 1 ms instead of polling with 0 in a busy
        // loop.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (replies.answered || left.count() <= 0) {
            return replies;
        }
        const Received got = device.read(static_cast<int>(left.count()));
        if (got.closed) {
            return replies;
        }
        bytes += got.bytes;
    }
}

}  // namespace backends::terminal
