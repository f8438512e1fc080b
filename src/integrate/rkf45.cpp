#include "integrate/rkf45.hpp"

#include <type_traits>

#include "integrate/driver.hpp"

namespace integrate {

void RKF45(const std::int16_t& NEQ, double& TI, const double& TF, const double& H,
           const double& TOL, model::State& Y, const AcceptedStep& on_accept,
           std::int64_t* rejected) {
    // The orbit's four components, known at compile time, let every loop over them unroll.
    if (NEQ == 4) {
        drive(model::DERIV, std::integral_constant<int, 4>{}, TI, TF, H, TOL, Y, on_accept,
              ScaledStep{}, rejected);
    } else {
        drive(model::DERIV, int{NEQ}, TI, TF, H, TOL, Y, on_accept, ScaledStep{}, rejected);
    }
}

}  // namespace integrate
