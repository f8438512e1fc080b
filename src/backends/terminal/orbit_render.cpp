#include "backends/terminal/orbit_render.hpp"

#include <chafa.h>

#include <algorithm>

namespace backends::terminal {

using screen::kCellHeight_px;
using screen::kCellWidth_px;
using screen::kGraphicsHeight_px;
using screen::kRgbaBytes;
using screen::kWidth_px;
using screen::to_rgba;

namespace {

struct DotSize {
    int width_px;
    int height_px;
};

// The part of an 8 x 16 cell that one dot or block of the mode's symbols covers.
DotSize dot_size(GraphicsMode mode) {
    switch (mode) {
        case GraphicsMode::Braille:
            return {4, 4};  // 2 x 4 dots
        case GraphicsMode::Blocks:
            return {4, 8};  // quadrants
        default:
            // ASCII has no shape for a quarter of a cell: a lit cell is a point, wherever in it.
            return {8, 16};
    }
}

ChafaSymbolTags symbol_tags(GraphicsMode mode) {
    switch (mode) {
        case GraphicsMode::Braille:
            return CHAFA_SYMBOL_TAG_BRAILLE;
        case GraphicsMode::Blocks:
            return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_QUAD |
                                                CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_SOLID);
        default:
            return CHAFA_SYMBOL_TAG_SPACE;  // and the point, added by itself
    }
}

constexpr gunichar kAsciiPoint = '*';

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr char32_t kBrailleBlank = U'\u2800';

ChafaCanvasConfig* symbol_config(GraphicsMode mode) {
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    ChafaSymbolMap* map = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(map, symbol_tags(mode));
    if (mode == GraphicsMode::Ascii) {
        chafa_symbol_map_add_by_range(map, kAsciiPoint, kAsciiPoint);
    }
    chafa_canvas_config_set_symbol_map(config, map);
    chafa_symbol_map_unref(map);
    // The orbit screen is colour 15 on black: shapes matter, colours are drawn by the backend.
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
    chafa_canvas_config_set_fg_color(config, kWhite);
    chafa_canvas_config_set_bg_color(config, 0);
    chafa_canvas_config_set_cell_geometry(config, kCellWidth_px, kCellHeight_px);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_work_factor(config, 0.2F);
    return config;
}

ChafaCanvasConfig* pixel_config(GraphicsMode mode, int cell_width_px, int cell_height_px) {
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_pixel_mode(
        config, mode == GraphicsMode::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_cell_geometry(config, cell_width_px, cell_height_px);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    return config;
}

// The pixels as opaque RGBA in white and black, each dot white where any of its pixels is lit.
void to_dots(const Pixels& pixels, DotSize dot, RgbaPixels& rgba) {
    rgba.fill(0xFF);
    for (int y0 = 0; y0 < kGraphicsHeight_px; y0 += dot.height_px) {
        for (int x0 = 0; x0 < kWidth_px; x0 += dot.width_px) {
            bool lit = false;
            for (int y = y0; y < y0 + dot.height_px && !lit; ++y) {
                const auto row = pixels.begin() + y * kWidth_px + x0;
                lit = std::any_of(row, row + dot.width_px, [](std::uint8_t p) { return p != 0; });
            }
            if (lit) {
                continue;
            }
            for (int y = y0; y < y0 + dot.height_px; ++y) {
                guint8* p = &rgba[(static_cast<std::size_t>(y) * kWidth_px + x0) * kRgbaBytes];
                for (int x = 0; x < dot.width_px; ++x, p += kRgbaBytes) {
                    p[0] = p[1] = p[2] = 0;
                }
            }
        }
    }
}

}  // namespace

OrbitRender::OrbitRender(GraphicsMode mode, int cell_width_px, int cell_height_px) : mode_(mode) {
    ChafaCanvasConfig* config = is_symbol_mode(mode)
                                    ? symbol_config(mode)
                                    : pixel_config(mode, cell_width_px, cell_height_px);
    chafa_canvas_config_set_geometry(config, kColumns, kGraphicsRows);
    canvas_ = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    if (!is_symbol_mode(mode)) {
        // The detected terminal may lack the sequences of a forced mode: take libchafa's own.
        ChafaTermDb* db = chafa_term_db_get_default();
        gchar** environment = g_get_environ();
        term_info_ = chafa_term_db_detect(db, environment);
        g_strfreev(environment);
        ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
        chafa_term_info_supplement(term_info_, fallback);
        chafa_term_info_unref(fallback);
    }
}

OrbitRender::~OrbitRender() {
    if (term_info_ != nullptr) {
        chafa_term_info_unref(term_info_);
    }
    chafa_canvas_unref(canvas_);
}

bool OrbitRender::update(const Pixels& pixels) {
    if (drawn_ && pixels == last_) {
        return false;
    }
    last_ = pixels;
    drawn_ = true;
    ++revision_;
    if (is_symbol_mode(mode_)) {
        to_dots(pixels, dot_size(mode_), *rgba_);
    } else {
        to_rgba(pixels, kGraphicsHeight_px, *rgba_);
    }
    chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_->data(), kWidth_px,
                                 kGraphicsHeight_px, kWidth_px * kRgbaBytes);
    return true;
}

const Symbols& OrbitRender::symbols(const Pixels& pixels) {
    if (update(pixels)) {
        for (int row = 0; row < kGraphicsRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                const char32_t symbol = chafa_canvas_get_char_at(canvas_, col, row);
                // The empty braille pattern is a blank: text around it then reads as text.
                symbols_[row * kColumns + col] = symbol == kBrailleBlank ? U' ' : symbol;
            }
        }
    }
    return symbols_;
}

const std::string& OrbitRender::image(const Pixels& pixels) {
    if (update(pixels)) {
        GString* out = chafa_canvas_print(canvas_, term_info_);
        image_.assign(erase());
        image_.append(out->str, out->len);
        g_string_free(out, TRUE);
    }
    return image_;
}

std::string_view OrbitRender::erase() const {
    // Deletes every image on the screen and frees its data: a redraw would otherwise pile up
    // one image more each time.
    return mode_ == GraphicsMode::Kitty ? "\x1b_Ga=d,d=A\x1b\\" : "";
}

}  // namespace backends::terminal
