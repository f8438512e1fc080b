// The correction runs at its own tolerance (RKF45 at 1E-12, |xdot| at most 1E-10 at the
// crossing), not the drawing's: the tolerance asked for on the screen is the drawing's, and at
// the recommended 1E-8 no crossing could be located closely enough to close the orbit to 1E-10.

#include "dialogue/closed_orbit.hpp"

#include <cctype>
#include <string_view>
#include <utility>

#include "arith/extended.hpp"
#include "model/deriv.hpp"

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

ClosingRun::ClosingRun(std::int16_t SEL, const records::CaseParams& params, const Closing& closing,
                       std::function<void()> each_step)
    : params_(params),
      closing_(closing),
      crossing_(closing.crossing > 0 ? closing.crossing : own_crossing(SEL)),
      settings_{.each_step = std::move(each_step)},
      MU_(model::MU) {}

const ClosedDrawing& ClosingRun::first() {
    const auto as_given = [&](std::string status, std::string words,
                              std::string line) -> const ClosedDrawing& {
        plan_.drawings.push_back(
            {.params = params_, .closed = {.crossing = crossing_, .status = std::move(status)}});
        plan_.not_closed = std::move(words);
        plan_.line = "trajek: not closed: " + std::move(line);
        return plan_.drawings.back();
    };
    if (!symmetric_start(params_)) {
        return as_given(
            std::string(kNotSymmetric), "not symmetric",
            "the start needs y0 = 0 and xdot0 = 0, not y0 = " + orbits::number(params_.Y[3]) +
                " and xdot0 = " + orbits::number(params_.Y[2]));
    }
    const orbits::Aim aim{.crossing = crossing_};
    const orbits::Orbit orbit = orbits::correct(MU_, params_.Y[1], params_.Y[4], aim, settings_);
    if (orbit.status != orbits::Status::converged) {
        return as_given(report_words(orbit.status), std::string(orbits::status_name(orbit.status)),
                        orbit.message);
    }
    plan_.drawings.push_back({closed_params(params_, orbit), figures(orbit, crossing_)});
    if (closing_.members > 1) {
        walk_.emplace(MU_, orbit, aim, settings_,
                      orbits::FamilySettings{.members = closing_.members});
        plan_.drawings.back().closed.member = 1;
        if (walk_->ended()) {
            family_ended();
        }
    }
    return plan_.drawings.back();
}

bool ClosingRun::next() {
    if (!walk_ || walk_->ended()) {
        return false;
    }
    if (!walk_->next()) {
        family_ended();
        return false;
    }
    const orbits::Orbit& each = walk_->family().members.back();
    ClosedDrawing drawing{closed_params(params_, each), figures(each, crossing_)};
    drawing.closed.member = static_cast<int>(plan_.drawings.size()) + 1;
    plan_.drawings.push_back(std::move(drawing));
    if (walk_->ended()) {
        family_ended();
    }
    return true;
}

void ClosingRun::family_ended() {
    const orbits::Family& family = walk_->family();
    plan_.drawings.back().closed.family_end = report_words(family.end);
    if (family.end != orbits::Status::converged) {
        plan_.family_short = orbits::status_name(family.end);
        plan_.line = "trajek: family short: " + family.message;
    }
}

ClosingPlan plan_closing(std::int16_t SEL, const records::CaseParams& params,
                         const Closing& closing) {
    ClosingRun run(SEL, params, closing);
    run.first();
    while (run.next()) {
    }
    return run.plan();
}

}  // namespace dialogue
