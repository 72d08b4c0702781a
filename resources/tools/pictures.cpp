/*
 * Paints the program's bitmaps and its icon from vector shapes at build time. Painters maps each
 * bitmap name to a function that makes a fresh Canvas, fills shapes onto it in order (later fills
 * cover earlier ones) and returns it. DrawBitmap looks a name up in that map, and DrawProgramIcon
 * paints the camera mark alone. Helpers draw the recurring motifs, each placed by a position and a
 * size so one drawing serves every scale. Coordinates are canvas pixels, with y growing downwards.
 */
#include "resources/tools/pictures.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

// The palette. Every colour here is opaque; translucent versions are made where needed with
// WithAlpha.
const Rgba kWhite{255, 255, 255, 255};
const Rgba kBrandBlue{44, 95, 147, 255};
const Rgba kSkyBlue{120, 170, 220, 255};
const Rgba kPaleBlue{214, 230, 246, 255};
const Rgba kTeal{40, 130, 120, 255};
const Rgba kPaleTeal{218, 238, 232, 255};
const Rgba kSlate{60, 70, 84, 255};
const Rgba kSilver{200, 206, 214, 255};
const Rgba kGreen{56, 158, 78, 255};
const Rgba kRed{206, 48, 48, 255};
const Rgba kAmber{245, 188, 40, 255};
// The face of dialogs and buttons in the usual GTK theme: the background of the pictures shown on them, so
// that they blend in (the bitmaps carry no transparency).
const Rgba kWindowFace{246, 245, 244, 255};
// The setup wizard's notebook pages are white in that theme: the background of the pictures shown on them.
const Rgba kPageFace = kWhite;

constexpr double kPi = 3.14159265358979323846;

// The program's mark: a rounded blue tile with a white camera on it, in the square (x, y, size).
void DrawCameraLogo(Canvas& canvas, double x, double y, double size) {
    // Positions are fractions of the square, so the mark scales: with x 0 and size 48, X(0.5) is
    // 24.
    auto X = [&](double fraction) { return x + fraction * size; };
    auto Y = [&](double fraction) { return y + fraction * size; };
    const Shape tile = RoundedRect(X(0.04), Y(0.04), X(0.96), Y(0.96), 0.2 * size);
    canvas.Fill(tile, kBrandBlue);
    // Both limits the translucent highlight ellipse to the tile, so it follows the rounded
    // corners.
    canvas.Fill(Both(tile, Ellipse(X(0.5), Y(0.05), 0.75 * size, 0.45 * size)), WithAlpha(kWhite, 40));
    // The viewfinder bump is filled before the body, which then covers its lower part. The lens
    // rings, the glint and the green dot go on top.
    canvas.Fill(RoundedRect(X(0.32), Y(0.24), X(0.52), Y(0.4), 0.04 * size), kWhite);
    canvas.Fill(RoundedRect(X(0.17), Y(0.33), X(0.83), Y(0.77), 0.08 * size), kWhite);
    canvas.Fill(Circle(X(0.5), Y(0.55), 0.18 * size), kBrandBlue);
    canvas.Fill(Circle(X(0.5), Y(0.55), 0.12 * size), kSkyBlue);
    canvas.Fill(Circle(X(0.46), Y(0.51), 0.04 * size), kWhite);
    canvas.Fill(Circle(X(0.73), Y(0.43), 0.035 * size), kGreen);
}

void DrawGlobe(Canvas& canvas, double cx, double cy, double r, Rgba sea, Rgba lines) {
    // The line width follows the radius but never drops below 1.2 pixels: r 19 gives 1.71, and r
    // 38 gives 3.42.
    const double w = std::max(1.2, r * 0.09);
    const Shape disc = Circle(cx, cy, r);
    canvas.Fill(disc, sea);
    canvas.Fill(Ring(cx, cy, r, r - w), lines);
    // The meridian is an ellipse with a thinner one taken out, leaving an elliptic outline with a
    // half-width of 0.45 r.
    canvas.Fill(Without(Ellipse(cx, cy, r * 0.45, r), Ellipse(cx, cy, r * 0.45 - w, r - w)), lines);
    canvas.Fill(Stroke({cx, cy - r}, {cx, cy + r}, w), lines);
    // The parallels reach r to each side of the centre, past the rim at their heights, so Both
    // cuts them to the disc; the vertical stroke is left unclipped.
    canvas.Fill(Both(disc, Stroke({cx - r, cy}, {cx + r, cy}, w)), lines);
    canvas.Fill(Both(disc, Stroke({cx - r, cy - r * 0.5}, {cx + r, cy - r * 0.5}, w)), lines);
    canvas.Fill(Both(disc, Stroke({cx - r, cy + r * 0.5}, {cx + r, cy + r * 0.5}, w)), lines);
}

void DrawMonitor(Canvas& canvas, double x, double y, double w, double h) {
    // The frame takes the top 75% of the height. The screen is inset by 6% at the left, the right
    // and the top. The neck spans 75 to 90% of the height, and the foot 88 to 100%.
    canvas.Fill(RoundedRect(x, y, x + w, y + h * 0.75, h * 0.06), kSlate);
    canvas.Fill(Polygon({{x + w * 0.06, y + h * 0.06},
                         {x + w * 0.94, y + h * 0.06},
                         {x + w * 0.94, y + h * 0.66},
                         {x + w * 0.06, y + h * 0.66}}),
                kSkyBlue);
    canvas.Fill(Polygon({{x + w * 0.42, y + h * 0.75},
                         {x + w * 0.58, y + h * 0.75},
                         {x + w * 0.62, y + h * 0.9},
                         {x + w * 0.38, y + h * 0.9}}),
                kSlate);
    canvas.Fill(RoundedRect(x + w * 0.25, y + h * 0.88, x + w * 0.75, y + h, h * 0.04), kSlate);
}

void DrawHouse(Canvas& canvas, double x, double y, double s, Rgba wall) {
    canvas.Fill(Polygon({{x + s * 0.5, y}, {x + s, y + s * 0.45}, {x, y + s * 0.45}}), kRed);
    // The wall starts at 0.42 s, above the roof's base at 0.45 s, and is filled after the roof, so
    // no gap shows between them.
    canvas.Fill(Polygon({{x + s * 0.12, y + s * 0.42},
                         {x + s * 0.88, y + s * 0.42},
                         {x + s * 0.88, y + s},
                         {x + s * 0.12, y + s}}),
                wall);
    canvas.Fill(Polygon({{x + s * 0.4, y + s * 0.62},
                         {x + s * 0.6, y + s * 0.62},
                         {x + s * 0.6, y + s},
                         {x + s * 0.4, y + s}}),
                kBrandBlue);
}

// A red disc with a white cross: "not available".
void DrawDenied(Canvas& canvas, double cx, double cy, double r) {
    canvas.Fill(Circle(cx, cy, r), kRed);
    // The cross's arms end 0.45 r from the centre on each axis and are 0.3 r thick, so they stay
    // inside the red disc.
    const double d = r * 0.45;
    canvas.Fill(Stroke({cx - d, cy - d}, {cx + d, cy + d}, r * 0.3), kWhite);
    canvas.Fill(Stroke({cx - d, cy + d}, {cx + d, cy - d}, r * 0.3), kWhite);
}

void DrawCheckMark(Canvas& canvas, double cx, double cy, double r) {
    canvas.Fill(Circle(cx, cy, r), kGreen);
    canvas.Fill(Ring(cx, cy, r, r * 0.9), WithAlpha(kSlate, 60));
    const double w = r * 0.22;
    canvas.Fill(Stroke({cx - r * 0.45, cy + r * 0.02}, {cx - r * 0.12, cy + r * 0.38}, w), kWhite);
    canvas.Fill(Stroke({cx - r * 0.12, cy + r * 0.38}, {cx + r * 0.5, cy - r * 0.36}, w), kWhite);
}

void DrawGear(Canvas& canvas, double cx, double cy, double r, Rgba colour, Rgba hole) {
    // The body circle of 0.74 r covers the inner ends of the teeth, which start at 0.5 r.
    Shape gear = Circle(cx, cy, r * 0.74);
    // Eight teeth are set 45 degrees apart. Each is a trapezoid from 0.5 r out to r, narrowing
    // from 0.17 r to 0.136 r on either side, rotated about the centre. With y growing downwards,
    // tooth 2 (90 degrees) points straight down.
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double a = tooth * kPi / 4;
        const double c = std::cos(a), s = std::sin(a);
        const double half = r * 0.17;
        auto rotated = [&](double along, double across) {
            return Point{cx + along * c - across * s, cy + along * s + across * c};
        };
        gear = Either(gear, Polygon({rotated(r * 0.5, -half), rotated(r, -half * 0.8), rotated(r, half * 0.8),
                                     rotated(r * 0.5, half)}));
    }
    canvas.Fill(gear, colour);
    canvas.Fill(Circle(cx, cy, r * 0.3), hole);
}

void DrawChip(Canvas& canvas, double x, double y, double s, Rgba body) {
    for (int pin = 0; pin < 4; ++pin) {
        // Pins sit at 0.27, 0.42, 0.57 and 0.72 of the side and run across the whole square. The
        // body filled afterwards covers their middles, leaving stubs on all four sides.
        const double at = s * (0.27 + pin * 0.15);
        canvas.Fill(Stroke({x + at, y}, {x + at, y + s}, s * 0.06), kSilver);
        canvas.Fill(Stroke({x, y + at}, {x + s, y + at}, s * 0.06), kSilver);
    }
    canvas.Fill(RoundedRect(x + s * 0.14, y + s * 0.14, x + s * 0.86, y + s * 0.86, s * 0.08), body);
    canvas.Fill(Circle(x + s * 0.28, y + s * 0.28, s * 0.05), WithAlpha(kWhite, 160));
}

// A block arrow pointing up (or down) centred at (cx, cy) with the given height.
void DrawBlockArrow(Canvas& canvas, double cx, double cy, double h, bool up, Rgba colour) {
    // sign makes a positive dy go up the canvas for an up arrow. With cy 110 and h 44, the tip
    // p(0, 0.5) lands at y 88, or at y 132 for a down arrow.
    const double sign = up ? 1 : -1;
    auto p = [&](double dx, double dy) { return Point{cx + dx * h, cy - sign * dy * h}; };
    canvas.Fill(Polygon({p(0, 0.5), p(0.42, 0.05), p(0.16, 0.05), p(0.16, -0.5), p(-0.16, -0.5),
                         p(-0.16, 0.05), p(-0.42, 0.05)}),
                colour);
}

// A banner: pale gradient under the title text at the left, a network of dots and the logo at the right,
// and a coloured stripe along the bottom.
Canvas DrawBanner(Rgba tint, Rgba accent) {
    Canvas canvas(680, 90, kWhite);
    canvas.HorizontalGradient(0, 0, 680, 90, kWhite, tint);
    // Both translucent ellipses are centred outside the canvas, so only parts of them brighten or
    // tint it.
    canvas.Fill(Ellipse(640, 150, 330, 110), WithAlpha(kWhite, 90));
    canvas.Fill(Ellipse(700, -40, 260, 80), WithAlpha(accent, 25));
    const Point nodes[] = {{440, 62}, {478, 30}, {515, 58}, {552, 24}, {560, 70}};
    for (std::size_t i = 0; i + 1 < std::size(nodes); ++i)
        canvas.Fill(Stroke(nodes[i], nodes[i + 1], 1.5), WithAlpha(accent, 90));
    for (const Point& node : nodes)
        canvas.Fill(Circle(node.x, node.y, 4.5), WithAlpha(accent, 150));
    // The mark's 62-pixel square starts at x 598 and y 12, so it ends 20 pixels from the right
    // edge and 16 from the bottom.
    DrawCameraLogo(canvas, 598, 12, 62);
    canvas.HorizontalGradient(0, 86, 680, 90, accent, kSkyBlue);
    return canvas;
}

// The tall picture at the left of a dialog: a blue gradient with soft waves and a motif near the top.
Canvas DrawLeftSide(const std::function<void(Canvas&)>& motif) {
    // The motif is called last, over the gradient and the waves; callers draw within this 140 by
    // 420 frame.
    Canvas canvas(140, 420, kWhite);
    canvas.VerticalGradient(0, 0, 140, 420, kBrandBlue, kSkyBlue);
    canvas.Fill(Ellipse(20, 420, 190, 120), WithAlpha(kWhite, 28));
    canvas.Fill(Ellipse(150, 470, 170, 140), WithAlpha(kWhite, 22));
    canvas.Fill(Circle(70, 110, 54), WithAlpha(kWhite, 36));
    motif(canvas);
    return canvas;
}

// The four flag combinations give privateIP, publicIP, UNPrivateIP and UNPublicIP: a globe or a
// house behind the monitor, plus the red cross when the address is not reachable.
Canvas NetworkPicture(bool publicAddress, bool reachable) {
    Canvas canvas(64, 64, kWindowFace);
    if (publicAddress)
        DrawGlobe(canvas, 42, 22, 19, kPaleBlue, kBrandBlue);
    else
        DrawHouse(canvas, 26, 2, 36, kPaleBlue);
    DrawMonitor(canvas, 4, 26, 40, 36);
    if (!reachable)
        DrawDenied(canvas, 50, 50, 12);
    return canvas;
}

Canvas ArrowPicture(bool up) {
    Canvas canvas(24, 16, kWindowFace);
    const double tip = up ? 4 : 12, base = up ? 12 : 4;
    canvas.Fill(Polygon({{12, tip}, {20, base}, {4, base}}), kBrandBlue);
    return canvas;
}

// The map is built once, on the first call, and kept for the life of the program. Its keys are the
// names draw_bitmaps accepts; an unknown name has no entry.
const std::map<std::string, std::function<Canvas()>>& Painters() {
    static const std::map<std::string, std::function<Canvas()>> painters = {
        {"banner1", [] { return DrawBanner(kPaleBlue, kBrandBlue); }},
        {"banner2", [] { return DrawBanner(kPaleTeal, kTeal); }},
        {"analyzing",
         [] {
             Canvas canvas(64, 64, kWindowFace);
             DrawGlobe(canvas, 26, 26, 22, kPaleBlue, kBrandBlue);
             canvas.Fill(Circle(40, 40, 13), WithAlpha(kWhite, 150));
             canvas.Fill(Ring(40, 40, 14, 10.5), kSlate);
             canvas.Fill(Stroke({50, 50}, {60, 60}, 6), kSlate);
             return canvas;
         }},
        {"privateIP", [] { return NetworkPicture(false, true); }},
        {"publicIP", [] { return NetworkPicture(true, true); }},
        {"UNPrivateIP", [] { return NetworkPicture(false, false); }},
        {"UNPublicIP", [] { return NetworkPicture(true, false); }},
        {"logo",
         [] {
             // The logo fills its whole 48-pixel square on white; EmbeddedResources_ProgramIcon
             // makes the program's icon from this bitmap.
             Canvas canvas(48, 48, kWhite);
             DrawCameraLogo(canvas, 0, 0, 48);
             return canvas;
         }},
        {"logo-norvale",
         [] {
             Canvas canvas(120, 40, kWindowFace);
             DrawCameraLogo(canvas, 2, 2, 36);
             // The brand's mark beside the logo: an eye-shaped lens and three rising bars.
             const Shape eye = Both(Circle(62, 34, 22), Circle(62, 6, 22));
             // The eye is where two circles of radius 22, with centres 28 apart, overlap. It runs
             // from y 12 to y 28, and at y 20 it reaches about 17 pixels to each side of x 62.
             canvas.Fill(eye, kBrandBlue);
             canvas.Fill(Circle(62, 20, 6), kWhite);
             canvas.Fill(Circle(62, 20, 3.5), kSkyBlue);
             // The bars start at x 86, 96 and 106 and rise to y 26, 18 and 10 from a common bottom
             // at 34; the tallest is teal.
             for (int bar = 0; bar < 3; ++bar) {
                 const double left = 86 + bar * 10, top = 26 - bar * 8;
                 canvas.Fill(RoundedRect(left, top, left + 7, 34, 2), bar == 2 ? kTeal : kSkyBlue);
             }
             return canvas;
         }},
        {"arrowup", [] { return ArrowPicture(true); }},
        {"arrowdown", [] { return ArrowPicture(false); }},
        {"mac_no",
         [] {
             Canvas canvas(48, 48, kWindowFace);
             DrawChip(canvas, 2, 2, 38, kBrandBlue);
             DrawDenied(canvas, 36, 36, 11);
             return canvas;
         }},
        {"reset",
         [] {
             Canvas canvas(64, 64, kWindowFace);
             canvas.Fill(RoundedRect(6, 20, 58, 56, 6), kSilver);
             canvas.Fill(RoundedRect(6, 20, 58, 28, 4), WithAlpha(kWhite, 120));
             canvas.Fill(Circle(18, 44, 3.5), kSlate);
             canvas.Fill(Circle(46, 32, 2.5), kGreen);
             canvas.Fill(Stroke({18, 44}, {30, 58}, 2.2), kBrandBlue);
             // A turning arrow above the device: "back to the factory settings".
             canvas.Fill(Both(Ring(32, 18, 14, 10), Polygon({{18, 2}, {64, 2}, {64, 30}, {32, 18}})),
                         kBrandBlue);
             canvas.Fill(Polygon({{14, 8}, {26, 14}, {14, 22}}), kBrandBlue);
             return canvas;
         }},
        {"accessWarning",
         [] {
             Canvas canvas(20, 20, kWindowFace);
             canvas.Fill(Polygon({{10, 1.5}, {19, 18}, {1, 18}}), kAmber);
             canvas.Fill(Stroke({10, 7}, {10, 12}, 2.2), kSlate);
             canvas.Fill(Circle(10, 15.2, 1.3), kSlate);
             return canvas;
         }},
        {"check_48",
         [] {
             Canvas canvas(48, 48, kPageFace);
             DrawCheckMark(canvas, 24, 24, 21);
             return canvas;
         }},
        {"unplugethernet",
         [] {
             Canvas canvas(96, 64, kPageFace);
             // The socket at the left, the loose plug with its cable at the right.
             canvas.Fill(RoundedRect(4, 16, 34, 48, 3), kSlate);
             canvas.Fill(
                 Polygon({{10, 22}, {28, 22}, {28, 38}, {23, 38}, {23, 42}, {15, 42}, {15, 38}, {10, 38}}),
                 Rgba{20, 24, 30, 255});
             canvas.Fill(RoundedRect(58, 22, 78, 42, 2), WithAlpha(kSkyBlue, 200));
             canvas.Fill(RoundedRect(54, 25, 60, 39, 1), kSilver);
             canvas.Fill(Stroke({78, 32}, {94, 32}, 7), kBrandBlue);
             // The cross sits in the gap between the socket, which ends at x 34, and the plug,
             // which starts at x 54.
             DrawDenied(canvas, 45, 32, 9);
             return canvas;
         }},
        {"setup2_32",
         [] {
             // White is the tab image list's mask colour, so only the gear shows.
             Canvas canvas(32, 32, kWhite);
             DrawGear(canvas, 16, 16, 14, kBrandBlue, kWhite);
             return canvas;
         }},
        {"leftside_accessinfo",
         [] {
             return DrawLeftSide([](Canvas& canvas) {
                 DrawGlobe(canvas, 70, 105, 38, kPaleBlue, kBrandBlue);
                 canvas.Fill(Ring(92, 140, 14, 9), kWhite);
                 canvas.Fill(Ring(108, 150, 14, 9), kAmber);
             });
         }},
        {"leftside_firmwareupgrade",
         [] {
             return DrawLeftSide([](Canvas& canvas) {
                 DrawChip(canvas, 34, 74, 72, kSlate);
                 DrawBlockArrow(canvas, 70, 110, 44, true, kGreen);
             });
         }},
        {"leftside_manualsetup",
         [] {
             return DrawLeftSide([](Canvas& canvas) {
                 DrawGear(canvas, 62, 102, 40, kWhite, kSkyBlue);
                 canvas.Fill(Stroke({84, 124}, {116, 156}, 10), kAmber);
                 canvas.Fill(Ring(84, 124, 12, 6), kAmber);
             });
         }},
        {"leftside_smartsetup",
         [] {
             return DrawLeftSide([](Canvas& canvas) {
                 std::vector<Point> star;
                 // Ten points, 36 degrees apart, alternate between radius 42 and radius 17,
                 // starting straight up: point 0 is at (70, 62). Together they make a five-pointed
                 // star centred at (70, 104).
                 for (int i = 0; i < 10; ++i) {
                     const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 17 : 42;
                     star.push_back({70 + r * std::cos(a), 104 + r * std::sin(a)});
                 }
                 canvas.Fill(Polygon(star), kAmber);
                 canvas.Fill(Stroke({24, 170}, {56, 138}, 7), kWhite);
                 canvas.Fill(Circle(112, 60, 5), kWhite);
                 canvas.Fill(Circle(30, 64, 3.5), kWhite);
             });
         }},
    };
    return painters;
}

} // namespace

// Each call paints a fresh canvas. The result is nullopt for a name with no painter, which
// draw_bitmaps reports as an error.
std::optional<Canvas> DrawBitmap(const std::string& name) {
    const auto painter = Painters().find(name);
    if (painter == Painters().end())
        return std::nullopt;
    return painter->second();
}

Canvas DrawProgramIcon(int size) {
    // The transparent background keeps the PNG's corners clear around the rounded tile, unlike the
    // BMPs, which are laid over white.
    Canvas canvas(size, size, Rgba{255, 255, 255, 0});
    DrawCameraLogo(canvas, 0, 0, size);
    return canvas;
}
