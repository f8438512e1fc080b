// libpng reports errors by longjmp. The jump lands in write_rows, which holds nothing that needs
// a destructor; only after it has returned is the error turned into a C++ exception. The bytes go
// through write_bytes, which keeps the system's reason when a write fails.

#include "output/png_writer.hpp"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <vector>

namespace output {
namespace {

struct ErrorText {
    char text[200];
    int error_number;  // of a failed write or flush; 0 for libpng's own errors
};

void on_error(png_structp png, png_const_charp message) {
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    if (error->error_number == 0) {
        std::snprintf(error->text, sizeof error->text, "%s", message);
    }
    std::longjmp(png_jmpbuf(png), 1);
}

void on_warning(png_structp, png_const_charp) {}

void write_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    errno = 0;
    if (std::fwrite(data, 1, length, file) != length) {
        static_cast<ErrorText*>(png_get_error_ptr(png))->error_number = errno != 0 ? errno : EIO;
        png_error(png, "write failed");
    }
}

void flush_bytes(png_structp png) {
    auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    errno = 0;
    if (std::fflush(file) != 0) {
        static_cast<ErrorText*>(png_get_error_ptr(png))->error_number = errno != 0 ? errno : EIO;
        png_error(png, "flush failed");
    }
}

// rows: height pointers to packed rows of two pixels per byte. False, with the reason in error,
// when libpng gave up.
bool write_rows(std::FILE* file, png_bytep* rows, int height, ErrorText* error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, on_error, on_warning);
    if (png == nullptr) {
        std::snprintf(error->text, sizeof error->text, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = {screen::kPalette[static_cast<std::size_t>(i)].r,
                      screen::kPalette[static_cast<std::size_t>(i)].g,
                      screen::kPalette[static_cast<std::size_t>(i)].b};
    }
    png_set_write_fn(png, file, write_bytes, flush_bytes);
    png_set_IHDR(png, info, screen::kWidth_px, static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void write_png(const screen::Frame& frame, const std::string& path) {
    screen::Pixels shown{};
    screen::compose(frame, shown);

    constexpr int kRowBytes = screen::kWidth_px / 2;
    std::vector<png_byte> packed(static_cast<std::size_t>(kRowBytes * frame.height_px()));
    std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height_px()));
    for (int y = 0; y < frame.height_px(); ++y) {
        png_bytep row = packed.data() + y * kRowBytes;
        const std::uint8_t* src = shown.data() + y * screen::kWidth_px;
        for (int x = 0; x < kRowBytes; ++x) {
            row[x] = static_cast<png_byte>((src[2 * x] & 0x0F) << 4 | (src[2 * x + 1] & 0x0F));
        }
        rows[static_cast<std::size_t>(y)] = row;
    }

    OutputFile file(path);
    ErrorText error{};
    if (!write_rows(file.stream(), rows.data(), frame.height_px(), &error)) {
        if (error.error_number != 0) {
            file.fail(error.error_number);
        }
        throw OutputError("cannot write " + output_name(path) + ": " + error.text);
    }
    file.commit();
}

}  // namespace output
