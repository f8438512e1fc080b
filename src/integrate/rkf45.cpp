#include "integrate/rkf45.hpp"

#include "integrate/rkf45_loop.hpp"

namespace integrate {

void RKF45(const std::int16_t& NEQ, double& TI, const double& TF, const double& H,
           const double& TOL, model::State& Y, const AcceptedStep& on_accept) {
    rkf45_loop(model::DERIV, NEQ, TI, TF, H, TOL, Y, on_accept);
}

}  // namespace integrate
