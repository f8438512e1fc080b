/*
 * Turns the record of a drawing into one line of JSON and hands it to the report's file.
 * report_line() adds the fields one after another to a JsonObject, whose typed methods format a
 * value and pass it to raw(), which joins it to the text so far; line() then adds the braces and
 * the newline. The order of the calls is thus the order of the fields in the line. Report::add()
 * writes the line and keeps a failing file from stopping the run.
 */
#include "records/run_report.hpp"

#include <cmath>

#include "arith/extended.hpp"
#include "model/jacobi.hpp"
#include "records/double_text.hpp"

namespace records {

namespace {

// The fields of a line, each "name":value, in the order they are added.
class JsonObject {
  public:
    void number(std::string_view name, double value) {
        // JSON has no infinity or NaN, so such a value becomes null and the line still parses.
        if (!std::isfinite(value)) {
            raw(name, "null");
            return;
        }
        raw(name, double_text(value));
    }
    void integer(std::string_view name, std::int64_t value) { raw(name, std::to_string(value)); }
    // value needs no escapes: it is one of the program's own names.
    void text(std::string_view name, std::string_view value) {
        std::string quoted(1, '"');
        quoted.append(value).push_back('"');
        raw(name, quoted);
    }
    [[nodiscard]] std::string line() const {
        std::string line(1, '{');
        line.append(text_).append("}\n");
        return line;
    }

  private:
    void raw(std::string_view name, std::string_view value) {
        // The comma goes before a field, not after it, and empty text marks the first: case 2 then
        // 310 accepted steps give "case":2,"accepted":310.
        text_.append(text_.empty() ? "\"" : ",\"").append(name).append("\":").append(value);
    }
    std::string text_;
};

// The distance between two points, in the program's arithmetic.
double distance(double x0, double y0, double x1, double y1) {
    using arith::Ext;
    // Widening one operand first forms the difference in Ext; the result is rounded to double only
    // in store().
    const Ext dx = Ext{x1} - x0;
    const Ext dy = Ext{y1} - y0;
    return arith::store(arith::sqrt(dx * dx + dy * dy));
}

}  // namespace

std::string_view drawing_end_name(DrawingEnd end) {
    switch (end) {
        case DrawingEnd::Finished:
            return "finished";
        case DrawingEnd::MaxSteps:
            return "max-steps";
        case DrawingEnd::Break:
            return "break";
        case DrawingEnd::InputClosed:
            return "input-closed";
        case DrawingEnd::KeysUsedUp:
            return "keys-used-up";
        case DrawingEnd::Signal:
            return "signal";
        case DrawingEnd::DisplayLost:
            return "display-lost";
        case DrawingEnd::Fault:
            // Fault shares the return below with values outside the enumerators, which the switch
            // lets through.
            break;
    }
    return "fault";
}

std::string report_line(const DrawingRecord& record) {
    const CaseParams& p = record.start;
    JsonObject json;
    json.integer("case", record.SEL);
    // Y holds x, xdot, y, ydot at 1 to 4, so positions are 1 and 3, velocities 2 and 4.
    if (record.SEL == 4) {
        json.number("x", p.Y[1]);
        json.number("y", p.Y[3]);
        json.number("xdot", p.Y[2]);
        json.number("ydot", p.Y[4]);
        json.number("mu", record.MU);
        json.number("xll", p.XLL);
        json.number("yll", p.YLL);
        json.number("xur", p.XUR);
        json.number("yur", p.YUR);
        json.number("ti", p.TI);
        json.number("tf", p.TF);
        json.number("h", p.H);
    }
    json.number("tol", record.TOL);
    if (record.closed) {
        const ClosedOrbit& o = *record.closed;
        json.integer("crossing", o.crossing);
        json.text("closed", o.status);
        // Without convergence only the crossing and the status are written, so a reader must
        // expect the orbit's figures to be absent.
        if (o.status == "converged") {
            json.number("x0", o.x0);
            json.number("ydot0", o.ydot0);
            json.number("period", o.period);
            json.number("c", o.C);
            json.number("nu", o.nu);
            json.number("trace", o.trace);
            json.integer("iterations", o.iterations);
            json.number("residual", o.residual);
        }
        if (o.member > 0) {
            json.integer("member", o.member);
        }
        if (!o.family_end.empty()) {
            json.text("family_end", o.family_end);
        }
    }
    json.integer("accepted", record.accepted);
    json.integer("rejected", record.rejected);
    const model::State& Y = record.Y_end;
    json.number("t_end", record.t_end);
    json.number("x_end", Y[1]);
    json.number("y_end", Y[3]);
    json.number("xdot_end", Y[2]);
    json.number("ydot_end", Y[4]);
    // Start to end in a straight line, not along the path: from (0, 0) to (3, 4) gives 5.
    json.number("position_change", distance(p.Y[1], p.Y[3], Y[1], Y[3]));
    json.number("velocity_change", distance(p.Y[2], p.Y[4], Y[2], Y[4]));
    const double C_start = model::jacobi_constant(p.Y, record.MU);
    const double C_end = model::jacobi_constant(Y, record.MU);
    json.number("c_start", C_start);
    json.number("c_end", C_end);
    json.number("c_drift", model::jacobi_drift(C_start, C_end));
    json.text("end", drawing_end_name(record.end));
    json.number("wall_seconds", record.wall_seconds);
    return json.line();
}

void Report::add(const DrawingRecord& record) {
    // After one failure later records are dropped before their line is built.
    if (file_.failed()) {
        return;
    }
    try {
        // Only an OutputError is caught; another exception, as from a failed allocation, reaches
        // the caller.
        file_.write_lines(report_line(record));
    } catch (const output::OutputError&) {
        // The file keeps the failure, which finish() reports; the run goes on without it.
    }
}

}  // namespace records
