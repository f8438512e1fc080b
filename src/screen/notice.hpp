#pragma once
// A line a backend with a user in front of it shows for a while outside the screen: where a
// screenshot went. Each backend shows it its own way (the window in its title, the terminal on
// the line below the screen); what it says and how long it stays are the same everywhere.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "screen/backend.hpp"

namespace screen {

// How long a notice stays.
inline constexpr std::chrono::seconds kNoticeTime{2};

// The notice of a screenshot saved at path.
inline std::string saved_notice(std::string_view path) {
    std::string text = "saved ";
    text.append(path);
    return text;
}

class Notice {
  public:
    // Shows text from now on, in place of any notice before it; an empty text is none.
    void show(std::string text, Clock::time_point now) {
        text_ = std::move(text);
        until_ = now + kNoticeTime;
    }

    // The notice shown, empty while there is none.
    [[nodiscard]] const std::string& text() const { return text_; }

    // Takes the notice down once its time is over; true when it did so now.
    bool expire(Clock::time_point now) {
        if (text_.empty() || now < until_) {
            return false;
        }
        text_.clear();
        return true;
    }

    // The timeout of a wait (none: for as long as it takes) cut so that the wait ends no later
    // than the notice's time.
    [[nodiscard]] std::optional<std::chrono::milliseconds> cut(
        std::optional<std::chrono::milliseconds> timeout, Clock::time_point now) const {
        if (text_.empty()) {
            return timeout;
        }
        const auto left = std::max(std::chrono::ceil<std::chrono::milliseconds>(until_ - now),
                                   std::chrono::milliseconds::zero());
        return timeout ? std::min(*timeout, left) : left;
    }

  private:
    std::string text_;
    Clock::time_point until_{};
};

}  // namespace screen
