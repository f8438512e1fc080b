// The correction runs at its own tolerance (RKF45 at 1E-12, |xdot| at most 1E-10 at the
// crossing), not the drawing's: the tolerance asked for on the screen is the drawing's, and at
// the recommended 1E-8 no crossing could be located closely enough to close the orbit to 1E-10.

#include "dialogue/closed_orbit.hpp"

#include <cctype>
#include <string_view>

#include "arith/extended.hpp"
#include "model/deriv.hpp"
#include "orbits/family.hpp"
#include "orbits/periodic.hpp"

namespace dialogue {

namespace {

// A status as the report writes its words: lower case, a hyphen for a blank.
std::string report_words(orbits::Status status) {
    std::string words(orbits::status_name(status));
    for (char& c : words) {
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return words;
}

constexpr std::string_view kNotSymmetric = "not-symmetric";

records::ClosedOrbit figures(const orbits::Orbit& orbit, int crossing) {
    return {.crossing = crossing,
            .status = report_words(orbit.status),
            .x0 = orbit.x0,
            .ydot0 = orbit.ydot0,
            .period = orbit.period,
            .C = orbit.C,
            .nu = orbit.nu,
            .trace = orbit.trace,
            .iterations = orbit.iterations,
            .residual = orbit.residual};
}

// The start of params moved to the orbit's, drawn over one period.
records::CaseParams closed_params(records::CaseParams params, const orbits::Orbit& orbit) {
    params.Y = model::State{0, orbit.x0, 0.0, 0.0, orbit.ydot0};
    params.TF = arith::store(arith::Ext{params.TI} + orbit.period);
    return params;
}

}  // namespace

int own_crossing(std::int16_t SEL) {
    return SEL == 2 ? 4 : 2;
}

bool symmetric_start(const records::CaseParams& params) {
    return params.Y[3] == 0.0 && params.Y[2] == 0.0;
}

ClosingPlan plan_closing(std::int16_t SEL, const records::CaseParams& params,
                         const Closing& closing) {
    const int crossing = closing.crossing > 0 ? closing.crossing : own_crossing(SEL);
    ClosingPlan plan;
    const auto as_given = [&](std::string status, std::string words, std::string line) {
        plan.drawings.push_back(
            {.params = params, .closed = {.crossing = crossing, .status = std::move(status)}});
        plan.not_closed = std::move(words);
        plan.line = "trajek: not closed: " + std::move(line);
        return plan;
    };
    if (!symmetric_start(params)) {
        return as_given(
            std::string(kNotSymmetric), "not symmetric",
            "the start needs y0 = 0 and xdot0 = 0, not y0 = " + orbits::number(params.Y[3]) +
                " and xdot0 = " + orbits::number(params.Y[2]));
    }
    const orbits::Aim aim{.crossing = crossing};
    const orbits::Settings settings;
    const double MU = model::MU;
    const orbits::Orbit orbit = orbits::correct(MU, params.Y[1], params.Y[4], aim, settings);
    if (orbit.status != orbits::Status::converged) {
        return as_given(report_words(orbit.status), std::string(orbits::status_name(orbit.status)),
                        orbit.message);
    }
    if (closing.members <= 1) {
        plan.drawings.push_back({closed_params(params, orbit), figures(orbit, crossing)});
        return plan;
    }
    const orbits::Family family = orbits::continue_family(
        MU, orbit, aim, settings, orbits::FamilySettings{.members = closing.members});
    if (family.members.empty()) {  // only a first member that did not close has none
        return as_given(report_words(family.end), std::string(orbits::status_name(family.end)),
                        family.message);
    }
    int member = 0;
    for (const orbits::Orbit& each : family.members) {
        ClosedDrawing drawing{closed_params(params, each), figures(each, crossing)};
        drawing.closed.member = ++member;
        plan.drawings.push_back(std::move(drawing));
    }
    plan.drawings.back().closed.family_end = report_words(family.end);
    if (family.end != orbits::Status::converged) {
        plan.family_short = orbits::status_name(family.end);
        plan.line = "trajek: family short: " + family.message;
    }
    return plan;
}

}  // namespace dialogue
