#pragma once
// Reads a PNG back as RGB triples, through libpng, to compare screens by what they show.

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dialogue_test {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // row-major, three bytes a pixel; empty if unreadable
};

inline RgbImage read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return {};
    }
    image.format = PNG_FORMAT_RGB;
    RgbImage out{static_cast<int>(image.width), static_cast<int>(image.height),
                 std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) == 0) {
        return {};
    }
    return out;
}

}  // namespace dialogue_test
