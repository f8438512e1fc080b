// The headless backend plays a key script as keys typed ahead: every wait takes the next entry. A
// Ctrl+Break in the script takes effect once every key before it has been read, at the next check
// point, so a drawing that never ends on its own is broken as the key would break it in a window.
// Running out of keys while the program waits is the end of the run, after the snapshot has been
// written.

#include "backends/headless/headless_backend.hpp"

#include <utility>
#include <variant>

#include "output/png_writer.hpp"

namespace backends::headless {

using screen::EndReason;
using screen::Key;
using screen::text_dump;

HeadlessBackend::HeadlessBackend(std::deque<ScriptEntry> keys, SnapshotTargets targets)
    : targets_(std::move(targets)) {
    for (const ScriptEntry& entry : keys) {
        if (const Key* key = std::get_if<Key>(&entry)) {
            input_.push(*key);
        } else {
            input_.close(std::get<End>(entry));
        }
    }
}

std::optional<End> HeadlessBackend::refresh(const Frame&) {
    return input_.reached_end();
}

Input HeadlessBackend::wait_input(const Frame& frame) {
    if (input_.empty()) {
        write_snapshot(frame);
        input_.close(End{EndReason::KeysUsedUp});
    }
    return *input_.take();
}

std::optional<End> HeadlessBackend::idle_until(const Frame&, Clock::time_point) {
    return input_.reached_end();
}

std::optional<End> HeadlessBackend::end() const {
    return input_.reached_end();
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
        } catch (const output::OutputError& error) {
            failures += failures.empty() ? "" : "; ";
            failures += error.what();
        }
    };
    write(targets_.png_path, [&frame](const std::string& path) { output::write_png(frame, path); });
    write(targets_.text_path,
          [&frame](const std::string& path) { output::write_output_file(path, text_dump(frame)); });
    if (!failures.empty()) {
        throw output::OutputError(failures);
    }
}

}  // namespace backends::headless
