// Tile pictures (movable wood, fixed slate, start pad, goal hole), the empty cell and the board tray.
#include "Art.h"
#include "Track.h"

#include <cmath>
#include <vector>

namespace art {

// Paints the board's pieces in layers and registers each with the details that tell which sides
// its track opens to. DrawTiles goes through the kinds and track shapes; for each, PaintTile takes
// a palette from LookOf, lays down body, face and texture, sinks a groove along TrackPath, and
// finishes with the bevel and the fittings of that kind. The side helpers are shared by geometry,
// file names and manifest, so a list of sides means the same in all three. The order of sides in
// such a list carries through to the file name and the manifest.
const char* SideFile(Side s) {
    switch (s) {
        case Side::Up: return "up";
        case Side::Down: return "down";
        case Side::Left: return "left";
        case Side::Right: return "right";
    }
    return "";
}

// These capitalised names go into the manifest's "paths" and the descriptions, the lower-case ones
// from SideFile into file names. Changing either spelling changes what a reader of the output has
// to look up.
const char* SideName(Side s) {
    switch (s) {
        case Side::Up: return "Up";
        case Side::Down: return "Down";
        case Side::Left: return "Left";
        case Side::Right: return "Right";
    }
    return "";
}

// Together with SideDy this gives a unit step towards a side in cairo's coordinates, where y grows
// downwards: Up is (0, -1). From the centre of a 256 tile, 128 such steps reach (128, 0), the
// middle of the top edge.
double SideDx(Side s) { return s == Side::Left ? -1 : (s == Side::Right ? 1 : 0); }
double SideDy(Side s) { return s == Side::Up ? -1 : (s == Side::Down ? 1 : 0); }

// Gives the centre line of a track, to be stroked at whatever width the caller needs. It expects
// one or two sides; an empty list must be kept out by the caller, as PaintTile does. The returned
// function holds its own copies of the sides and sizes, so it can outlive the arguments. ext
// carries the line past the tile's edge.
PathFn TrackPath(double size, const std::vector<Side>& sides, double ext) {
    const double c = size / 2;
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        // A single side gives a track from the centre outwards. For Right with size 256 and ext 40
        // it runs from (128, 128) to (296, 128).
        if (sides.size() == 1) {
            const Side a = sides[0];
            cairo_move_to(cr, c, c);
            cairo_line_to(cr, c + SideDx(a) * (c + ext), c + SideDy(a) * (c + ext));
            return;
        }
        const Side a = sides[0], b = sides[1];
        const double ax = c + SideDx(a) * c, ay = c + SideDy(a) * c;
        const double bx = c + SideDx(b) * c, by = c + SideDy(b) * c;
        cairo_move_to(cr, ax + SideDx(a) * ext, ay + SideDy(a) * ext);
        cairo_line_to(cr, ax, ay);
        // Steps towards opposite sides cancel out, which marks a straight track; any other pair of
        // different sides is a bend.
        if (SideDx(a) + SideDx(b) == 0 && SideDy(a) + SideDy(b) == 0) {
            cairo_line_to(cr, bx, by);
        } else {
            // A bend is a quarter circle around the corner between its two sides.
            const double kx = c + (SideDx(a) + SideDx(b)) * c, ky = c + (SideDy(a) + SideDy(b)) * c;
            // For Up and Right the corner is (256, 0). The start (128, 0) lies at angle pi from it
            // and the end (256, 128) at pi / 2, so the turn is -pi / 2.
            const double a0 = std::atan2(ay - ky, ax - kx), a1 = std::atan2(by - ky, bx - kx);
            // The raw difference can go the long way round, so it is brought into the range -pi to
            // pi. Down to Right goes from pi to -pi / 2, a difference of -3 pi / 2, which becomes
            // a quarter turn of pi / 2.
            double d = a1 - a0;
            while (d > kPi) d -= 2 * kPi;
            while (d < -kPi) d += 2 * kPi;
            // cairo_arc only runs towards larger angles and would add a full turn to a smaller end
            // angle, drawing three quarters of a circle. Negative turns therefore need
            // cairo_arc_negative.
            if (d > 0) {
                cairo_arc(cr, kx, ky, c, a0, a0 + d);
            } else {
                cairo_arc_negative(cr, kx, ky, c, a0, a0 + d);
            }
        }
        cairo_line_to(cr, bx + SideDx(b) * ext, by + SideDy(b) * ext);
    };
}

namespace {

constexpr int kTile = 256;
// Leaves a border around the tile body where its drop shadow can fall inside the picture.
constexpr double kMargin = 9;
constexpr double kRadius = 40;
constexpr double kGroove = 62;  // the ball is drawn 0.5 of a cell wide, the groove a little narrower

enum class Kind { Normal, Fixed, Start, Goal };

// LookOf fills this by position, so the order of the fields must match the order of the colours
// there.
struct Look {
    Rgba faceTop, faceBottom, side, groove, grooveEdge, outline;
};

Look LookOf(Kind k) {
    switch (k) {
        case Kind::Normal:
            return {pal::kWoodLight, pal::kWood, pal::kWoodSide, Hex(0xB97B43), Hex(0xFFF0CF), Hex(0x9A6234)};
        case Kind::Fixed:
            return {Hex(0x8E92AB), Hex(0x6F7390), pal::kStoneSide, Hex(0x44475B), Hex(0xB4B8CE), Hex(0x3D4052)};
        case Kind::Start:
            return {Hex(0x8FDDBF), pal::kJade, pal::kJadeDeep, Hex(0x2F8069), Hex(0xC8F3E2), Hex(0x2E7A63)};
        case Kind::Goal:
            return {Hex(0xFFB3A3), pal::kCoral, pal::kCoralDeep, Hex(0xB4484A), Hex(0xFFD9CF), Hex(0xA9413F)};
    }
    return {};
}

// Raised tiles show a side band under the face; flat ones only a thin lip.
double SideHeight(Kind k) { return k == Kind::Normal ? 12 : 5; }

// Lays the groove's colours first and its shading on top. The clip to the face trims the track's
// overlong ends, so the groove runs right up to the face's edge without spilling onto the side
// band or the margin.
void PaintGroove(cairo_t* cr, const PathFn& face, const PathFn& track, const Look& look) {
    cairo_save(cr);
    face(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The wider stroke goes underneath and leaves a pale lip of 4 pixels on either side, (70 - 62)
    // / 2.
    Stroke(cr, track, kGroove + 8, WithAlpha(look.grooveEdge, 0.55));
    Stroke(cr, track, kGroove, look.groove);
    // The walls of the groove shade its floor, the upper wall most, as if lit from above.
    Mask inside(kTile, kTile);
    // This mask covers the groove alone. It is the source of the rim below and is also multiplied
    // into each shading layer, to stop blurred edges from leaking onto the face.
    inside.Stroke(track, kGroove, 1.0, CAIRO_LINE_CAP_BUTT);
    Mask rim(kTile, kTile);
    rim.CopyFrom(inside);
    rim.Invert();
    Mask shade(kTile, kTile);
    // Has to be copied before rim is blurred, because the two get different blurs from the same
    // sharp outline.
    shade.CopyFrom(rim);
    // Rim covers everything outside the groove. Blurring lets it bleed inwards, and the
    // multiplication keeps just that bleed, as an even shadow along both walls.
    rim.Blur(9);
    rim.MultiplyBy(inside);
    rim.PaintOnto(cr, Hex(0x000000, 0.35));
    // Moving the outside mask down by 9 pushes it over the upper edge of the groove and away from
    // the lower one, so the extra shade gathers under the upper wall.
    shade.Shift(0, 9);
    shade.Blur(6);
    shade.MultiplyBy(inside);
    shade.PaintOnto(cr, Hex(0x000000, 0.4));
    // The floor of the groove catches a little light along its middle.
    Mask floor(kTile, kTile);
    // About 22 pixels wide before the blur, roughly a third of the groove, so the light fades out
    // towards the walls.
    floor.Stroke(track, kGroove * 0.35, 1.0, CAIRO_LINE_CAP_BUTT);
    floor.Blur(8);
    floor.MultiplyBy(inside);
    floor.PaintOnto(cr, Hex(0xFFFFFF, 0.10));
    cairo_restore(cr);
}

// Draws eleven wavy lines about 21 pixels apart, from near y = 18 to near y = 228. All variation
// comes from the seed, so one seed gives one grain, and the clip stops the full-width lines at the
// face's edge.
void PaintWoodGrain(cairo_t* cr, const PathFn& face, std::uint32_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    face(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 11; ++i) {
        const double y = 18 + i * 21 + rng.Uniform(-5, 5);
        const double amp = rng.Uniform(2, 6), phase = rng.Uniform(0, 2 * kPi), freq = rng.Uniform(1.2, 2.4);
        cairo_move_to(cr, 0, y);
        for (int x = 0; x <= kTile; x += 8) {
            // freq is the number of full waves across the tile, between 1.2 and 2.4. It is a
            // double and comes first in the product, so dividing by the integer kTile does not
            // truncate.
            cairo_line_to(cr, x, y + amp * std::sin(phase + freq * x / kTile * 2 * kPi));
        }
        SetColor(cr, Hex(0x9A6234, rng.Uniform(0.06, 0.13)));
        cairo_set_line_width(cr, rng.Uniform(1.2, 2.6));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void PaintStoneSpeckle(cairo_t* cr, const PathFn& face, std::uint32_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    face(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 140; ++i) {
        // Dots are scattered over the whole square, and those beyond the face are cut off by the
        // clip.
        const double x = rng.Uniform(0, kTile), y = rng.Uniform(0, kTile), r = rng.Uniform(0.8, 2.2);
        const bool light = rng.Int(0, 1) == 1;
        Fill(cr, Circle(x, y, r), light ? Hex(0xFFFFFF, 0.10) : Hex(0x2A2C3A, 0.12));
    }
    // Brushed diagonal sheen.
    auto sheen = Linear(0, 0, kTile, kTile, {{0.0, Hex(0xFFFFFF, 0.0)},
                                              {0.35, Hex(0xFFFFFF, 0.10)},
                                              {0.45, Hex(0xFFFFFF, 0.0)},
                                              {1.0, Hex(0xFFFFFF, 0.0)}});
    // The sheen builds up slowly over the first 35 percent of the diagonal and is gone by 45
    // percent, which gives the streak one soft and one crisp edge. The rest of the face is left as
    // it was.
    Fill(cr, face, sheen.get());
    cairo_restore(cr);
}

void PaintRivet(cairo_t* cr, double x, double y) {
    // A slightly larger dark disc set 1.5 pixels lower peeps out from under the head, mostly
    // below, and lifts it off the slate.
    Fill(cr, Circle(x, y + 1.5, 11), Hex(0x262836, 0.45));
    auto g = Radial(x - 3, y - 3, 1, x, y, 10, {{0, Hex(0xE9EBF5)}, {0.6, Hex(0xA4A8BD)}, {1, Hex(0x5B5F78)}});
    Fill(cr, Circle(x, y, 10), g.get());
    // A cross slot, turned so the four rivets do not look stamped.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, 0.5);
    Stroke(cr, [](cairo_t* c) { cairo_move_to(c, -5.5, 0); cairo_line_to(c, 5.5, 0);
                                cairo_move_to(c, 0, -5.5); cairo_line_to(c, 0, 5.5); },
           2.6, Hex(0x3D4052, 0.85));
    cairo_restore(cr);
}

void PaintPeg(cairo_t* cr, double x, double y) {
    auto g = Radial(x + 2, y + 2, 1, x, y, 8, {{0, Hex(0xA8703E, 0.55)}, {1, Hex(0xC98F52, 0.35)}});
    Fill(cr, Circle(x, y, 8), g.get());
    // With y growing downwards these angles cover the lower part of the rim. Light there makes the
    // peg look set into the wood.
    Stroke(cr, [=](cairo_t* c) { cairo_arc(c, x, y, 8, 0.1 * kPi, 0.9 * kPi); }, 2, Hex(0xFFF4DA, 0.8));
}

// Strokes an open arrowhead centred on (x, y) and pointing to dir. For Right with size 22 the tip
// is 11 to the right, and the two tails are 11 to the left and 13.2 above and below.
void PaintChevron(cairo_t* cr, double x, double y, Side dir, double size, const Rgba& color) {
    const double dx = SideDx(dir), dy = SideDy(dir);
    // A quarter turn of the direction, so the same three points serve all four sides.
    const double px = -dy, py = dx;  // perpendicular
    Stroke(cr, [=](cairo_t* c) {
        cairo_move_to(c, x - dx * size * 0.5 + px * size * 0.6, y - dy * size * 0.5 + py * size * 0.6);
        cairo_line_to(c, x + dx * size * 0.5, y + dy * size * 0.5);
        cairo_line_to(c, x - dx * size * 0.5 - px * size * 0.6, y - dy * size * 0.5 - py * size * 0.6);
    }, size * 0.32, color);
}

void PaintLaunchPad(cairo_t* cr, const Look& look, Side out) {
    const double c = kTile / 2.0;
    for (int i = 0; i < 2; ++i) {
        // The arrows are centred 70 and 96 pixels from the middle. Their tails start at 59, just
        // beyond the pad's radius of 56, and the outer tip at 107 is still on the face.
        const double d = 70 + i * 26;
        const double alpha = i == 0 ? 0.95 : 0.6;
        PaintChevron(cr, c + SideDx(out) * d, c + SideDy(out) * d, out, 22, Hex(0xFFFFFF, alpha));
    }
    // The pad goes over the inner end of the groove, which stops at the tile's centre, and hides
    // its blunt end.
    DropShadow(cr, kTile, kTile, Circle(c, c, 56), 0, 4, 6, Hex(0x103D30, 0.45));
    auto ring = Radial(c - 18, c - 22, 6, c, c, 58,
                       {{0, Hex(0xF4FFF9)}, {0.55, Hex(0xBDEFD9)}, {1, Hex(0x7FCFAF)}});
    Fill(cr, Circle(c, c, 56), ring.get());
    Stroke(cr, Circle(c, c, 56), 3, WithAlpha(look.outline, 0.7));
    // The cup the ball rests in.
    auto cup = Radial(c, c + 6, 4, c, c, 38, {{0, Hex(0x5DBE9C)}, {0.8, Hex(0x3E9F83)}, {1, Hex(0x2A7A62)}});
    Fill(cr, Circle(c, c, 38), cup.get());
    InnerShadow(cr, kTile, kTile, Circle(c, c, 38), 0, 6, 6, Hex(0x0B3327, 0.6));
    Stroke(cr, Circle(c, c, 38), 2.5, Hex(0xFFFFFF, 0.55));
}

void PaintGoalHole(cairo_t* cr, Side in) {
    const double c = kTile / 2.0;
    auto rim = Radial(c - 16, c - 20, 4, c, c, 54, {{0, Hex(0xFFF3C2)}, {0.6, pal::kGold}, {1, pal::kGoldDeep}});
    DropShadow(cr, kTile, kTile, Circle(c, c, 52), 0, 4, 6, Hex(0x5A1E1E, 0.45));
    Fill(cr, Circle(c, c, 52), rim.get());
    auto hole = Radial(c, c + 8, 4, c, c, 40, {{0, Hex(0x1B0F14)}, {0.7, Hex(0x3A1D24)}, {1, Hex(0x6B3238)}});
    Fill(cr, Circle(c, c, 40), hole.get());
    InnerShadow(cr, kTile, kTile, Circle(c, c, 40), 0, 10, 8, Hex(0x000000, 0.7));
    Stroke(cr, [=](cairo_t* k) { cairo_arc(k, c, c, 40, 0.15 * kPi, 0.85 * kPi); }, 2.5, Hex(0xFFE9A8, 0.6));

    // A little flag planted beside the hole, away from the incoming track, its pennant pointing outwards.
    const bool left = in == Side::Right;
    // A distance of 66 puts the pole outside the gold rim of radius 52. The pennant adds 46 and
    // ends 112 from the centre, short of the face's edge at 119.
    const double px = left ? c - 66 : c + 66;
    const double base = c + 34, top = base - 92;
    const double dir = left ? -1 : 1;
    Fill(cr, Ellipse(px, base + 2, 9, 4), Hex(0x3A1010, 0.35));
    Stroke(cr, [=](cairo_t* k) { cairo_move_to(k, px, base); cairo_line_to(k, px, top); }, 5, Hex(0x6B4A36));
    Stroke(cr, [=](cairo_t* k) { cairo_move_to(k, px - 1, base); cairo_line_to(k, px - 1, top); }, 1.6,
           Hex(0xFFFFFF, 0.45));
    const auto flag = Polygon({{px, top}, {px + dir * 46, top + 16}, {px, top + 34}});
    DropShadow(cr, kTile, kTile, flag, 2, 3, 3, Hex(0x3A1010, 0.35));
    auto fg = Linear(px, top, px + dir * 46, top + 30, {{0, Hex(0xFF6B6B)}, {1, Hex(0xE23D4F)}});
    Fill(cr, flag, fg.get());
    Fill(cr, Circle(px, top - 2, 5), pal::kGold);
}

// Paints one whole tile, each layer covering the ones before, so the order of the steps matters.
// Normal and Fixed accept an empty list of sides and come out without a track; Start and Goal read
// sides[0] and need at least one. The seed affects just the wood grain and the slate speckle.
void PaintTile(Image& img, Kind kind, const std::vector<Side>& sides, std::uint32_t seed) {
    cairo_t* cr = img.Cr();
    const Look look = LookOf(kind);
    const double sh = SideHeight(kind);
    const double x = kMargin, y = kMargin, w = kTile - 2 * kMargin, h = kTile - 2 * kMargin;
    const PathFn body = RoundRect(x, y, w, h, kRadius);
    // The face is shorter than the body by the side height, so a strip of the body's side colour
    // remains visible below it. On a Normal tile the body is 238 high and the face 226.
    const PathFn face = RoundRect(x, y, w, h - sh, kRadius);

    DropShadow(cr, kTile, kTile, body, 0, kind == Kind::Normal ? 5 : 2, kind == Kind::Normal ? 5 : 3,
               Hex(0x3A2412, kind == Kind::Normal ? 0.45 : 0.35));
    Fill(cr, body, look.side);
    auto faceGrad = Linear(0, y, 0, y + h, {{0, look.faceTop}, {1, look.faceBottom}});
    Fill(cr, face, faceGrad.get());
    if (kind == Kind::Normal) PaintWoodGrain(cr, face, seed);
    if (kind == Kind::Fixed) PaintStoneSpeckle(cr, face, seed);

    // The extra 40 pixels carry the track's cut ends beyond the face, where the clip removes them,
    // so the groove stays open at the edge.
    if (!sides.empty()) PaintGroove(cr, face, TrackPath(kTile, sides, 40), look);

    // Bevel: a light rim on the upper edge of the face, a dark one along its foot.
    InnerShadow(cr, kTile, kTile, face, 0, -4, 5, Hex(0x000000, kind == Kind::Normal ? 0.12 : 0.2));
    InnerShadow(cr, kTile, kTile, face, 0, 4, 4, Hex(0xFFFFFF, kind == Kind::Normal ? 0.55 : 0.3));
    Stroke(cr, body, 2.5, WithAlpha(look.outline, 0.75));

    const double inset = 30;
    const double cx[] = {x + inset, x + w - inset, x + inset, x + w - inset};
    // The lower pair moves up with the side height to stay on the face: y is 209 on a Normal tile
    // and 216 on a Fixed one, against 39 for the upper pair.
    const double cy[] = {y + inset, y + inset, y + h - sh - inset + 4, y + h - sh - inset + 4};
    for (int i = 0; i < 4; ++i) {
        if (kind == Kind::Normal) PaintPeg(cr, cx[i], cy[i]);
        if (kind == Kind::Fixed) PaintRivet(cr, cx[i], cy[i]);
    }
    if (kind == Kind::Start) PaintLaunchPad(cr, look, sides[0]);
    if (kind == Kind::Goal) PaintGoalHole(cr, sides[0]);
    if (kind == Kind::Normal) {
        // A soft sheen across the top of the raised face.
        auto sheen = Linear(0, y, 0, y + 60, {{0, Hex(0xFFFFFF, 0.35)}, {1, Hex(0xFFFFFF, 0)}});
        // Past its last stop the gradient stays transparent, so filling the whole face tints just
        // the top 60 pixels. Coming last, it also passes over the pegs and the groove.
        Fill(cr, face, sheen.get());
    }
}

nlohmann::json PathsJson(const std::vector<Side>& sides) {
    // Starting from an explicit array makes a tile without track come out as [] and not as null.
    nlohmann::json a = nlohmann::json::array();
    for (Side s : sides) a.push_back(SideName(s));
    return a;
}

// Joins the side names in list order: Up then Right gives "up_right", while the reverse list would
// give "right_up" and so another file.
std::string ShapeFile(const std::vector<Side>& sides) {
    if (sides.empty()) return "blank";
    std::string f;
    for (Side s : sides) f += std::string(f.empty() ? "" : "_") + SideFile(s);
    return f;
}

void DrawEmptyCell(Registry& reg) {
    Image img(kTile, kTile);
    cairo_t* cr = img.Cr();
    // Inset 2 pixels more than a tile's body, so a tile lying on the cell covers the slot
    // completely.
    const PathFn slot = RoundRect(kMargin + 2, kMargin + 2, kTile - 2 * kMargin - 4, kTile - 2 * kMargin - 4, kRadius);
    auto g = Linear(0, 0, 0, kTile, {{0, Hex(0x6E4A33)}, {1, Hex(0x7E5840)}});
    Fill(cr, slot, g.get());
    InnerShadow(cr, kTile, kTile, slot, 0, 8, 10, Hex(0x2A160A, 0.6));
    // Catches light on the slot's lower rim, and stops where the rounded corners begin, at x = 49
    // and x = 207.
    Stroke(cr, [=](cairo_t* c) {
        cairo_move_to(c, kMargin + kRadius, kTile - kMargin - 2);
        cairo_line_to(c, kTile - kMargin - kRadius, kTile - kMargin - 2);
    }, 2, Hex(0xFFE3C0, 0.25));
    reg.Save(img, "board/cell_empty.png", "board", "empty cell slot drawn under every cell of the board");
}

void DrawBoardFrame(Registry& reg) {
    constexpr int kSize = 1040;
    constexpr double kBorder = 28;
    Image img(kSize, kSize);
    cairo_t* cr = img.Cr();
    const PathFn outer = RoundRect(12, 10, kSize - 24, kSize - 24, 56);
    const PathFn inner = RoundRect(12 + kBorder, 10 + kBorder, kSize - 24 - 2 * kBorder, kSize - 24 - 2 * kBorder, 36);
    DropShadow(cr, kSize, kSize, outer, 0, 10, 12, Hex(0x3A2412, 0.45));
    auto wood = Linear(0, 0, 0, kSize, {{0, Hex(0xB07A4E)}, {1, Hex(0x8A5A36)}});
    Fill(cr, outer, wood.get());
    InnerShadow(cr, kSize, kSize, outer, 0, 5, 5, Hex(0xFFE7C7, 0.45));
    auto tray = Linear(0, 0, 0, kSize, {{0, Hex(0x5E3E2A)}, {1, Hex(0x6E4A33)}});
    Fill(cr, inner, tray.get());
    InnerShadow(cr, kSize, kSize, inner, 0, 12, 16, Hex(0x1E0F06, 0.65));
    Stroke(cr, outer, 3, Hex(0x553823, 0.8));
    // "inner" repeats the tray rectangle from above: 12 + 28 = 40, 10 + 28 = 38 and 1016 - 56 =
    // 960. It has to follow any change to the border. The slice of 80 takes in both sets of
    // rounded corners, which end at 76 at most from the left and top, so stretching does not bend
    // them.
    reg.Save(img, "board/board_frame.png", "board",
             "wooden tray behind the board; the playing area is the inner square (scales with the board)",
             {{"slice", {80, 80, 80, 80}}, {"inner", {40, 38, 960, 960}}});
}

void DrawStarGlow(Registry& reg) {
    Image img(kTile, kTile);
    cairo_t* cr = img.Cr();
    // The glow fades to nothing at the circle's own radius of 110, so its outline never shows, and
    // 18 pixels stay empty on each side.
    auto g = Radial(128, 128, 0, 128, 128, 110,
                    {{0, Hex(0xFFF3B0, 0.75)}, {0.45, Hex(0xFFD75A, 0.35)}, {1, Hex(0xFFC93C, 0)}});
    Fill(cr, Circle(128, 128, 110), g.get());
    reg.Save(img, "board/star_glow.png", "board", "soft golden glow placed under a star lying on a tile");
}

}  // namespace

void DrawTiles(Registry& reg) {
    // The empty list at the end stands for the tile without a track.
    const std::vector<std::vector<Side>> tracks = {
        {Side::Up, Side::Down},   {Side::Left, Side::Right}, {Side::Up, Side::Right},
        {Side::Up, Side::Left},   {Side::Down, Side::Right}, {Side::Down, Side::Left}, {}};
    std::uint32_t seed = 11;
    for (Kind kind : {Kind::Normal, Kind::Fixed}) {
        const char* type = kind == Kind::Normal ? "Normal" : "Fixed";
        const std::string prefix = kind == Kind::Normal ? "normal" : "fixed";
        for (const auto& t : tracks) {
            Image img(kTile, kTile);
            // The seed moves on with each tile so that no two share a grain or speckle. Adding a
            // shape in the middle shifts the seeds, and so the texture, of those drawn after it.
            PaintTile(img, kind, t, seed++);
            // Uses the same test for opposite sides as TrackPath, so the description agrees with
            // what was drawn.
            const std::string what = t.empty() ? "without track"
                                     : t.size() == 2 && SideDx(t[0]) + SideDx(t[1]) == 0 &&
                                               SideDy(t[0]) + SideDy(t[1]) == 0
                                         ? "straight track"
                                         : "bend";
            reg.Save(img, "tiles/" + prefix + "_" + ShapeFile(t) + ".png", "tiles",
                     std::string(kind == Kind::Normal ? "movable wooden tile, " : "fixed slate tile, ") + what,
                     {{"tileType", type}, {"paths", PathsJson(t)}});
        }
    }
    for (Kind kind : {Kind::Start, Kind::Goal}) {
        for (Side s : kSides) {
            Image img(kTile, kTile);
            // A list of one side makes the track end at the centre, under the pad or the hole.
            PaintTile(img, kind, {s}, seed++);
            const bool start = kind == Kind::Start;
            reg.Save(img, std::string("tiles/") + (start ? "start_" : "goal_") + SideFile(s) + ".png", "tiles",
                     start ? std::string("start tile, launch pad; the track leaves through ") + SideName(s)
                           : std::string("goal tile, hole with flag; the track enters from ") + SideName(s),
                     {{"tileType", start ? "Start" : "Goal"}, {"paths", PathsJson({s})}});
        }
    }
    DrawEmptyCell(reg);
    DrawBoardFrame(reg);
    DrawStarGlow(reg);
}

}  // namespace art
