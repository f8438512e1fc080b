// Where screenshots go: the folder from the environment and a real user-dirs.dirs file in a
// temporary home, the name from the local time, and a new file that never replaces one.

#include "output/screenshot_path.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace output {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        static int made = 0;
        // The process id separates test runs going on at once, the counter the folders within one
        // run.
        path_ = fs::temp_directory_path() /
                ("trajek_screenshot_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
        // Process ids are reused, so a folder left by an earlier run that was cut short may bear
        // the same name; its files would upset the tests that count or number files.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    // A copy would name the same folder, and the first of the two to be destroyed would delete it
    // under the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Makes the missing parent folders first, since opening a stream does not. The temporary stream
// closes at the end of its statement, so the text is on file when this returns.
void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string read_file(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every "@" stands for the test's temporary folder.
std::string at(const std::string& text, const fs::path& root) {
    std::string out;
    for (const char c : text) {
        // With the root /tmp/t, "@/home" becomes "/tmp/t/home"; text without "@" passes through
        // unchanged.
        out += c == '@' ? root.string() : std::string(1, c);
    }
    return out;
}

// One row of the folder table. The environment's values, user_dirs_path and expected may contain
// "@", which the test expands once it has its folder; the text of user_dirs is written as it
// stands.
struct FolderCase {
    std::string name;
    std::map<std::string, std::string> environment;
    // Written to @/home/.config/user-dirs.dirs, or where user_dirs_path says.
    std::optional<std::string> user_dirs;
    std::string expected;
    // Last, with a default, so that a row names it only when the file lies elsewhere.
    std::string user_dirs_path = "@/home/.config/user-dirs.dirs";
};

class ScreenshotFolderTest : public ::testing::TestWithParam<FolderCase> {};

// Builds the row's environment and user-dirs.dirs under a fresh folder, then asks
// screenshot_folder through a lookup of its own, so the result does not hang on the variables of
// whoever runs the tests.
TEST_P(ScreenshotFolderTest, IsWhereTheUserKeepsPictures) {
    const FolderCase& row = GetParam();
    const TempFolder root;
    std::map<std::string, std::string> environment;
    for (const auto& [name, value] : row.environment) {
        environment[name] = at(value, root.path());
    }
    // Without a value no file is written at all, which is a different case from an empty file.
    if (row.user_dirs) {
        write_file(at(row.user_dirs_path, root.path()), *row.user_dirs);
    }
    // Answers as getenv does: null for an unset variable, an empty string for one set to nothing.
    // The pointers lead into the map's strings, so the map must stay unchanged while they are in
    // use.
    const EnvironmentLookup lookup = [&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(screenshot_folder(lookup), fs::path(at(row.expected, root.path())));
}

const std::map<std::string, std::string> kHome{{"HOME", "@/home"}};
// The folder is "Bilder" and not "Pictures", so that a path read from this file can be told from
// the fallback @/home/Pictures. The lines around it check that the right variable is picked out.
const std::string kStandardUserDirs =
    "# This file is written by xdg-user-dirs-update\n"
    "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
    "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n";

// The rows fix an order of precedence: an absolute XDG_PICTURES_DIR, then the last absolute entry
// in user-dirs.dirs, then Pictures under HOME, each with "trajek" added, and "." when there is
// neither HOME nor the variable. XDG_CONFIG_HOME, if absolute, moves the place where the file is
// looked for, with no return to ~/.config when it is missing there. The lambda makes each row's
// name part of the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotFolderTest,
    ::testing::Values(
        FolderCase{"VariableWinsOverUserDirs",
                   {{"HOME", "@/home"}, {"XDG_PICTURES_DIR", "@/pics"}},
                   kStandardUserDirs,
                   "@/pics/trajek"},
        FolderCase{"EmptyVariableCountsAsUnset",
                   {{"HOME", "@/home"}, {"XDG_PICTURES_DIR", ""}},
                   kStandardUserDirs,
                   "@/home/Bilder/trajek"},
        FolderCase{"UserDirsUnderHome", kHome, kStandardUserDirs, "@/home/Bilder/trajek"},
        FolderCase{"UserDirsAbsolute", kHome, "XDG_PICTURES_DIR=\"/srv/pictures\"\n",
                   "/srv/pictures/trajek"},
        FolderCase{"UserDirsLastAssignmentCounts", kHome,
                   "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n",
                   "@/home/New/trajek"},
        FolderCase{"UserDirsHomeItself", kHome, "XDG_PICTURES_DIR=\"$HOME/\"\n", "@/home/trajek"},
        FolderCase{"UserDirsEscapedCharacters", kHome,
                   "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$1\"\n",
                   "@/home/My \"Pics\" $1/trajek"},
        FolderCase{"UserDirsWithoutNewlineAtTheEnd", kHome, "XDG_PICTURES_DIR=\"$HOME/P\"",
                   "@/home/P/trajek"},
        FolderCase{"UserDirsCommentedOut", kHome, "# XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                   "@/home/Pictures/trajek"},
        FolderCase{"UserDirsRelativePathIgnored", kHome, "XDG_PICTURES_DIR=\"Bilder\"\n",
                   "@/home/Pictures/trajek"},
        FolderCase{"UserDirsOtherVariableIgnored", kHome,
                   "XDG_PICTURES_DIRS=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n",
                   "@/home/Pictures/trajek"},
        FolderCase{"UserDirsUnclosedQuoteIgnored", kHome, "XDG_PICTURES_DIR=\"$HOME/Bilder\n",
                   "@/home/Pictures/trajek"},
        FolderCase{"UserDirsInConfigHome",
                   {{"HOME", "@/home"}, {"XDG_CONFIG_HOME", "@/config"}},
                   "XDG_PICTURES_DIR=\"$HOME/FromConfigHome\"\n",
                   "@/home/FromConfigHome/trajek",
                   "@/config/user-dirs.dirs"},
        FolderCase{"ConfigHomeHidesTheDefaultConfig",
                   {{"HOME", "@/home"}, {"XDG_CONFIG_HOME", "@/config"}},
                   kStandardUserDirs,
                   "@/home/Pictures/trajek"},
        // A relative path in the variables or in user-dirs.dirs counts as unset.
        FolderCase{"RelativeVariableIgnored",
                   {{"HOME", "@/home"}, {"XDG_PICTURES_DIR", "pics"}},
                   kStandardUserDirs,
                   "@/home/Bilder/trajek"},
        FolderCase{"DotRelativeVariableIgnored",
                   {{"HOME", "@/home"}, {"XDG_PICTURES_DIR", "./pics"}},
                   std::nullopt,
                   "@/home/Pictures/trajek"},
        FolderCase{"RelativeVariableAndRelativeUserDirs",
                   {{"HOME", "@/home"}, {"XDG_PICTURES_DIR", "pics"}},
                   "XDG_PICTURES_DIR=\"../Bilder\"\n",
                   "@/home/Pictures/trajek"},
        FolderCase{"UserDirsTildeIgnored", kHome, "XDG_PICTURES_DIR=\"~/Bilder\"\n",
                   "@/home/Pictures/trajek"},
        FolderCase{"UserDirsRelativeAfterAbsoluteIgnored", kHome,
                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_PICTURES_DIR=\"Fotos\"\n",
                   "@/home/Bilder/trajek"},
        FolderCase{"RelativeConfigHomeIgnored",
                   {{"HOME", "@/home"}, {"XDG_CONFIG_HOME", "config"}},
                   kStandardUserDirs,
                   "@/home/Bilder/trajek"},
        FolderCase{"NoUserDirs", kHome, std::nullopt, "@/home/Pictures/trajek"},
        FolderCase{"NoHome", {}, std::nullopt, "."},
        FolderCase{
            "NoHomeButVariable", {{"XDG_PICTURES_DIR", "@/pics"}}, std::nullopt, "@/pics/trajek"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

// Takes the date as people write it and converts it to the counting of std::tm, where years start
// at 1900 and months at 0: January 2026 becomes tm_year 126 and tm_mon 0.
ShotTime time_of(int year, int month, int day, int hour, int minute, int second,
                 int millisecond = 0) {
    ShotTime t;
    t.local.tm_year = year - 1900;
    t.local.tm_mon = month - 1;
    t.local.tm_mday = day;
    t.local.tm_hour = hour;
    t.local.tm_min = minute;
    t.local.tm_sec = second;
    t.millisecond = millisecond;
    return t;
}

// The first shot of a millisecond has no counter in its name; from the second on, two digits
// follow an underscore. Milliseconds are padded to three digits, so 67 appears as 067.
TEST(ScreenshotName, IsTheLocalTimeToTheMillisecondWithACounterWhenTaken) {
    const ShotTime t = time_of(2026, 1, 2, 3, 4, 5, 67);
    EXPECT_EQ(screenshot_name(t, 1), "trajek-20260102-030405.067.png");
    EXPECT_EQ(screenshot_name(t, 2), "trajek-20260102-030405.067_02.png");
    EXPECT_EQ(screenshot_name(t, 13), "trajek-20260102-030405.067_13.png");
    EXPECT_EQ(screenshot_name(time_of(2026, 12, 31, 23, 59, 59, 999), 1),
              "trajek-20261231-235959.999.png");
    EXPECT_EQ(screenshot_name(time_of(2026, 1, 2, 3, 4, 5), 1), "trajek-20260102-030405.000.png");
}

// A file manager or ls in the C locale lists the screenshots in the order they were taken.
TEST(ScreenshotName, SortsInTheOrderTheShotsWereTaken) {
    std::vector<std::string> taken;
    // Each time is later than the one before, and the steps cross changes in digit count, such as
    // 99 to 100 milliseconds or 6 to 10 seconds, where a number without leading zeros would sort
    // wrongly.
    for (const ShotTime& t : {time_of(2026, 1, 2, 3, 4, 5, 7), time_of(2026, 1, 2, 3, 4, 5, 10),
                              time_of(2026, 1, 2, 3, 4, 5, 99), time_of(2026, 1, 2, 3, 4, 5, 100),
                              time_of(2026, 1, 2, 3, 4, 5, 999), time_of(2026, 1, 2, 3, 4, 6, 0),
                              time_of(2026, 1, 2, 3, 4, 10, 0), time_of(2026, 1, 2, 3, 5, 0, 0),
                              time_of(2026, 1, 2, 12, 0, 0, 0), time_of(2026, 1, 10, 0, 0, 0, 0),
                              time_of(2026, 10, 1, 0, 0, 0, 0), time_of(2027, 1, 1, 0, 0, 0, 0)}) {
        // Counter 1 gives ".png" right after the milliseconds and counter 2 gives "_02.png"; the
        // dot comes before the underscore in ASCII, so the first shot stays first.
        for (const int counter : {1, 2, 9, 10, 11, 99}) {
            taken.push_back(screenshot_name(t, counter));
        }
    }
    // The names were collected in order of time, so a bytewise sort must leave the list as it is.
    std::vector<std::string> sorted = taken;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, taken);
}

// Sets the process's time zone for as long as the object lives and then puts back the former
// state. TZ belongs to the whole process, so lifetimes should nest and no other thread should read
// the environment meanwhile.
class LocalTimeZone {
  public:
    explicit LocalTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied into a string, because setenv may invalidate the pointer that getenv
            // returned.
            old_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~LocalTimeZone() {
        // A TZ that was not set has to be removed again: an empty TZ is a setting of its own and
        // would not bring back the system's zone.
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

  private:
    std::optional<std::string> old_;
};

TEST(ShotTime, IsTheLocalTimeAndTheMillisecondOfTheMoment) {
    using namespace std::chrono;
    // POSIX counts the offset westwards, so the minus sign means a zone ahead of UTC.
    const LocalTimeZone zone("UTC-2");
    // Two hours east of Greenwich, where the year has already turned; the fraction is cut, not
    // rounded, so that the name never runs ahead of the moment.
    const ShotTime t =
        shot_time(sys_days{2026y / 12 / 31} + 22h + 59min + 58s + 999ms + microseconds(900));
    // 22:59:58 plus two hours is 00:59:58 on the next day, 1 January 2027. The 999.9 milliseconds
    // stay 999; rounding up would carry into second 59.
    EXPECT_EQ(screenshot_name(t, 1), "trajek-20270101-005958.999.png");
}

TEST(CreateScreenshotFile, MakesTheFoldersAndAnEmptyFile) {
    const TempFolder root;
    // Neither of the two levels exists yet, so both have to be made.
    const fs::path folder = root.path() / "Pictures" / "trajek";
    const fs::path path = create_screenshot_file(folder, time_of(2026, 5, 6, 7, 8, 9, 10));
    EXPECT_EQ(path, folder / "trajek-20260506-070809.010.png");
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::file_size(path), 0U);
}

TEST(CreateScreenshotFile, NeverReplacesAFileButCountsOn) {
    const TempFolder root;
    const ShotTime t = time_of(2026, 5, 6, 7, 8, 9, 10);
    write_file(root.path() / "trajek-20260506-070809.010.png", "first");
    write_file(root.path() / "trajek-20260506-070809.010_02.png", "second");
    // Names one and two are taken, so the call settles on _03. It creates that file, which is why
    // the same call below moves on to _04.
    EXPECT_EQ(create_screenshot_file(root.path(), t),
              root.path() / "trajek-20260506-070809.010_03.png");
    EXPECT_EQ(create_screenshot_file(root.path(), t),
              root.path() / "trajek-20260506-070809.010_04.png");
    // The earlier files keep their contents, so they were neither truncated nor replaced.
    EXPECT_EQ(read_file(root.path() / "trajek-20260506-070809.010.png"), "first");
    EXPECT_EQ(read_file(root.path() / "trajek-20260506-070809.010_02.png"), "second");
}

TEST(CreateScreenshotFile, FailsOnceEveryNameOfTheMillisecondIsTaken) {
    const TempFolder root;
    const ShotTime t = time_of(2026, 5, 6, 7, 8, 9, 10);
    // Uses up counters 1 to 99, all that two digits can hold; the next call has no name left and
    // must throw.
    for (int shot = 1; shot <= 99; ++shot) {
        create_screenshot_file(root.path(), t);
    }
    EXPECT_THROW(create_screenshot_file(root.path(), t), ScreenshotError);
    // The failed call added no file.
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator{}), 99);
}

TEST(CreateScreenshotFile, FailsNamingTheFolderThatCannotBeMade) {
    const TempFolder root;
    // A plain file stands where the parent folder should be, so creating the folder below it must
    // fail, whatever rights the tests run with.
    write_file(root.path() / "Pictures", "a file, not a folder");
    const fs::path folder = root.path() / "Pictures" / "trajek";
    try {
        create_screenshot_file(folder, time_of(2026, 5, 6, 7, 8, 9, 10));
        // Reached only if nothing was thrown; without it the test would pass with no check made.
        FAIL() << "no error";
    } catch (const ScreenshotError& error) {
        // Looks for the path alone, which leaves the rest of the wording free to change.
        EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace output
