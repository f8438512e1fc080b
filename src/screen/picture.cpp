#include "screen/picture.hpp"

#include <algorithm>

namespace screen {

void to_rgba(const Pixels& pixels, int height_px, RgbaPixels& out) {
    const auto shown_px = static_cast<std::size_t>(height_px) * kWidth_px;
    const auto top_px = static_cast<std::size_t>((kGraphicsHeight_px - height_px) / 2) * kWidth_px;
    const auto bottom_px = top_px + shown_px;
    constexpr Rgb kBlack = kPalette[0];
    for (std::size_t i = 0; i < static_cast<std::size_t>(kWidth_px) * kGraphicsHeight_px; ++i) {
        const Rgb colour =
            i >= top_px && i < bottom_px ? kPalette[pixels[i - top_px] & 0x0F] : kBlack;
        std::uint8_t* rgba = out.data() + i * kRgbaBytes;
        rgba[0] = colour.r;
        rgba[1] = colour.g;
        rgba[2] = colour.b;
        rgba[3] = 0xFF;
    }
}

bool ShownPicture::update(const Frame& frame) {
    compose(frame, composed_);
    const int height_px = frame.height_px();
    const auto shown_px = static_cast<std::size_t>(height_px) * kWidth_px;
    if (height_px == shown_height_px_ &&
        std::equal(composed_.begin(), composed_.begin() + shown_px, shown_.begin())) {
        return false;
    }
    std::copy_n(composed_.begin(), shown_px, shown_.begin());
    shown_height_px_ = height_px;
    to_rgba(shown_, height_px, rgba_);
    return true;
}

}  // namespace screen
