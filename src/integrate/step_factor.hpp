#pragma once
// The step-size factor q^(1/5), q = TOL20 / ERRMAX, formed as one extended-precision intermediate
// with the exponent 1/5 itself rounded to extended precision.

#include "model/extended.hpp"

namespace integrate {

model::Ext fifth_root(model::Ext q);

}  // namespace integrate
