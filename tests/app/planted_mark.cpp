// Built into a module that the program must refuse: the first code of it to run leaves a file
// where TRAJEK_TEST_MARK says, so that a test sees whether any of it ran.
#include <cstdio>
#include <cstdlib>

namespace {

[[gnu::constructor]] void leave_mark() {
    if (const char* const mark = std::getenv("TRAJEK_TEST_MARK")) {
        if (std::FILE* const file = std::fopen(mark, "w")) {
            std::fputs("a refused module's code ran\n", file);
            std::fclose(file);
        }
    }
}

}  // namespace
