#include "output/standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>

namespace output {

namespace {

std::array<bool, 3> g_closed{};

}  // namespace

void hold_standard_streams() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1) {
            continue;
        }
        g_closed[static_cast<std::size_t>(descriptor)] = true;
        // The lowest free number: this one, as the lower ones are open by now.
        const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            ::close(opened);
        }
    }
}

bool closed_at_start(int descriptor) {
    return descriptor >= STDIN_FILENO && descriptor <= STDERR_FILENO &&
           g_closed[static_cast<std::size_t>(descriptor)];
}

}  // namespace output
