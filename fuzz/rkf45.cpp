// Fuzz target: RKF45 on any case the dialogue lets through: finite values, a mass ratio and a
// tolerance above 0, |TF| above |TI| and a step size other than 0, all from the fuzz bytes.
// Checks that no accepted point and nothing left in TI and Y is non-finite. A run that is still
// going after a few thousand accepted steps is cut short by the callback.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "integrate/rkf45.hpp"
#include "model/deriv.hpp"

namespace {

constexpr int kValues = 9;  // MU, Y(1) to Y(4), TI, TF, H, TOL
constexpr int kStepCap = 5000;

bool finite_state(const model::State& Y) {
    return std::isfinite(Y[1]) && std::isfinite(Y[2]) && std::isfinite(Y[3]) && std::isfinite(Y[4]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kValues * sizeof(double)) {
        return 0;
    }
    double v[kValues];
    std::memcpy(v, data, sizeof v);
    for (double x : v) {
        if (!std::isfinite(x)) {
            return 0;
        }
    }
    const double mu = v[0], TF = v[6], H = v[7], TOL = v[8];
    double TI = v[5];
    if (!(mu > 0) || !(TOL > 0) || !(std::fabs(TF) > std::fabs(TI)) || H == 0) {
        return 0;
    }
    model::MU = mu;
    model::State Y{};
    for (int i = 1; i <= 4; ++i) {
        Y[i] = v[i];
    }

    const std::int16_t NEQ = 4;
    int accepted = 0;
    const auto on_accept = [&](double t, const model::State& state) {
        if (!std::isfinite(t) || !finite_state(state)) {
            std::abort();
        }
        return ++accepted <= kStepCap;
    };
    integrate::RKF45(NEQ, TI, TF, H, TOL, Y, on_accept);
    if (!std::isfinite(TI) || !finite_state(Y)) {
        std::abort();
    }
    return 0;
}
