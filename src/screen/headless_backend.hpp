#pragma once
// The in-memory backend: keys typed ahead from a script, the screen written to a PNG and a text
// file once the keys are used up. Used by the headless mode and by the tests.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "screen/backend.hpp"

namespace screen {

// One entry of a key script: a key, or a Ctrl+Break that takes effect when the program reaches it.
struct ScriptBreak {
    friend bool operator==(const ScriptBreak&, const ScriptBreak&) = default;
};
using ScriptEntry = std::variant<Key, ScriptBreak>;

// Parses a key script: \n Enter, \e Esc, \b Backspace, \l Left, \c Ctrl+Break, \\ a backslash;
// every other character types itself. Throws std::invalid_argument on an unknown escape.
std::deque<ScriptEntry> parse_key_script(std::string_view text);

struct SnapshotTargets {
    std::optional<std::string> png_path;   // the screen as a 16-colour PNG
    std::optional<std::string> text_path;  // the text grid; "-" is standard output
};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(std::deque<ScriptEntry> keys, SnapshotTargets targets = {});

    void refresh(const Frame& frame) override;
    std::optional<Key> poll_key(const Frame& frame) override;
    // Out of keys: writes the snapshot and throws KeysExhausted.
    std::optional<Key> wait_key(const Frame& frame) override;
    [[nodiscard]] bool break_requested() const override;
    // Writes the snapshot if it has not been written yet.
    void finish(const Frame& frame) override;

  private:
    // Not finish() itself: a subclass that overrides finish() must see it called once, at the end.
    void write_snapshot(const Frame& frame);

    std::deque<ScriptEntry> keys_;
    SnapshotTargets targets_;
    bool break_ = false;
    bool written_ = false;
};

}  // namespace screen
