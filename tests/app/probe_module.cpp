// A module built as the window and the terminal are, asking the layers below it for the process
// state from its own code.
#include "output/standard_streams.hpp"
#include "screen/termination_signals.hpp"
#include "state_probe.hpp"

const StateProbe trajek_probe_module{
    [](int descriptor) { return output::closed_at_start(descriptor); },
    [] { screen::termination_signals::watch(); }, [] { screen::termination_signals::restore(); },
    [] { return screen::termination_signals::noted(); }};
