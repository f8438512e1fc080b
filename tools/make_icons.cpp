// Writes the program's icon into a hicolor tree: OUT/scalable/apps/trajek.svg and
// OUT/SIZExSIZE/apps/trajek.png for every SIZE given. Run by the build.
//
//   make_icons OUT 16 32 48 64 128 256

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/icon.hpp"

namespace {

// An 8-bit RGBA PNG; false when libpng or the file gave up.
bool write_rgba_png(const screen::IconImage& image, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // A failed first call leaves info null as well, so the single test of info below covers both.
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    // The row table is built before setjmp, so a jump out of libpng skips no destructor. Its
    // pointers lead into the image's own bytes, four per pixel: at size 16, row 1 starts at byte
    // 64. The image must therefore hold size * size * 4 bytes.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.size_px));
    for (int y = 0; y < image.size_px; ++y) {
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            image.rgba.data() + static_cast<std::size_t>(y) * image.size_px * 4);
    }
    bool written = false;
    // setjmp returns 0 at first; an error inside libpng jumps back here with another value, which
    // skips the block and goes on to the cleanup.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.size_px),
                     static_cast<png_uint_32>(image.size_px), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        // Set last, after every call that may jump, so it is still false when one of them fails.
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // The close comes first in the test so that it happens even after a failure. It also writes
    // out buffered bytes, so a full disk can show up only here.
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_icons OUT SIZE...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::filesystem::path svg_dir = out / "scalable" / "apps";
    std::filesystem::create_directories(svg_dir);
    std::ofstream svg(svg_dir / "trajek.svg");
    svg << app::icon_svg();
    // Flushing brings a late write error to light, and a file that did not open fails here too.
    if (!svg.flush()) {
        std::cerr << "make_icons: cannot write " << (svg_dir / "trajek.svg") << '\n';
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        const std::filesystem::path dir =
            out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "trajek.png").string();
        if (!write_rgba_png(app::icon_image(size), path)) {
            std::cerr << "make_icons: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
