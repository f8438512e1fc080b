// Equations of motion of the planar circular restricted three-body problem; the accelerations'
// expressions are in motion.hpp, which the variational equations share.

#include "model/deriv.hpp"

#include "model/motion.hpp"

namespace model {

void DERIV(const double& /*T*/, const State& Y, State& YP) {
    motion(Y, YP);
}

}  // namespace model
