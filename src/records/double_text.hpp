#pragma once
// One value of the trace as printf's "%.17g" writes it, whatever the locale: 17 significant
// digits, enough to read back every double exactly.

#include <array>
#include <cstddef>
#include <string>

namespace dialogue {

// The longest a value takes: "-2.2250738585072014e-308".
inline constexpr std::size_t kTraceNumberBytes = 24;

// Writes the value from out on; returns the end of what it wrote, and stores nothing past it.
char* write_trace_number(char* out, double value);

// The value as write_trace_number() writes it, for a line that is not a trace's.
std::string trace_number_text(double value);

// What write_trace_number_in_room() may store to from out on, past the end of the value too.
inline constexpr std::size_t kTraceNumberRoom = 40;

// Writes the value from out on as write_trace_number() does, but in whole words, some of which
// reach past its end: for a writer whose next value or line end goes there.
char* write_trace_number_in_room(char* out, double value);

// Writes the values from out on, a comma between each two, as write_trace_number_in_room() does.
// Each step is taken for all of them before the next, so that their chains of multiplies overlap.
inline constexpr std::size_t kTraceNumbers = 5;
char* write_trace_numbers_in_room(char* out, const std::array<double, kTraceNumbers>& values);

// What write_trace_numbers_in_room() may store to from out on: the values but the last, each at
// its longest with its comma, and the last one's room.
inline constexpr std::size_t kTraceNumbersRoom =
    (kTraceNumbers - 1) * (kTraceNumberBytes + 1) + kTraceNumberRoom;

}  // namespace dialogue
