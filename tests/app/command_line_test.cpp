// The command line: options, their values, and every way it can be wrong.

#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_file.hpp"
#include "output/output_folder.hpp"

namespace {

using app::BackendKind;
using app::CommandLine;

CommandLine parse(const std::vector<std::string_view>& args) {
    return app::parse_command_line(args);
}

// Reduces a parse to its error text. The marker "(no error)" stands for any other outcome, be it
// options, help or version, so a table of messages can also hold a command line that is accepted.
std::string error_of(const std::vector<std::string_view>& args) {
    const CommandLine result = parse(args);
    const auto* error = std::get_if<app::UsageError>(&result);
    return error != nullptr ? error->message : "(no error)";
}

TEST(CommandLine, NothingChoosesTheScreenAutomatically) {
    const CommandLine result = parse({});
    // The options are a reference into result, which therefore has to be a named variable: bound
    // to a temporary, the reference would dangle after this statement.
    const auto& options = std::get<app::RunOptions>(result);
    EXPECT_EQ(options.backend, BackendKind::Automatic);
    EXPECT_FALSE(options.trace_path);
}

TEST(CommandLine, ForcedScreens) {
    // If parse gives anything but RunOptions, std::get throws std::bad_variant_access and the test
    // fails there.
    EXPECT_EQ(std::get<app::RunOptions>(parse({"--window"})).backend, BackendKind::Window);
    EXPECT_EQ(std::get<app::RunOptions>(parse({"--terminal", "--trace", "-"})).backend,
              BackendKind::Terminal);
}

TEST(CommandLine, HeadlessTakesItsKeysSnapshotTextAndTrace) {
    // After C++ unescaping the key text is the six characters -a\n\c. It starts with a dash and is
    // still taken as the value of --keys, and --trace may stand before the --headless it is
    // combined with.
    const CommandLine result = parse(
        {"--trace", "t.csv", "--headless", "--keys", "-a\\n\\c", "--snap", "s.png", "--text", "-"});
    const auto& options = std::get<app::RunOptions>(result);
    EXPECT_EQ(options.backend, BackendKind::Headless);
    // The six characters make four entries: two plain keys, then one Enter from \n and one break
    // from \c. A break is an End and not a Key, which is why the script is a sequence of variants.
    const std::deque<backends::headless::ScriptEntry> keys{
        screen::Key{screen::KeyCode::Char, '-'}, screen::Key{screen::KeyCode::Char, 'a'},
        screen::Key{screen::KeyCode::Enter}, screen::End{screen::EndReason::Break}};
    EXPECT_EQ(options.keys, keys);
    EXPECT_EQ(options.snapshot.png_path, "s.png");
    EXPECT_EQ(options.snapshot.text_path, "-");
    EXPECT_EQ(options.trace_path, "t.csv");
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    // Help is returned although a valid option stands before it and an unknown one after it, so
    // --bad is never reported.
    EXPECT_TRUE(std::holds_alternative<app::ShowHelp>(parse({"--window", "--help", "--bad"})));
    EXPECT_TRUE(std::holds_alternative<app::ShowVersion>(parse({"--version"})));
    // The macro has to be a string literal, as it is joined to its neighbours at compile time. The
    // newline in the prefix proves that nothing follows the version on the first line.
    EXPECT_TRUE(app::version_text().starts_with("trajek " TRAJEK_VERSION "\n"));
    const std::string help = app::help_text();
    for (const char* option : {"--window", "--terminal", "--headless", "--keys", "--snap", "--text",
                               "--trace", "--help", "--version"}) {
        // This finds the name anywhere in the text. The layout of the option lines and their order
        // are checked in TheHelpFollowsTheGnuForm.
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// One command line and the full message it must give. The views point at string literals, so they
// stay valid for as long as a row is used.
struct ErrorRow {
    std::vector<std::string_view> args;
    const char* message;
};

// Covers unknown options, stray operands, missing values, options that need --headless, screens
// that exclude each other and a key script that does not parse. When one option needs another, the
// message names both.
TEST(CommandLine, BadCommandLinesGetOneLine) {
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
        // The whole text is compared, including the closing hint, so any change of wording in a
        // message has to be repeated in these tables.
        EXPECT_EQ(error_of(row.args), row.message);
    }
}

TEST(CommandLine, ValuesComeAfterAnEqualsSignOrAsTheNextArgument) {
    // The same settings in three spellings: values after an equals sign, values as separate
    // arguments, and names cut short. A cut name must fit one option only: --tex and --tr work,
    // while --te would fit both --terminal and --text.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--headless", "--keys=x\\n", "--snap=s.png", "--text=-",
                                        "--trace=t.csv", "--max-steps=7"},
          std::vector<std::string_view>{"--headless", "--keys", "x\\n", "--snap", "s.png", "--text",
                                        "-", "--trace", "t.csv", "--max-steps", "7"},
          std::vector<std::string_view>{"--head", "--ke=x\\n", "--sn", "s.png", "--tex=-", "--tr",
                                        "t.csv", "--max=7"}}) {
        const CommandLine result = parse(args);
        // Checked before std::get, so that a refused command line shows its parse error here
        // instead of ending the test with an exception.
        ASSERT_TRUE(std::holds_alternative<app::RunOptions>(result)) << error_of(args);
        const auto& options = std::get<app::RunOptions>(result);
        EXPECT_EQ(options.backend, BackendKind::Headless);
        // The value x\n is three characters but two keys, x and Enter.
        EXPECT_EQ(options.keys.size(), 2U);
        EXPECT_EQ(options.snapshot.png_path, "s.png");
        EXPECT_EQ(options.snapshot.text_path, "-");
        EXPECT_EQ(options.trace_path, "t.csv");
        EXPECT_EQ(options.max_steps, 7);
    }
}

TEST(CommandLine, AValueIsTakenWholeEvenWhenItLooksLikeAnOption) {
    // The options are copied out, so they outlive the temporary that parse returns.
    const auto options =
        std::get<app::RunOptions>(parse({"--headless", "--keys", "--window", "--trace", "-"}));
    // The backend stays Headless because --window was consumed as the key text. Read as an option,
    // it would have been refused as excluding --headless.
    EXPECT_EQ(options.backend, BackendKind::Headless);
    // One key for each character of --window: two dashes and six letters.
    EXPECT_EQ(options.keys.size(), 8U);
    EXPECT_EQ(options.trace_path, "-");
}

TEST(CommandLine, ShortHelpAndVersion) {
    EXPECT_TRUE(std::holds_alternative<app::ShowHelp>(parse({"-h"})));
    EXPECT_TRUE(std::holds_alternative<app::ShowVersion>(parse({"-V"})));
    // Three letters are the least that will do here: --he would fit --headless as well as --help.
    EXPECT_TRUE(std::holds_alternative<app::ShowHelp>(parse({"--hel"})));
}

TEST(CommandLine, FullscreenPaceAndMaxStepsAreKept) {
    // No screen is named, so --fullscreen is accepted with the automatic choice too. It is refused
    // once --terminal or --headless is given.
    const auto options = std::get<app::RunOptions>(
        parse({"--fullscreen", "--pace", "2.5", "--max-steps", "100000"}));
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(options.pace_seconds, 2.5);
    EXPECT_EQ(options.max_steps, 100000);
    const auto plain = std::get<app::RunOptions>(parse({"--window"}));
    EXPECT_FALSE(plain.fullscreen);
    // Options left out stay empty optionals, which keeps "not given" apart from every value that
    // can be given.
    EXPECT_FALSE(plain.pace_seconds);
    EXPECT_FALSE(plain.max_steps);
    // The comparison is exact, so the text must be converted to the double nearest to 0.001, the
    // same one the compiler makes of the literal.
    EXPECT_EQ(std::get<app::RunOptions>(parse({"--pace=1e-3"})).pace_seconds, 1e-3);
    // Zero steps is a valid limit and must not be confused with no limit: an empty optional would
    // compare unequal to 0.
    EXPECT_EQ(std::get<app::RunOptions>(parse({"--max-steps=0"})).max_steps, 0);
}

TEST(CommandLine, ParsingAgainGivesTheSameResult) {
    // getopt_long keeps its place in globals; every parse starts afresh.
    for (int i = 0; i < 3; ++i) {
        // The three parses leave the scan in different states: after a refused operand, at the
        // normal end of the arguments, and at an early stop for help. Going round again shows that
        // none of them leaks into the next.
        EXPECT_EQ(error_of({"--window", "extra"}),
                  "trajek: unexpected argument 'extra'; try 'trajek --help'");
        EXPECT_EQ(std::get<app::RunOptions>(parse({"--terminal"})).backend, BackendKind::Terminal);
        EXPECT_TRUE(std::holds_alternative<app::ShowHelp>(parse({"--help"})));
    }
}

TEST(CommandLine, MoreWaysToBeWrong) {
    // After "--" everything is an operand, even --window, and a lone "-" is an operand as well.
    // With several operands the first one is named. An ambiguous prefix lists every option it
    // fits, and an equals sign with nothing after it counts as an empty file name, not as a
    // missing value.
    const ErrorRow rows[] = {
        {{"--", "--window"}, "trajek: unexpected argument '--window'; try 'trajek --help'"},
        {{"--window", "a", "b"}, "trajek: unexpected argument 'a'; try 'trajek --help'"},
        {{"-"}, "trajek: unexpected argument '-'; try 'trajek --help'"},
        {{"--window=yes"}, "trajek: option --window takes no value; try 'trajek --help'"},
        {{"--help=me"}, "trajek: option --help takes no value; try 'trajek --help'"},
        {{"--t"},
         "trajek: option '--t' is ambiguous: --terminal, --text, --trace; try 'trajek --help'"},
        {{"-q"}, "trajek: unknown option '-q'; try 'trajek --help'"},
        {{"-hq"}, "(no error)"},  // -h comes first and wins
        {{"--trace="}, "trajek: option --trace needs a file name; try 'trajek --help'"},
        {{"--headless", "--keys", "x", "--snap="},
         "trajek: option --snap needs a file name; try 'trajek --help'"},
        {{"--max-steps"}, "trajek: option --max-steps needs a value; try 'trajek --help'"},
        {{"--pace"}, "trajek: option --pace needs a value; try 'trajek --help'"},
        {{"--fullscreen", "--terminal"},
         "trajek: --fullscreen works only with the window; try 'trajek --help'"},
        {{"--headless", "--keys", "x", "--fullscreen"},
         "trajek: --fullscreen works only with the window; try 'trajek --help'"},
    };
    for (const ErrorRow& row : rows) {
        EXPECT_EQ(error_of(row.args), row.message);
    }
}

TEST(CommandLine, MaxStepsAndPaceTakeOnlyTheirNumbers) {
    // Several of these would get past a plain strtoll call: it accepts the plus sign of +3, stops
    // quietly at the tail of 12x, and clamps the twenty nines, which exceed even an unsigned
    // 64-bit integer. Each must be refused whole.
    for (const char* steps : {"-1", "1.5", "1e3", "x", "", "+3", "12x", "99999999999999999999"}) {
        EXPECT_EQ(error_of({"--max-steps", steps}),
                  "trajek: --max-steps needs a whole number of steps, 0 or more, not '" +
                      std::string(steps) + "'; try 'trajek --help'");
    }
    // The value must be finite and above zero. -0 equals zero, nan compares as neither, and 1e999
    // overflows a double to infinity; 2s has a number in front but an unread tail.
    for (const char* pace : {"0", "-1", "-0", "inf", "nan", "1e999", "x", "", "2s"}) {
        EXPECT_EQ(error_of({"--pace", pace}),
                  "trajek: --pace needs a positive number of seconds, not '" + std::string(pace) +
                      "'; try 'trajek --help'");
    }
}

TEST(CommandLine, KeysOutsidePrintableAsciiAreRefusedWithTheirEscapeOrTheRule) {
    // The ending shared by the messages for bytes that have no escape of their own. The doubled
    // backslashes print as single ones, so the user sees the escapes as they are typed.
    constexpr const char* kRule =
        " is no key; keys are printable ASCII characters or the escapes \\n \\e \\b \\l \\c \\\\";
    struct Row {
        std::string keys;
        std::string message;
    };
    // A control byte that matches a key is answered with that key's escape, any other byte with
    // the rule. Only the first bad byte is named: the two-byte letter in the third row from the
    // end is reported as 0xC3 alone. When adding rows, mind that a C++ hex escape runs on through
    // every following hex digit, so "\x9bJ" works but "\x9bA" would not.
    const Row rows[] = {
        {"x1\n", "raw control byte 0x0A; use \\n for Enter"},
        {"x\r", "raw control byte 0x0D; use \\n for Enter"},
        {"\x1b[31m", "raw control byte 0x1B; use \\e for Esc"},
        {"ab\b", "raw control byte 0x08; use \\b for Backspace"},
        {"ab\x7f", "raw control byte 0x7F; use \\b for Backspace"},
        {"\x03", "raw control byte 0x03; use \\c for Ctrl+Break"},
        {"\a", "raw control byte 0x07" + std::string(kRule)},
        {"\t", "raw control byte 0x09" + std::string(kRule)},
        // C1 controls and bytes beyond ASCII: no key of a window types them.
        {"x1\x9bJ", "byte 0x9B" + std::string(kRule)},
        {"\x80", "byte 0x80" + std::string(kRule)},
        {"caf\xc3\xa9", "byte 0xC3" + std::string(kRule)},
        {"\xff", "byte 0xFF" + std::string(kRule)},
        {"\\\x9b", "byte 0x9B" + std::string(kRule)},  // not an unknown escape
    };
    for (const Row& row : rows) {
        // The argument is a view of row.keys, which lives through the call.
        EXPECT_EQ(error_of({"--headless", "--keys", row.keys}),
                  "trajek: bad key script for --keys: " + row.message + "; try 'trajek --help'")
            << row.message;
    }
    // What the escapes stand for, and any printable byte, are still keys.
    EXPECT_TRUE(std::holds_alternative<app::RunOptions>(
        parse({"--headless", "--keys", "\\n\\e\\b\\l\\c\\\\ ~"})));
}

// Quoted arguments are shown with their control bytes and non-ASCII bytes spelled out. Printed
// raw, the first row's ESC [ 2 J would clear a terminal instead of showing what was typed, and a
// newline would break the one-line message in two.
TEST(CommandLine, MessagesShowTheArgumentsTheyQuoteAsEscapes) {
    // Bytes with a familiar letter appear as \e, \n, \r or \t, the rest as \x and two hex digits:
    // 0x7F becomes \x7f and the bell \x07. The backslashes are doubled here because these are
    // ordinary C++ literals.
    const ErrorRow rows[] = {
        {{"--\x1b[2J"}, "trajek: unknown option '--\\e[2J'; try 'trajek --help'"},
        {{"-\x1b"}, "trajek: unknown option '-\\e'; try 'trajek --help'"},
        {{"a\nb"}, "trajek: unexpected argument 'a\\nb'; try 'trajek --help'"},
        {{"--window", "\x9bJ\r"}, "trajek: unexpected argument '\\x9bJ\\r'; try 'trajek --help'"},
        {{"--t=\x7f\t"},
         "trajek: option '--t=\\x7f\\t' is ambiguous: --terminal, --text, --trace; try 'trajek "
         "--help'"},
        {{"--max-steps", "1\n"},
         "trajek: --max-steps needs a whole number of steps, 0 or more, not '1\\n'; try 'trajek "
         "--help'"},
        {{"--pace", "\x1b]0;x\a"},
         "trajek: --pace needs a positive number of seconds, not '\\e]0;x\\x07'; try 'trajek "
         "--help'"},
        {{"--headless", "--keys", "x", "--trace", "caf\xc3\xa9\n", "--text", "caf\xc3\xa9\n"},
         "trajek: --text caf\\xc3\\xa9\\n and --trace caf\\xc3\\xa9\\n are the same file; try "
         "'trajek "
         "--help'"},
    };
    for (const ErrorRow& row : rows) {
        EXPECT_EQ(error_of(row.args), row.message);
    }
}

// Sets up one file under several names, since comparing the path strings alone would miss most of
// these clashes. Some rows use a file that exists, others one that does not exist yet, where there
// is no file identity to compare.
TEST(CommandLine, TwoOutputsToOneFileAreRefused) {
    const output_test::OutputFolder folder;
    const std::string f = folder.file("f");
    // The file must exist before the next line, as create_hard_link throws when its target is
    // missing.
    output::write_output_file(f, "x");
    std::filesystem::create_hard_link(f, folder.file("hard"));
    const std::string dotted = folder.path() + "/./f";
    const std::string hard = folder.file("hard");
    const std::string fresh = folder.file("new.png");
    // Leaves the folder and enters it again: for a folder /a/b this gives /a/b/../b/new.png. It
    // relies on folder.path() having no trailing slash, which would make filename() empty. As
    // new.png is never created, the two spellings must be matched through the path.
    const std::string fresh_dotted = folder.path() + "/../" +
                                     std::filesystem::path(folder.path()).filename().string() +
                                     "/new.png";
    const std::string dangling = folder.file("dangling");
    const std::string absent = folder.file("absent");
    // The target is relative, so it is resolved from the link's own folder and means the path in
    // absent. Writing through the link would create that very file, so the pair clashes although
    // neither name leads to an existing file.
    std::filesystem::create_symlink("absent", dangling);
    struct Row {
        // These arguments own their text because the paths are built at run time; the views made
        // from them below need the row to stay alive.
        std::vector<std::string> args;
        std::string message;  // empty: accepted
    };
    // A message names the options in a fixed order, --snap, --text, --trace, --report, whatever
    // their order on the command line. Standard output may be shared only by --text with --trace
    // or with --report, and only when both are written as "-": --text - with --trace /dev/stdout
    // is refused. The PNG shares it with nothing, nor may the trace and the report be mixed.
    const std::vector<Row> rows = {
        {{"--trace", f, "--text", f}, "--text " + f + " and --trace " + f},
        {{"--snap", f, "--trace", dotted}, "--snap " + f + " and --trace " + dotted},
        {{"--snap", hard, "--text", f}, "--snap " + hard + " and --text " + f},
        {{"--snap", fresh, "--text", fresh_dotted},
         "--snap " + fresh + " and --text " + fresh_dotted},
        {{"--snap", f, "--text", fresh}, ""},
        {{"--text", "-", "--trace", "-"}, ""},  // one stream: the trace, then the grid
        {{"--text", dangling, "--snap", absent}, "--snap " + absent + " and --text " + dangling},
        {{"--snap", "-", "--text", "-"}, "--snap - and --text -"},
        {{"--snap", "-", "--trace", "-"}, "--snap - and --trace -"},
        {{"--text", "-", "--trace", "/dev/stdout"}, "--text - and --trace /dev/stdout"},
        {{"--snap", "/proc/self/fd/1", "--trace", "/dev/stdout"},
         "--snap /proc/self/fd/1 and --trace /dev/stdout"},
        {{"--report", f, "--trace", dotted}, "--trace " + dotted + " and --report " + f},
        {{"--report", hard, "--snap", f}, "--snap " + f + " and --report " + hard},
        {{"--text", "-", "--report", "-"}, ""},  // one stream: the report's lines, then the grid
        {{"--trace", "-", "--report", "-"}, "--trace - and --report -"},
        {{"--snap", "-", "--report", "/dev/stdout"}, "--snap - and --report /dev/stdout"},
    };
    for (const Row& row : rows) {
        // The common start of every row: --snap and --text are refused without --headless, and
        // --headless needs --keys, so without these the rows would fail for another reason.
        std::vector<std::string_view> args{"--headless", "--keys", "x"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        EXPECT_EQ(error_of(args),
                  row.message.empty()
                      ? "(no error)"
                      : "trajek: " + row.message + " are the same file; try 'trajek --help'");
    }
}

// Both options fill the same optional, closing, and either one is enough to set it. The part that
// was not given keeps its default: crossing 0 and one member.
TEST(CommandLine, CloseAndFamilyTakeTheCrossingAndTheMembers) {
    struct Row {
        std::vector<std::string_view> args;
        int crossing;  // 0: the case's own
        int members;
    };
    // When --family is repeated the last one counts, so 3 and then 1 gives 1. The value 1000 is
    // the largest accepted; the next test refuses 1001.
    const Row rows[] = {
        {{"--close"}, 0, 1},
        {{"--close=3"}, 3, 1},
        {{"--clo=7"}, 7, 1},
        {{"--family=20"}, 0, 20},
        {{"--family", "5"}, 0, 5},
        {{"--fam=1000", "--close=4"}, 4, 1000},
        {{"--close=4", "--family=2", "--close"}, 4, 2},  // a bare --close keeps the crossing given
        {{"--family=3", "--family=1"}, 0, 1},
    };
    for (const Row& row : rows) {
        const CommandLine result = parse(row.args);
        const auto& options = std::get<app::RunOptions>(result);
        // This must be an ASSERT: the lines below dereference closing, which is undefined
        // behaviour on an empty optional.
        ASSERT_TRUE(options.closing) << row.args[0];
        EXPECT_EQ(options.closing->crossing, row.crossing) << row.args[0];
        EXPECT_EQ(options.closing->members, row.members) << row.args[0];
    }
    EXPECT_FALSE(std::get<app::RunOptions>(parse({"--zvc"})).closing);
}

TEST(CommandLine, CloseAndFamilyRefuseWhatIsNoCountInOneLine) {
    const std::string crossing =
        "trajek: --close needs the number of a crossing of y = 0, 1 or "
        "more, not '";
    const std::string members =
        "trajek: --family needs a whole number of members from 1 to "
        "1000, not '";
    // Starts with the quote that closes the refused value, so a full message is prefix + value +
    // hint. With no value, as in --close=, the message ends in a pair of empty quotes.
    const std::string hint = "'; try 'trajek --help'";
    // The refusals cover both ends of the range, trailing text, and 99999999999, which does not
    // fit a 32-bit int. The blank in "--family= 3" must be refused too, though strtol and its
    // relatives would skip it.
    const std::pair<std::vector<std::string_view>, std::string> rows[] = {
        {{"--close=0"}, crossing + "0" + hint},
        {{"--close="}, crossing + hint},
        {{"--close=-2"}, crossing + "-2" + hint},
        {{"--close=2x"}, crossing + "2x" + hint},
        {{"--close=99999999999"}, crossing + "99999999999" + hint},
        {{"--family=0"}, members + "0" + hint},
        {{"--family=1001"}, members + "1001" + hint},
        {{"--family= 3"}, members + " 3" + hint},
        {{"--family"}, "trajek: option --family needs a value; try 'trajek --help'"},
        // The crossing goes with = alone: a word after --close is an operand.
        {{"--close", "3"}, "trajek: unexpected argument '3'; try 'trajek --help'"},
    };
    for (const auto& [args, message] : rows) {
        EXPECT_EQ(error_of(args), message) << args[0];
    }
}

TEST(CommandLine, TheHelpNamesEveryKeyEscape) {
    const std::string help = app::help_text();
    // The loop runs over the parser's own table, so an escape added there makes this test fail
    // until the help describes it.
    for (const backends::headless::KeyEscape& escape : backends::headless::kKeyEscapes) {
        // The braces build a three-character string from a backslash, the letter and a blank. The
        // key's name must follow directly, so the help has to write each escape and its name with
        // exactly one blank between them.
        const std::string named = std::string{'\\', escape.letter, ' '} + std::string(escape.key);
        EXPECT_NE(help.find(named), std::string::npos) << named;
    }
}

TEST(CommandLine, TheHelpFollowsTheGnuForm) {
    const std::string help = app::help_text();
    std::vector<std::string> lines;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        // A line may have at most 79 characters, which keeps it from wrapping in a terminal of 80
        // columns.
        EXPECT_LT(line.size(), 80U) << line;
    }
    // Stops the test if the help is too short, as indexing the two lines below would otherwise
    // read past the end of the vector.
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[0], "Usage: trajek [OPTION]...");
    EXPECT_EQ(lines[1], "  or:  trajek --headless --keys=TEXT [OPTION]...");
    // Each option once, at the start of its line: "  -h, --help" or "      --window", a value
    // after "=" (in brackets when it may be left out), then at least two blanks before the
    // description.
    const std::regex option_line(
        R"(^  (-[a-zA-Z], |    )--([a-z-]+)(=[A-Z]+|\[=[A-Z]+\])?  +\S.*)");
    std::vector<std::string> listed;
    for (const std::string& line : lines) {
        std::smatch match;
        // The pattern has to fit the whole line, so usage lines and continued descriptions are
        // passed over. An option line with a wrong indent or a single blank before its description
        // is passed over too, and then shows up as a name missing from the list below.
        if (std::regex_match(line, match, option_line)) {
            // Group 2 is the long name without its dashes; group 1 holds the short option or the
            // four blanks in its place.
            listed.push_back(match[2]);
        }
    }
    // The comparison covers order and repeats as well as names, so a new option must be entered
    // here at the place where the help lists it.
    const std::vector<std::string> options{
        "window", "terminal",  "fullscreen", "headless",  "keys",   "snap",
        "text",   "max-steps", "pace",       "libration", "zvc",    "close",
        "family", "trace",     "report",     "help",      "version"};
    EXPECT_EQ(listed, options);
}

}  // namespace
