/*
 * Expands one row of the built-in case table into a full parameter record, returned alone or
 * stored together with the global mass ratio.
 */
#include "dialogue/builtin_setup.hpp"

#include <utility>

#include "model/builtin_cases.hpp"

namespace dialogue {

BuiltinSetup builtin_setup(std::int16_t SEL) {
    // SEL counts from 1; SEL 0 wraps to a huge index and at() throws.
    const model::BuiltinCase& c = model::kBuiltinCases.at(static_cast<std::size_t>(SEL - 1));
    BuiltinSetup setup;
    records::CaseParams& params = setup.params;
    params.Y[1] = c.x;
    params.Y[2] = 0.0;
    params.Y[3] = 0.0;
    params.Y[4] = c.ydot;
    params.TI = 0.0;
    params.TF = c.TF;
    params.H = 0.01;
    params.XLL = -c.half_width;
    params.YLL = -c.half_width;
    params.XUR = c.half_width;
    params.YUR = c.half_width;
    params.XMARK = c.XMARK;
    params.CAPTION = c.CAPTION;
    setup.MU = c.MU;
    return setup;
}

void set_builtin_case(std::int16_t SEL, records::CaseParams& params) {
    // Built before anything is assigned, so a bad SEL throws with params and model::MU unchanged.
    BuiltinSetup setup = builtin_setup(SEL);
    params = std::move(setup.params);
    model::MU = setup.MU;
}

}  // namespace dialogue
