#include "integrate/step_factor.hpp"

#include <cmath>

namespace integrate {

model::Ext fifth_root(model::Ext q) {
    return std::pow(q, model::Ext{1} / 5);
}

}  // namespace integrate
