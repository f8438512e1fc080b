// The headless backend plays a key script as keys typed ahead: every poll or wait takes the next
// entry. A Ctrl+Break in the script takes effect when the program reaches it; running out of keys
// while the program waits is the end of the run, after the snapshot has been written.

#include "screen/headless_backend.hpp"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "screen/png_writer.hpp"
#include "screen/program_end.hpp"

namespace screen {

std::deque<ScriptEntry> parse_key_script(std::string_view text) {
    std::deque<ScriptEntry> keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != '\\') {
            keys.emplace_back(Key{KeyCode::Char, ch});
            continue;
        }
        if (++i == text.size()) {
            throw std::invalid_argument("key script ends in a lone backslash");
        }
        switch (text[i]) {
            case 'n':
                keys.emplace_back(Key{KeyCode::Enter});
                break;
            case 'e':
                keys.emplace_back(Key{KeyCode::Esc});
                break;
            case 'b':
                keys.emplace_back(Key{KeyCode::Backspace});
                break;
            case 'l':
                keys.emplace_back(Key{KeyCode::Left});
                break;
            case 'c':
                keys.emplace_back(ScriptBreak{});
                break;
            case '\\':
                keys.emplace_back(Key{KeyCode::Char, '\\'});
                break;
            default:
                throw std::invalid_argument(std::string("unknown key escape \\") + text[i]);
        }
    }
    return keys;
}

HeadlessBackend::HeadlessBackend(std::deque<ScriptEntry> keys, SnapshotTargets targets)
    : keys_(std::move(keys)), targets_(std::move(targets)) {}

void HeadlessBackend::refresh(const Frame&) {}

std::optional<Key> HeadlessBackend::poll_key(const Frame&) {
    if (keys_.empty() || break_) {
        return std::nullopt;
    }
    const ScriptEntry entry = keys_.front();
    keys_.pop_front();
    if (std::holds_alternative<ScriptBreak>(entry)) {
        break_ = true;
        return std::nullopt;
    }
    return std::get<Key>(entry);
}

std::optional<Key> HeadlessBackend::wait_key(const Frame& frame) {
    if (keys_.empty() && !break_) {
        write_snapshot(frame);
        throw KeysExhausted{};
    }
    return poll_key(frame);
}

bool HeadlessBackend::break_requested() const {
    return break_;
}

void HeadlessBackend::finish(const Frame& frame) {
    write_snapshot(frame);
}

void HeadlessBackend::write_snapshot(const Frame& frame) {
    if (written_) {
        return;
    }
    written_ = true;
    // Each output is written even when another could not be; the failures are reported together.
    std::string failures;
    auto write = [&failures](const std::optional<std::string>& path, auto&& write_to) {
        if (!path) {
            return;
        }
        try {
            write_to(*path);
        } catch (const OutputError& error) {
            failures += failures.empty() ? "" : "; ";
            failures += error.what();
        }
    };
    write(targets_.png_path, [&frame](const std::string& path) { write_png(frame, path); });
    write(targets_.text_path,
          [&frame](const std::string& path) { write_output_file(path, text_dump(frame)); });
    if (!failures.empty()) {
        throw OutputError(failures);
    }
}

}  // namespace screen
