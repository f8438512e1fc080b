#pragma once
// One value of the trace as printf's "%.17g" writes it, whatever the locale: 17 significant
// digits, enough to read back every double exactly.

#include <cstddef>

namespace dialogue {

// The longest a value takes: "-2.2250738585072014e-308".
inline constexpr std::size_t kTraceNumberBytes = 24;

// Writes the value from out on; returns the end of what it wrote.
char* write_trace_number(char* out, double value);

}  // namespace dialogue
