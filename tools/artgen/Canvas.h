// Drawing helpers over cairo: owned surfaces, colours, soft masks (blurred shadows and glows) and common paths.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace art {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with a separate alpha, the way palettes are usually written down.
Rgba Hex(std::uint32_t rgb, double a = 1.0);
Rgba Mix(const Rgba& x, const Rgba& y, double t);
Rgba Lighter(const Rgba& c, double t);  // towards white
Rgba Darker(const Rgba& c, double t);   // towards black
Rgba WithAlpha(const Rgba& c, double a);

void SetColor(cairo_t* cr, const Rgba& c);

// A path builder: draws a path (no fill, no stroke) on the given context.
using PathFn = std::function<void(cairo_t*)>;

struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

struct Stop {
    double offset;
    Rgba color;
};
Pattern Linear(double x0, double y0, double x1, double y1, const std::vector<Stop>& stops);
Pattern Radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1, const std::vector<Stop>& stops);

// An ARGB picture with its own drawing context.
class Image {
public:
    Image(int width, int height);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_t* Cr() const { return cr_; }
    cairo_surface_t* Surface() const { return surface_; }
    // Throws std::runtime_error when the file cannot be written.
    void SavePng(const std::string& path) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A coverage mask the size of a picture; used for blurred shadows, glows and inner shadows.
class Mask {
public:
    Mask(int width, int height);
    ~Mask();
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    void CopyFrom(const Mask& other);  // same size expected
    void Fill(const PathFn& path, double alpha = 1.0);
    void Stroke(const PathFn& path, double lineWidth, double alpha = 1.0,
                cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND);
    // Three box passes per axis approximate a gaussian of about the given radius.
    void Blur(double radius);
    void Invert();
    void Shift(int dx, int dy);           // uncovered edges take the value of the nearest pixel
    void MultiplyBy(const Mask& other);   // coverage intersection
    void Scale(double factor);
    // Free drawing on the coverage itself: opaque source adds, CAIRO_OPERATOR_CLEAR cuts away.
    void Draw(const std::function<void(cairo_t*)>& fn);
    // Paints the source through this mask onto the context, at the given offset.
    void PaintOnto(cairo_t* cr, cairo_pattern_t* source, double dx = 0, double dy = 0) const;
    void PaintOnto(cairo_t* cr, const Rgba& color, double dx = 0, double dy = 0) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
};

// Soft effects; w and h are the picture size.
void DropShadow(cairo_t* cr, int w, int h, const PathFn& path, double dx, double dy, double blur, const Rgba& color);
void Glow(cairo_t* cr, int w, int h, const PathFn& path, double strokeWidth, double blur, const Rgba& color);
void InnerShadow(cairo_t* cr, int w, int h, const PathFn& path, double dx, double dy, double blur, const Rgba& color);

void Fill(cairo_t* cr, const PathFn& path, const Rgba& color);
void Fill(cairo_t* cr, const PathFn& path, cairo_pattern_t* pattern);
void Stroke(cairo_t* cr, const PathFn& path, double width, const Rgba& color);

// Paths.
PathFn RoundRect(double x, double y, double w, double h, double r);
PathFn Circle(double cx, double cy, double r);
PathFn Ellipse(double cx, double cy, double rx, double ry);
// A star with softly rounded tips; rotation 0 puts a tip straight up.
PathFn StarShape(double cx, double cy, double outer, double inner, int points = 5, double rotation = 0,
                 double roundness = 0.18);
PathFn Polygon(const std::vector<std::pair<double, double>>& pts);
PathFn Union(std::vector<PathFn> parts);

// Deterministic randomness so every run draws the same pictures. The engine's raw output is fixed by the
// standard; the library's distributions are not, so the mapping to ranges is done here.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : gen_(seed) {}
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(gen_()) / 4294967296.0); }
    int Int(int lo, int hi) { return lo + static_cast<int>(gen_() % static_cast<std::uint32_t>(hi - lo + 1)); }

private:
    std::mt19937 gen_;
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace art
