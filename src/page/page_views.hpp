#pragma once
// The run settings of the page's runs, which the page's views (page/page_views.cpp) and its speed
// change between drawings.

#include "dialogue/run_settings.hpp"

namespace page {

// The orbit display reads them as each drawing starts, so a change made on the page while the
// program runs takes effect at the next drawing. Their progress record is always there.
dialogue::RunSettings& page_settings();

}  // namespace page
