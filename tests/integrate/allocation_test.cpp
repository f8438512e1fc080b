// The driver's work storage is allocated once per call, never per step: a whole run with a
// callback that allocates nothing makes no more heap allocations than the shortest run.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "integrate/rkf45.hpp"
#include "model/builtin_cases.hpp"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

long allocations_in_run(double TF) {
    constexpr model::BuiltinCase kCase1 = model::kBuiltinCases[0];
    model::MU = kCase1.MU;
    model::State Y = kCase1.start();
    double TI = 0;
    long points = 0;
    const integrate::AcceptedStep count = [&points](double, const model::State&) {
        ++points;
        return true;
    };
    const long before = allocations;
    integrate::RKF45(4, TI, TF, 0.01, 1e-8, Y, count);
    return allocations - before;
}

TEST(Allocation, NoneIsMadePerStep) {
    const long short_run = allocations_in_run(0.01);
    const long whole_run = allocations_in_run(model::kBuiltinCases[0].TF);
    EXPECT_EQ(whole_run, short_run);
    EXPECT_EQ(whole_run, 0);
}

}  // namespace
