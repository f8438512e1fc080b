#include "app/icon.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "model/deriv.hpp"

namespace {

struct Pixel {
    int r, g, b, a;
};

Pixel pixel_at(const screen::IconImage& image, int col, int row) {
    const std::size_t i = (static_cast<std::size_t>(row) * image.size_px + col) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

TEST(IconOrbit, IsCaseOneFromItsInitialStateRoundToIt) {
    model::MU = 0.5;
    const app::IconOrbit orbit = app::icon_orbit();
    EXPECT_EQ(model::MU, 0.5);  // the dialogue's mass ratio is left alone
    EXPECT_EQ(orbit.MU, 0.012155092);
    ASSERT_GT(orbit.points.size(), 100u);
    EXPECT_EQ(orbit.points.front().x, 0.300000161);
    EXPECT_EQ(orbit.points.front().y, 0.0);
    // One period: the orbit closes on itself.
    EXPECT_NEAR(orbit.points.back().x, 0.300000161, 1e-3);
    EXPECT_NEAR(orbit.points.back().y, 0.0, 1e-3);
}

TEST(IconImage, SameOrbitAtEverySize) {
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const screen::IconImage image = app::icon_image(size);
        ASSERT_EQ(image.size_px, size);
        ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(size * size * 4));
        // The rounded square leaves its corner pixel out and covers its centre.
        EXPECT_LT(pixel_at(image, 0, 0).a, 64);
        EXPECT_EQ(pixel_at(image, size / 2, size / 8).a, 255);
        // The orbit is a white curve on the dark blue, not a dot: at least as many near-white
        // pixels as the icon is wide (neither the cyan Earth nor the grey Moon counts).
        int lit = 0;
        for (int row = 0; row < size; ++row) {
            for (int col = 0; col < size; ++col) {
                const Pixel p = pixel_at(image, col, row);
                lit += p.r > 0xC0 && p.g > 0xC0 && p.b > 0xC0 ? 1 : 0;
            }
        }
        EXPECT_GE(lit, size);
    }
}

TEST(IconImage, EarthAndMoonSitOnTheXAxisWhereTheOrbitIsNot) {
    const screen::IconImage image = app::icon_image(256);
    // The world square is 2.44 wide about x = 0.06: the Earth's centre is at pixel column
    // (−0.012155092 − 0.06 + 1.22) / 2.44 × 256 ≈ 120.4, the Moon's at ≈ 225.3, both on row 128.
    const Pixel earth = pixel_at(image, 120, 127);
    EXPECT_EQ(earth.r, 0x55);
    EXPECT_EQ(earth.g, 0xFF);
    EXPECT_EQ(earth.b, 0xFF);
    const Pixel moon = pixel_at(image, 225, 127);
    EXPECT_EQ(moon.r, 0xAA);
    EXPECT_EQ(moon.g, 0xAA);
    EXPECT_EQ(moon.b, 0xAA);
}

TEST(IconSvg, IsThePolylineOfTheSameOrbit) {
    const std::string svg = app::icon_svg();
    const std::size_t start = svg.find("points=\"");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = svg.find('"', start + 8);
    const std::string points = svg.substr(start + 8, end - start - 8);
    std::size_t pairs = 0;
    for (const char c : points) {
        pairs += c == ',' ? 1 : 0;
    }
    EXPECT_EQ(pairs, app::icon_orbit().points.size());
    // The first point: x = 0.300000161 is (0.300000161 - 0.06 + 1.22) / 2.44 of the 256 units.
    EXPECT_EQ(points.substr(0, points.find(' ')), "153.18,128.00");
    EXPECT_NE(svg.find("<circle"), std::string::npos);
}

}  // namespace
