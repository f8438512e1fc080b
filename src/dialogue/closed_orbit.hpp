#pragma once
// What a start asked to be closed comes to: the drawings to make (the closed orbit over one
// period, the members of its family in turn, or the start as given when it cannot be closed), each
// with its report fields, the short words for the picture and the one line for standard error
// when not everything asked for was found. A ClosingRun finds them one at a time, so that each
// member can be drawn as soon as it is found and the screen's input polled while the next is
// sought; plan_closing finds them all at once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/run_settings.hpp"
#include "orbits/family.hpp"
#include "orbits/periodic.hpp"
#include "records/case_params.hpp"
#include "records/run_report.hpp"

namespace dialogue {

struct ClosedDrawing {
    records::CaseParams params;  // the start to draw and its final time
    records::ClosedOrbit closed;
};

struct ClosingPlan {
    std::vector<ClosedDrawing> drawings;  // at least one
    // Short words for the picture, empty when all went well: why the start was not closed, or how
    // a family ended short of the members asked for.
    std::string not_closed;
    std::string family_short;
    std::string line;  // one line for standard error; empty when everything asked for was found
};

// The crossing aimed at when none is given: the one where the built-in case SEL crosses the axis
// at right angles (case 2 at its fourth, the others at their second), 2 for a start of one's own.
int own_crossing(std::int16_t SEL);

// Whether a start lies on the x axis moving across it, the symmetry that closes an orbit.
bool symmetric_start(const records::CaseParams& params);

// The drawings of one start found one at a time, at model::MU as it was when made. each_step is
// called at every accepted step of the corrections (the caller's check point, which may throw).
class ClosingRun {
  public:
    ClosingRun(std::int16_t SEL, const records::CaseParams& params, const Closing& closing,
               std::function<void()> each_step = {});

    // The first drawing, found here: the closed orbit, or the start as given (with not_closed
    // and line set) when it cannot be closed.
    const ClosedDrawing& first();
    // Finds the next member of the family and adds its drawing, or returns false once the family
    // has ended: the last drawing's family_end then says how, and family_short and line are set
    // when it ended short. After first() only.
    bool next();
    [[nodiscard]] const ClosingPlan& plan() const { return plan_; }

  private:
    void family_ended();

    records::CaseParams params_;
    Closing closing_;
    int crossing_;
    orbits::Settings settings_;
    double MU_;
    std::optional<orbits::FamilyWalk> walk_;
    ClosingPlan plan_;
};

// Closes the start of params at model::MU as closing asks, every drawing found.
ClosingPlan plan_closing(std::int16_t SEL, const records::CaseParams& params,
                         const Closing& closing);

}  // namespace dialogue
