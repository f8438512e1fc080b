#pragma once
// The frame in colour, as the screens show it: the palette's colours as opaque RGBA, one place
// for the window, the page and the terminal's pictures in pixels.

#include <array>
#include <cstdint>

#include "screen/frame.hpp"

namespace screen {

inline constexpr int kRgbaBytes = 4;
// The whole 640 x 480 surface, row-major, 4 bytes a pixel: red, green, blue, alpha.
using RgbaPixels = std::array<std::uint8_t, kWidth_px * kGraphicsHeight_px * kRgbaBytes>;

// The first height_px rows of pixels as opaque RGBA in their palette colours, centred in the 480
// rows of out between black bars.
void to_rgba(const Pixels& pixels, int height_px, RgbaPixels& out);

// What a screen shows of the frames it is given: compose(frame) in colour, a text-mode frame
// centred between black bars. It keeps what it showed last, so that only a change is shown.
class ShownPicture {
  public:
    // Takes the frame; false when its picture is the one shown already.
    bool update(const Frame& frame);

    [[nodiscard]] const RgbaPixels& rgba() const { return rgba_; }

  private:
    Pixels composed_{};
    Pixels shown_{};
    int shown_height_px_ = 0;  // 0 until something has been shown
    RgbaPixels rgba_{};
};

}  // namespace screen
