// A module takes the layers below it from the program that loads it, so the process state it
// sees is the program's: the streams found closed at start, the signal being watched and the one
// noted. This executable links those layers as the program does (trajek_module_host) and loads,
// through the program's own loader, a module built as the window and the terminal are.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/backend_modules.hpp"
#include "output/standard_streams.hpp"
#include "screen/termination_signals.hpp"
#include "state_probe.hpp"

namespace {

const StateProbe* load_probe() {
    std::ifstream file(TRAJEK_PROBE_MODULE, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    const std::string digest = app::sha256_hex(bytes);
    const std::array<std::string_view, 1> digests{digest};
    std::string why;
    const void* const entry =
        app::load_module_entry(TRAJEK_PROBE_MODULE, "trajek_probe_module", digests, why);
    EXPECT_NE(entry, nullptr) << why;
    return static_cast<const StateProbe*>(entry);
}

TEST(ModuleState, TheModuleSeesTheStreamsTheProgramFoundClosed) {
    EXPECT_EXIT(
        {
            ::close(STDOUT_FILENO);
            output::hold_standard_streams();
            const StateProbe* const probe = load_probe();
            const bool seen = probe != nullptr && probe->closed_at_start(STDOUT_FILENO) &&
                              !probe->closed_at_start(STDIN_FILENO) &&
                              !probe->closed_at_start(STDERR_FILENO);
            std::_Exit(seen ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ModuleState, ASignalNotedForOneIsNotedForTheOther) {
    const StateProbe* const probe = load_probe();
    ASSERT_NE(probe, nullptr);
    // Saved by the program, watched by the module, noted for the program ...
    screen::termination_signals::save();
    probe->watch();
    std::raise(SIGUSR1);
    EXPECT_EQ(screen::termination_signals::noted(), SIGUSR1);
    probe->restore();
    EXPECT_EQ(screen::termination_signals::noted(), 0);
    // ... and the other way round; restored by either, the saved handlers are the same ones.
    screen::termination_signals::watch();
    std::raise(SIGUSR1);
    EXPECT_EQ(probe->noted(), SIGUSR1);
    probe->restore();
    EXPECT_EQ(screen::termination_signals::noted(), 0);
    EXPECT_EQ(probe->noted(), 0);
}

}  // namespace
