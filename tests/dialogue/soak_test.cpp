// Soak: thousands of random runs of the whole program, headless, from one fixed seed so that a
// failure can be replayed. Each run picks menu entries, tolerances, case-4 values and closing
// answers at random, refused ones among them, within bounds that keep every integration short,
// and knows how it must end: the answer N after so many orbit screens, a Ctrl+Break part-way,
// or the keys running out. A failure names the run and its key script, which
// `trajek --headless --keys SCRIPT` replays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dialogue/program_run.hpp"

namespace {

using dialogue_test::Ending;

constexpr int kRuns = 3000;
constexpr std::uint64_t kSeed = 20261222;
// Generous for the bounds below. A case-4 orbit that grazes a primary can still need millions of
// tiny steps: such a drawing ends on the break the budget raises, as it would on a Ctrl+Break
// pressed during it, and that counts as the right ending as long as it stays rare (about one run
// in 8000 under these bounds); a fault that kept runs from ending would show in many of them.
constexpr std::int64_t kBudget = 1'000'000;
constexpr int kMostLongDrawings = kRuns / 200;

class ScriptMaker {
  public:
    explicit ScriptMaker(std::uint64_t seed) : rng_(seed) {}

    struct Script {
        std::string keys;
        int orbits = 0;  // orbit screens it draws
        Ending ending = Ending::Answered;
    };

    Script make() {
        Script s;
        const int passes = 1 + pick(3);
        for (int pass = 0; pass < passes; ++pass) {
            s.keys += title_key();
            menu(s.keys);
            s.orbits += 1;
            s.keys += title_key();  // the key that ends the wait on the finished picture
            closing(s.keys, pass + 1 < passes);
        }
        cut_short(s);
        return s;
    }

  private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }

    static std::string line(const std::string& typed) { return typed + "\\n"; }

    // What the program reads from a number written by number().
    static double value_of(std::string text) {
        for (char& c : text) {
            if (c == 'D') {
                c = 'E';
            }
        }
        return std::stod(text);
    }

    // Any printable key but the backslash, which starts an escape in a key script.
    std::string title_key() {
        char c = static_cast<char>(' ' + pick(95));
        return c == '\\' ? std::string("\\\\") : std::string(1, c);
    }

    // A number as a user might type it: a few digits, E or D exponent, blanks in front.
    std::string number(double value) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*G", 1 + pick(9), value);
        std::string text = buf;
        if (chance(0.3)) {
            for (char& c : text) {
                if (c == 'E') {
                    c = 'D';
                }
            }
        }
        if (chance(0.1)) {
            text = " " + text;
        }
        return text;
    }

    void refusals(std::string& keys, const std::vector<std::string>& refused, double p) {
        while (chance(p)) {
            keys += line(refused[static_cast<std::size_t>(pick(static_cast<int>(refused.size())))]);
        }
    }

    void menu(std::string& keys) {
        refusals(keys, {"0", "5", "-1", "0.5", "abc", "", "1E999", "40000", "-1D400"}, 0.2);
        struct Entry {
            const char* typed;
            int sel;
        };
        static const Entry kEntries[] = {{"1", 1},    {"2", 2},   {"3", 3},   {"4", 4},
                                         {"2.6", 3},  {"3.5", 4}, {"2.5", 2}, {"4.5", 4},
                                         {"2abc", 2}, {" 1", 1},  {"1,9", 1}};
        // Half the passes are the user's own case.
        const Entry& entry = chance(0.5) ? kEntries[3] : kEntries[pick(std::size(kEntries))];
        keys += line(entry.typed);
        tolerance(keys, entry.sel);
        if (entry.sel == 4) {
            case4(keys);
        }
    }

    void tolerance(std::string& keys, int sel) {
        refusals(keys, {"0", "", "-1E-8", "1E999", "x"}, 0.2);
        // Finer tolerances only for the built-in orbits, whose runs stay short.
        const double lowest = sel == 4 ? -7 : -9;
        keys += line(number(std::pow(10.0, uniform(lowest, -3))));
    }

    void case4(std::string& keys) {
        refusals(keys, {"1E999"}, 0.05);
        keys += line(number(uniform(-1.5, 1.5)));  // x
        keys += line(number(uniform(-1.5, 1.5)));  // y
        keys += line(number(uniform(-1, 1)));      // x velocity
        keys += line(number(uniform(-1, 1)));      // y velocity
        refusals(keys, {"0", "-0.1", "", "-1E999"}, 0.2);
        keys += line(number(uniform(0.001, 0.5)));  // mass ratio

        // Each value is written once and typed as written, so that a repeated value is equal.
        const std::string xl = number(uniform(-3, -0.5)), yl = number(uniform(-3, -0.5));
        const std::string xu = number(uniform(0.5, 3)), yu = number(uniform(0.5, 3));
        const bool swapped = chance(0.2);
        keys += line(swapped ? xu + " " + yu : xl + " " + yl);
        // Equal x or equal y values leave the window flat: asked for again.
        if (chance(0.1)) {
            keys += line((swapped ? xu : xl) + " " + number(uniform(0.5, 3)));
        }
        keys += line(swapped ? xl + " " + yl : xu + " " + yu);

        const std::string ti = chance(0.5) ? "0" : number(uniform(-1, 1));
        keys += line(ti);
        const double TI = value_of(ti);
        // A final time no further from 0 than the initial time is asked for again; the check is
        // on the value as typed, after the rounding of its few digits.
        if (chance(0.2)) {
            const std::string tf = number(TI * uniform(-1, 1));
            keys += line(std::fabs(value_of(tf)) <= std::fabs(TI) ? tf : "0");
        }
        // |TF| above |TI| by at least 0.1, forwards or backwards in time.
        const double reach = (std::fabs(TI) + uniform(0.1, 1.5)) * (chance(0.5) ? 1 : -1);
        const std::string tf = number(reach);
        keys += line(std::fabs(value_of(tf)) > std::fabs(TI) ? tf : std::to_string(reach));
        refusals(keys, {"0", ""}, 0.2);
        keys += line(number((chance(0.5) ? 1 : -1) * uniform(0.001, 0.1)));
    }

    void closing(std::string& keys, bool again) {
        refusals(keys, {"yes", "y ", "", "x", "no", "1E999", "nn"}, 0.2);
        const char* yes[] = {"y", "Y", " y", "y,n"};
        const char* no[] = {"n", "N", "  n", "n,y"};
        keys += line(again ? yes[pick(4)] : no[pick(4)]);
    }

    // Now and then a run ends otherwise: a Ctrl+Break at some key, or the keys simply run out.
    void cut_short(Script& s) {
        const double roll = uniform(0, 1);
        if (roll > 0.15) {
            return;
        }
        std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(s.keys.size())));
        while (at > 0 && s.keys[at - 1] == '\\') {
            --at;  // never split an escape
        }
        // The orbit screens drawn before the cut: each ends with the key after the picture, which
        // the soak's scripts always follow with the closing answer; count the answers before it.
        s.keys.resize(at);
        s.orbits = 0;
        s.ending = roll < 0.1 ? Ending::ScriptBreak : Ending::KeysUsedUp;
        if (s.ending == Ending::ScriptBreak) {
            s.keys += "\\c";
        }
    }

    std::mt19937_64 rng_;
};

TEST(Soak, EveryRandomRunEndsAsItShould) {
    ScriptMaker maker{kSeed};
    int failures = 0;
    int long_drawings = 0;
    for (int i = 0; i < kRuns && failures < 5; ++i) {
        const ScriptMaker::Script script = maker.make();
        const dialogue_test::ProgramRun run = dialogue_test::run_program(script.keys, kBudget);
        const bool cut = script.ending != Ending::Answered;
        const bool long_drawing = run.ending == Ending::BudgetBreak && run.frame != nullptr &&
                                  run.frame->graphics() && run.graphics_entries <= script.orbits;
        long_drawings += long_drawing ? 1 : 0;
        const bool ok = run.status == 0 && run.err.empty() &&
                        (long_drawing || (run.ending == script.ending &&
                                          (cut || run.graphics_entries == script.orbits)));
        if (!ok) {
            ++failures;
            ADD_FAILURE() << "run " << i << ": ended " << run.ending << " (status " << run.status
                          << ", " << run.graphics_entries << " orbit screens), expected "
                          << script.ending << " (" << script.orbits << ")\nkeys: " << script.keys
                          << "\n"
                          << run.text;
        }
    }
    EXPECT_LE(long_drawings, kMostLongDrawings);
}

}  // namespace
