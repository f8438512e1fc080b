/*
 * Turns palette indexes into opaque RGBA and repaints only the rows that differ from the picture
 * shown last. ShownPicture::update composes the frame, compares it with the indexes kept in
 * shown_, copies the changed rows there and has paint_rows convert them into rgba_. shown_,
 * shown_height_px_ and rgba_ must change together, since the next comparison takes them as one
 * picture.
 */
#include "screen/picture.hpp"

#include <algorithm>
#include <iterator>

namespace screen {
namespace {

// Rows first_row..end_row (exclusive) of pixels, shown top_row rows lower in out.
void paint_rows(const Pixels& pixels, int first_row, int end_row, int top_row, RgbaPixels& out) {
    const auto begin = static_cast<std::size_t>(first_row) * kWidth_px;
    const auto end = static_cast<std::size_t>(end_row) * kWidth_px;
    std::uint8_t* rgba =
        out.data() + (static_cast<std::size_t>(top_row) * kWidth_px + begin) * kRgbaBytes;
    for (std::size_t i = begin; i < end; ++i, rgba += kRgbaBytes) {
        const Rgb colour = kPalette[pixels[i] & 0x0F];
        rgba[0] = colour.r;
        rgba[1] = colour.g;
        rgba[2] = colour.b;
        rgba[3] = 0xFF;
    }
}

}  // namespace

void to_rgba(const Pixels& pixels, int height_px, RgbaPixels& out) {
    // Half of the unused rows go above the picture: a height of 400 leaves 80 of 480, so it starts
    // at row 40.
    const int top_row = (kGraphicsHeight_px - height_px) / 2;
    // The bars: black, opaque.
    for (std::size_t i = 0; i < out.size(); i += kRgbaBytes) {
        out[i] = kPalette[0].r;
        out[i + 1] = kPalette[0].g;
        out[i + 2] = kPalette[0].b;
        out[i + 3] = 0xFF;
    }
    paint_rows(pixels, 0, height_px, top_row, out);
}

bool ShownPicture::update(const Frame& frame) {
    compose(frame, composed_);
    const int height_px = frame.height_px();
    const auto shown_px = static_cast<std::ptrdiff_t>(height_px) * kWidth_px;
    // A new height moves the picture and its bars, so everything is repainted. The initial 0 sends
    // the first frame this way too.
    if (height_px != shown_height_px_) {
        std::copy_n(composed_.begin(), shown_px, shown_.begin());
        shown_height_px_ = height_px;
        to_rgba(shown_, height_px, rgba_);
        return true;
    }
    const auto first =
        std::mismatch(composed_.begin(), composed_.begin() + shown_px, shown_.begin()).first;
    if (first == composed_.begin() + shown_px) {
        return false;
    }
    // A drawing changes a few pixels at a time: only the rows from the first change to the last
    // are painted again.
    const auto last = std::mismatch(std::make_reverse_iterator(composed_.begin() + shown_px),
                                    std::make_reverse_iterator(first),
                                    std::make_reverse_iterator(shown_.begin() + shown_px))
                          .first.base();
    const auto first_row = static_cast<int>((first - composed_.begin()) / kWidth_px);
    // last is one past the last changed pixel, hence the - 1: a change at index 1919, the end of
    // row 2, gives last = 1920 and end_row = 1919 / 640 + 1 = 3, not 4.
    const auto end_row = static_cast<int>((last - composed_.begin() - 1) / kWidth_px) + 1;
    std::copy(composed_.begin() + first_row * kWidth_px, composed_.begin() + end_row * kWidth_px,
              shown_.begin() + first_row * kWidth_px);
    paint_rows(shown_, first_row, end_row, (kGraphicsHeight_px - height_px) / 2, rgba_);
    return true;
}

}  // namespace screen
