#pragma once
// The teaching views drawn under the orbit, as the command line and the page ask for them.

namespace dialogue {

struct Views {
    bool libration = false;  // L1 to L5 marked under the orbit
    bool zvc = false;        // the region the body cannot reach shaded under it
};

}  // namespace dialogue
