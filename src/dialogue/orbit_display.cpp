// Everything is drawn in a fixed order, so that later items go over earlier ones: the region the
// body cannot reach and the libration points when asked for, marker and caption, the two header
// rows (and a closed start's rows under them), the first primary, the second primary, the
// trajectory: for a family, each member's in turn, as it is found. The header is printed before the
// integration starts and so keeps showing the initial values (of a family's first member); what
// only a family's end tells is written then, with everything after the rows plotted again over it.

#include "dialogue/orbit_display.hpp"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "arith/extended.hpp"
#include "dialogue/closed_orbit.hpp"
#include "integrate/rkf45.hpp"
#include "model/jacobi.hpp"
#include "model/libration.hpp"
#include "records/drawing_progress.hpp"
#include "screen/program_end.hpp"
#include "screen/world_window.hpp"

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

// A tab writes blanks up to its column, so each row is written from its left.
void row_item(screen::Screen& screen, int col, std::string_view label) {
    screen.tab(col);
    screen.print(label);
}

// What a closed start shows on the picture, under the header and in its columns, as soon as its
// first drawing is known: its period, C and stability; or why it was not closed. A family's row 4
// is written up to the column of its member count, which family_rows writes at the end.
void closing_rows(screen::Screen& screen, const ClosingPlan& plan) {
    const records::ClosedOrbit& first = plan.drawings.front().closed;
    screen.locate(3, 1);
    if (!plan.not_closed.empty()) {
        row_item(screen, kLabelCol, "NOT CLOSED: " + plan.not_closed);
        return;
    }
    row_item(screen, kLabelCol, "T = ");
    screen.print_number(first.period);
    row_item(screen, kSecondLabelCol, "C = ");
    screen.print_number(first.C);
    screen.locate(4, 1);
    row_item(screen, kLabelCol, "NU = ");
    screen.print_number(first.nu);
    if (first.member != 0) {
        screen.tab(kSecondLabelCol);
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

// The points of a family's members that fall on the rows written at its end (4 and 5), kept as
// plotted to be plotted again over them; no other point is ever covered. Every member has the
// corners of the first, so one world window, the screen's own mapping, tells which they are.
class PlottedPoints {
  public:
    explicit PlottedPoints(const records::CaseParams& p)
        : window_(screen::WorldWindow::from_corners(
              static_cast<float>(p.XLL), static_cast<float>(p.YLL), static_cast<float>(p.XUR),
              static_cast<float>(p.YUR))) {}

    void add(double x, double y) {
        // A row either way to spare: a point kept that is not covered is only plotted twice.
        if (window_ && window_->y_px(y) >= kFirstLateRow_px - screen::kCellHeight_px &&
            window_->y_px(y) <= kLastLateRow_px + screen::kCellHeight_px) {
            points_.emplace_back(x, y);
        }
    }
    [[nodiscard]] const std::vector<std::pair<double, double>>& points() const { return points_; }

  private:
    static constexpr int kFirstLateRow_px = 3 * screen::kCellHeight_px;     // row 4's top
    static constexpr int kLastLateRow_px = 5 * screen::kCellHeight_px - 1;  // row 5's bottom

    std::optional<screen::WorldWindow> window_;
    std::vector<std::pair<double, double>> points_;
};

// Integrates the case onto the picture, counting the steps into record, and keeps its points in
// plotted when given; returns how the drawing ended when it was not by throwing.
records::DrawingEnd plot_orbit(screen::Screen& screen, DialogueState& state,
                               const RunSettings& settings, records::DrawingRecord& record,
                               PlottedPoints* plotted = nullptr) {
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
            if (plotted != nullptr) {
                plotted->add(Y[1], Y[3]);
            }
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
// integrates it and returns how it ended; then, when given, runs after the drawing has ended and
// before its report line is written (a family's next member sought), and may still change the
// line's closed fields. An end of the input or a fault of the device there ends the family: the
// line says so in its family_end.
template <typename Plot, typename Then = std::nullptr_t>
void recorded_drawing(DialogueState& state, const RunSettings& settings,
                      const records::ClosedOrbit* closed, Plot&& plot, Then&& then = nullptr) {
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
        record.wall_seconds = std::chrono::duration<double>(screen::Clock::now() - started).count();
    };
    auto add = [&] {
        if (report != nullptr) {
            report->add(record);
        }
    };
    try {
        ended(plot(record));
    } catch (const screen::InputEnded& input) {
        ended(drawing_end(input.end));
        add();
        throw;
    } catch (const screen::Fault&) {
        ended(records::DrawingEnd::Fault);
        add();
        throw;
    } catch (...) {
        stopped();
        throw;
    }
    if constexpr (!std::is_same_v<std::remove_cvref_t<Then>, std::nullptr_t>) {
        // The drawing is whole by now, so its line is written however then() ends; an end of
        // the input or a fault of the device ends the family, and the line says which.
        try {
            then(record);
        } catch (...) {
            std::optional<records::DrawingEnd> cut;
            try {
                throw;
            } catch (const screen::InputEnded& input) {
                cut = drawing_end(input.end);
            } catch (const screen::Fault&) {
                cut = records::DrawingEnd::Fault;
            } catch (...) {
            }
            if (cut && record.closed) {
                record.closed->family_end = records::drawing_end_name(*cut);
            }
            add();
            throw;
        }
    }
    add();
}

// What only the end of a family tells, written over its picture: the members drawn on row 4 and
// how it ended short on row 5. The primaries and the members' points on those rows go over them
// again, so that the picture is the one whose rows were all written before anything over them.
void family_rows(screen::Screen& screen, const ClosingPlan& plan, const PlottedPoints& plotted) {
    screen.locate(4, kSecondLabelCol);
    screen.print("MEMBERS = ");
    screen.print_number(static_cast<double>(plan.drawings.size()));
    if (!plan.family_short.empty()) {
        screen.locate(5, 1);
        row_item(screen, kLabelCol, "ENDED: " + plan.family_short);
    }
    screen.circle(-model::MU, 0.0, kEarthRadius);
    screen.circle(arith::store(arith::Ext{1} - model::MU), 0.0, kMoonRadius);
    for (const auto& [x, y] : plotted.points()) {
        screen.pset(x, y);
    }
}

// The closed start's drawings in turn on one picture, each a drawing of its own in the trace and
// the report; the first draws the picture under it. Each member is drawn as soon as it is found
// and the next sought after it, the screen's input polled at every step of the corrections, so
// that a break ends the run there. A line for what was not found is kept as soon as it is known,
// so that it is told however the run ends.
void draw_closed(screen::Screen& screen, DialogueState& state, const RunSettings& settings,
                 const Closing& closing) {
    ClosingRun run(state.SEL, state.params, closing, [&screen] { screen.poll(); });
    // The plan's line, once, however the run ends: set by first() for a start not closed, or
    // by whichever call ended the family short.
    const auto keep_line = [&] {
        if (!run.plan().line.empty()) {
            state.unclosed.push_back(run.plan().line);
        }
    };
    try {
        const bool family = run.first().closed.member != 0;
        PlottedPoints plotted(run.plan().drawings.front().params);
        for (std::size_t i = 0; i < run.plan().drawings.size(); ++i) {
            const ClosedDrawing drawing = run.plan().drawings[i];  // a copy: next() grows the list
            state.params = drawing.params;
            recorded_drawing(
                state, settings, &drawing.closed,
                [&](records::DrawingRecord& record) {
                    if (i == 0) {
                        plot_frame(screen, state, settings, &run.plan());
                    }
                    return plot_orbit(screen, state, settings, record, family ? &plotted : nullptr);
                },
                [&](records::DrawingRecord& record) {
                    // The next member, or the family's end told on this one.
                    run.next();
                    record.closed->family_end = run.plan().drawings[i].closed.family_end;
                });
        }
        if (family) {
            family_rows(screen, run.plan(), plotted);
        }
    } catch (...) {
        keep_line();
        throw;
    }
    keep_line();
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
