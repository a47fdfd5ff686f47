// Drawing helpers over cairo: owned surfaces, colours, soft masks and common paths.
#include "Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace art {

// Wraps cairo for the picture generators: colours and gradients, an ARGB image that saves itself
// as PNG, a one-channel mask for soft effects, and path builders. A shape is a PathFn, a stored
// function that appends its outline to a context, so one shape can be filled, stroked and shadowed
// in turn. Shadows and glows draw the shape into a temporary Mask, blur its coverage as floats and
// paint a colour through the result. Mask paths use the mask's own pixel coordinates, not the
// target context's transform, so the mask must be large enough for the shape. Failures to write a
// picture are thrown as runtime_error.
Rgba Hex(std::uint32_t rgb, double a) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

// Runs from x at t = 0 to y at t = 1, alpha included. t is not clamped, so values outside that
// range extrapolate.
Rgba Mix(const Rgba& x, const Rgba& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// The white end takes the colour's own alpha, so lightening leaves opacity unchanged; Darker does
// the same with black.
Rgba Lighter(const Rgba& c, double t) { return Mix(c, {1, 1, 1, c.a}, t); }
Rgba Darker(const Rgba& c, double t) { return Mix(c, {0, 0, 0, c.a}, t); }
Rgba WithAlpha(const Rgba& c, double a) { return {c.r, c.g, c.b, a}; }

void SetColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

static void AddStops(cairo_pattern_t* p, const std::vector<Stop>& stops) {
    for (const auto& s : stops) {
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
    }
}

// Offsets run from 0 at the first point to 1 at the second, and cairo continues the end colours
// beyond them. The points are read in the user space in force when the pattern is set as source.
Pattern Linear(double x0, double y0, double x1, double y1, const std::vector<Stop>& stops) {
    Pattern p(cairo_pattern_create_linear(x0, y0, x1, y1));
    AddStops(p.get(), stops);
    return p;
}

// Offset 0 lies on the first circle and 1 on the second. Placing a small first circle off the
// centre of the second moves the highlight aside, as on a lit ball.
Pattern Radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1, const std::vector<Stop>& stops) {
    Pattern p(cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1));
    AddStops(p.get(), stops);
    return p;
}

// The context is created from the surface, so surface_ has to be initialised first. A new surface
// starts fully transparent.
Image::Image(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Image::~Image() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {

// Every pixel at full alpha (then cairo's premultiplied pixels are the plain colours).
bool IsOpaque(cairo_surface_t* surface) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows can be padded, so they are stepped by the stride in bytes rather than by width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // Cairo stores a pixel as one native-endian word with alpha in the top byte, so the shift
        // works in either byte order. A single pixel below 255 decides against the RGB writer.
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// An opaque picture as 8-bit RGB with every row Sub-filtered. For the smooth full-screen backgrounds
// that is both smaller than libpng's adaptive choice (which picks Paeth for most of their rows) and
// much quicker to decode: Paeth is the slowest filter to undo, and the game decodes a background each
// time a screen opens.
void WriteOpaquePng(cairo_surface_t* surface, const std::string& path) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Closes the file on each way out, including the throws below.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Covers both failures, since info stays null when png is null; libpng accepts a null struct
    // or info here.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot write " + path + ": out of memory");
    }
    // Allocated before setjmp, so that an error jump does not skip its construction or lose the
    // buffer; the throw then frees it.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    // setjmp returns 0 at first. When a libpng call below fails, control comes back here with a
    // nonzero value, the structs are freed and the error becomes an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Picks red, green and blue out of the word by shifts and drops alpha. The values need
            // no unpremultiplying because callers pass opaque pictures.
            row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>(in[x] >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(in[x] >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(in[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The last bytes can still sit in the stdio buffer, so a full disk may show up here, and the
    // result of the fclose in the deleter is not looked at.
    if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void Image::SavePng(const std::string& path) const {
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(surface_);
    if (IsOpaque(surface_)) {
        WriteOpaquePng(surface_, path);
        return;
    }
    // Pictures with some transparency go through cairo's writer, which keeps alpha and undoes the
    // premultiplication.
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

// One byte of coverage per pixel, starting at 0. The drawing methods each open their own context,
// so transforms and line settings do not carry over from one call to the next.
Mask::Mask(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)) {}

Mask::~Mask() { cairo_surface_destroy(surface_); }

// Coverage builds up with cairo's default operator: two fills at 0.5 over the same spot give 0.5 +
// 0.5 * 0.5 = 0.75. The black does not matter, as the surface keeps alpha alone.
void Mask::Fill(const PathFn& path, double alpha) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    path(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
}

void Mask::Stroke(const PathFn& path, double lineWidth, double alpha, cairo_line_cap_t cap) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, cap);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path(cr);
    cairo_stroke(cr);
    cairo_destroy(cr);
}

// For drawing that Fill and Stroke do not cover: fn gets an opaque source with round caps and
// joins, and has to do its own filling or stroking.
void Mask::Draw(const std::function<void(cairo_t*)>& fn) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fn(cr);
    cairo_destroy(cr);
}

namespace {

// Reads the A8 surface into floats and back, so that the passes do not lose precision.
std::vector<float> ReadMask(cairo_surface_t* s, int w, int h) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Packed without row padding, so a pixel is at y * w + x; the blur uses w as its step down a
    // column.
    std::vector<float> v(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) v[static_cast<size_t>(y) * w + x] = data[y * stride + x] / 255.0f;
    }
    return v;
}

void WriteMask(cairo_surface_t* s, int w, int h, const std::vector<float>& v) {
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Clamped because Scale can exceed 1 and the running sums can drift slightly out of
            // range, which would wrap in a byte.
            const float f = std::clamp(v[static_cast<size_t>(y) * w + x], 0.0f, 1.0f);
            data[y * stride + x] = static_cast<unsigned char>(std::lround(f * 255.0f));
        }
    }
    // Tells cairo that the pixels changed behind its back, so that later drawing does not use
    // stale data.
    cairo_surface_mark_dirty(s);
}

// One running-sum box pass along a line of n samples spaced by step; outside the picture counts as empty.
void BoxLine(float* line, int n, int step, int r, std::vector<float>& tmp) {
    // Results are collected in tmp because the running sum still needs the original samples to
    // subtract them later.
    tmp.assign(static_cast<size_t>(n), 0.0f);
    const float norm = 1.0f / static_cast<float>(2 * r + 1);
    float sum = 0;
    // Fills the window around sample 0. Positions before the line add nothing but still count in
    // norm, so coverage fades at the picture's edge.
    for (int i = -r; i <= r; ++i) {
        if (i >= 0 && i < n) sum += line[static_cast<ptrdiff_t>(i) * step];
    }
    for (int i = 0; i < n; ++i) {
        tmp[static_cast<size_t>(i)] = sum * norm;
        // Slides the window by one: the sample at i - r leaves and the one at i + r + 1 enters, so
        // the cost does not depend on r. Three samples of 1 with r = 1 give sums 2, 3, 2 and
        // results 2/3, 1, 2/3.
        const int out = i - r, in = i + r + 1;
        if (out >= 0 && out < n) sum -= line[static_cast<ptrdiff_t>(out) * step];
        if (in >= 0 && in < n) sum += line[static_cast<ptrdiff_t>(in) * step];
    }
    for (int i = 0; i < n; ++i) line[static_cast<ptrdiff_t>(i) * step] = tmp[static_cast<size_t>(i)];
}

}  // namespace

void Mask::Blur(double radius) {
    // Radii this small leave the mask as it is, so a blur of 0 gives a hard-edged shadow.
    if (radius < 0.5) return;
    // Three boxes of width b have the variance of a gaussian with sigma = radius / 2.
    const int box = std::max(1, static_cast<int>(std::lround(std::sqrt(radius * radius + 1.0))));
    // The window used is 2r + 1 wide. Radius 8 gives a box of 8, r = 4 and a window of 9; radius
    // 0.5 gives a box of 1, and the lower bound lifts r to 1 so that some blur remains.
    const int r = std::max(1, box / 2);
    auto v = ReadMask(surface_, width_, height_);
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        // Rows are neighbouring samples, so the step is 1; columns start at v[x] and step by the
        // width. Splitting the box this way avoids summing a square per pixel, and staying in
        // floats rounds to bytes just once, at the end.
        for (int y = 0; y < height_; ++y) BoxLine(&v[static_cast<size_t>(y) * width_], width_, 1, r, tmp);
        for (int x = 0; x < width_; ++x) BoxLine(&v[static_cast<size_t>(x)], height_, width_, r, tmp);
    }
    WriteMask(surface_, width_, height_, v);
}

// Both masks must have the same size, as the values are read back with this mask's width and
// height.
void Mask::CopyFrom(const Mask& other) {
    WriteMask(surface_, width_, height_, ReadMask(other.surface_, other.width_, other.height_));
}

void Mask::Invert() {
    auto v = ReadMask(surface_, width_, height_);
    for (auto& f : v) f = 1.0f - f;
    WriteMask(surface_, width_, height_, v);
}

void Mask::Shift(int dx, int dy) {
    const auto v = ReadMask(surface_, width_, height_);
    std::vector<float> out(v.size());
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Each pixel takes its value from (x - dx, y - dy), so positive offsets move the
            // content right and down. Clamping repeats the border: with dx = 3, x = 1 reads column
            // 0. InnerShadow needs this, because an empty strip at the border would leave a gap in
            // the inverted mask.
            const int sx = std::clamp(x - dx, 0, width_ - 1), sy = std::clamp(y - dy, 0, height_ - 1);
            out[static_cast<size_t>(y) * width_ + x] = v[static_cast<size_t>(sy) * width_ + sx];
        }
    }
    WriteMask(surface_, width_, height_, out);
}

// Keeps what both masks cover, with soft edges multiplied: 0.5 and 0.5 give 0.25. The bound
// prevents reading past the smaller mask, but pixels line up only for equal widths.
void Mask::MultiplyBy(const Mask& other) {
    auto v = ReadMask(surface_, width_, height_);
    const auto o = ReadMask(other.surface_, other.width_, other.height_);
    for (size_t i = 0; i < v.size() && i < o.size(); ++i) v[i] *= o[i];
    WriteMask(surface_, width_, height_, v);
}

// Factors above 1 strengthen soft parts and saturate: 0.6 * 2 is stored as 1.
void Mask::Scale(double factor) {
    auto v = ReadMask(surface_, width_, height_);
    for (auto& f : v) f *= static_cast<float>(factor);
    WriteMask(surface_, width_, height_, v);
}

// The offset moves the mask and not the source, so a gradient stays where it was defined. The
// context's own transform applies to both.
void Mask::PaintOnto(cairo_t* cr, cairo_pattern_t* source, double dx, double dy) const {
    cairo_save(cr);
    cairo_set_source(cr, source);
    cairo_mask_surface(cr, surface_, dx, dy);
    cairo_restore(cr);
}

void Mask::PaintOnto(cairo_t* cr, const Rgba& color, double dx, double dy) const {
    cairo_save(cr);
    SetColor(cr, color);
    cairo_mask_surface(cr, surface_, dx, dy);
    cairo_restore(cr);
}

// Call it before painting the shape, which then covers the middle of the shadow. The offset is
// applied while painting, so it may be a fraction of a pixel, unlike the one in InnerShadow.
void DropShadow(cairo_t* cr, int w, int h, const PathFn& path, double dx, double dy, double blur, const Rgba& color) {
    Mask m(w, h);
    m.Fill(path);
    m.Blur(blur);
    m.PaintOnto(cr, color, dx, dy);
}

void Glow(cairo_t* cr, int w, int h, const PathFn& path, double strokeWidth, double blur, const Rgba& color) {
    Mask m(w, h);
    // With a width the glow follows the outline; with 0 or less it spreads from the whole filled
    // shape.
    if (strokeWidth > 0) {
        m.Stroke(path, strokeWidth);
    } else {
        m.Fill(path);
    }
    m.Blur(blur);
    m.PaintOnto(cr, color);
}

// Call it after the shape is filled, since it paints on top. The area outside is moved over the
// shape's edge and blurred, and the part that lands inside is kept. An offset of dy = -4 moves it
// up, which shades the bottom edge.
void InnerShadow(cairo_t* cr, int w, int h, const PathFn& path, double dx, double dy, double blur, const Rgba& color) {
    Mask inside(w, h);
    inside.Fill(path);
    Mask outside(w, h);
    outside.Fill(path);
    outside.Invert();
    // Moves by whole pixels, so offsets below half a pixel have no effect.
    outside.Shift(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)));
    outside.Blur(blur);
    // Has to come after the blur: the product trims the spread exactly to the shape, whereas
    // before it the two masks would barely overlap.
    outside.MultiplyBy(inside);
    outside.PaintOnto(cr, color);
}

void Fill(cairo_t* cr, const PathFn& path, const Rgba& color) {
    cairo_save(cr);
    // Drops a path left over on the context, which would otherwise be filled too; cairo_save does
    // not set the path aside.
    cairo_new_path(cr);
    path(cr);
    SetColor(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The pattern stays the caller's, and its coordinates are taken in the context's current user
// space, the same as the path's.
void Fill(cairo_t* cr, const PathFn& path, cairo_pattern_t* pattern) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The line is centred on the path, so half of the width falls outside the shape.
void Stroke(cairo_t* cr, const PathFn& path, double width, const Rgba& color) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

PathFn RoundRect(double x, double y, double w, double h, double r) {
    return [=](cairo_t* cr) {
        // Limits the radius to half the shorter side so the arcs cannot cross: 100 x 40 with r =
        // 30 uses 20 and gets semicircular ends.
        const double rr = std::min({r, w / 2, h / 2});
        // Starts afresh, so that no line is drawn from an earlier point to the first arc. The
        // straight sides need no calls, since cairo_arc joins the current point to its own start.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - rr, y + rr, rr, -kPi / 2, 0);
        cairo_arc(cr, x + w - rr, y + h - rr, rr, 0, kPi / 2);
        cairo_arc(cr, x + rr, y + h - rr, rr, kPi / 2, kPi);
        cairo_arc(cr, x + rr, y + rr, rr, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    };
}

PathFn Circle(double cx, double cy, double r) {
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_close_path(cr);
    };
}

// A unit circle under a scaled transform, so both radii must be nonzero. The transform is restored
// before the caller strokes; the path keeps its shape and the line gets an even width.
PathFn Ellipse(double cx, double cy, double rx, double ry) {
    return [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
}

PathFn StarShape(double cx, double cy, double outer, double inner, int points, double rotation, double roundness) {
    return [=](cairo_t* cr) {
        std::vector<std::pair<double, double>> v;
        for (int i = 0; i < points * 2; ++i) {
            // Corners alternate between outer and inner radius, starting with an outer one at the
            // top. With 5 points they are 36 degrees apart.
            const double ang = -kPi / 2 + rotation + i * kPi / points;
            const double rad = (i % 2 == 0) ? outer : inner;
            v.emplace_back(cx + rad * std::cos(ang), cy + rad * std::sin(ang));
        }
        const size_t n = v.size();
        cairo_new_sub_path(cr);
        for (size_t i = 0; i < n; ++i) {
            const auto& p = v[i];
            // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0.
            const auto& prev = v[(i + n - 1) % n];
            const auto& next = v[(i + 1) % n];
            // The share of each edge cut away at this corner; inner corners are cut less, so the
            // notches stay crisp. One edge loses 1.35 * roundness in total, so above about 0.74
            // the cuts overlap.
            const double t = (i % 2 == 0) ? roundness : roundness * 0.35;
            const double ax = p.first + (prev.first - p.first) * t, ay = p.second + (prev.second - p.second) * t;
            const double bx = p.first + (next.first - p.first) * t, by = p.second + (next.second - p.second) * t;
            if (i == 0) {
                cairo_move_to(cr, ax, ay);
            } else {
                cairo_line_to(cr, ax, ay);
            }
            // Both control points sit on the corner, which pulls the curve close to it. With
            // roundness 0 the start and end fall on the corner too and it stays sharp.
            cairo_curve_to(cr, p.first, p.second, p.first, p.second, bx, by);
        }
        cairo_close_path(cr);
    };
}

// The points are copied into the function, so the caller's vector may go away. An empty list adds
// nothing to the path.
PathFn Polygon(const std::vector<std::pair<double, double>>& pts) {
    return [pts](cairo_t* cr) {
        cairo_new_sub_path(cr);
        for (size_t i = 0; i < pts.size(); ++i) {
            if (i == 0) {
                cairo_move_to(cr, pts[i].first, pts[i].second);
            } else {
                cairo_line_to(cr, pts[i].first, pts[i].second);
            }
        }
        cairo_close_path(cr);
    };
}

// Puts the parts into one path, so a single fill covers overlaps once and a translucent colour
// does not double there. Under cairo's default winding rule this needs parts that run in the same
// direction; the round shapes above run clockwise on screen, and a Polygon follows its point
// order.
PathFn Union(std::vector<PathFn> parts) {
    return [parts = std::move(parts)](cairo_t* cr) {
        for (const auto& p : parts) p(cr);
    };
}

}  // namespace art
