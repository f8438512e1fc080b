// The progress record that a display beside the screen reads: the same figures as the report, the
// same drawing as without it, and the flag of the finished picture's wait down once the wait has
// ended, here by the keys running out there.

#include "records/drawing_progress.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "dialogue/run_settings.hpp"
#include "dialogue_fixture.hpp"
#include "output/output_folder.hpp"
#include "records/run_report.hpp"

namespace {

using dialogue_test::choose;
using dialogue_test::run_dialogue;

// The report's line of a run of keys, its wall time left out.
std::string report_of(const std::string& keys, records::DrawingProgress* progress,
                      std::string* frame_text = nullptr) {
    output_test::OutputFolder folder;
    const std::string path = folder.file("report.jsonl");
    records::Report report(path);
    dialogue::RunSettings settings;
    settings.report = &report;
    settings.views.zvc = true;
    settings.progress = progress;
    const auto run = run_dialogue(keys, settings);
    report.finish();
    if (frame_text != nullptr) {
        *frame_text = run.text;
    }
    return std::regex_replace(output_test::slurp(path), std::regex(",\"wall_seconds\":[^}]*"), "");
}

TEST(DrawingProgress, HoldsTheReportsFiguresOfEachDrawingAndChangesNothing) {
    for (const std::string& keys :
         {choose(1), choose(2) + "\\nY\\nx" + choose(3).substr(1),
          std::string("x4\\n1D-8\\n.5\\n.5\\n0\\n0\\n.012155092\\n-1.5 -1.5\\n1.5 1.5\\n0\\n10\\n"
                      ".01\\n")}) {
        SCOPED_TRACE(keys);
        records::DrawingProgress progress;
        std::string with_text;
        std::string without_text;
        const std::string with = report_of(keys, &progress, &with_text);
        EXPECT_EQ(with, report_of(keys, nullptr, &without_text));
        EXPECT_EQ(with_text, without_text);
        ASSERT_TRUE(progress.started);
        EXPECT_EQ(progress.now, nullptr) << "the record points into a drawing that has ended";
        EXPECT_FALSE(progress.at_picture) << "the wait ended with the keys";
        EXPECT_TRUE(progress.zvc);
        // The last line of the report is the last drawing's.
        std::string last = with.substr(with.rfind('{', with.size() - 2));
        progress.record.wall_seconds = 0;
        EXPECT_EQ(std::regex_replace(records::report_line(progress.record),
                                     std::regex(",\"wall_seconds\":[^}]*"), ""),
                  last);
        EXPECT_EQ(progress.step_to, progress.record.t_end);
        EXPECT_LT(progress.step_from, progress.step_to);
    }
}

}  // namespace
