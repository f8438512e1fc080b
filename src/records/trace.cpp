#include "records/trace.hpp"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace records {

namespace {

// Lines are handed to the file once this much is kept: a write per block, not per line. A
// megabyte lets the kernel take each write into the page cache in large folios, at about two
// thirds of the system time of 64 KiB writes. The page's trace store, on a disk that fills up,
// keeps each write whole or not at all, so there a smaller block keeps more of the trace.
#if defined(__EMSCRIPTEN__)
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
#else
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
#endif

}  // namespace

Trace::Trace(const std::string& path)
    : file_(path),
      live_(::isatty(::fileno(file_.stream())) == 1),
      lines_(kBlockBytes + waiting_.size() * kTraceLineBytes + kTraceLineRoom) {
    constexpr std::string_view header = "t,x,xdot,y,ydot\n";
    kept_ = header.copy(lines_.data(), header.size());
    // On a shared stream at once, ahead of anything else the run writes to it; on a terminal
    // before the first line is seen.
    if (!file_.unbuffered() || live_) {
        flush();
    }
}

void Trace::step(double t, const model::State& Y) {
    waiting_[waited_++] = trace_point(t, Y);
    if (live_ || waited_ == waiting_.size()) {
        write_waiting();
        if (live_ || kept_ >= kBlockBytes) {
            flush();
        }
    }
}

void Trace::write_waiting() {
    char* const start = lines_.data();
    char* out = start + kept_;
    for (std::size_t i = 0; i < waited_; ++i) {
        out = write_trace_line(out, waiting_[i]);
    }
    waited_ = 0;
    kept_ = static_cast<std::size_t>(out - start);
}

void Trace::flush() {
    write_waiting();
    // Given up before the write: after a failure the lines are lost, and none are kept past the
    // room for them.
    const std::size_t kept = std::exchange(kept_, 0);
    if (kept != 0) {
        file_.write({lines_.data(), kept});
    }
}

void Trace::finish() {
    flush();
    file_.commit();
}

char* write_trace_line(char* out, const TracePoint& point) {
    out = write_doubles_in_room(out, point);
    *out++ = '\n';
    return out;
}

std::string trace_line(double t, const model::State& Y) {
    std::array<char, kTraceLineRoom> line{};
    return {line.data(), write_trace_line(line.data(), trace_point(t, Y))};
}

}  // namespace records
