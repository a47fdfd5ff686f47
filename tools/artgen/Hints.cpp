// Hint overlays: a glowing translucent route piece for every shape a hint path can produce.
#include "Art.h"
#include "Track.h"

#include <vector>

namespace art {

namespace {

// Draws each hint shape as a translucent track piece and saves it with metadata naming its sides.
// DrawHints lists the shapes, PaintHint draws one into a cell-sized picture by way of a larger
// temporary canvas, and Vectors turns the same sides into the grid steps stored beside it.
constexpr int kSize = 256;
constexpr int kPad = 48;  // drawn on a larger canvas so the glow does not fade at the cell edge

void PaintHint(Image& out, const std::vector<Side>& sides) {
    const int big = kSize + 2 * kPad;
    Image img(big, big);
    cairo_t* cr = img.Cr();
    const PathFn route = TrackPath(kSize, sides, kPad + 4);
    // Cairo stores path points already transformed and outside the saved state, so the shift
    // survives the restore while the context's own transform stays untouched.
    const PathFn shifted = [&](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, kPad, kPad);
        route(c);
        cairo_restore(c);
    };
    Glow(cr, big, big, shifted, 92, 18, WithAlpha(pal::kHintGlow, 0.55));
    Stroke(cr, shifted, 54, Hex(0x9FF0FF, 0.55));
    Stroke(cr, shifted, 26, Hex(0xF4FDFF, 0.85));
    // A shape with a single side is a route end and gets a ring with a dot at the cell centre, 48
    // + 128 = 176 on both axes of the 352 pixel canvas.
    if (sides.size() == 1) {
        const double c = kPad + kSize / 2.0;
        const PathFn ring = Circle(c, c, 44);
        Glow(cr, big, big, ring, 0, 14, WithAlpha(pal::kHintGlow, 0.6));
        Fill(cr, ring, Hex(0x9FF0FF, 0.55));
        Stroke(cr, Circle(c, c, 44), 8, Hex(0xF4FDFF, 0.9));
        Fill(cr, Circle(c, c, 18), Hex(0xF4FDFF, 0.9));
    }
    cairo_t* o = out.Cr();
    // The negative offset puts canvas pixel (48, 48) at (0, 0), so the padding falls outside the
    // picture.
    cairo_set_source_surface(o, img.Surface(), -kPad, -kPad);
    cairo_paint(o);
}

nlohmann::json Vectors(const std::vector<Side>& sides) {
    // Grid vectors: y grows upwards, the reverse of the picture's rows.
    nlohmann::json a = nlohmann::json::array();
    for (Side s : sides) a.push_back({static_cast<int>(SideDx(s)), static_cast<int>(-SideDy(s)), 0});
    return a;
}

}  // namespace

void DrawHints(Registry& reg) {
    std::vector<std::vector<Side>> shapes;
    for (Side s : kSides) shapes.push_back({s});
    // The order within a pair decides the file name, and WritePreview loads hint_left_right.png
    // and hint_down_left.png by name.
    for (const auto& t : std::vector<std::vector<Side>>{{Side::Up, Side::Down},
                                                        {Side::Left, Side::Right},
                                                        {Side::Up, Side::Right},
                                                        {Side::Up, Side::Left},
                                                        {Side::Down, Side::Right},
                                                        {Side::Down, Side::Left}}) {
        shapes.push_back(t);
    }
    for (const auto& s : shapes) {
        Image img(kSize, kSize);
        PaintHint(img, s);
        std::string file = "hints/hint";
        for (Side d : s) file += std::string("_") + SideFile(d);
        const std::string what = s.size() == 1 ? std::string("route end reaching out ") + SideName(s[0])
                                               : std::string("route piece ") + SideName(s[0]) + "-" + SideName(s[1]);
        nlohmann::json names = nlohmann::json::array();
        for (Side d : s) names.push_back(SideName(d));
        reg.Save(img, file + ".png", "hints", "hint overlay, " + what,
                 {{"hintPath", Vectors(s)}, {"sides", names}});
    }
}

}  // namespace art
