#pragma once
// A double as printf's "%.17g" writes it, whatever the locale: its exact binary value rounded to
// 17 significant digits, enough to read back every double exactly, trailing zeros left out. The
// trace, the report and the page's panel write their numbers so.

#include <array>
#include <cstddef>
#include <string>

namespace records {

// The longest a value takes: "-2.2250738585072014e-308".
inline constexpr std::size_t kDoubleTextBytes = 24;

// Writes the value from out on; returns the end of what it wrote, and stores nothing past it.
char* write_double(char* out, double value);

// The value as write_double() writes it, where no buffer of the writer's own is at hand.
std::string double_text(double value);

// What write_double_in_room() may store to from out on, past the end of the value too.
inline constexpr std::size_t kDoubleTextRoom = 40;

// Writes the value from out on as write_double() does, but in whole words, some of which
// reach past its end: for a writer whose next value or line end goes there.
char* write_double_in_room(char* out, double value);

// Writes the values from out on (a trace's line), a comma between each two, as
// write_double_in_room() does. Each step is taken for all of them before the next, so that their
// chains of multiplies overlap.
inline constexpr std::size_t kDoublesAtOnce = 5;
char* write_doubles_in_room(char* out, const std::array<double, kDoublesAtOnce>& values);

// What write_doubles_in_room() may store to from out on: the values but the last, each at
// its longest with its comma, and the last one's room.
inline constexpr std::size_t kDoublesRoom =
    (kDoublesAtOnce - 1) * (kDoubleTextBytes + 1) + kDoubleTextRoom;

}  // namespace records
