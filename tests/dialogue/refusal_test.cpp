// What the backend is told of the lines the dialogue reads: each line, and for each refused one
// what its prompt takes. The screen itself never says so (the screen tests pin what it shows).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/headless/headless_backend.hpp"
#include "dialogue/main_sequence.hpp"
#include "screen/program_end.hpp"
#include "screen/screen.hpp"

namespace {

using Refusal = std::pair<std::string, std::string>;  // the line, what the prompt takes

// A headless backend that notes what it is told of the lines read.
class NotedBackend : public backends::headless::HeadlessBackend {
  public:
    explicit NotedBackend(std::string_view keys)
        : HeadlessBackend(backends::headless::parse_key_script(keys)) {}

    void line_read(std::string_view line) override { last_read_ = std::string(line); }
    void line_refused(std::string_view line, std::string_view takes) override {
        // A refusal is of the line just read.
        EXPECT_EQ(line, last_read_);
        refusals.emplace_back(line, takes);
    }

    std::vector<Refusal> refusals;

  private:
    std::string last_read_;
};

std::vector<Refusal> refusals_of(std::string_view keys) {
    NotedBackend backend(keys);
    screen::Screen screen(backend);
    try {
        dialogue::run_main_sequence(screen, {});
    } catch (const screen::InputEnded&) {
        // The keys are used up.
    }
    return backend.refusals;
}

// Case 4 up to the prompt after the mass ratio.
const std::string kConditions = "x4\\n1D-8\\n.5\\n0\\n0\\n.5\\n.012277471\\n";
const std::string kNumber = "a number of at most 1.7E308 in size, such as 0.5 or -1E-3";

struct RefusalRow {
    std::string keys;
    std::vector<Refusal> expected;
};

TEST(Refusal, EachRefusedLineIsToldWithWhatItsPromptTakes) {
    const RefusalRow rows[] = {
        // The menu, the tolerance and the closing question.
        {"x7\\n\\n2\\n", {{"7", "1, 2, 3 or 4"}, {"", "1, 2, 3 or 4"}}},
        {"x1\\n0,3\\n-1\\n",
         {{"0,3", "a number above 0, such as 1D-8"}, {"-1", "a number above 0, such as 1D-8"}}},
        {"x3\\n1D-8\\nk yes\\n", {{" yes", "Y or N"}}},
        // Case 4: a number beyond a double's range anywhere, a mass ratio of 0 or less, corners
        // beyond a float's or without an area, a final time not beyond the initial one, a step
        // of 0.
        {"x4\\n1D-8\\n1E999\\n", {{"1E999", kNumber}}},
        {"x4\\n1D-8\\n.5\\n0\\n0\\n.5\\n0\\n-1\\n",
         {{"0", "a number above 0, such as .012277471"},
          {"-1", "a number above 0, such as .012277471"}}},
        {kConditions + "1E39,0\\n",
         {{"1E39,0", "two numbers X,Y of at most 3.4E38 in size, such as -1.5,-1.2"}}},
        {kConditions + "-1.5,-1.2\\n1.5,-1.2\\n",
         {{"1.5,-1.2",
           "two numbers X,Y other than those of the lower left corner, such as "
           "1.5,1.2"}}},
        {kConditions + "-1.5,-1.2\\n1.5,1.2\\n2\\n-2\\n",
         {{"-2", "a number larger in size than the initial time"}}},
        {kConditions + "-1.5,-1.2\\n1.5,1.2\\n0\\n6.3\\n0\\n",
         {{"0", "a number other than 0, such as .01"}}},
        // Lines taken are told of as read only.
        {kConditions + "-1.5,-1.2\\n1.5,1.2\\n0\\n6.3\\n.01\\n\\n y\\n", {}},
    };
    for (const RefusalRow& row : rows) {
        EXPECT_EQ(refusals_of(row.keys), row.expected) << row.keys;
    }
}

}  // namespace
