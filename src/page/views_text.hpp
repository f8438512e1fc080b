#pragma once
// The teaching views' text for the page: the panel of a drawing's figures and the keys that draw
// a finished picture's case again from the title; the keys of the gestures on the picture are the
// explorer's (explore/gesture_keys.hpp), shared with the window. Plain C++ of the program's
// records, so that the native tests check it as the page's exports (page_views.cpp) hand it over.

#include <string>

#include "explore/gesture_keys.hpp"
#include "records/drawing_progress.hpp"

namespace page {

// Writes in text the panel's lines, "name\tvalue" each, of the drawing under way or the last
// one; none before the first. The step size H is that of the last accepted step (0 before one).
// Where the drawing shades the forbidden region and there is none, a last line without a tab says
// so.
void panel_text(const records::DrawingProgress& progress, std::string& text);

// The time over which the arrow of a dropped body's velocity on the page is its path, as the
// page's script names it too: the explorer's.
constexpr double kArrowTime = 1.0;
static_assert(kArrowTime == explore::kArrowTime);

// Whether the finished picture may be drawn closed: a drawing not closed already whose start lies
// on the x axis moving across it (dialogue::symmetric_start).
bool closing_offered(const records::DrawingProgress& progress);

// The keys that draw the finished picture's case again from the title, as it was typed: a
// built-in case by its number and tolerance, any other as case 4 with its own start, mass ratio,
// corners, times, step and tolerance. For a run of its own that closes it (--close, --family).
// False, keys left as they are, where closing_offered is.
bool title_keys(const records::DrawingProgress& progress, std::string& keys);

}  // namespace page
