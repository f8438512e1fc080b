#include "dialogue/trace.hpp"

#include <array>
#include <charconv>
#include <cstdio>

namespace dialogue {

namespace {

// 17 significant digits as printf's "%.17g" writes them, whatever the locale. A C++ library
// without floating-point to_chars (emscripten's) has a C library whose printf always writes a
// point.
void put(std::string& line, double value) {
    std::array<char, 32> buffer{};
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 17);
    line.append(buffer.data(), result.ptr);
#else
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.17g", value);
    line.append(buffer.data(), static_cast<std::size_t>(length));
#endif
}

}  // namespace

Trace::Trace(const std::string& path) : file_(path) {
    file_.write("t,x,xdot,y,ydot\n");
}

void Trace::step(double t, const model::State& Y) {
    file_.write(trace_line(t, Y));
}

void Trace::finish() {
    file_.commit();
}

std::string trace_line(double t, const model::State& Y) {
    std::string line;
    put(line, t);
    for (int i = 1; i <= 4; ++i) {
        line += ',';
        put(line, Y[i]);
    }
    line += '\n';
    return line;
}

}  // namespace dialogue
