#pragma once
// Reading a PNG back with libpng's simplified API: size, palette and palette indices; bit depth
// and colour type come straight from the IHDR chunk, which the simplified API does not report.

#include <png.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace output_test {

struct PngImage {
    png_uint_32 width = 0, height = 0;
    int bit_depth = 0, colour_type = 0;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> indices;  // one per pixel, row-major
};

inline PngImage read_png(const std::string& path) {
    PngImage out;
    {
        // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4), depth, colour type.
        std::ifstream in(path, std::ios::binary);
        char header[26] = {};
        in.read(header, sizeof header);
        out.bit_depth = static_cast<unsigned char>(header[24]);
        out.colour_type = static_cast<unsigned char>(header[25]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return out;
    }
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<std::uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    out.indices.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.indices.data(), 0, colours.data()) == 0) {
        png_image_free(&image);
        return PngImage{};
    }
    out.width = image.width;
    out.height = image.height;
    for (png_uint_32 i = 0; i < image.colormap_entries; ++i) {
        out.palette.push_back({colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]});
    }
    return out;
}

// The colour of every pixel, three bytes each, row-major: what the picture shows, whatever its
// palette's order.
inline std::vector<std::uint8_t> rgb_pixels(const PngImage& image) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(3 * image.indices.size());
    for (const std::uint8_t index : image.indices) {
        const png_color colour = image.palette.at(index);
        rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
    }
    return rgb;
}

}  // namespace output_test
