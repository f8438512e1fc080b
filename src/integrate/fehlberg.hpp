#pragma once
// Runge-Kutta-Fehlberg 4(5): the coefficient tables, filled once per program run, which the trial
// step (stepper.hpp) reads.

#include <array>
#include <cstdint>

#include "model/deriv.hpp"

namespace integrate {

// Indices as in the tableau; index 0 of every dimension is never used.
inline constexpr int kStages = 6;
using Nodes = std::array<double, kStages + 1>;
using Coupling = std::array<std::array<double, kStages>, kStages + 1>;

// Stage derivatives: FK[k][i] is component i of the derivative at stage k.
using Stages = std::array<model::State, kStages + 1>;

// Program-wide tables, all 0 until fill_tables() runs; the driver fills them on its first call.
extern Nodes ALPHA;
extern Coupling BETA;
extern Nodes C5;
extern Nodes CE;
extern std::int16_t TABINIT;

// Stores the coefficients and sets TABINIT to 1.
void fill_tables();

}  // namespace integrate
