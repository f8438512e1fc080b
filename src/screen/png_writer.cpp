// libpng reports errors by longjmp. The jump lands in write_rows, which holds nothing that needs
// a destructor; only after it has returned is the error turned into a C++ exception.

#include "screen/png_writer.hpp"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace screen {
namespace {

// Reaches on_error through libpng's error pointer. A plain array needs no destructor, which a
// longjmp would skip.
struct ErrorText {
    char text[200];
};

void on_error(png_structp png, png_const_charp message) {
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    // libpng requires that its error handler does not return. The message is copied before the
    // jump, cut to 199 characters if it is longer.
    std::longjmp(png_jmpbuf(png), 1);
}

void on_warning(png_structp, png_const_charp) {}

// rows: height pointers to packed rows of two pixels per byte. False, with the reason in error,
// when libpng gave up.
bool write_rows(std::FILE* file, png_bytep* rows, int height, ErrorText* error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, on_error, on_warning);
    if (png == nullptr) {
        std::snprintf(error->text, sizeof error->text, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 when first called and 1 when on_error jumps back, so both failures share
    // this clean-up. It must stand before the writing calls below; png and info are not assigned
    // after it, so their values still hold after a jump.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = {kPalette[static_cast<std::size_t>(i)].r,
                      kPalette[static_cast<std::size_t>(i)].g,
                      kPalette[static_cast<std::size_t>(i)].b};
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth_px, static_cast<png_uint_32>(height), 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void write_png(const Frame& frame, const std::string& path) {
    Pixels shown{};
    compose(frame, shown);

    constexpr int kRowBytes = kWidth_px / 2;
    // packed owns the bytes and rows only points into it, so packed must keep its size and outlive
    // write_rows.
    std::vector<png_byte> packed(static_cast<std::size_t>(kRowBytes * frame.height_px()));
    std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height_px()));
    for (int y = 0; y < frame.height_px(); ++y) {
        png_bytep row = packed.data() + y * kRowBytes;
        const std::uint8_t* src = shown.data() + y * kWidth_px;
        for (int x = 0; x < kRowBytes; ++x) {
            // At 4 bits a pixel, PNG puts the left pixel in the high half of the byte: colours 1
            // and 14 give 0x1E.
            row[x] = static_cast<png_byte>((src[2 * x] & 0x0F) << 4 | (src[2 * x + 1] & 0x0F));
        }
        rows[static_cast<std::size_t>(y)] = row;
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw PngError("cannot open " + path + ": " + std::strerror(errno));
    }
    ErrorText error{};
    const bool written = write_rows(file, rows.data(), frame.height_px(), &error);
    // The file is closed even after a failed write. fclose flushes what stdio still buffers, so a
    // full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (!written) {
        throw PngError("cannot write " + path + ": " + error.text);
    }
    if (!closed) {
        throw PngError("cannot write " + path + ": " + std::strerror(errno));
    }
}

}  // namespace screen
