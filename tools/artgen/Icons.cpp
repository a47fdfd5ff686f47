// Icon glyphs for buttons: drawn as coverage in a unit box, then painted with a soft warm shadow.
#include "Art.h"

#include <cmath>
#include <functional>
#include <map>

namespace art {

namespace {

// Glyphs draw on a context scaled so that the icon box spans -1 … 1 on both axes.
using Glyph = std::function<void(cairo_t*)>;

// Builds each icon as a coverage mask and then colours it: PaintIcon looks a name up in Glyphs,
// runs that glyph on a mask scaled to the wanted size, and paints the mask over an optional
// blurred copy of itself. DrawIcons does this for every name in the table. The shapes of a glyph
// are drawn in order on one context, so Cut changes the operator for whatever follows it until Add
// switches it back.
void Cut(cairo_t* c) { cairo_set_operator(c, CAIRO_OPERATOR_CLEAR); }
void Add(cairo_t* c) { cairo_set_operator(c, CAIRO_OPERATOR_OVER); }

// The width is in icon units like the coordinates: at size 96 one unit is 48 pixels, so a width of
// 0.2 gives 9.6 pixels. The stroke also clears the path, so the next shape starts without a
// joining line.
void Line(cairo_t* c, double x0, double y0, double x1, double y1, double w) {
    cairo_move_to(c, x0, y0);
    cairo_line_to(c, x1, y1);
    cairo_set_line_width(c, w);
    cairo_stroke(c);
}

void Poly(cairo_t* c, std::initializer_list<std::pair<double, double>> pts, double round = 0.0) {
    bool first = true;
    for (const auto& p : pts) {
        if (first) {
            cairo_move_to(c, p.first, p.second);
        } else {
            cairo_line_to(c, p.first, p.second);
        }
        first = false;
    }
    cairo_close_path(c);
    // Rounding strokes the outline on top of the fill, so the shape grows by half of round on each
    // side, for example 0.06 for 0.12. The fill has to preserve the path or the stroke would have
    // nothing to follow.
    if (round > 0) {
        cairo_set_line_width(c, round);
        cairo_fill_preserve(c);
        cairo_stroke(c);
    } else {
        cairo_fill(c);
    }
}

// Fills with the context's current operator, so after Cut the same call punches a hole.
void Rect(cairo_t* c, double x, double y, double w, double h, double r) {
    RoundRect(x, y, w, h, r)(c);
    cairo_fill(c);
}

// A curved arrow: an arc from a0 to a1 (radians, screen orientation) with a head at a1.
void ArcArrow(cairo_t* c, double cx, double cy, double r, double a0, double a1, double w, double head) {
    // cairo_arc adds full turns to an end angle that lies below the start, so a falling pair of
    // angles needs the negative variant to sweep backwards instead of going the other way round.
    if (a1 > a0) {
        cairo_arc(c, cx, cy, r, a0, a1);
    } else {
        cairo_arc_negative(c, cx, cy, r, a0, a1);
    }
    cairo_set_line_width(c, w);
    cairo_stroke(c);
    const double ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
    const double sgn = a1 > a0 ? 1 : -1;
    // The tangent of a circle at angle a is (-sin a, cos a) for rising angles; the sign flips it
    // for a falling sweep.
    const double tx = -std::sin(a1) * sgn, ty = std::cos(a1) * sgn;  // direction of travel
    const double nx = -ty, ny = tx;
    // The tip lies 0.9 head lengths past the end of the arc and the base 0.2 behind it, so the
    // head covers the blunt end of the stroke. With head 0.34 that is 0.306 ahead and 0.068
    // behind.
    Poly(c, {{ex + tx * head * 0.9, ey + ty * head * 0.9},
             {ex - tx * head * 0.2 + nx * head * 0.75, ey - ty * head * 0.2 + ny * head * 0.75},
             {ex - tx * head * 0.2 - nx * head * 0.75, ey - ty * head * 0.2 - ny * head * 0.75}},
         0.08);
}

void Undo(cairo_t* c) {
    cairo_move_to(c, -0.3, -0.22);
    cairo_line_to(c, 0.12, -0.22);
    // The arc starts at (0.12, 0.14 - 0.36), which is the current point (0.12, -0.22), and ends at
    // (0.12, 0.5), level with the next line. Changing the centre or radius alone would put a kink
    // in the arrow.
    cairo_arc(c, 0.12, 0.14, 0.36, -kPi / 2, kPi / 2);
    cairo_line_to(c, -0.3, 0.5);
    cairo_set_line_width(c, 0.2);
    cairo_stroke(c);
    Poly(c, {{-0.68, -0.22}, {-0.26, -0.56}, {-0.26, 0.12}}, 0.1);
}

// Stays left of about x = 0.08 with its rounding, which leaves the right side free for the waves
// or the cross that the sound glyphs add.
void Speaker(cairo_t* c) {
    Poly(c, {{-0.68, -0.22}, {-0.36, -0.22}, {0.02, -0.56}, {0.02, 0.56}, {-0.36, 0.22}, {-0.68, 0.22}}, 0.12);
}

void Note(cairo_t* c) {
    for (const auto& [x, y] : {std::pair{-0.34, 0.42}, std::pair{0.42, 0.3}}) {
        // The tilted, squashed circle becomes an ellipse only while the path is built. The restore
        // keeps the first note head's transform from adding to the second's.
        cairo_save(c);
        cairo_translate(c, x, y);
        cairo_rotate(c, -0.45);
        cairo_scale(c, 0.24, 0.17);
        cairo_arc(c, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(c);
        cairo_fill(c);
    }
    Line(c, -0.13, 0.38, -0.13, -0.5, 0.11);
    Line(c, 0.63, 0.26, 0.63, -0.64, 0.11);
    // The beam runs between the outer edges of the stems: -0.13 - 0.055 = -0.185 on the left and
    // 0.63 + 0.055 = 0.685 on the right. Moving a stem or changing its width means moving these
    // corners too.
    Poly(c, {{-0.185, -0.46}, {0.685, -0.72}, {0.685, -0.46}, {-0.185, -0.2}});
}

void Bulb(cairo_t* c) {
    // The end angle is below the start, so cairo takes it as 2.22 pi and sweeps 1.44 pi over the
    // top. The gap left at the bottom is closed by the two neck points.
    cairo_arc(c, 0, -0.2, 0.46, 0.78 * kPi, 0.22 * kPi);
    cairo_line_to(c, 0.2, 0.34);
    cairo_line_to(c, -0.2, 0.34);
    cairo_close_path(c);
    cairo_fill(c);
    Rect(c, -0.24, 0.42, 0.48, 0.12, 0.06);
    Rect(c, -0.18, 0.6, 0.36, 0.12, 0.06);
    Cut(c);
    // Shine and filament stay open so the bulb reads as glass.
    cairo_arc(c, 0, -0.2, 0.3, 1.05 * kPi, 1.45 * kPi);
    cairo_set_line_width(c, 0.09);
    cairo_stroke(c);
    Add(c);
}

void Lock(cairo_t* c) {
    cairo_move_to(c, -0.34, -0.05);
    cairo_line_to(c, -0.34, -0.28);
    cairo_arc(c, 0, -0.28, 0.34, kPi, 2 * kPi);
    cairo_line_to(c, 0.34, -0.05);
    cairo_set_line_width(c, 0.17);
    cairo_stroke(c);
    // The body starts at y = -0.1 and the shackle legs end at -0.05, so the two overlap and leave
    // no gap. The keyhole is cut only after this fill, which would otherwise cover it.
    Rect(c, -0.56, -0.1, 1.12, 0.8, 0.16);
    Cut(c);
    cairo_arc(c, 0, 0.2, 0.11, 0, 2 * kPi);
    cairo_fill(c);
    Rect(c, -0.05, 0.22, 0.1, 0.26, 0.04);
    Add(c);
}

void Home(cairo_t* c) {
    Poly(c, {{0, -0.7}, {0.72, -0.04}, {-0.72, -0.04}}, 0.12);
    Rect(c, -0.5, -0.2, 1.0, 0.84, 0.1);
    Rect(c, 0.3, -0.62, 0.16, 0.36, 0.03);
    Cut(c);
    // The door ends at y = 0.66 and the wall at 0.64, so the opening breaks through the bottom
    // edge.
    Rect(c, -0.15, 0.2, 0.3, 0.46, 0.08);
    Add(c);
}

void Film(cairo_t* c) {
    Rect(c, -0.7, -0.4, 0.98, 0.8, 0.16);
    Poly(c, {{0.22, -0.02}, {0.68, -0.36}, {0.68, 0.36}, {0.22, 0.02}}, 0.1);
    Cut(c);
    Poly(c, {{-0.32, -0.2}, {0.02, 0}, {-0.32, 0.2}}, 0.06);
    Add(c);
}

const std::map<std::string, Glyph>& Glyphs() {
    // Built on the first call and shared afterwards. The keys serve both as the names PaintIcon
    // accepts and as the file names under icons, so renaming one renames a written picture.
    static const std::map<std::string, Glyph> glyphs = {
        {"play", [](cairo_t* c) { Poly(c, {{-0.36, -0.6}, {0.62, 0}, {-0.36, 0.6}}, 0.16); }},
        {"pause", [](cairo_t* c) { Rect(c, -0.46, -0.58, 0.32, 1.16, 0.1); Rect(c, 0.14, -0.58, 0.32, 1.16, 0.1); }},
        {"next", [](cairo_t* c) {
             Line(c, -0.6, 0, 0.25, 0, 0.22);
             Poly(c, {{0.7, 0}, {0.1, -0.5}, {0.1, 0.5}}, 0.12);
         }},
        {"back", [](cairo_t* c) {
             Line(c, 0.6, 0, -0.25, 0, 0.22);
             Poly(c, {{-0.7, 0}, {-0.1, -0.5}, {-0.1, 0.5}}, 0.12);
         }},
        {"skip", [](cairo_t* c) {
             Poly(c, {{-0.7, -0.45}, {-0.08, 0}, {-0.7, 0.45}}, 0.1);
             // The second triangle starts at x = -0.12, just before the first one's tip at -0.08,
             // so the parts join into one silhouette.
             Poly(c, {{-0.12, -0.45}, {0.5, 0}, {-0.12, 0.45}}, 0.1);
             Rect(c, 0.52, -0.5, 0.16, 1.0, 0.06);
         }},
        {"close", [](cairo_t* c) { Line(c, -0.45, -0.45, 0.45, 0.45, 0.24); Line(c, 0.45, -0.45, -0.45, 0.45, 0.24); }},
        {"plus", [](cairo_t* c) { Line(c, -0.5, 0, 0.5, 0, 0.24); Line(c, 0, -0.5, 0, 0.5, 0.24); }},
        {"undo", Undo},
        {"redo", [](cairo_t* c) { cairo_scale(c, -1, 1); Undo(c); }},
        {"replay", [](cairo_t* c) { ArcArrow(c, 0, 0.04, 0.5, -0.35 * kPi, 1.25 * kPi, 0.2, 0.34); }},
        {"hint", Bulb},
        {"lock", Lock},
        {"home", Home},
        {"video", Film},
        {"sound_on", [](cairo_t* c) {
             Speaker(c);
             cairo_arc(c, 0.02, 0, 0.34, -0.28 * kPi, 0.28 * kPi);
             cairo_set_line_width(c, 0.12);
             cairo_stroke(c);
             cairo_arc(c, 0.02, 0, 0.6, -0.28 * kPi, 0.28 * kPi);
             cairo_stroke(c);
         }},
        {"sound_off", [](cairo_t* c) {
             Speaker(c);
             Line(c, 0.26, -0.24, 0.7, 0.24, 0.14);
             Line(c, 0.7, -0.24, 0.26, 0.24, 0.14);
         }},
        {"music_on", Note},
        {"music_off", [](cairo_t* c) {
             Note(c);
             Cut(c);
             // The wide cut comes first and the thinner slash after it, which leaves a clear gap
             // of (0.3 - 0.13) / 2 = 0.085 on both sides of the slash.
             Line(c, -0.7, -0.7, 0.7, 0.7, 0.3);
             Add(c);
             Line(c, -0.62, -0.62, 0.62, 0.62, 0.13);
         }},
        {"star", [](cairo_t* c) { StarShape(0, 0.04, 0.72, 0.34, 5, 0, 0.18)(c); cairo_fill(c); }},
        {"classic", [](cairo_t* c) {
             // A tile with a bend of track cut in: the mode where moves count.
             Rect(c, -0.64, -0.64, 1.28, 1.28, 0.28);
             Cut(c);
             // A quarter circle around the tile's top right corner: it runs from (0.64, 0), the
             // middle of the right edge, to (0, -0.64), the middle of the top edge.
             cairo_arc(c, 0.64, -0.64, 0.64, 0.5 * kPi, kPi);
             cairo_set_line_width(c, 0.4);
             cairo_stroke(c);
             Add(c);
         }},
        {"levels", [](cairo_t* c) {
             for (int y = 0; y < 3; ++y) {
                 // Squares of 0.36 at steps of 0.44 leave gaps of 0.08 and span -0.62 to 0.62,
                 // which keeps the grid centred.
                 for (int x = 0; x < 3; ++x) Rect(c, -0.62 + x * 0.44, -0.62 + y * 0.44, 0.36, 0.36, 0.08);
             }
         }},
        {"gem", [](cairo_t* c) {
             Poly(c, {{-0.32, -0.44}, {0.32, -0.44}, {0.64, -0.1}, {0, 0.6}, {-0.64, -0.1}}, 0.1);
             Cut(c);
             Line(c, -0.64, -0.1, 0.64, -0.1, 0.06);
             Line(c, -0.2, -0.1, 0, 0.5, 0.06);
             Line(c, 0.2, -0.1, 0, 0.5, 0.06);
             Add(c);
         }},
        {"tap", [](cairo_t* c) {
             // A touch with its ripples, for the first-play guides.
             cairo_arc(c, 0, 0, 0.24, 0, 2 * kPi);
             cairo_fill(c);
             cairo_set_line_width(c, 0.1);
             cairo_arc(c, 0, 0, 0.46, 0, 2 * kPi);
             cairo_stroke(c);
             cairo_set_line_width(c, 0.07);
             cairo_arc(c, 0, 0, 0.68, 0, 2 * kPi);
             cairo_stroke(c);
         }},
        {"hand", [](cairo_t* c) {
             // A pointing hand for the first-move guide; the tip of the index finger, at (-0.27, -0.92),
             // is the point that touches the tile.
             Rect(c, -0.42, -0.92, 0.3, 1.0, 0.15);
             Rect(c, -0.12, -0.34, 0.22, 0.5, 0.11);
             Rect(c, 0.1, -0.26, 0.22, 0.45, 0.11);
             Rect(c, 0.32, -0.16, 0.2, 0.38, 0.1);
             Rect(c, -0.45, -0.05, 0.97, 0.78, 0.26);
             Poly(c, {{-0.42, 0.1}, {-0.72, -0.12}, {-0.8, 0.0}, {-0.5, 0.42}}, 0.16);
             Rect(c, -0.28, 0.62, 0.66, 0.32, 0.06);
             Cut(c);
             // The finger boxes touch at x = -0.12, 0.1 and 0.32, so these slits are what
             // separates them in the flat coverage. The last cut does the same between palm and
             // cuff, which overlap.
             Line(c, -0.12, -0.1, -0.12, 0.12, 0.05);
             Line(c, 0.1, -0.04, 0.1, 0.14, 0.05);
             Line(c, 0.32, 0.02, 0.32, 0.16, 0.05);
             Line(c, -0.3, 0.66, 0.4, 0.66, 0.045);
             Add(c);
         }},
    };
    return glyphs;
}

}  // namespace

// Returns false for an unknown name before anything is drawn. w and h are the size of the target
// picture, because the masks are that large and cx and cy are given in its pixels.
bool PaintIcon(cairo_t* cr, int w, int h, const std::string& name, double cx, double cy, double size,
               const Rgba& color, bool shadow) {
    const auto it = Glyphs().find(name);
    if (it == Glyphs().end()) return false;
    Mask m(w, h);
    m.Draw([&](cairo_t* c) {
        cairo_translate(c, cx, cy);
        cairo_scale(c, size / 2, size / 2);
        it->second(c);
    });
    if (shadow) {
        // Blur works in place, so the shadow needs its own copy to keep the glyph's edges sharp.
        // At size 96 it is blurred by 4.8 pixels and sits 4.32 pixels lower, and it goes down
        // before the glyph so that the glyph covers it.
        Mask s(w, h);
        s.CopyFrom(m);
        s.Blur(size * 0.05);
        s.PaintOnto(cr, WithAlpha(pal::kInk, 0.4), 0, size * 0.045);
    }
    m.PaintOnto(cr, color);
    return true;
}

void DrawIcons(Registry& reg) {
    for (const auto& [name, glyph] : Glyphs()) {
        Image img(128, 128);
        // The icon box spans 16 to 112 across and 14 to 110 down, which leaves a little more room
        // below for the shadow.
        PaintIcon(img.Cr(), 128, 128, name, 64, 62, 96);
        reg.Save(img, "icons/" + name + ".png", "icons", "white icon glyph '" + name + "' with soft shadow, for buttons");
    }
}

}  // namespace art
