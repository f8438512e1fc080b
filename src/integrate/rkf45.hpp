#pragma once
// Adaptive Runge-Kutta-Fehlberg 4(5) driver: advances Y from TI to TF under the tolerance TOL and
// hands every accepted point to its caller, so it never touches a screen.

#include <cstdint>
#include <functional>

#include "model/deriv.hpp"
#include "model/variational.hpp"

namespace integrate {

// Called once per accepted step, after TI has been advanced: t is the new TI, Y the new state.
// Returns whether the run goes on.
using AcceptedStep = std::function<bool(double t, const model::State& Y)>;

// Returns when the next step size would be below 1E-10 in magnitude (normally once TF is
// reached), or without taking it at a step whose error measure or next size is not finite or
// that is too short to move TI, or once on_accept returns false. TI and Y are advanced in place
// and always hold the last accepted point; NEQ (1 to 10), TF, H and TOL are read only. rejected,
// when given, is increased by one for each step tried and rejected, also when on_accept throws.
void RKF45(const std::int16_t& NEQ, double& TI, const double& TF, const double& H,
           const double& TOL, model::State& Y, const AcceptedStep& on_accept,
           std::int64_t* rejected = nullptr);

// The same driver on the motion with its state transition matrix, NEQ up to 20.
using VariationalStep = std::function<bool(double t, const model::VariationalState& Y)>;
void RKF45(const std::int16_t& NEQ, double& TI, const double& TF, const double& H,
           const double& TOL, model::VariationalState& Y, const VariationalStep& on_accept,
           std::int64_t* rejected = nullptr);

}  // namespace integrate
