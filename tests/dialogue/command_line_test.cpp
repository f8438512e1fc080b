// The command line: options, their values, and every way it can be wrong.

#include "dialogue/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using dialogue::BackendKind;
using dialogue::CommandLine;

// Feeds argument lists, without a program name, to parse_command_line and checks which alternative
// the returned variant holds: RunOptions, UsageError, ShowHelp or ShowVersion. Tests of accepted
// lines use std::get, which throws on any other alternative, so a refused line fails there. Bad
// lines go through error_of, which reduces the result to its message for comparison with a table.
CommandLine parse(std::vector<std::string_view> args) {
    return dialogue::parse_command_line(args);
}

std::string error_of(std::vector<std::string_view> args) {
    const CommandLine result = parse(std::move(args));
    const auto* error = std::get_if<dialogue::UsageError>(&result);
    // The placeholder equals no expected message, so a bad line that gets accepted shows up as a
    // plain mismatch.
    return error != nullptr ? error->message : "(no error)";
}

TEST(CommandLine, NothingChoosesTheScreenAutomatically) {
    const CommandLine result = parse({});
    const auto& options = std::get<dialogue::RunOptions>(result);
    EXPECT_EQ(options.backend, BackendKind::Automatic);
    EXPECT_FALSE(options.trace_path);
}

TEST(CommandLine, ForcedScreens) {
    EXPECT_EQ(std::get<dialogue::RunOptions>(parse({"--window"})).backend, BackendKind::Window);
    // A lone "-" after --trace must be taken as its value, although it starts like an option.
    EXPECT_EQ(std::get<dialogue::RunOptions>(parse({"--terminal", "--trace", "-"})).backend,
              BackendKind::Terminal);
}

TEST(CommandLine, HeadlessTakesItsKeysSnapshotTextAndTrace) {
    // After C++ unescaping the key script is -a\n\c. It starts with a dash yet must be read as the
    // value of --keys, and it yields four entries: '-', 'a', Enter and a break.
    const CommandLine result = parse(
        {"--trace", "t.csv", "--headless", "--keys", "-a\\n\\c", "--snap", "s.png", "--text", "-"});
    const auto& options = std::get<dialogue::RunOptions>(result);
    EXPECT_EQ(options.backend, BackendKind::Headless);
    const std::deque<screen::ScriptEntry> keys{
        screen::Key{screen::KeyCode::Char, '-'}, screen::Key{screen::KeyCode::Char, 'a'},
        screen::Key{screen::KeyCode::Enter}, screen::ScriptBreak{}};
    EXPECT_EQ(options.keys, keys);
    EXPECT_EQ(options.snapshot.png_path, "s.png");
    EXPECT_EQ(options.snapshot.text_path, "-");
    EXPECT_EQ(options.trace_path, "t.csv");
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    // --bad alone would be a usage error; behind --help it must not turn the result into one.
    EXPECT_TRUE(std::holds_alternative<dialogue::ShowHelp>(parse({"--window", "--help", "--bad"})));
    EXPECT_TRUE(std::holds_alternative<dialogue::ShowVersion>(parse({"--version"})));
    // The literals around TRAJEK_VERSION are joined at compile time, so the macro must expand to a
    // string literal.
    EXPECT_EQ(dialogue::version_text(), "trajek " TRAJEK_VERSION "\n");
    const std::string help = dialogue::help_text();
    for (const char* option : {"--window", "--terminal", "--headless", "--keys", "--snap", "--text",
                               "--trace", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

struct ErrorRow {
    // The views point at string literals, which live for the whole program, so copying a row's
    // list is harmless.
    std::vector<std::string_view> args;
    const char* message;
};

TEST(CommandLine, BadCommandLinesGetOneLine) {
    // Messages are compared whole. Where two screens clash, they are named in the order typed:
    // --headless before --window in the later row.
    const ErrorRow rows[] = {
        {{"--frobnicate"}, "trajek: unknown option '--frobnicate'; try 'trajek --help'"},
        {{"-x"}, "trajek: unknown option '-x'; try 'trajek --help'"},
        {{"file"}, "trajek: unexpected argument 'file'; try 'trajek --help'"},
        {{"--headless", "--keys"}, "trajek: option --keys needs a value; try 'trajek --help'"},
        {{"--trace"}, "trajek: option --trace needs a value; try 'trajek --help'"},
        {{"--headless", "--keys", "x", "--snap"},
         "trajek: option --snap needs a value; try 'trajek --help'"},
        {{"--headless", "--keys", "x", "--text"},
         "trajek: option --text needs a value; try 'trajek --help'"},
        {{"--keys", "x"}, "trajek: --keys works only with --headless; try 'trajek --help'"},
        {{"--window", "--snap", "a.png"},
         "trajek: --snap works only with --headless; try 'trajek --help'"},
        {{"--text", "-"}, "trajek: --text works only with --headless; try 'trajek --help'"},
        {{"--headless"}, "trajek: --headless needs --keys TEXT; try 'trajek --help'"},
        {{"--window", "--terminal"},
         "trajek: --window and --terminal exclude each other; try 'trajek --help'"},
        {{"--headless", "--keys", "x", "--window"},
         "trajek: --headless and --window exclude each other; try 'trajek --help'"},
        {{"--headless", "--keys", "\\q"},
         "trajek: bad key script for --keys: unknown key escape \\q; try 'trajek --help'"},
    };
    for (const ErrorRow& row : rows) {
        EXPECT_EQ(error_of(row.args), row.message);
    }
}

}  // namespace
