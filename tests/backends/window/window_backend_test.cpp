// The window backend behind its Backend interface, fed real SDL events on the dummy driver: keys
// stay queued until read, Alt+Enter and modifiers never reach the program, every kind of break
// ends a wait, an idle waits for its deadline unless a break comes first, and the cheap refresh
// still notices a break during long work.

#include "backends/window/window_backend.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "output/output_folder.hpp"
#include "output/png_writer.hpp"
#include "sdl_dummy.hpp"
#include "sdl_events.hpp"

namespace backends::window {

using screen::Backend;
using screen::Clock;
using screen::DisplayMode;
using screen::End;
using screen::EndReason;
using screen::Frame;
using screen::Input;
using screen::Key;
using screen::KeyCode;

namespace {

// The event is taken by value because SDL_PushEvent needs an address and copies what it finds
// there. It returns 1 only when the event was queued, 0 when a filter dropped it. A failed ASSERT
// leaves this helper but not the calling test, which goes on without the event.
void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// One event can carry several characters: "1D" is pushed once and read back as two keys.
void push_text(const char* text) {
    push(testing::text_input(text));
}

// Pushes the key-down alone, with neither the text event nor the key release that a real keyboard
// would add. Printable characters therefore go through push_text.
void push_key(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    push(testing::key_down(sym, scancode, mod));
}

void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    push(event);
}

Key ch(char c) {
    return {KeyCode::Char, c};
}

// Each test gets a freshly opened backend, and the same frame_ is passed to every call on it. An
// end stays in force once it has been reported, so a test that needs several ends has to reopen
// the backend between them.
class WindowBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its video driver when the video subsystem starts, so the variable must be set
        // before the backend is opened.
        testing::use_dummy_video_driver();
        std::string why;
        backend_ = open_window_backend(why);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // backend_ without checking it.
        ASSERT_NE(backend_, nullptr) << why;
        // Whatever the window announced on opening is not part of the test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { backend_.reset(); }

    // Blocks until count keys have been read or the input ends. An end cuts the list short, so a
    // comparison with the expected keys fails instead of waiting on.
    std::vector<Key> wait_keys(std::size_t count) {
        std::vector<Key> keys;
        for (std::size_t i = 0; i < count; ++i) {
            const Input input = backend_->wait_input(frame_);
            if (!std::holds_alternative<Key>(input)) {
                break;
            }
            keys.push_back(std::get<Key>(input));
        }
        return keys;
    }

    // True when no key was waiting: a key typed now is the next one read.
    bool nothing_waiting() {
        // The marker goes in behind whatever is queued, so a leftover key would be read in its
        // place. After an end the list comes back empty, which also gives false. On success the
        // marker itself has been consumed.
        push_text("#");
        return wait_keys(1) == std::vector<Key>{ch('#')};
    }

    Frame frame_;
    std::unique_ptr<Backend> backend_;
};

// wait_input returns an Input variant and is compared with this; refresh and idle_until return an
// optional End and are compared with End directly.
const Input kBreak{End{EndReason::Break}};

TEST_F(WindowBackendTest, KeysTypedBeforeTheWaitAreReadInOrder) {
    push_text("1D");
    // Shift alone must yield nothing, so the eight pushes make nine keys: two from each text, none
    // from Shift, and one from each of the other five. Keypad Enter must read as plain Enter.
    push_key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    push_text("-8");
    push_key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    push_key(SDLK_RETURN, SDL_SCANCODE_RETURN);
    push_key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    push_key(SDLK_LEFT, SDL_SCANCODE_LEFT);
    push_key(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    const std::vector<Key> expected{
        ch('1'),          ch('D'),        ch('-'),         ch('8'),         {KeyCode::Backspace},
        {KeyCode::Enter}, {KeyCode::Esc}, {KeyCode::Left}, {KeyCode::Enter}};
    EXPECT_EQ(wait_keys(expected.size()), expected);
    EXPECT_TRUE(nothing_waiting());
}

TEST_F(WindowBackendTest, KeysPumpedDuringWorkStayQueuedForLaterReads) {
    push_text("x1");
    // Long work: refresh pumps the events once a display frame has passed.
    const Uint64 start = SDL_GetTicks64();
    while (SDL_GetTicks64() - start < 40) {
        EXPECT_EQ(backend_->refresh(frame_), std::nullopt);
    }
    // With a null buffer SDL_PeepEvents only counts. Zero shows that refresh has taken the events
    // out of SDL's queue, so the keys read next must come from the backend's own store.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    EXPECT_EQ(wait_keys(2), (std::vector<Key>{ch('x'), ch('1')}));
    EXPECT_TRUE(nothing_waiting());
}

TEST_F(WindowBackendTest, AltEnterNeverReachesTheProgram) {
    push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    push_text("y");
    // Both Alt+Enter presses were queued before the text, so either of them would show up here in
    // place of 'y'.
    EXPECT_EQ(wait_keys(1), std::vector<Key>{ch('y')});
    EXPECT_TRUE(nothing_waiting());
    EXPECT_EQ(backend_->refresh(frame_), std::nullopt);
}

TEST_F(WindowBackendTest, IdleWaitsForTheDeadlineAndKeepsTheKeysTypedMeanwhile) {
    push_text("ab");
    const auto start = Clock::now();
    EXPECT_EQ(backend_->idle_until(frame_, start + std::chrono::milliseconds(60)), std::nullopt);
    // Only the lower bound is checked, since a busy machine may wake the idle late.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(60));
    EXPECT_EQ(wait_keys(2), (std::vector<Key>{ch('a'), ch('b')}));
    EXPECT_TRUE(nothing_waiting());
}

TEST_F(WindowBackendTest, IdleEndsEarlyWhenTheWindowIsClosedDuringIt) {
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        push_quit();
    });
    const auto start = Clock::now();
    // The close comes after about 50 ms, the deadline after a minute. The 30 s limit below lies
    // far from both, so a slow machine does not look like a missed break.
    const std::optional<End> end = backend_->idle_until(frame_, start + std::chrono::minutes(1));
    // Joined before the checks: destroying a thread that is still joinable would terminate the
    // whole test program.
    closer.join();
    EXPECT_EQ(end, End{EndReason::Break});
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30)) << "the idle ran to its deadline";
}

TEST_F(WindowBackendTest, ClosingTheWindowEndsTheWaitAndDiscardsQueuedKeys) {
    push_text("1");
    push_quit();
    // The result is not checked, because refresh need not pump the events on each call and may or
    // may not see the close yet.
    backend_->refresh(frame_);
    // The break must win over the '1' typed before it. Asking again shows that the end persists
    // and that the discarded key does not come back.
    EXPECT_EQ(backend_->wait_input(frame_), kBreak);
    EXPECT_EQ(backend_->wait_input(frame_), kBreak);
    EXPECT_EQ(backend_->refresh(frame_), End{EndReason::Break});
}

TEST_F(WindowBackendTest, CtrlBreakCtrlScrollLockAndCtrlCEachBreak) {
    for (const auto& [sym, scancode] :
         {std::pair{SDLK_PAUSE, SDL_SCANCODE_PAUSE},
          std::pair{SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK}, std::pair{SDLK_c, SDL_SCANCODE_C}}) {
        // The end of the previous round would answer the next wait too, so each round needs a new
        // backend. The first round replaces the one the fixture has just opened.
        TearDown();
        SetUp();
        push_key(sym, scancode, KMOD_LCTRL);
        EXPECT_EQ(backend_->wait_input(frame_), kBreak) << SDL_GetScancodeName(scancode);
    }
}

// A signal sent from outside is not the user's answer: the input ends with it, so that the
// program can die of it once the window is given back.
TEST_F(WindowBackendTest, ASignalFromOutsideEndsTheInputWithThatSignal) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1}) {
        TearDown();
        SetUp();
        push_text("k");
        // By default each of these signals ends the process, so reaching the next line already
        // shows that the open backend catches it. raise returns only after the handler has run, so
        // the signal is known before the wait begins, and it must win over the queued 'k'.
        std::raise(signal_number);
        EXPECT_EQ(backend_->wait_input(frame_), (Input{End{EndReason::Signal, signal_number}}))
            << signal_number;
        EXPECT_EQ(backend_->refresh(frame_), (End{EndReason::Signal, signal_number}));
    }
}

TEST_F(WindowBackendTest, RefreshAloneNoticesABreakDuringLongWork) {
    push_quit();
    std::optional<End> end;
    const Uint64 start = SDL_GetTicks64();
    // The one-second cap turns a missed break into a failed comparison with an empty end instead
    // of an endless loop.
    while (!end && SDL_GetTicks64() - start < 1000) {
        end = backend_->refresh(frame_);
    }
    EXPECT_EQ(end, End{EndReason::Break});
}

// Sets environment variables for one test and puts them back afterwards.
class ScopedEnvironment {
  public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before the change, as setenv and unsetenv may
        // invalidate the pointer from getenv. A null value asks for the variable to be removed.
        saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const Saved& s : saved_) {
            if (s.was_set) {
                setenv(s.name.c_str(), s.value.c_str(), 1);
            } else {
                unsetenv(s.name.c_str());
            }
        }
    }

  private:
    struct Saved {
        std::string name;
        // Tells a variable that was missing from one that was set but empty, as value is "" in
        // both cases.
        bool was_set;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST(OpenWindowBackend, WithoutADisplayFailsWithOneLine) {
    ScopedEnvironment env;
    // The fixture's tests leave the dummy driver set in this process, and with it a window would
    // open without any display.
    env.set("SDL_VIDEODRIVER", nullptr);
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    std::string why;
    EXPECT_EQ(open_window_backend(why), nullptr);
    EXPECT_EQ(why, "no display available");
}

TEST(OpenWindowBackend, WithAnUnreachableDisplayFailsWithOneLine) {
    ScopedEnvironment env;
    env.set("SDL_VIDEODRIVER", nullptr);
    // Here DISPLAY is set but no X server is expected under that number, so the failure comes from
    // connecting. The reason may carry extra detail, hence the check of its start and for line
    // breaks.
    env.set("DISPLAY", ":65000");
    env.set("WAYLAND_DISPLAY", nullptr);
    std::string why;
    EXPECT_EQ(open_window_backend(why), nullptr);
    EXPECT_TRUE(why.starts_with("no display available")) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
}

// The backend's window: the only one open.
SDL_Window* open_window() {
    // The tests never learn the window's id from the backend, so the ids from 1 to 9999 are tried
    // in turn.
    for (Uint32 id = 1; id < 10000; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            return window;
        }
    }
    return nullptr;
}

class ScreenshotTest : public WindowBackendTest {
  protected:
    void SetUp() override {
        WindowBackendTest::SetUp();
        // The process id keeps test programs running at the same time apart; leftovers under the
        // same name are removed before use.
        folder_ = std::filesystem::temp_directory_path() /
                  ("trajek_window_screenshot_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        frame_.mode = DisplayMode::Graphics;
        for (std::size_t i = 0; i < frame_.pixels.size(); ++i) {
            // Gives a pattern covering colours 0 to 15, changing about every 91 pixels. Pixel 91
            // gives 637 / 640 = 0, pixel 92 gives 644 / 640 = 1, and pixel 1463 gives 16, which
            // wraps to 0.
            frame_.pixels[i] = static_cast<std::uint8_t>(i * 7 / 640 % 16);
        }
    }
    void TearDown() override {
        WindowBackendTest::TearDown();
        std::filesystem::remove_all(folder_);
    }

    std::vector<std::filesystem::path> saved() const {
        std::vector<std::filesystem::path> files;
        // directory_iterator throws on a missing folder, and before the first screenshot there may
        // be none. That counts as no files.
        if (std::filesystem::exists(folder_ / "trajek")) {
            for (const auto& entry : std::filesystem::directory_iterator(folder_ / "trajek")) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    std::filesystem::path folder_;
    ScopedEnvironment env_;
};

TEST_F(ScreenshotTest, CtrlF5DuringWorkSavesTheFrameAndIsNoKeyNorBreak) {
    env_.set("XDG_PICTURES_DIR", folder_.c_str());
    push_key(SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL);
    const Uint64 start = SDL_GetTicks64();
    while (SDL_GetTicks64() - start < 40) {
        backend_->refresh(frame_);
    }
    EXPECT_EQ(backend_->refresh(frame_), std::nullopt);
    EXPECT_TRUE(nothing_waiting());
    const std::vector<std::filesystem::path> files = saved();
    ASSERT_EQ(files.size(), 1U);
    EXPECT_TRUE(files[0].filename().string().starts_with("trajek-")) << files[0];
    // The picture the headless snapshot writes of the same frame.
    const std::filesystem::path expected = folder_ / "expected.png";
    // Written beside the "trajek" subfolder, not in it, so saved() does not count it.
    output::write_png(frame_, expected.string());
    EXPECT_EQ(output_test::slurp(files[0].string()), output_test::slurp(expected.string()));
    EXPECT_EQ(std::string(SDL_GetWindowTitle(open_window())), "saved " + files[0].string());
}

// A paced drawing idles until the time of each point, which may have passed already.
TEST_F(ScreenshotTest, CtrlF5BeforeAnIdleIsServedThereEvenWithoutTimeLeft) {
    env_.set("XDG_PICTURES_DIR", folder_.c_str());
    push_key(SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL);
    // The deadline has passed by the time the call looks at it, so the request is served only if
    // events are handled before the time is checked.
    EXPECT_EQ(backend_->idle_until(frame_, std::chrono::steady_clock::now()), std::nullopt);
    EXPECT_EQ(saved().size(), 1U);
}

TEST_F(ScreenshotTest, AFailedScreenshotSaysSoOnceAndTheProgramGoesOn) {
    // A plain file stands where the pictures folder should be, so no folder can be created beneath
    // it.
    const std::filesystem::path not_a_folder = folder_ / "file";
    std::ofstream(not_a_folder) << "a file";
    env_.set("XDG_PICTURES_DIR", not_a_folder.c_str());
    push_key(SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL);
    push_text("y");
    ::testing::internal::CaptureStderr();
    // The 'y' queued behind Ctrl+F5 lets this wait return. The capture spans just this call, and
    // the exact match below means the message was printed once.
    const std::vector<Key> keys = wait_keys(1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(keys, std::vector<Key>{ch('y')});
    EXPECT_EQ(backend_->refresh(frame_), std::nullopt);
    const std::string title = SDL_GetWindowTitle(open_window());
    EXPECT_TRUE(title.starts_with("screenshot not saved: cannot create " + not_a_folder.string()))
        << title;
    EXPECT_EQ(said, "trajek: " + title + "\n");
}

// How the program may be waiting while the title tells of a screenshot: for a key (which a
// thread types at the moment given), for a deadline, or not at all, in the middle of work.
enum class Waiting { ForAKey, ForADeadline, Working };

struct NoticeCase {
    // Becomes the last part of the test's name, so GoogleTest requires it to be unique and made of
    // letters, digits or underscores.
    std::string name;
    Waiting waiting;
};

class TitleNoticeTest : public ScreenshotTest, public ::testing::WithParamInterface<NoticeCase> {
  protected:
    using Clock = std::chrono::steady_clock;

    // Waits in the case's way until the moment given, with no other event arriving.
    void wait_until(Clock::time_point moment) {
        switch (GetParam().waiting) {
            case Waiting::ForAKey: {
                // The key arrives only at the given moment, so until then the backend has to end
                // the notice without being woken by an event.
                std::thread typist([moment] {
                    std::this_thread::sleep_until(moment);
                    push_text("k");
                });
                EXPECT_EQ(wait_keys(1), std::vector<Key>{ch('k')});
                typist.join();
                break;
            }
            case Waiting::ForADeadline:
                EXPECT_EQ(backend_->idle_until(frame_, moment), std::nullopt);
                break;
            case Waiting::Working:
                // Calls refresh without pause, as a long drawing would; each call must report no
                // end.
                while (Clock::now() < moment) {
                    EXPECT_EQ(backend_->refresh(frame_), std::nullopt);
                }
                break;
        }
    }

    static std::string title() { return SDL_GetWindowTitle(open_window()); }
};

TEST_P(TitleNoticeTest, EndsTwoSecondsAfterTheScreenshotWithNothingElseHappening) {
    env_.set("XDG_PICTURES_DIR", folder_.c_str());
    push_key(SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL);
    push_text("s");
    const Clock::time_point asked = Clock::now();
    ASSERT_EQ(wait_keys(1), std::vector<Key>{ch('s')});
    // The screenshot was taken between asked and saved. So asked + 1900 ms is at most 1.9 s into
    // the notice, which must still show, while saved + 2150 ms is at least 2.15 s into it, when
    // the usual title must be back.
    const Clock::time_point saved = Clock::now();
    ASSERT_TRUE(title().starts_with("saved ")) << title();
    wait_until(asked + std::chrono::milliseconds(1900));
    EXPECT_TRUE(title().starts_with("saved ")) << "the notice ended before its 2 s";
    wait_until(saved + std::chrono::milliseconds(2150));
    EXPECT_EQ(title(), "TRAJEK");
}

INSTANTIATE_TEST_SUITE_P(Cases, TitleNoticeTest,
                         ::testing::Values(NoticeCase{"WaitingForAKey", Waiting::ForAKey},
                                           NoticeCase{"WaitingForADeadline", Waiting::ForADeadline},
                                           NoticeCase{"Working", Waiting::Working}),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace backends::window
