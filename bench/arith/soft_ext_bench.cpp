// ns per operation of SoftExt and, beside it, of the x87 type: each operation over a block of
// independent operands of the magnitudes a run sees (doubles widened, and their products), and
// a dependent chain, where each result is the next operand, as the formulas of a step are.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <random>

#include "arith/soft_ext.hpp"

namespace {

using arith::SoftExt;

constexpr std::size_t kBlock = 1024;

template <class T>
struct Operands {
    std::array<T, kBlock> a, b;
    std::array<double, kBlock> d;
    Operands() {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> mantissa(0.5, 2.0);
        std::uniform_int_distribution<int> exponent(-30, 30);
        std::bernoulli_distribution negative(0.5);
        const auto draw = [&] {
            const double x = std::ldexp(mantissa(rng), exponent(rng));
            return negative(rng) ? -x : x;
        };
        for (std::size_t i = 0; i < kBlock; ++i) {
            a[i] = T{draw()} * draw();  // a full 64-bit significand
            b[i] = T{draw()} * draw();
            d[i] = draw();
        }
    }
};

template <class T>
T square_root(T x) {
    using std::sqrt;
    return sqrt(x);
}

template <class T>
T magnitude(T x) {
    using std::fabs;
    return fabs(x);
}

// One operation over the block; items are operations.
template <class T, class Op>
void over_block(benchmark::State& state, Op op) {
    static const Operands<T> in;
    std::array<T, kBlock> out;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kBlock; ++i) {
            out[i] = op(in.a[i], in.b[i], in.d[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBlock));
}

template <class T>
void BM_Add(benchmark::State& state) {
    over_block<T>(state, [](T a, T b, double) { return a + b; });
}
template <class T>
void BM_Subtract(benchmark::State& state) {
    over_block<T>(state, [](T a, T b, double) { return a - b; });
}
template <class T>
void BM_Multiply(benchmark::State& state) {
    over_block<T>(state, [](T a, T b, double) { return a * b; });
}
template <class T>
void BM_Divide(benchmark::State& state) {
    over_block<T>(state, [](T a, T b, double) { return a / b; });
}
template <class T>
void BM_Sqrt(benchmark::State& state) {
    over_block<T>(state, [](T a, T, double) { return square_root(magnitude(a)); });
}
// A double operand widened on the way in, as most operands of the formulas are.
template <class T>
void BM_AddDouble(benchmark::State& state) {
    over_block<T>(state, [](T a, T, double d) { return a + d; });
}
template <class T>
void BM_Compare(benchmark::State& state) {
    over_block<T>(state, [](T a, T b, double) { return a < b ? a : b; });
}

// Rounding to double, into a block of doubles.
template <class T>
void BM_Store(benchmark::State& state) {
    static const Operands<T> in;
    std::array<double, kBlock> out;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kBlock; ++i) {
            out[i] = static_cast<double>(in.a[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBlock));
}

// A dependent chain of a multiply, an add and a divide per item, staying near 1: the latency
// the formulas of a step wait for. Items are operations.
template <class T>
void BM_Chain(benchmark::State& state) {
    static const Operands<T> in;
    T x{1.0};
    for (auto _ : state) {
        for (std::size_t i = 0; i < kBlock; ++i) {
            x = (x * in.d[i] + 1.0) / (in.d[i] + 1.0);
        }
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBlock * 3));
}

#define TRAJEK_BENCH_BOTH(name)        \
    BENCHMARK_TEMPLATE(name, SoftExt); \
    BENCHMARK_TEMPLATE(name, long double)

TRAJEK_BENCH_BOTH(BM_Add);
TRAJEK_BENCH_BOTH(BM_Subtract);
TRAJEK_BENCH_BOTH(BM_Multiply);
TRAJEK_BENCH_BOTH(BM_Divide);
TRAJEK_BENCH_BOTH(BM_Sqrt);
TRAJEK_BENCH_BOTH(BM_AddDouble);
TRAJEK_BENCH_BOTH(BM_Compare);
TRAJEK_BENCH_BOTH(BM_Store);
TRAJEK_BENCH_BOTH(BM_Chain);

}  // namespace
