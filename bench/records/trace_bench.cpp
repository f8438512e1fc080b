// Lines of the trace per second: the points of built-in case 2 written as --trace writes them,
// and, beside them, as the C library's "%.17g" writes the same bytes.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "backends/headless/headless_backend.hpp"
#include "dialogue/case_setup.hpp"
#include "dialogue/dialogue_state.hpp"
#include "integrate/rkf45.hpp"
#include "records/trace.hpp"
#include "screen/screen.hpp"

namespace {

struct Point {
    double t;
    model::State Y;
};

// The orbit is integrated on the first call only, and both benchmarks then read the same points.
// over_orbit calls this ahead of its loop, so the integration is never timed.
const std::vector<Point>& orbit_points() {
    static const std::vector<Point> points = [] {
        backends::headless::HeadlessBackend backend({});
        const auto screen = std::make_unique<screen::Screen>(backend);
        dialogue::DialogueState state;
        dialogue::setup_case(*screen, 2, state.params);
        records::CaseParams& p = state.params;
        // The start is copied before RKF45 runs, because the integration advances p.Y in place.
        std::vector<Point> recorded{{p.TI, p.Y}};
        integrate::RKF45(4, p.TI, p.TF, p.H, 1e-8, p.Y, [&](double t, const model::State& Y) {
            recorded.push_back({t, Y});
            return true;
        });
        return recorded;
    }();
    return points;
}

// write_line writes one line at the pointer it is given and returns the position just past it,
// where the next line begins.
template <class WriteLine>
void over_orbit(benchmark::State& bench, WriteLine write_line) {
    const std::vector<Point>& points = orbit_points();
    // Allocated once and refilled from the beginning in each pass. The room past the last line
    // also takes the terminating null that snprintf writes there.
    std::vector<char> out(points.size() * records::kTraceLineBytes + records::kTraceLineRoom);
    for (auto _ : bench) {
        char* end = out.data();
        for (const Point& point : points) {
            end = write_line(end, point.t, point.Y);
        }
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
    // Items are lines, one for each point in each pass.
    bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations() * points.size()));
}

void BM_TraceLine(benchmark::State& bench) {
    over_orbit(bench, [](char* out, double t, const model::State& Y) {
        return records::write_trace_line(out, records::trace_point(t, Y));
    });
}

void BM_TraceLinePrintf(benchmark::State& bench) {
    over_orbit(bench, [](char* out, double t, const model::State& Y) {
        // The extra byte is for the null, which the returned length leaves out, so the next line
        // overwrites it. Stepping by that length is right only while a line fits in
        // kTraceLineBytes. Y[0] is not written: the components start at index 1.
        const int length =
            std::snprintf(out, records::kTraceLineBytes + 1, "%.17g,%.17g,%.17g,%.17g,%.17g\n", t,
                          Y[1], Y[2], Y[3], Y[4]);
        return out + length;
    });
}

BENCHMARK(BM_TraceLine);
BENCHMARK(BM_TraceLinePrintf);

}  // namespace
