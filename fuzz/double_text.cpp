// Fuzz target: the double printer on up to five doubles built from the fuzz bytes, 8 each:
// every bit pattern, subnormals, NaNs, infinities, the largest values.
//
// Checks, for every value: the same bytes as the C library's "%.17g", from the strict printer and
// from the in-room one, which stores nothing past its room; and the five-at-once printer writes
// the same values between commas, nothing past the room of its line.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "records/double_text.hpp"

namespace {

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

std::string library_17g(double value) {
    std::array<char, 64> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.17g", value);
    return {buffer.data(), static_cast<std::size_t>(length)};
}

// On the heap, of exactly the size given, so that the sanitizer sees a store past it.
template <class Write>
std::string written(std::size_t size, Write write) {
    const auto buffer = std::make_unique<char[]>(size);
    return {buffer.get(), write(buffer.get())};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<double, records::kDoublesAtOnce> values{};
    if (size < sizeof(double)) {
        return 0;
    }
    std::memcpy(values.data(), data, std::min(size, sizeof values));
    std::string line;
    for (const double value : values) {
        const std::string expected = library_17g(value);
        check(written(records::kDoubleTextBytes,
                      [&](char* out) { return records::write_double(out, value); }) == expected);
        check(written(records::kDoubleTextRoom, [&](char* out) {
                  return records::write_double_in_room(out, value);
              }) == expected);
        if (!line.empty()) {
            line.push_back(',');
        }
        line.append(expected);
    }
    check(written(records::kDoublesRoom,
                  [&](char* out) { return records::write_doubles_in_room(out, values); }) == line);
    return 0;
}
