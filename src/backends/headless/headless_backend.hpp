#pragma once
// The in-memory backend: keys typed ahead from a script, the screen written to a PNG and a text
// file once the keys are used up. Used by the headless mode and by the tests.

#include <deque>
#include <optional>
#include <string>

#include "backends/headless/key_script.hpp"
#include "screen/backend.hpp"
#include "screen/input_queue.hpp"

namespace backends::headless {

using screen::Backend;
using screen::Clock;
using screen::End;
using screen::Frame;
using screen::Input;
using screen::InputQueue;

struct SnapshotTargets {
    std::optional<std::string> png_path;   // the screen as a 16-colour PNG
    std::optional<std::string> text_path;  // the text grid; "-" is standard output
};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(std::deque<ScriptEntry> keys, SnapshotTargets targets = {});

    // Reads no keys: a drawing breaks here only once the script's next entry is its Ctrl+Break.
    std::optional<End> refresh(const Frame& frame) override;
    // Out of keys: writes the snapshot and returns the end, keys used up.
    Input wait_input(const Frame& frame) override;
    // Returns at once, as refresh does.
    std::optional<End> idle_until(const Frame& frame, Clock::time_point deadline) override;
    // Writes the snapshot if it has not been written yet.
    void finish(const Frame& frame) override;

    // How the input ended, once the program has reached the end.
    [[nodiscard]] std::optional<End> end() const;

  private:
    // Not finish() itself: a subclass that overrides finish() must see it called once, at the end.
    void write_snapshot(const Frame& frame);

    InputQueue input_;
    SnapshotTargets targets_;
    bool written_ = false;
};

}  // namespace backends::headless
