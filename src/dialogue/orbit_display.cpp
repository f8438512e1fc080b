// Everything is drawn in a fixed order, so that later items go over earlier ones: the region the
// body cannot reach and the libration points when asked for, marker and caption, the two header
// rows (and a closed start's rows under them), the first primary, the second primary, the
// trajectory: for a family, each member's in turn. The header is printed before the integration
// starts and so keeps showing the initial values (of a family's first member).

#include "dialogue/orbit_display.hpp"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "arith/extended.hpp"
#include "dialogue/closed_orbit.hpp"
#include "integrate/rkf45.hpp"
#include "model/jacobi.hpp"
#include "model/libration.hpp"
#include "records/drawing_progress.hpp"
#include "screen/program_end.hpp"

namespace dialogue {

namespace {

constexpr int kCaptionRow = 30;  // the last row of the graphics text grid
constexpr int kCaptionCol = 18;
constexpr int kLabelCol = 5;
constexpr int kSecondLabelCol = 55;
constexpr float kEarthRadius = 0.025f;  // world units
constexpr float kMoonRadius = 0.01f;
constexpr int kLibrationArm = 2;              // pixels each way: a 5 x 5 plus
constexpr std::uint8_t kForbiddenColour = 1;  // dark blue
constexpr std::uint8_t kCurveColour = 3;      // dark cyan: the zero-velocity curves
constexpr int kNoRegionRow = 29;              // above the caption

void header_row(screen::Screen& screen, int row, std::string_view label, double value,
                std::string_view second_label, double second_value) {
    screen.locate(row, 1);
    screen.tab(kLabelCol);
    screen.print(label);
    screen.print_number(value);
    screen.tab(kSecondLabelCol);
    screen.print(second_label);
    screen.print_number(second_value);
}

// With a pace, each point is held back until its orbit time, counted from the start of the
// drawing, has passed on the drawing's clock at that many seconds per time unit. The deadlines are
// absolute, so a slow present or a late wake-up does not add up over the drawing, and a point
// already late is drawn at once. They are on the drawing's clock, which stands still while the
// user holds the drawing paused: it goes on from there, not with a rush to catch up.
class DrawingPace {
  public:
    DrawingPace(const screen::Screen& screen, double seconds_per_unit, double TI0)
        : seconds_per_unit_(seconds_per_unit), TI0_(TI0), start_(screen.drawing_time()) {}

    // Shows the screen with the point just plotted at time t and waits for its moment.
    void hold(screen::Screen& screen, double t) const {
        const screen::Clock::time_point deadline = deadline_of(t);
        if (screen.drawing_time() < deadline) {
            screen.idle_until(deadline);
        }
    }

  private:
    [[nodiscard]] screen::Clock::time_point deadline_of(double t) const {
        const std::chrono::duration<double> offset(std::fabs(t - TI0_) * seconds_per_unit_);
        // A moment near the end of the clock's range (a far TF at a slow pace) never comes; half
        // the range keeps the rounding of the conversion clear of an overflow.
        if (!(offset < (screen::Clock::time_point::max() - start_) / 2)) {
            return screen::Clock::time_point::max();
        }
        return start_ + std::chrono::duration_cast<screen::Clock::duration>(offset);
    }

    double seconds_per_unit_;
    double TI0_;
    screen::Clock::time_point start_;
};

// Where 2 Omega(x, y) is below the body's C, it would need a negative kinetic energy: the region is
// shaded, its edge (the zero-velocity curves) drawn. A C at or below the least 2 Omega, at L4 and
// L5, leaves no such region, and a line says so rather than nothing being drawn. That one test
// decides both: next to L4 2 Omega can come out a unit below its value at the L4 double, and the
// pixels there would be shaded under the line that says none is.
void shade_forbidden_region(screen::Screen& screen, const model::State& Y) {
    const double MU = model::MU;
    const double C = model::jacobi_constant(Y, MU);
    const bool region = has_forbidden_region(C, MU);
    screen.shade([region, C, MU](
                     double x, double y) { return region && model::twice_potential(x, y, MU) < C; },
                 kForbiddenColour, kCurveColour);
    if (!region) {
        screen.locate(kNoRegionRow, 1);
        screen.tab(kCaptionCol);
        screen.print(kNoRegionText);
        screen.print_number(C);
    }
}

// What a closed start shows on the picture, under the header and in its columns: its period, C
// and stability, and for a family the members drawn and how it ended short; or why it was not
// closed.
void closing_rows(screen::Screen& screen, const ClosingPlan& plan) {
    const records::ClosedOrbit& first = plan.drawings.front().closed;
    // A tab writes blanks up to its column, so each row is written from its left.
    const auto item = [&](int col, std::string_view label) {
        screen.tab(col);
        screen.print(label);
    };
    screen.locate(3, 1);
    if (!plan.not_closed.empty()) {
        item(kLabelCol, "NOT CLOSED: " + plan.not_closed);
        return;
    }
    item(kLabelCol, "T = ");
    screen.print_number(first.period);
    item(kSecondLabelCol, "C = ");
    screen.print_number(first.C);
    screen.locate(4, 1);
    item(kLabelCol, "NU = ");
    screen.print_number(first.nu);
    if (first.member == 0) {
        return;
    }
    item(kSecondLabelCol, "MEMBERS = ");
    screen.print_number(static_cast<double>(plan.drawings.size()));
    if (!plan.family_short.empty()) {
        screen.locate(5, 1);
        item(kLabelCol, "ENDED: " + plan.family_short);
    }
}

// Draws the picture, the header and, for a closed start, its rows.
void plot_frame(screen::Screen& screen, DialogueState& state, const RunSettings& settings,
                const ClosingPlan* plan) {
    records::CaseParams& p = state.params;
    screen.cls();
    screen.enter_graphics();
    screen.window(static_cast<float>(p.XLL), static_cast<float>(p.YLL), static_cast<float>(p.XUR),
                  static_cast<float>(p.YUR));
    if (settings.views.zvc) {
        shade_forbidden_region(screen, p.Y);
    }
    if (settings.views.libration) {
        for (const model::LibrationPoint& L : model::libration_points(model::MU)) {
            screen.cross(L.x, L.y, kLibrationArm, kLibrationColour, kLibrationOutline);
        }
    }
    if (state.SEL != 4) {
        screen.pset(p.XMARK, 0.0);
        screen.locate(kCaptionRow, 1);
        screen.tab(kCaptionCol);
        screen.print(p.CAPTION);
    }
    header_row(screen, 1, "X0 = ", p.Y[1], "XDOT0 = ", p.Y[2]);
    header_row(screen, 2, "Y0 = ", p.Y[3], "YDOT0 = ", p.Y[4]);
    if (plan != nullptr) {
        closing_rows(screen, *plan);
    }
    screen.circle(-model::MU, 0.0, kEarthRadius);
    screen.circle(arith::store(arith::Ext{1} - model::MU), 0.0, kMoonRadius);
}

// Integrates the case onto the picture, counting the steps into record; returns how the drawing
// ended when it was not by throwing.
records::DrawingEnd plot_orbit(screen::Screen& screen, DialogueState& state,
                               const RunSettings& settings, records::DrawingRecord& record) {
    records::CaseParams& p = state.params;
    records::Trace* const trace = settings.trace;
    if (trace != nullptr) {
        trace->step(p.TI, p.Y);
    }
    records::DrawingProgress* const progress = settings.progress;
    const std::optional<std::int64_t> max_steps = settings.max_steps;
    if (max_steps && *max_steps <= 0) {
        return records::DrawingEnd::MaxSteps;
    }
    std::int64_t& steps = record.accepted;
    std::optional<DrawingPace> pace;
    if (settings.pace_seconds) {
        pace.emplace(screen, *settings.pace_seconds, p.TI);
    }
    // The drawing ends with the run or once it has its steps, RKF45 leaving TI and Y at the last
    // point; a break or the end of the keys ends it by throwing from the screen.
    integrate::RKF45(
        state.NEQ, p.TI, p.TF, p.H, state.TOL, p.Y,
        [&](double t, const model::State& Y) {
            // Counted and traced before it is drawn: the screen may end the drawing there (a
            // break, a lost display), and the report's count and last point are the trace's.
            if (trace != nullptr) {
                trace->step(t, Y);
            }
            ++steps;
            screen.pset(Y[1], Y[3]);
            // Before the pace holds: the page's panel shows the step while it is held.
            if (progress != nullptr) {
                progress->step_from = progress->step_to;
                progress->step_to = t;
            }
            if (pace) {
                pace->hold(screen, t);
            }
            return !(max_steps && steps == *max_steps);
        },
        &record.rejected);
    if (max_steps && steps == *max_steps) {
        return records::DrawingEnd::MaxSteps;
    }
    return records::DrawingEnd::Finished;
}

records::DrawingEnd drawing_end(const screen::End& end) {
    switch (end.reason) {
        case screen::EndReason::Break:
            return records::DrawingEnd::Break;
        case screen::EndReason::InputClosed:
            return records::DrawingEnd::InputClosed;
        case screen::EndReason::KeysUsedUp:
            return records::DrawingEnd::KeysUsedUp;
        case screen::EndReason::Signal:
            break;
    }
    return records::DrawingEnd::Signal;
}

// The lines of a drawing reach the trace's and the report's files before anything that follows the
// drawing, a snapshot on the same stream among them, however the drawing ends. plot draws and
// integrates it and returns how it ended.
template <typename Plot>
void recorded_drawing(DialogueState& state, const RunSettings& settings,
                      const records::ClosedOrbit* closed, Plot&& plot) {
    records::Trace* const trace = settings.trace;
    records::Report* const report = settings.report;
    records::DrawingProgress* const progress = settings.progress;
    records::DrawingRecord own_record;
    records::DrawingRecord& record = progress != nullptr ? progress->record : own_record;
    record = {.SEL = state.SEL, .TOL = state.TOL, .MU = model::MU, .start = state.params};
    if (closed != nullptr) {
        record.closed = *closed;
    }
    const screen::Clock::time_point started = screen::Clock::now();
    if (progress != nullptr) {
        progress->started = true;
        progress->zvc = settings.views.zvc;
        progress->now = &state.params;
        progress->step_from = progress->step_to = state.params.TI;
        progress->started_at = started;
    }
    auto stopped = [&] {
        if (trace != nullptr) {
            trace->flush();
        }
        record.t_end = state.params.TI;
        record.Y_end = state.params.Y;
        if (progress != nullptr) {
            progress->now = nullptr;
        }
    };
    auto ended = [&](records::DrawingEnd end) {
        stopped();
        record.end = end;
        if (report != nullptr) {
            record.wall_seconds =
                std::chrono::duration<double>(screen::Clock::now() - started).count();
            report->add(record);
        }
    };
    try {
        ended(plot(record));
    } catch (const screen::InputEnded& input) {
        ended(drawing_end(input.end));
        throw;
    } catch (const screen::Fault&) {
        ended(records::DrawingEnd::Fault);
        throw;
    } catch (...) {
        stopped();
        throw;
    }
}

// The closed start's drawings in turn on one picture, each a drawing of its own in the trace and
// the report; the first draws the picture under it. A line for what was not found is kept before
// anything is drawn, so that it is told however the drawing ends.
void draw_closed(screen::Screen& screen, DialogueState& state, const RunSettings& settings,
                 const Closing& closing) {
    const ClosingPlan plan = plan_closing(state.SEL, state.params, closing);
    if (!plan.line.empty()) {
        state.unclosed.push_back(plan.line);
    }
    bool first = true;
    for (const ClosedDrawing& drawing : plan.drawings) {
        state.params = drawing.params;
        recorded_drawing(state, settings, &drawing.closed, [&](records::DrawingRecord& record) {
            if (first) {
                plot_frame(screen, state, settings, &plan);
                first = false;
            }
            return plot_orbit(screen, state, settings, record);
        });
    }
}

}  // namespace

bool has_forbidden_region(double C, double MU) {
    const model::LibrationPoint L4 = model::libration_points(MU)[3];
    return model::twice_potential(L4.x, L4.y, MU) < C;
}

void draw_orbit(screen::Screen& screen, DialogueState& state, const RunSettings& settings) {
    if (settings.closing) {
        draw_closed(screen, state, settings, *settings.closing);
        return;
    }
    recorded_drawing(state, settings, nullptr, [&](records::DrawingRecord& record) {
        plot_frame(screen, state, settings, nullptr);
        return plot_orbit(screen, state, settings, record);
    });
}

void display_orbit(screen::Screen& screen, DialogueState& state, const RunSettings& settings) {
    draw_orbit(screen, state, settings);
    // The flag falls however the wait ends, a break included.
    struct AtPicture {
        records::DrawingProgress* progress;
        ~AtPicture() {
            if (progress != nullptr) {
                progress->at_picture = false;
            }
        }
    } const at_picture{settings.progress};
    if (at_picture.progress != nullptr) {
        at_picture.progress->at_picture = true;
    }
    screen.wait_key();
    screen.leave_graphics();
}

}  // namespace dialogue
