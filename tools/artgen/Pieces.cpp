// Ball, stars (still, slot and spin frames), gem and lock: the small pieces shared by board and screens.
#include "Art.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace art {

// Paints the star, star slot, gem, padlock and ball in layers from back to front, mostly a shadow,
// a base shape, lighter faces and then highlights. The Paint functions draw at a given centre on a
// caller's context and need the full picture size for their blurred masks. The local Draw
// functions create the pictures, call those painters and hand each result to the registry, while
// the ball is painted directly in DrawBall. DrawPieces runs them all.
void PaintStar(cairo_t* cr, int w, int h, double cx, double cy, double radius, double spin) {
    // spin turns the star about its vertical axis: 0 faces the viewer, 0.25 shows its edge; both faces
    // are drawn alike so a loop from one face round to the other shows no seam.
    const double turn = std::cos(spin * 2 * kPi);
    // The width follows the cosine, so a star at spin 0.25 would shrink to nothing. A scale of
    // zero cannot be inverted and would put the cairo context into an error state, hence the floor
    // of 0.12.
    const double sx = std::max(0.12, std::fabs(turn));
    const double inner = radius * 0.5;

    cairo_save(cr);
    // Moving the centre to the origin and back makes the squeeze work around x = cx. At a scale of
    // 0.5 a point 60 pixels right of the centre ends up 30 pixels right of it.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, 1.0);
    cairo_translate(cr, -cx, -cy);
    const PathFn star = StarShape(cx, cy + radius * 0.06, radius, inner, 5, 0, 0.2);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The path carries its own copy of the matrix and sets it outright instead of multiplying, so
    // it lands on the same pixels whether it is drawn on cr or on a mask's context.
    const PathFn placed = [star, m](cairo_t* c) {
        cairo_save(c);
        cairo_set_matrix(c, &m);
        star(c);
        cairo_restore(c);
    };
    cairo_restore(cr);

    DropShadow(cr, w, h, placed, 0, radius * 0.06, radius * 0.08, Hex(0x8A4B0F, 0.45));
    Fill(cr, placed, pal::kGoldDeep);
    // The face: a lighter inset star with a top-lit gradient and a facet split along each arm.
    const PathFn face = StarShape(cx, cy + radius * 0.06, radius * 0.84, inner * 0.84, 5, 0, 0.22);
    const PathFn facePlaced = [face, m](cairo_t* c) {
        cairo_save(c);
        cairo_set_matrix(c, &m);
        face(c);
        cairo_restore(c);
    };
    // The gradient is set up outside the squeezed matrix, which does no harm because it varies
    // only vertically.
    auto g = Linear(cx, cy - radius, cx, cy + radius,
                    {{0, Hex(0xFFF1A6)}, {0.5, pal::kGold}, {1, Hex(0xF5A623)}});
    Fill(cr, facePlaced, g.get());
    cairo_save(cr);
    cairo_set_matrix(cr, &m);
    // The facet triangles below reach the full outer radius while the face is only 0.84 of it, so
    // without this clip they would spill onto the darker rim.
    face(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    // Darker right half of every arm gives the star its folded, faceted look.
    for (int i = 0; i < 5; ++i) {
        // Arm i points at -90 + 72 * i degrees, so arm 0 is straight up, and b is the valley 36
        // degrees further on. Each triangle joins centre, tip and valley, which covers one half of
        // an arm.
        const double a = -kPi / 2 + i * 2 * kPi / 5;
        const double ox = cx + radius * std::cos(a), oy = cy + radius * 0.06 + radius * std::sin(a);
        const double b = a + kPi / 5;
        const double ix = cx + inner * std::cos(b), iy = cy + radius * 0.06 + inner * std::sin(b);
        cairo_move_to(cr, cx, cy + radius * 0.06);
        cairo_line_to(cr, ox, oy);
        cairo_line_to(cr, ix, iy);
        cairo_close_path(cr);
    }
    SetColor(cr, Hex(0xC8701A, 0.18));
    // One fill covers the five triangles together, so the translucent colour is laid down once.
    cairo_fill(cr);
    cairo_restore(cr);
    Fill(cr, Ellipse(cx - radius * 0.22 * turn, cy - radius * 0.2, radius * 0.14 * sx, radius * 0.09),
         Hex(0xFFFFFF, 0.75));
}

// Uses the same outline as PaintStar, including the small downward offset of 0.06 radius, so a
// star facing the viewer with the same centre and radius covers its slot. Change both together.
void PaintStarSlot(cairo_t* cr, int w, int h, double cx, double cy, double radius) {
    const PathFn star = StarShape(cx, cy + radius * 0.06, radius, radius * 0.5, 5, 0, 0.2);
    Fill(cr, star, Hex(0x8C6A52, 0.55));
    InnerShadow(cr, w, h, star, 0, radius * 0.1, radius * 0.1, Hex(0x2E1A0E, 0.6));
    // The floor of 1.5 pixels keeps the rim visible on small slots; it applies below a radius of
    // 30.
    Stroke(cr, star, std::max(1.5, radius * 0.05), Hex(0xFFF1DC, 0.35));
}

// The size is nearly the full width: the outline reaches 0.95 of half the size to each side. It
// runs from 0.62 above the centre to 0.82 below, so at size 108 the gem is about 103 pixels wide
// and 78 high.
void PaintGem(cairo_t* cr, int w, int h, double cx, double cy, double size, const Rgba& color) {
    const double s = size / 2;
    const double top = cy - s * 0.62, girdle = cy - s * 0.18, bottom = cy + s * 0.82;
    const auto outline = Polygon({{cx - s * 0.5, top}, {cx + s * 0.5, top}, {cx + s * 0.95, girdle},
                                  {cx, bottom}, {cx - s * 0.95, girdle}});
    DropShadow(cr, w, h, outline, 0, s * 0.08, s * 0.1, Hex(0x4A0D25, 0.45));
    // The facets on top meet edge to edge, and their smoothed edge pixels let this darker base
    // show through as fine lines.
    Fill(cr, outline, Darker(color, 0.25));
    // Facets, lighter towards the upper left where the light comes from.
    Fill(cr, Polygon({{cx - s * 0.5, top}, {cx + s * 0.5, top}, {cx + s * 0.3, girdle}, {cx - s * 0.3, girdle}}),
         Lighter(color, 0.45));
    Fill(cr, Polygon({{cx - s * 0.5, top}, {cx - s * 0.3, girdle}, {cx - s * 0.95, girdle}}), Lighter(color, 0.2));
    Fill(cr, Polygon({{cx + s * 0.5, top}, {cx + s * 0.95, girdle}, {cx + s * 0.3, girdle}}), color);
    Fill(cr, Polygon({{cx - s * 0.95, girdle}, {cx - s * 0.3, girdle}, {cx, bottom}}), color);
    Fill(cr, Polygon({{cx - s * 0.3, girdle}, {cx + s * 0.3, girdle}, {cx, bottom}}), Lighter(color, 0.12));
    Fill(cr, Polygon({{cx + s * 0.3, girdle}, {cx + s * 0.95, girdle}, {cx, bottom}}), Darker(color, 0.18));
    // Drawn after the facets so that it covers their outer edges.
    Stroke(cr, outline, std::max(1.5, s * 0.05), Darker(color, 0.45));
    Fill(cr, Polygon({{cx - s * 0.36, top + s * 0.08}, {cx - s * 0.06, top + s * 0.08}, {cx - s * 0.2, girdle - s * 0.1}}),
         Hex(0xFFFFFF, 0.7));
}

void PaintLock(cairo_t* cr, int w, int h, double cx, double cy, double size) {
    const double s = size / 2;
    const PathFn body = RoundRect(cx - s * 0.62, cy - s * 0.12, s * 1.24, s * 0.98, s * 0.2);
    // The legs end 0.02 s below the top of the body, which is filled later and hides their ends.
    // The captures are copies, so the path does not depend on this function's variables.
    const PathFn shackle = [=](cairo_t* c) {
        cairo_move_to(c, cx - s * 0.38, cy - s * 0.1);
        cairo_line_to(c, cx - s * 0.38, cy - s * 0.38);
        cairo_arc(c, cx, cy - s * 0.38, s * 0.38, kPi, 2 * kPi);
        cairo_line_to(c, cx + s * 0.38, cy - s * 0.1);
    };
    // Shackle and body share one mask, so their common shadow is not darker where they overlap.
    // Both must be in it before the blur.
    Mask sh(w, h);
    sh.Stroke(shackle, s * 0.2);
    sh.Fill(body);
    sh.Blur(s * 0.12);
    sh.PaintOnto(cr, Hex(0x2E1A0E, 0.45), 0, s * 0.08);
    Stroke(cr, shackle, s * 0.2, Hex(0x9AA0B5));
    // A thinner, lighter stroke along the same path makes the shackle look round.
    Stroke(cr, shackle, s * 0.07, Hex(0xE6E9F2, 0.8));
    auto g = Linear(0, cy - s * 0.12, 0, cy + s * 0.86, {{0, Hex(0xFFD866)}, {1, Hex(0xE59A26)}});
    Fill(cr, body, g.get());
    // With white as the colour, the inner shadow acts as a bright edge instead of a dark one.
    InnerShadow(cr, w, h, body, 0, s * 0.07, s * 0.05, Hex(0xFFFFFF, 0.6));
    Stroke(cr, body, std::max(1.5, s * 0.05), Hex(0xB36B14));
    Fill(cr, Circle(cx, cy + s * 0.28, s * 0.13), Hex(0x7A4A10));
    Fill(cr, RoundRect(cx - s * 0.05, cy + s * 0.3, s * 0.1, s * 0.28, s * 0.04), Hex(0x7A4A10));
}

namespace {

void DrawBall(Registry& reg) {
    constexpr int kSize = 160;
    Image img(kSize, kSize);
    cairo_t* cr = img.Cr();
    const double c = kSize / 2.0, r = 64;
    // The shadow's ellipse reaches 86 + 60.8 = 146.8 across and 90 + 60.8 = 150.8 down; with a
    // blur of 7 it just fits into 160 pixels. A larger ball or offset would need a larger picture.
    DropShadow(cr, kSize, kSize, Ellipse(c + 6, c + 10, r * 0.95, r * 0.95), 0, 0, 7, Hex(0x1E0F06, 0.45));
    // The inner circle sits up and to the left of the ball's centre, which moves the brightest
    // spot towards the light.
    auto body = Radial(c - r * 0.35, c - r * 0.4, r * 0.05, c, c, r,
                       {{0, Hex(0x9FD8FF)}, {0.45, Hex(0x3A8FE0)}, {0.85, Hex(0x1F4FA8)}, {1, Hex(0x17357A)}});
    Fill(cr, Circle(c, c, r), body.get());
    // Swirls of a glass marble, clipped to the ball.
    cairo_save(cr);
    Circle(c, c, r)(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The seed is fixed and only the swirl widths depend on it, between 0.14 and 0.2 of the
    // radius, or about 9 to 13 pixels.
    Rng rng(7);
    for (int i = 0; i < 3; ++i) {
        const double a = i * 2 * kPi / 3 + 0.4;
        Mask swirl(kSize, kSize);
        // Each swirl starts near the centre and ends at 1.1 radii, past the rim, so the clip
        // decides where it stops and no line end shows.
        swirl.Stroke([=](cairo_t* k) {
            cairo_move_to(k, c + std::cos(a) * r * 0.15, c + std::sin(a) * r * 0.15);
            cairo_curve_to(k, c + std::cos(a + 0.9) * r * 0.7, c + std::sin(a + 0.9) * r * 0.7,
                           c + std::cos(a + 1.6) * r * 0.6, c + std::sin(a + 1.6) * r * 0.6,
                           c + std::cos(a + 2.0) * r * 1.1, c + std::sin(a + 2.0) * r * 1.1);
        }, r * rng.Uniform(0.14, 0.2));
        swirl.Blur(4);
        swirl.PaintOnto(cr, i == 1 ? Hex(0x7FF0E0, 0.45) : Hex(0xFFFFFF, 0.3));
    }
    // Drops the clip before the shading and highlights are painted over the whole ball.
    cairo_restore(cr);
    InnerShadow(cr, kSize, kSize, Circle(c, c, r), -5, -7, 9, Hex(0x0A1A40, 0.55));
    // Rim light from the bounce off the board, and the glossy highlight.
    Stroke(cr, [=](cairo_t* k) { cairo_arc(k, c, c, r - 4, 0.2 * kPi, 0.8 * kPi); }, 4, Hex(0xBFE6FF, 0.45));
    auto gloss = Linear(0, c - r * 0.85, 0, c - r * 0.15, {{0, Hex(0xFFFFFF, 0.9)}, {1, Hex(0xFFFFFF, 0.05)}});
    Fill(cr, Ellipse(c - r * 0.12, c - r * 0.5, r * 0.58, r * 0.36), gloss.get());
    Fill(cr, Circle(c - r * 0.42, c - r * 0.42, r * 0.1), Hex(0xFFFFFF, 0.95));
    reg.Save(img, "pieces/ball.png", "pieces",
             "the ball, a glossy glass marble filling 0.8 of its picture; draw the picture about 0.6 of a cell "
             "wide, centred on the cell");
}

void DrawStars(Registry& reg) {
    {
        Image img(160, 160);
        PaintStar(img.Cr(), 160, 160, 80, 78, 68);
        reg.Save(img, "pieces/star.png", "pieces", "gold star: flying to the header, header and dialog stars (on tiles the star_anim frames play, "
                 "drawn about 0.45 of a cell wide)");
    }
    {
        Image img(160, 160);
        PaintStarSlot(img.Cr(), 160, 160, 80, 78, 68);
        reg.Save(img, "pieces/star_slot.png", "pieces", "empty star slot: header star places and dialog star backs");
    }
    {
        Image img(320, 320);
        cairo_t* cr = img.Cr();
        // The last stop is fully transparent at radius 160, the edge of the picture, so the glow
        // ends without a visible border.
        auto g = Radial(160, 160, 0, 160, 160, 160, {{0, Hex(0xFFF6C4, 0.9)}, {0.35, Hex(0xFFD75A, 0.45)},
                                                    {1, Hex(0xFFC93C, 0)}});
        Fill(cr, Circle(160, 160, 160), g.get());
        // Soft rays behind a star that has just been won.
        for (int i = 0; i < 12; ++i) {
            // Twelve rays stand 30 degrees apart, each 0.18 radians or about 10 degrees wide.
            const double a = i * kPi / 6;
            Fill(cr, Polygon({{160, 160}, {160 + 160 * std::cos(a - 0.09), 160 + 160 * std::sin(a - 0.09)},
                              {160 + 160 * std::cos(a + 0.09), 160 + 160 * std::sin(a + 0.09)}}),
                 Hex(0xFFF3B0, 0.3));
        }
        reg.Save(img, "pieces/star_burst.png", "pieces", "glow and rays shown behind a star of the win dialog");
    }
    // The star on a tile turns about its axis and twinkles; frames loop, frame 0 faces the viewer.
    constexpr int kFrames = 12;
    nlohmann::json frames = nlohmann::json::array();
    for (int f = 0; f < kFrames; ++f) {
        Image img(160, 160);
        cairo_t* cr = img.Cr();
        // A loop covers half a turn of the star: frame 6 has t = 0.5 and so spin 0.25, the narrow
        // edge view. The bob moves it by up to 3 pixels, lowest at frame 3 and highest at frame 9.
        const double t = static_cast<double>(f) / kFrames;
        const double bob = std::sin(t * 2 * kPi) * 3;
        PaintStar(cr, 160, 160, 80, 78 + bob, 62, t * 0.5);
        // Two glints that travel around the star and flare once each loop.
        for (int k = 0; k < 2; ++k) {
            const double phase = t + k * 0.5;
            const double a = phase * 2 * kPi - kPi / 2;
            const double gx = 80 + std::cos(a) * 58, gy = 78 + bob + std::sin(a) * 58;
            // The squared sine is cut off below zero, so a glint flares during half of the loop
            // only, and the half-loop offset between the two makes them take turns. The peaks are
            // at frames 3 and 9, with a size of 16.
            const double flare = std::pow(std::max(0.0, std::sin(phase * 2 * kPi)), 2);
            const double sz = 4 + 12 * flare;
            // Skips glints too small to matter, as in frames 0 and 6, where both have size 4.
            if (sz < 5) continue;
            Fill(cr, StarShape(gx, gy, sz, sz * 0.22, 4, 0, 0.1), Hex(0xFFFFFF, 0.5 + 0.5 * flare));
        }
        char name[64];
        // The zero-padded number keeps the files in frame order when sorted by name, and
        // WritePreview loads star_00.png.
        std::snprintf(name, sizeof name, "pieces/star_anim/star_%02d.png", f);
        frames.push_back(std::string(name));
        reg.Save(img, name, "star_anim", "frame of the star's spin and twinkle loop",
                 {{"frame", f}, {"frames", kFrames}, {"fps", 12}});
    }
}

void DrawGemAndLock(Registry& reg) {
    {
        Image img(128, 128);
        PaintGem(img.Cr(), 128, 128, 64, 62, 108, Hex(0xF0457A));
        reg.Save(img, "pieces/gem.png", "pieces", "gem (the currency), beside balances and prices");
    }
    {
        Image img(128, 128);
        PaintLock(img.Cr(), 128, 128, 64, 68, 104);
        reg.Save(img, "pieces/lock.png", "pieces", "padlock on locked worlds and levels");
    }
    // Shop packs: more gems per pack, heaped up; listed back to front as (x, y, size).
    struct Placed {
        double x, y, size;
    };
    const std::vector<std::vector<Placed>> packs = {
        {{100, 104, 120}},
        {{100, 84, 92}, {62, 122, 80}, {138, 122, 80}},
        {{100, 84, 92}, {62, 122, 80}, {138, 122, 80}, {50, 140, 64}, {150, 140, 64}, {100, 132, 96}}};
    // File numbers start at 0 and the description counts from 1. The total of 3 in that text is
    // written out, so a new row in the table needs it changed as well.
    for (size_t p = 0; p < packs.size(); ++p) {
        Image img(200, 200);
        for (const auto& g : packs[p]) PaintGem(img.Cr(), 200, 200, g.x, g.y, g.size, Hex(0xF0457A));
        reg.Save(img, "pieces/gem_pack_" + std::to_string(p) + ".png", "pieces",
                 "shop gem pack picture, size " + std::to_string(p + 1) + " of 3");
    }
}

}  // namespace

void DrawPieces(Registry& reg) {
    DrawBall(reg);
    DrawStars(reg);
    DrawGemAndLock(reg);
}

}  // namespace art
