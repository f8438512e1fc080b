#pragma once
// A family of symmetric periodic orbits continued from one corrected member by pseudo-arclength
// in the plane of starts (x0, ydot0): each next member is predicted along the family's tangent,
// the null direction of the residual's slopes, and corrected in both x0 and ydot0 on the line
// across the tangent at the step's distance. Unlike stepping x0 alone, this passes a family's
// turning points in x0, where the slope in ydot0 vanishes. The step halves when a correction
// fails or lands on another branch and grows again after easy ones, within the bounds given.

#include <cstdint>
#include <string>
#include <vector>

#include "orbits/periodic.hpp"

namespace orbits {

struct FamilySettings {
    int members = 20;        // including the first
    double step = 0.01;      // the first arclength step; its sign is the direction of x0
    double min_step = 1E-6;  // a step that must fall below this ends the family
    double max_step = 0.05;
    double C_min = -1E300;  // a member whose C falls outside ends the family before it
    double C_max = 1E300;
};

struct Family {
    std::vector<Orbit> members;      // the first as given, then each member found
    Status end = Status::converged;  // converged: all the members asked for are found
    std::string message;             // one line: how many members and how the family ended
    std::int64_t corrections = 0;    // corrections tried, failed ones included
};

// The family found member by member, for a caller that shows each as it comes. The first member
// is `first` itself, which must have converged; each next() finds one more member or ends the
// family. Walked to its end it is continue_family's, to the bit. Sets model::MU to MU as it runs.
class FamilyWalk {
  public:
    FamilyWalk(double MU, const Orbit& first, const Aim& aim, const Settings& settings,
               const FamilySettings& family);

    // Finds the next member and returns true, or returns false having ended the family (its end
    // and message set) or once it has ended. A throw from settings.each_step passes through, the
    // members found so far kept.
    bool next();
    // Whether the family has ended: no next() will find another member.
    [[nodiscard]] bool ended() const { return ended_; }
    [[nodiscard]] const Family& family() const { return out_; }

  private:
    void end(Status status, std::string message);

    double MU_;
    Aim aim_;
    Settings settings_;
    FamilySettings family_;
    Family out_;
    bool ended_ = false;
    double tx_ = 0.0;  // the family's unit tangent at the last member
    double ty_ = 0.0;
    double ds_ = 0.0;
    std::int64_t budget_ = 0;
};

// The family through `first`, which must have converged, aimed at the same crossing. Sets
// model::MU to MU while it runs.
Family continue_family(double MU, const Orbit& first, const Aim& aim, const Settings& settings,
                       const FamilySettings& family);

}  // namespace orbits
