// One layout, in icon units (the icon is 1 x 1, y growing downward), serves both the pixels and
// the SVG, so the two pictures cannot drift apart. Pixels are coloured by their distance from
// each shape, which anti-aliases without supersampling; the orbit is the polyline through the
// accepted points, which keeps it a closed curve even at 16 pixels.

#include "app/icon.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "dialogue/builtin_setup.hpp"
#include "integrate/rkf45.hpp"
#include "model/deriv.hpp"
#include "records/case_params.hpp"
#include "screen/frame.hpp"

namespace app {

namespace {

// The world square shown: the whole orbit about L1 with a margin, Earth and Moon inside.
constexpr double kCentreX = 0.06;
constexpr double kHalfSide = 1.22;

constexpr double kCornerRadius = 0.16;  // of the rounded background square
constexpr double kOrbitWidth = 0.035;
constexpr double kEarthRadius = 0.075;
constexpr double kMoonRadius = 0.04;
constexpr double kMinStroke_px = 1.0;  // at small sizes the orbit would otherwise vanish

const screen::Rgb kBackground = screen::kPalette[1];  // dark blue
const screen::Rgb kOrbit = screen::kPalette[15];      // white, as the program plots
const screen::Rgb kEarth = screen::kPalette[11];      // light cyan
const screen::Rgb kMoon = screen::kPalette[7];        // light grey

struct Pos {
    double u, v;  // icon units, 0 to 1, v downward
};

Pos to_icon(const IconPoint& p) {
    return {(p.x - kCentreX + kHalfSide) / (2 * kHalfSide), (kHalfSide - p.y) / (2 * kHalfSide)};
}

double distance_to_segment(Pos p, Pos a, Pos b) {
    const double du = b.u - a.u;
    const double dv = b.v - a.v;
    const double length2 = du * du + dv * dv;
    double t = length2 > 0 ? ((p.u - a.u) * du + (p.v - a.v) * dv) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.u - (a.u + t * du), p.v - (a.v + t * dv));
}

// Signed distance from the rounded square's edge, negative inside.
double rounded_square_distance(Pos p) {
    const double qu = std::abs(p.u - 0.5) - (0.5 - kCornerRadius);
    const double qv = std::abs(p.v - 0.5) - (0.5 - kCornerRadius);
    const double outside = std::hypot(std::max(qu, 0.0), std::max(qv, 0.0));
    return outside + std::min(std::max(qu, qv), 0.0) - kCornerRadius;
}

// Coverage of a pixel by a shape whose edge is d pixels away (negative inside).
double coverage(double d_px) {
    return std::clamp(0.5 - d_px, 0.0, 1.0);
}

struct Colour {
    double r = 0, g = 0, b = 0, a = 0;
};

// Paints c with coverage over what is there (the "over" operator, straight alpha).
void paint(Colour& dst, screen::Rgb c, double cover) {
    const double a = cover + dst.a * (1 - cover);
    if (a <= 0) {
        return;
    }
    dst.r = (c.r * cover + dst.r * dst.a * (1 - cover)) / a;
    dst.g = (c.g * cover + dst.g * dst.a * (1 - cover)) / a;
    dst.b = (c.b * cover + dst.b * dst.a * (1 - cover)) / a;
    dst.a = a;
}

std::uint8_t to_byte(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

std::string hex(screen::Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

}  // namespace

IconOrbit icon_orbit() {
    auto [params, MU] = dialogue::builtin_setup(1);
    // DERIV reads the program-wide mass ratio: the icon's integration borrows it for the case's
    // own, and the one in force before is given back however the run ends.
    struct LendMU {
        double saved = model::MU;
        explicit LendMU(double MU) { model::MU = MU; }
        LendMU(const LendMU&) = delete;
        LendMU& operator=(const LendMU&) = delete;
        ~LendMU() { model::MU = saved; }
    } const lend(MU);
    const std::int16_t NEQ = 4;
    const double TOL = 1e-8;
    IconOrbit orbit{{{params.Y[1], params.Y[3]}}, MU};
    integrate::RKF45(NEQ, params.TI, params.TF, params.H, TOL, params.Y,
                     [&](double, const model::State& Y) {
                         orbit.points.push_back({Y[1], Y[3]});
                         return true;
                     });
    return orbit;
}

screen::IconImage icon_image(int size_px) {
    const IconOrbit orbit = icon_orbit();
    const double mu = orbit.MU;
    std::vector<Pos> path;
    path.reserve(orbit.points.size());
    for (const IconPoint& p : orbit.points) {
        path.push_back(to_icon(p));
    }
    const Pos earth = to_icon({-mu, 0});
    const Pos moon = to_icon({1 - mu, 0});
    const double size = size_px;
    const double half_stroke_px = std::max(kOrbitWidth * size, kMinStroke_px) / 2;

    screen::IconImage image{size_px,
                            std::vector<std::uint8_t>(static_cast<std::size_t>(size_px) *
                                                      static_cast<std::size_t>(size_px) * 4)};
    for (int row = 0; row < size_px; ++row) {
        for (int col = 0; col < size_px; ++col) {
            const Pos p{(col + 0.5) / size, (row + 0.5) / size};
            Colour pixel;
            paint(pixel, kBackground, coverage(rounded_square_distance(p) * size));
            double orbit_distance = 1e9;
            for (std::size_t i = 1; i < path.size(); ++i) {
                orbit_distance =
                    std::min(orbit_distance, distance_to_segment(p, path[i - 1], path[i]));
            }
            paint(pixel, kOrbit, coverage(orbit_distance * size - half_stroke_px));
            const auto disc = [&](Pos centre, double radius) {
                return coverage((std::hypot(p.u - centre.u, p.v - centre.v) - radius) * size);
            };
            paint(pixel, kEarth, disc(earth, kEarthRadius));
            paint(pixel, kMoon, disc(moon, kMoonRadius));
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(row) * size_px + col) * 4];
            out[0] = to_byte(pixel.r);
            out[1] = to_byte(pixel.g);
            out[2] = to_byte(pixel.b);
            out[3] = to_byte(pixel.a * 255);
        }
    }
    return image;
}

std::string icon_svg() {
    const IconOrbit orbit = icon_orbit();
    const double mu = orbit.MU;
    const double side = 256;  // the SVG's own units; it scales freely
    auto number = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return std::string(text);
    };
    std::string points;
    for (const IconPoint& p : orbit.points) {
        const Pos q = to_icon(p);
        if (!points.empty()) {
            points += ' ';
        }
        points += number(q.u * side) + "," + number(q.v * side);
    }
    const Pos earth = to_icon({-mu, 0});
    const Pos moon = to_icon({1 - mu, 0});
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 "
        "256\">\n";
    svg += "  <title>trajek: the periodic orbit about L1</title>\n";
    svg += "  <rect width=\"256\" height=\"256\" rx=\"" + number(kCornerRadius * side) +
           "\" fill=\"" + hex(kBackground) + "\"/>\n";
    svg += "  <polyline fill=\"none\" stroke=\"" + hex(kOrbit) + "\" stroke-width=\"" +
           number(kOrbitWidth * side) + "\" stroke-linejoin=\"round\" points=\"" + points +
           "\"/>\n";
    svg += "  <circle cx=\"" + number(earth.u * side) + "\" cy=\"" + number(earth.v * side) +
           "\" r=\"" + number(kEarthRadius * side) + "\" fill=\"" + hex(kEarth) + "\"/>\n";
    svg += "  <circle cx=\"" + number(moon.u * side) + "\" cy=\"" + number(moon.v * side) +
           "\" r=\"" + number(kMoonRadius * side) + "\" fill=\"" + hex(kMoon) + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace app
