/*
 * Implements shapes as point-inside tests and the Canvas that fills them. A Shape maps a
 * pixel-space point to inside or outside. Circle, Polygon, Stroke and the others capture their
 * geometry by value, and Without, Either and Both combine shapes into new ones. Canvas::Fill
 * measures each pixel's coverage of a shape on a 4x4 grid and hands it to Blend, which composites
 * the colour over the stored pixel. The gradients and Paste reach Blend with full coverage, while
 * ClipTo scales the existing alpha by coverage instead.
 */
#include "resources/tools/raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kSubsamples = 4;

// Rounds to the nearest integer, then clamps, so 255.6 gives 255 and -3 gives 0. Mix relies on
// this when t lies outside 0 to 1.
std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The share of the pixel's 4x4 sample points that lie inside the shape.
double Coverage(const Shape& shape, int x, int y) {
    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in each direction. A shape
    // covering the left half of a pixel hits 8 of 16, for a coverage of 0.5.
    int hits = 0;
    for (int sy = 0; sy < kSubsamples; ++sy)
        for (int sx = 0; sx < kSubsamples; ++sx)
            hits += shape(x + (sx + 0.5) / kSubsamples, y + (sy + 0.5) / kSubsamples);
    return static_cast<double>(hits) / (kSubsamples * kSubsamples);
}

} // namespace

Rgba Mix(Rgba from, Rgba to, double t) {
    return {Channel(from.r + (to.r - from.r) * t), Channel(from.g + (to.g - from.g) * t),
            Channel(from.b + (to.b - from.b) * t), Channel(from.a + (to.a - from.a) * t)};
}

Rgba WithAlpha(Rgba colour, std::uint8_t alpha) {
    colour.a = alpha;
    return colour;
}

Shape Circle(double cx, double cy, double radius) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape Ellipse(double cx, double cy, double radiusX, double radiusY) {
    return [=](double x, double y) {
        const double dx = (x - cx) / radiusX, dy = (y - cy) / radiusY;
        return dx * dx + dy * dy <= 1;
    };
}

Shape Ring(double cx, double cy, double outerRadius, double innerRadius) {
    return Without(Circle(cx, cy, outerRadius), Circle(cx, cy, innerRadius));
}

Shape RoundedRect(double left, double top, double right, double bottom, double radius) {
    return [=](double x, double y) {
        if (x < left || x > right || y < top || y > bottom)
            return false;
        // This is the distance from the nearest corner circle's centre, and it is zero on an axis
        // once the point lies between the corners. Straight edges therefore pass, and only the
        // corners are rounded.
        const double dx = std::max({left + radius - x, 0.0, x - (right - radius)});
        const double dy = std::max({top + radius - y, 0.0, y - (bottom - radius)});
        return dx * dx + dy * dy <= radius * radius;
    };
}

Shape Polygon(std::vector<Point> corners) {
    return [corners = std::move(corners)](double x, double y) {
        bool inside = false;
        // j trails i by one and starts at the last corner, so each edge is tested once. The first
        // condition holds only when the edge's ends lie on opposite sides of y, which also keeps
        // b.y - a.y away from zero.
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Point& a = corners[i];
            const Point& b = corners[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    };
}

Shape Stroke(Point from, Point to, double width) {
    return [=](double x, double y) {
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double lengthSquared = dx * dx + dy * dy;
        // Projects the point onto the segment. Clamping t to the segment's ends gives the round
        // caps, and a zero-length stroke becomes a disc of diameter width around from.
        double t = lengthSquared > 0 ? ((x - from.x) * dx + (y - from.y) * dy) / lengthSquared : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double px = from.x + t * dx - x, py = from.y + t * dy - y;
        return px * px + py * py <= width * width / 4;
    };
}

Shape Without(Shape shape, Shape hole) {
    return [=](double x, double y) { return shape(x, y) && !hole(x, y); };
}

Shape Either(Shape first, Shape second) {
    return [=](double x, double y) { return first(x, y) || second(x, y); };
}

Shape Both(Shape first, Shape second) {
    return [=](double x, double y) { return first(x, y) && second(x, y); };
}

Canvas::Canvas(int width, int height, Rgba background)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, background) {}

void Canvas::Blend(int x, int y, Rgba colour, double coverage) {
    Rgba& pixel = m_pixels[static_cast<std::size_t>(y) * m_width + x];
    // Zero coverage or a fully transparent colour returns below, which also keeps total from being
    // zero in the divisions.
    const double alpha = coverage * colour.a / 255.0;
    if (alpha <= 0)
        return;
    // "Over" compositing, so that a transparent canvas keeps the shape's own colour at its edges.
    const double below = pixel.a / 255.0 * (1 - alpha);
    const double total = alpha + below;
    pixel.r = Channel((colour.r * alpha + pixel.r * below) / total);
    pixel.g = Channel((colour.g * alpha + pixel.g * below) / total);
    pixel.b = Channel((colour.b * alpha + pixel.b * below) / total);
    pixel.a = Channel(total * 255);
}

void Canvas::Fill(const Shape& shape, Rgba colour) {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x)
            Blend(x, y, colour, Coverage(shape, x, y));
    }
}

void Canvas::VerticalGradient(int left, int top, int right, int bottom, Rgba from, Rgba to) {
    for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y) {
        // t runs from 0 on the rectangle's first row to 1 on its last: top 0, bottom 5 gives 0,
        // 0.25, 0.5, 0.75 and 1. Rows and columns outside the canvas are skipped, but t is still
        // measured from the unclipped edges.
        const Rgba colour = Mix(from, to, bottom - top > 1 ? double(y - top) / (bottom - top - 1) : 0);
        for (int x = std::max(left, 0); x < std::min(right, m_width); ++x)
            Blend(x, y, colour, 1);
    }
}

void Canvas::HorizontalGradient(int left, int top, int right, int bottom, Rgba from, Rgba to) {
    for (int x = std::max(left, 0); x < std::min(right, m_width); ++x) {
        const Rgba colour = Mix(from, to, right - left > 1 ? double(x - left) / (right - left - 1) : 0);
        for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y)
            Blend(x, y, colour, 1);
    }
}

// Pixels that land outside this canvas are skipped, so a picture may overhang any edge.
void Canvas::Paste(const Canvas& picture, int x, int y) {
    for (int py = 0; py < picture.Height(); ++py)
        for (int px = 0; px < picture.Width(); ++px)
            if (x + px >= 0 && x + px < m_width && y + py >= 0 && y + py < m_height)
                Blend(x + px, y + py, picture.At(px, py), 1);
}

void Canvas::ClipTo(const Shape& shape) {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            Rgba& pixel = m_pixels[static_cast<std::size_t>(y) * m_width + x];
            // Only alpha changes and the colour channels stay, so a pixel at coverage 0.5 keeps
            // its colour at half its opacity.
            pixel.a = Channel(pixel.a * Coverage(shape, x, y));
        }
    }
}
