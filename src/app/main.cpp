// The entry point: reads the command line, opens the trace, the report and the screen, and runs the
// program.
// An output that cannot be written is reported in one line on standard error, after the screen
// has been given back, and the program ends with status 1. One that fails during the run is
// dropped and the run and the other outputs go on; it is reported as the run ends.

#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/backend_choice.hpp"
#include "app/command_line.hpp"
#include "app/screen_openers.hpp"
#include "dialogue/program.hpp"
#include "dialogue/run_settings.hpp"
#include "output/output_file.hpp"
#include "output/standard_streams.hpp"
#include "records/drawing_progress.hpp"
#include "records/run_report.hpp"
#include "records/trace.hpp"

namespace {

void report(const std::exception& error) {
    std::cerr << "trajek: " << error.what() << '\n';
}

int run(app::RunOptions& options) {
    std::optional<records::Trace> trace;
    if (options.trace_path) {
        trace.emplace(*options.trace_path);
    }
    std::optional<records::Report> run_report;
    if (options.report_path) {
        run_report.emplace(*options.report_path);
    }
    // Each output is kept however the run ended, once: a window whose display is lost keeps them
    // on its own. One that failed on the way says so here.
    auto keep = [](auto& output) -> int {
        if (!output) {
            return 0;
        }
        int status = 0;
        try {
            output->finish();
        } catch (const output::OutputError& error) {
            report(error);
            status = 1;
        }
        output.reset();
        return status;
    };
    auto keep_outputs = [&] { return keep(trace) | keep(run_report); };
    records::DrawingProgress progress;
    // The process ends inside the drawing that lost its display, so the drawing's line is written
    // here, from how far it had come.
    auto keep_on_lost_display = [&] {
        if (run_report && progress.now != nullptr) {
            records::DrawingRecord record = progress.record;
            record.t_end = progress.now->TI;
            record.Y_end = progress.now->Y;
            record.end = records::DrawingEnd::DisplayLost;
            record.wall_seconds =
                std::chrono::duration<double>(screen::Clock::now() - progress.started_at).count();
            run_report->add(record);
        }
        keep_outputs();
    };
    const app::BackendOpeners openers =
        app::screen_openers(options, keep_on_lost_display, progress);
    std::string message;
    const std::unique_ptr<screen::Backend> backend = app::choose_backend(options, openers, message);
    if (!backend) {
        std::cerr << message << '\n';
        return 1;
    }
    const dialogue::RunSettings settings{.trace = trace ? &*trace : nullptr,
                                         .max_steps = options.max_steps,
                                         .pace_seconds = options.pace_seconds,
                                         .report = run_report ? &*run_report : nullptr,
                                         .views = options.views,
                                         .progress = &progress,
                                         .closing = options.closing};
    int status = 1;
    try {
        std::string fault;
        status = dialogue::run_program(*backend, settings, fault);
        std::cerr << fault;
    } catch (const std::exception& error) {
        report(error);
    }
    if (keep_outputs() != 0) {
        status = 1;
    }
    return status;
}

int show(const std::string& text) {
    try {
        output::write_output_file("-", text);
    } catch (const output::OutputError& error) {
        report(error);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    output::hold_standard_streams();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    app::CommandLine command = app::parse_command_line(args);
    if (const auto* error = std::get_if<app::UsageError>(&command)) {
        std::cerr << error->message << '\n';
        return 2;
    }
    if (std::holds_alternative<app::ShowHelp>(command)) {
        return show(app::help_text());
    }
    if (std::holds_alternative<app::ShowVersion>(command)) {
        return show(app::version_text());
    }
    try {
        return run(std::get<app::RunOptions>(command));
    } catch (const std::exception& error) {
        report(error);
        return 1;
    }
}
