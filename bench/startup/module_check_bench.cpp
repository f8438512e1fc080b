// What checking a module costs before it is loaded, in a run on the window or the terminal: the
// SHA-256 of 140 KB (about the largest module), and the whole check of each real module (the
// walk of its path from /, reading it and its digest; a digest list that refuses it, so that it
// is never mapped).
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/backend_modules.hpp"

namespace {

void sha256_of(benchmark::State& state) {
    const std::vector<unsigned char> bytes(static_cast<std::size_t>(state.range(0)), 0x5a);
    for (auto _ : state) {
        benchmark::DoNotOptimize(app::sha256_hex(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(sha256_of)->Arg(140 * 1024)->Unit(benchmark::kMicrosecond);

void check_module(benchmark::State& state, const char* path) {
    const std::array<std::string_view, 1> none{"refused"};
    std::string why;
    for (auto _ : state) {
        benchmark::DoNotOptimize(app::load_module_entry(path, "none", none, why));
    }
}
BENCHMARK_CAPTURE(check_module, window, TRAJEK_WINDOW_MODULE_FILE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(check_module, terminal, TRAJEK_TERMINAL_MODULE_FILE)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
