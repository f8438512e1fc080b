#pragma once
// The orbit screen's 640 x 480 pixels turned into terminal output with libchafa, one terminal
// cell per 8 x 16 text cell. In the symbol modes every lit pixel lights the whole dot (braille)
// or block it falls in before libchafa chooses the symbols: a one-pixel trajectory would
// otherwise be averaged away. The result is kept until the pixels change.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "backends/terminal/graphics_mode.hpp"
#include "screen/frame.hpp"
#include "screen/picture.hpp"

struct ChafaCanvas;
struct ChafaTermInfo;

namespace backends::terminal {

using screen::kColumns;
using screen::kGraphicsRows;
using screen::Pixels;
using screen::RgbaPixels;

using Symbols = std::array<char32_t, kColumns * kGraphicsRows>;

class OrbitRender {
  public:
    // cell_width_px and cell_height_px: the size of a terminal cell in real pixels, used by
    // the pixel modes to fill exactly 80 x 30 cells.
    OrbitRender(GraphicsMode mode, int cell_width_px, int cell_height_px);
    ~OrbitRender();
    OrbitRender(const OrbitRender&) = delete;
    OrbitRender& operator=(const OrbitRender&) = delete;

    // Counts the changes of the pixels drawn: a pixel image needs writing again only then.
    [[nodiscard]] unsigned long revision() const { return revision_; }

    // Symbol modes: the symbol of every cell of the 80 x 30 grid, row-major.
    const Symbols& symbols(const Pixels& pixels);

    // Pixel modes: the control sequence that draws the whole screen at the cursor, in place of
    // any image drawn before.
    const std::string& image(const Pixels& pixels);

    // Pixel modes: what takes the last image off the screen. A kitty terminal keeps its images
    // above the text until told to delete them; a sixel image is in the cells, and whatever is
    // written there next replaces it.
    [[nodiscard]] std::string_view erase() const;

  private:
    bool update(const Pixels& pixels);  // true when the pixels differ from the last ones drawn

    GraphicsMode mode_;
    ChafaCanvas* canvas_ = nullptr;
    ChafaTermInfo* term_info_ = nullptr;
    Pixels last_{};
    std::unique_ptr<RgbaPixels> rgba_ = std::make_unique<RgbaPixels>();  // what libchafa is given
    bool drawn_ = false;
    unsigned long revision_ = 0;
    Symbols symbols_{};
    std::string image_;
};

}  // namespace backends::terminal
