#include "dialogue/trace.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace dialogue {

namespace {

// 17 significant digits as printf's "%.17g" writes them, whatever the locale. A C++ library
// without floating-point to_chars (emscripten's) has a C library whose printf always writes a
// point.
void put(std::ostream& out, double value) {
    std::array<char, 32> buffer{};
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 17);
    const auto length = static_cast<std::size_t>(result.ptr - buffer.data());
#else
    const auto length =
        static_cast<std::size_t>(std::snprintf(buffer.data(), buffer.size(), "%.17g", value));
#endif
    out << std::string_view(buffer.data(), length);
}

}  // namespace

Trace::Trace(std::ostream& out) : out_(out) {
    out_ << "t,x,xdot,y,ydot\n";
}

void Trace::step(double t, const model::State& Y) {
    put(out_, t);
    for (int i = 1; i <= 4; ++i) {
        out_ << ',';
        put(out_, Y[i]);
    }
    out_ << '\n';
}

}  // namespace dialogue
