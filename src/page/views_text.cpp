// The figures are the program's own doubles, written as the trace and --report write them, so the
// panel shows the report's digits; the keys to draw a case again are the explorer's
// (explore/gesture_keys.hpp).

#include "page/views_text.hpp"

#include <string_view>
#include <utility>

#include "arith/extended.hpp"
#include "dialogue/closed_orbit.hpp"
#include "dialogue/orbit_display.hpp"
#include "explore/gesture_keys.hpp"
#include "model/jacobi.hpp"
#include "screen/number_format.hpp"

namespace page {

void panel_text(const records::DrawingProgress& progress, std::string& text) {
    text.clear();
    if (!progress.started) {
        return;
    }
    const records::DrawingRecord& record = progress.record;
    const double t = progress.now != nullptr ? progress.now->TI : record.t_end;
    const model::State& Y = progress.now != nullptr ? progress.now->Y : record.Y_end;
    const double C_start = model::jacobi_constant(record.start.Y, record.MU);
    const double C_now = model::jacobi_constant(Y, record.MU);
    const auto line = [&text](std::string_view name, const std::string& value) {
        text.append(name).append("\t").append(value).append("\n");
    };
    line("t", records::double_text(t));
    line("H", records::double_text(
                  arith::store(arith::Ext{progress.step_to} - arith::Ext{progress.step_from})));
    line("accepted", std::to_string(record.accepted));
    line("rejected", std::to_string(record.rejected));
    line("C start", records::double_text(C_start));
    line("C now", records::double_text(C_now));
    line("drift", records::double_text(model::jacobi_drift(C_start, C_now)));
    // A closed start's figures, as the picture's rows give them; a family's member drawn last is
    // its count once the family has ended.
    if (record.closed) {
        const records::ClosedOrbit& o = *record.closed;
        line("closed", o.status);
        if (o.status == "converged") {
            line("T", records::double_text(o.period));
            line("C", records::double_text(o.C));
            line("nu", records::double_text(o.nu));
        }
        if (o.member > 0) {
            line("member", std::to_string(o.member));
        }
        if (!o.family_end.empty()) {
            line("family end", o.family_end);
        }
    }
    if (progress.zvc && !dialogue::has_forbidden_region(C_start, record.MU)) {
        std::string number = screen::format_number(C_start);
        number.pop_back();  // the screen's blank after a number
        text.append(dialogue::kNoRegionText).append(number).append("\n");
    }
}

bool closing_offered(const records::DrawingProgress& progress) {
    return progress.at_picture && !progress.record.closed &&
           dialogue::symmetric_start(progress.record.start);
}

bool title_keys(const records::DrawingProgress& progress, std::string& keys) {
    if (!closing_offered(progress)) {
        return false;
    }
    const records::DrawingRecord& record = progress.record;
    if (record.SEL >= 1 && record.SEL <= 3) {
        // Built apart and moved: GCC 12 warns falsely of overlapping copies for a short literal
        // assigned to the caller's string.
        std::string made(1, 'x');
        made.append(std::to_string(record.SEL)).append("\\n");
        made.append(explore::shortest(record.TOL)).append("\\n");
        keys = std::move(made);
        return true;
    }
    const records::CaseParams& p = record.start;
    explore::corner_keys(progress, {p.XLL, p.YLL, p.XUR, p.YUR}, keys);
    keys.erase(0, std::string_view("\\nY\\n").size());  // from the title, not the picture
    return true;
}

}  // namespace page
