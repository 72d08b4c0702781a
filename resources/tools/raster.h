// A small RGBA canvas for the build-time picture tool: shapes are filled with 4x4 supersampling so that
// edges come out smooth, and every fill blends over what is already there.
#ifndef SETROVA_RESOURCES_TOOLS_RASTER_H
#define SETROVA_RESOURCES_TOOLS_RASTER_H

#include <cstdint>
#include <functional>
#include <vector>

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

Rgba Mix(Rgba from, Rgba to, double t);
Rgba WithAlpha(Rgba colour, std::uint8_t alpha);

struct Point {
    double x, y;
};

// Whether a point (in pixel coordinates, pixel centres at +0.5) lies inside a shape.
using Shape = std::function<bool(double x, double y)>;

Shape Circle(double cx, double cy, double radius);
Shape Ellipse(double cx, double cy, double radiusX, double radiusY);
Shape Ring(double cx, double cy, double outerRadius, double innerRadius);
Shape RoundedRect(double left, double top, double right, double bottom, double radius);
// A convex or concave polygon, by the even-odd rule.
Shape Polygon(std::vector<Point> corners);
// A straight stroke with round ends.
Shape Stroke(Point from, Point to, double width);
// Points in the first shape and not in the second.
Shape Without(Shape shape, Shape hole);
Shape Either(Shape first, Shape second);
Shape Both(Shape first, Shape second);

class Canvas {
  public:
    Canvas(int width, int height, Rgba background);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgba At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }

    void Fill(const Shape& shape, Rgba colour);
    // A rectangle whose colour runs from `from` at its top (or left) edge to `to` at its bottom (or right).
    void VerticalGradient(int left, int top, int right, int bottom, Rgba from, Rgba to);
    void HorizontalGradient(int left, int top, int right, int bottom, Rgba from, Rgba to);
    // Draws another canvas with its top left corner at (x, y), blending by its alpha.
    void Paste(const Canvas& picture, int x, int y);
    // Makes pixels outside the shape transparent (for the icon's rounded corners).
    void ClipTo(const Shape& shape);

  private:
    void Blend(int x, int y, Rgba colour, double coverage);

    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;
};

#endif
