// Which screen the program runs on, with stand-ins for the window and the terminal.

#include "app/backend_choice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_backend.hpp"

namespace {

using app::BackendKind;

// Records which openers were tried; each either succeeds or fails with a reason.
struct Openers {
    // Both results default to failure. A row has to switch a screen on before its opener succeeds.
    bool window_ok = false;
    bool terminal_ok = false;
    std::vector<std::string> tried;

    // The flags are copied into the closures here, so changing window_ok or terminal_ok afterwards
    // has no effect on openers already handed out.
    app::BackendOpeners get() {
        return {opener("window", window_ok), opener("terminal", terminal_ok)};
    }
    app::BackendOpener opener(std::string name, bool ok) {
        // The closure keeps a pointer to this Openers to record the attempt, so the object must
        // outlive every opener made from it. The name and the flag are captured by value because
        // they are parameters that end with this call.
        return [this, name, ok](std::string& why) -> std::unique_ptr<screen::Backend> {
            tried.push_back(name);
            if (!ok) {
                why = "no " + name;
                return nullptr;
            }
            // A headless backend with an empty key script serves for either screen, since the test
            // looks only at whether a backend came back, not at which kind.
            return std::make_unique<backends::headless::HeadlessBackend>(
                std::deque<backends::headless::ScriptEntry>{});
        };
    }
};

struct ChoiceRow {
    BackendKind kind;
    bool window_ok;
    bool terminal_ok;
    // The expected attempts in order. An empty list, as for Headless, means neither opener may be
    // called.
    std::vector<std::string> tried;
    bool opened;
    const char* message;
};

TEST(BackendChoice, WindowFirstThenTerminalUnlessForced) {
    const ChoiceRow rows[] = {
        {BackendKind::Automatic, true, true, {"window"}, true, ""},
        {BackendKind::Automatic, false, true, {"window", "terminal"}, true, ""},
        {BackendKind::Automatic,
         false,
         false,
         {"window", "terminal"},
         false,
         "trajek: no display (no window) and no terminal (no terminal); for the headless mode use "
         "trajek --headless --keys TEXT"},
        {BackendKind::Window,
         false,
         true,
         {"window"},
         false,
         "trajek: cannot open the window: no window"},
        {BackendKind::Terminal,
         true,
         false,
         {"terminal"},
         false,
         "trajek: cannot run in the terminal: no terminal"},
        {BackendKind::Terminal, true, true, {"terminal"}, true, ""},
        {BackendKind::Headless, false, false, {}, true, ""},
    };
    for (const ChoiceRow& row : rows) {
        // A fresh recorder for each row, or the attempts of earlier rows would add up in tried.
        Openers openers{row.window_ok, row.terminal_ok, {}};
        app::RunOptions options;
        options.backend = row.kind;
        std::string message;
        const auto backend = app::choose_backend(options, openers.get(), message);
        EXPECT_EQ(backend != nullptr, row.opened) << row.message;
        EXPECT_EQ(openers.tried, row.tried) << row.message;
        EXPECT_EQ(message, row.message);
    }
}

}  // namespace
