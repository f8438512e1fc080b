#include "dialogue/trace.hpp"

#include <array>
#include <charconv>

namespace dialogue {

namespace {

// 17 significant digits as printf's "%.17g" writes them, whatever the locale.
void put(std::string& line, double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 17);
    line.append(buffer.data(), result.ptr);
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
