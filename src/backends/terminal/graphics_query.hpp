#pragma once
// Asking the terminal whether it shows pictures in its own pixels: the kitty graphics protocol's
// query, then the primary device attributes (which every terminal answers, sixel terminals with
// attribute 4). A kitty terminal answers the first before the second; a terminal that answers
// neither in time is taken to have neither.

#include <chrono>
#include <string>
#include <string_view>

#include "backends/terminal/graphics_mode.hpp"
#include "backends/terminal/terminal_device.hpp"

namespace backends::terminal {

// A 1 x 1 image query (kitty answers OK, nothing is drawn), then the device attributes.
inline constexpr std::string_view kGraphicsQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[c";

struct GraphicsReplies {
    bool answered = false;  // the device attributes came: nothing more is to be expected
    bool sixels = false;
    bool kitty = false;
    std::string other;  // every byte that belongs to no reply: keys typed meanwhile, in order
};

// Finds the replies in what the terminal sent.
GraphicsReplies parse_graphics_replies(std::string_view bytes);

// The mode the replies allow: kitty, else sixels, else braille with UTF-8 and ASCII without.
GraphicsMode choose_graphics_mode(const GraphicsReplies& replies, bool utf8);

// Sends the query and reads until the device attributes came or the timeout passed.
GraphicsReplies ask_graphics(TerminalDevice& device, std::chrono::milliseconds timeout);

}  // namespace backends::terminal
