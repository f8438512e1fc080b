// Runs the benchmarks and, when GSL's runs are among them, ends with a summary: ns per attempted
// step of this program's runs, of their floor (the step sizes replayed) and of GSL's on each
// built-in case, and the ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_cases.hpp"

namespace {

// Times are in seconds here; print_summary turns them into nanoseconds.
struct Figures {
    double per_attempt = 0, per_evaluation = 0, return_error = 0, attempts = 0;
};

// The console report, remembering the whole-run figures by benchmark name ("BM_RKF45/0").
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Filled by ReportRuns while the benchmarks run and read by print_summary once they are done;
    // a later run of the same name replaces the earlier one.
    std::map<std::string, Figures> figures;

    void ReportRuns(const std::vector<Run>& runs) override {
        // The base class still prints the usual console table; without this call only the summary
        // would appear.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto per_attempt = run.counters.find(integrate_bench::kPerAttempt);
            // Benchmarks without the per-attempt counter, such as BM_DERIV, are passed over, and
            // so are aggregates like a mean. The at() calls below rely on the other three counters
            // being set along with this one.
            if (per_attempt == run.counters.end() || run.run_type != Run::RT_Iteration) {
                continue;
            }
            figures[run.benchmark_name()] = Figures{
                per_attempt->second.value,
                run.counters.at(integrate_bench::kPerEvaluation).value,
                run.counters.at(integrate_bench::kReturnError).value,
                run.counters.at(integrate_bench::kAttempts).value,
            };
        }
    }
};

void print_summary(const std::map<std::string, Figures>& figures) {
    bool header = false;
    for (std::size_t n = 0; n < integrate_bench::kCases.size(); ++n) {
        // The number after the slash is the benchmark's range argument, which is also the index
        // into kCases.
        const auto ours = figures.find("BM_RKF45/" + std::to_string(n));
        const auto floor = figures.find("BM_Floor/" + std::to_string(n));
        const auto gsl = figures.find("BM_GSL_rkf45/" + std::to_string(n));
        // A row needs all three runs, so a filter that drops one of them drops the case.
        if (ours == figures.end() || floor == figures.end() || gsl == figures.end()) {
            continue;
        }
        // Printed with the first complete row, so a run without GSL's figures shows no empty
        // table.
        if (!header) {
            // Each heading is as wide as the columns under it: 27 covers the three times, 9 + 1 +
            // 8 + 1 + 8.
            std::printf("\n%-4s %27s %11s %21s %19s %22s %10s %9s\n", "case",
                        "ns/attempt ours/floor/GSL", "ns/eval GSL", "attempts ours/GSL",
                        "return error ours", "GSL", "ours/floor", "ours/GSL");
            header = true;
        }
        const Figures& o = ours->second;
        const Figures& f = floor->second;
        const Figures& g = gsl->second;
        // Seconds become nanoseconds by the factor 1e9, so 2e-7 prints as 200.0; the ratios need
        // no scaling.
        std::printf("%-4s %9.1f %8.1f %8.1f %11.1f %9.0f / %-9.0f %19.1e %22.1e %10.3f %9.2f\n",
                    integrate_bench::kCases[n].name, o.per_attempt * 1e9, f.per_attempt * 1e9,
                    g.per_attempt * 1e9, g.per_evaluation * 1e9, o.attempts, g.attempts,
                    o.return_error, g.return_error, o.per_attempt / f.per_attempt,
                    o.per_attempt / g.per_attempt);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so whatever is left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    print_summary(reporter.figures);
    return 0;
}
