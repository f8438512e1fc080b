// ns per operation of the software float as the WebAssembly build calls it (each operation a
// function of soft_ext.cpp on scalar words), the same source compiled natively and for node by
// soft_ext_node.sh: each operation over a block of 1024 independent operands of the magnitudes a
// run sees (doubles widened, and their products), the fastest of 7 rounds of 200 passes. Google
// Benchmark has no WebAssembly build here, hence a loop of its own.

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "arith/soft_ext.hpp"

namespace {

using arith::SoftExt;

constexpr int kBlock = 1024;
constexpr int kPasses = 200;
constexpr int kRounds = 7;

struct Operands {
    std::array<SoftExt, kBlock> a, b;
    std::array<double, kBlock> d, e;
};

Operands in;
std::array<SoftExt, kBlock> out;
std::array<double, kBlock> out_double;

// Keeps the compiler from folding the passes of a round into one.
inline void clobber() {
    asm volatile("" ::: "memory");
}

template <class Pass>
void report(const char* what, Pass pass) {
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kPasses; ++k) {
            pass();
            clobber();
        }
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        best = std::fmin(best, took.count() / (kPasses * kBlock));
    }
    std::printf("%-28s %6.2f ns\n", what, best);
}

}  // namespace

int main() {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mantissa(0.5, 2.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    const auto draw = [&] {
        const double x = std::ldexp(mantissa(rng), exponent(rng));
        return (rng() & 1) != 0 ? -x : x;
    };
    for (int i = 0; i < kBlock; ++i) {
        in.a[i] = SoftExt{draw()} * draw();  // a full 64-bit significand
        in.b[i] = SoftExt{draw()} * draw();
        in.d[i] = draw();
        in.e[i] = draw();
    }
    report("add", [] {
        for (int i = 0; i < kBlock; ++i) {
            out[i] = in.a[i] + in.b[i];
        }
    });
    report("multiply", [] {
        for (int i = 0; i < kBlock; ++i) {
            out[i] = in.a[i] * in.b[i];
        }
    });
    report("divide", [] {
        for (int i = 0; i < kBlock; ++i) {
            out[i] = in.a[i] / in.b[i];
        }
    });
    report("sqrt", [] {
        for (int i = 0; i < kBlock; ++i) {
            out[i] = sqrt(arith::fabs(in.a[i]));
        }
    });
    report("store to double", [] {
        for (int i = 0; i < kBlock; ++i) {
            out_double[i] = arith::store(in.a[i]);
        }
    });
    // A term of the trial step: a double plus the product of two, stored.
    report("store(Ext{x} + Ext{y} * z)", [] {
        for (int i = 0; i < kBlock; ++i) {
            out_double[i] = arith::store(SoftExt{out_double[i]} + SoftExt{in.d[i]} * in.e[i]);
        }
    });
}
