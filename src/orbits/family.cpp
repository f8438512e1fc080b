// Pseudo-arclength continuation. A member counts as found only if its half period stays within a
// quarter of the last one's: the k-th crossing can jump to another branch where the orbit grazes
// the axis, and such a member belongs to another family. Every loop is bounded: each pass either
// adds a member or halves the step, and the corrections are capped besides.

#include "orbits/family.hpp"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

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

// The end of a family that found all the members asked for: how far x0 and C went.
std::string converged_text(const std::vector<Orbit>& members) {
    const Orbit& first = members.front();
    const Orbit& last = members.back();
    return count_text(members.size()) + ", x0 from " + number(first.x0) + " to " + number(last.x0) +
           ", C from " + number(first.C) + " to " + number(last.C);
}

}  // namespace

FamilyWalk::FamilyWalk(double MU, const Orbit& first, const Aim& aim, const Settings& settings,
                       const FamilySettings& family)
    : MU_(MU), aim_(aim), settings_(settings), family_(family) {
    const bool steps_make_sense = std::fabs(family.step) >= family.min_step && family.min_step > 0;
    if (first.status != Status::converged || !steps_make_sense || family.members < 1) {
        if (first.status != Status::converged) {
            end(Status::invalid_start,
                "no family from an orbit that did not close: " + first.message);
        } else if (!steps_make_sense) {
            end(Status::invalid_start, "no family with a step of " + number(family.step) +
                                           " and a least step of " + number(family.min_step));
        } else {
            end(Status::invalid_start,
                "no family of " + std::to_string(family.members) + " members");
        }
        return;
    }
    out_.members.push_back(first);
    const double sign = family.step > 0 ? 1.0 : -1.0;
    Tangent t = tangent_of(first.slopes, sign, 0.0);
    if (t.tx == 0.0) {
        t = tangent_of(first.slopes, 0.0, sign);
    }
    tx_ = t.tx;
    ty_ = t.ty;
    ds_ = std::fabs(family.step);
    budget_ = std::int64_t{family.members} * 40;
    if (family.members == 1) {
        end(Status::converged, converged_text(out_.members));
    }
}

void FamilyWalk::end(Status status, std::string message) {
    out_.end = status;
    out_.message = std::move(message);
    ended_ = true;
}

bool FamilyWalk::next() {
    // Each pass either adds a member or halves the step; the corrections are capped besides.
    while (!ended_) {
        if (out_.corrections >= budget_) {
            end(Status::stalled, "the family stalled after " + count_text(out_.members.size()) +
                                     " and " + std::to_string(out_.corrections) + " corrections");
            return false;
        }
        const Orbit& last = out_.members.back();
        const double x0 = store(Ext{last.x0} + Ext{ds_} * tx_);
        const double ydot0 = store(Ext{last.ydot0} + Ext{ds_} * ty_);
        const Arclength arc{last.x0, last.ydot0, tx_, ty_, ds_};
        Orbit next = correct_on_arc(MU_, x0, ydot0, arc, aim_, settings_);
        ++out_.corrections;
        const bool same_branch = next.status == Status::converged &&
                                 std::fabs(store(Ext{next.half_period} - last.half_period)) <=
                                     store(Ext{last.half_period} / 4);
        if (!same_branch) {
            if (next.status == Status::converged) {
                next.status = Status::turning_point;
                next.message = "the crossing jumped to another branch at " + figures_line(next);
            }
            ds_ = store(Ext{ds_} / 2);
            if (ds_ < family_.min_step) {
                const bool collided = next.status == Status::collision;
                end(collided ? Status::collision : Status::turning_point,
                    "the family ends after " + count_text(out_.members.size()) +
                        (collided ? " in a collision: " : ", no step passes: ") + next.message);
                return false;
            }
            continue;
        }
        if (next.C < family_.C_min || next.C > family_.C_max) {
            const bool below = next.C < family_.C_min;
            end(Status::jacobi_bound,
                "the family ends after " + count_text(out_.members.size()) +
                    ": the next member has C = " + number(next.C) +
                    (below ? ", below the least C of " + number(family_.C_min)
                           : ", above the greatest C of " + number(family_.C_max)));
            return false;
        }
        const Tangent t = tangent_of(next.slopes, tx_, ty_);
        tx_ = t.tx;
        ty_ = t.ty;
        if (next.iterations <= 2) {
            ds_ = std::fmin(store(Ext{ds_} * 1.5), family_.max_step);
        }
        out_.members.push_back(std::move(next));
        if (static_cast<int>(out_.members.size()) == family_.members) {
            end(Status::converged, converged_text(out_.members));
        }
        return true;
    }
    return false;
}

Family continue_family(double MU, const Orbit& first, const Aim& aim, const Settings& settings,
                       const FamilySettings& family) {
    FamilyWalk walk(MU, first, aim, settings, family);
    while (walk.next()) {
    }
    return walk.family();
}

}  // namespace orbits
