// Fuzz target: the whole program, headless, driven by an arbitrary key stream (fuzz_keys.hpp).
// The integration is bounded from outside: the backend raises a break once the screen has been
// refreshed (each print and each plotted point) more than a budget of times. Whatever is typed,
// the run must end with status 0 and without a fault: equal window corners and numbers beyond the
// range of a double are asked for again, never reported as errors.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dialogue/budget_backend.hpp"
#include "dialogue/program.hpp"
#include "fuzz_keys.hpp"

namespace {

constexpr std::int64_t kRefreshBudget = 20'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dialogue_test::BudgetBackend backend{fuzz::keys_from_bytes(data, size), kRefreshBudget};
    std::string err;
    const int status = dialogue::run_program(backend, {}, err);
    if (status != 0 || !err.empty()) {
        std::abort();
    }
    const screen::Frame* frame = backend.last_frame();
    if (frame == nullptr) {
        std::abort();
    }
    return 0;
}
