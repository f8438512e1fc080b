#pragma once
// A backend for runs of the whole program at the edges of its input: it types a key script
// exactly as the headless mode does and, on top, raises a break once the screen has called
// refresh() more than a budget of times. Every print and every plotted point is a refresh, so a
// drawing that would otherwise run for ages (a final time of 1E+300) ends like a Ctrl+Break pressed
// during it. It also counts how often the screen went into graphics, which tells how many orbit
// screens a run drew, whether the keys ran out, and the last frame, which finish() hands over
// however the run ends.
//
// Used by the fault list, the soak and the whole-dialogue fuzz target; the program itself has no
// hook for any of this.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "backends/headless/headless_backend.hpp"
#include "screen/backend.hpp"

namespace dialogue_test {

class BudgetBackend : public screen::Backend {
  public:
    BudgetBackend(std::deque<backends::headless::ScriptEntry> keys, std::int64_t refresh_budget)
        : inner_(std::move(keys)), budget_(refresh_budget) {}

    std::optional<screen::End> refresh(const screen::Frame& frame) override {
        note(frame);
        if (++refreshes_ > budget_) {
            spent_ = true;
        }
        if (spent_) {
            return kBreak;
        }
        return inner_.refresh(frame);
    }
    screen::Input wait_input(const screen::Frame& frame) override {
        note(frame);
        if (spent_) {
            return kBreak;
        }
        return inner_.wait_input(frame);
    }
    std::optional<screen::End> idle_until(const screen::Frame& frame,
                                          screen::Clock::time_point deadline) override {
        note(frame);
        if (spent_) {
            return kBreak;
        }
        return inner_.idle_until(frame, deadline);
    }
    void finish(const screen::Frame& frame) override {
        last_frame_ = std::make_unique<screen::Frame>(frame);
    }

    // True once the budget ran out: a break that came from here, not from the script.
    [[nodiscard]] bool budget_spent() const { return spent_; }
    // True once the script's own Ctrl+Break has been reached.
    [[nodiscard]] bool script_break() const { return inner_end(screen::EndReason::Break); }
    [[nodiscard]] bool keys_exhausted() const { return inner_end(screen::EndReason::KeysUsedUp); }
    // The frame finish() was given; null before the run has ended.
    [[nodiscard]] const screen::Frame* last_frame() const { return last_frame_.get(); }
    [[nodiscard]] std::int64_t refreshes() const { return refreshes_; }
    [[nodiscard]] int graphics_entries() const { return graphics_entries_; }

  private:
    static constexpr screen::End kBreak{screen::EndReason::Break};

    [[nodiscard]] bool inner_end(screen::EndReason reason) const {
        const std::optional<screen::End> end = inner_.end();
        return end && end->reason == reason;
    }

    void note(const screen::Frame& frame) {
        if (frame.graphics() && !in_graphics_) {
            ++graphics_entries_;
        }
        in_graphics_ = frame.graphics();
    }

    backends::headless::HeadlessBackend inner_;
    std::int64_t budget_;
    std::int64_t refreshes_ = 0;
    bool spent_ = false;
    std::unique_ptr<screen::Frame> last_frame_;
    bool in_graphics_ = false;
    int graphics_entries_ = 0;
};

}  // namespace dialogue_test
