// Pseudo-arclength continuation. A member counts as found only if its half period stays within a
// quarter of the last one's: the k-th crossing can jump to another branch where the orbit grazes
// the axis, and such a member belongs to another family. Every loop is bounded: each pass either
// adds a member or halves the step, and the corrections are capped besides.

#include "orbits/family.hpp"

#include <cmath>
#include <cstdint>

#include "arith/extended.hpp"

namespace orbits {

namespace {

using arith::Ext;
using arith::store;

struct Tangent {
    double tx;
    double ty;
};

// The unit null vector of the slopes, (s.ydot0, -s.x0) normalised, pointing along `along`.
Tangent tangent_of(const Slopes& s, double along_x, double along_y) {
    const double norm = store(arith::sqrt(Ext{s.x0} * s.x0 + Ext{s.ydot0} * s.ydot0));
    double tx = store(Ext{s.ydot0} / norm);
    double ty = store(-Ext{s.x0} / norm);
    if (store(Ext{tx} * along_x + Ext{ty} * along_y) < 0) {
        tx = -tx;
        ty = -ty;
    }
    return {tx, ty};
}

std::string count_text(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " member" : " members");
}

}  // namespace

Family continue_family(double MU, const Orbit& first, const Aim& aim, const Settings& settings,
                       const FamilySettings& family) {
    Family out;
    const bool steps_make_sense = std::fabs(family.step) >= family.min_step && family.min_step > 0;
    if (first.status != Status::converged || !steps_make_sense || family.members < 1) {
        out.end = Status::invalid_start;
        if (first.status != Status::converged) {
            out.message = "no family from an orbit that did not close: " + first.message;
        } else if (!steps_make_sense) {
            out.message = "no family with a step of " + number(family.step) +
                          " and a least step of " + number(family.min_step);
        } else {
            out.message = "no family of " + std::to_string(family.members) + " members";
        }
        return out;
    }
    out.members.push_back(first);
    const double sign = family.step > 0 ? 1.0 : -1.0;
    Tangent t = tangent_of(first.slopes, sign, 0.0);
    if (t.tx == 0.0) {
        t = tangent_of(first.slopes, 0.0, sign);
    }
    double ds = std::fabs(family.step);
    const std::int64_t budget = std::int64_t{family.members} * 40;
    Orbit failure;
    while (static_cast<int>(out.members.size()) < family.members) {
        if (out.corrections >= budget) {
            out.end = Status::stalled;
            out.message = "the family stalled after " + count_text(out.members.size()) + " and " +
                          std::to_string(out.corrections) + " corrections";
            return out;
        }
        const Orbit& last = out.members.back();
        const double x0 = store(Ext{last.x0} + Ext{ds} * t.tx);
        const double ydot0 = store(Ext{last.ydot0} + Ext{ds} * t.ty);
        const Arclength arc{last.x0, last.ydot0, t.tx, t.ty, ds};
        Orbit next = correct_on_arc(MU, x0, ydot0, arc, aim, settings);
        ++out.corrections;
        const bool same_branch = next.status == Status::converged &&
                                 std::fabs(store(Ext{next.half_period} - last.half_period)) <=
                                     store(Ext{last.half_period} / 4);
        if (!same_branch) {
            if (next.status == Status::converged) {
                next.status = Status::turning_point;
                next.message = "the crossing jumped to another branch at " + figures_line(next);
            }
            failure = next;
            ds = store(Ext{ds} / 2);
            if (ds < family.min_step) {
                const bool collided = failure.status == Status::collision;
                out.end = collided ? Status::collision : Status::turning_point;
                out.message = "the family ends after " + count_text(out.members.size()) +
                              (collided ? " in a collision: " : ", no step passes: ") +
                              failure.message;
                return out;
            }
            continue;
        }
        if (next.C < family.C_min || next.C > family.C_max) {
            const bool below = next.C < family.C_min;
            out.end = Status::jacobi_bound;
            out.message = "the family ends after " + count_text(out.members.size()) +
                          ": the next member has C = " + number(next.C) +
                          (below ? ", below the least C of " + number(family.C_min)
                                 : ", above the greatest C of " + number(family.C_max));
            return out;
        }
        t = tangent_of(next.slopes, t.tx, t.ty);
        out.members.push_back(next);
        if (next.iterations <= 2) {
            ds = std::fmin(store(Ext{ds} * 1.5), family.max_step);
        }
    }
    const Orbit& end = out.members.back();
    out.end = Status::converged;
    out.message = count_text(out.members.size()) + ", x0 from " + number(first.x0) + " to " +
                  number(end.x0) + ", C from " + number(first.C) + " to " + number(end.C);
    return out;
}

}  // namespace orbits
