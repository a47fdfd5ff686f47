// Interface pictures: buttons, header and badges, dialog panel and ribbon, toast, level cells, world cards.
#include "Art.h"

#include <cmath>
#include <string>
#include <vector>

namespace art {

// Paints the interface pictures with cairo and hands each one to the Registry under a ui/ path,
// with a group name, a note on its use and, for some, extra data such as slice margins. DrawUi is
// the way in and runs the five Draw functions in turn. Each picture gets its own Image, is painted
// from back to front and is then saved, so later layers rely on covering earlier ones.
// PaintButtonBody is shared by the wide buttons, the round buttons and the level cells, and takes
// its proportions from the size it is given. Random details come from Rng objects with fixed
// seeds.
void PaintButtonBody(cairo_t* cr, int w, int h, double x, double y, double bw, double bh, const Rgba& color,
                     bool round) {
    // The lip is the strip of the darker body that stays visible below the shorter face and gives
    // the button its thickness. A height of 142 gives about 10.7 pixels.
    const double lip = bh * 0.075;
    // A round button takes half of its shorter side, so 144 by 144 gives radius 72 and a full
    // circle. Otherwise the radius is 0.36 of the height, about 51 for a height of 142.
    const double r = round ? std::min(bw, bh) / 2 : bh * 0.36;
    const PathFn body = RoundRect(x, y, bw, bh, r);
    const PathFn face = RoundRect(x, y, bw, bh - lip, r);
    DropShadow(cr, w, h, body, 0, bh * 0.05, bh * 0.06, Hex(0x3A2412, 0.4));
    Fill(cr, body, Darker(color, 0.28));
    auto g = Linear(0, y, 0, y + bh - lip, {{0, Lighter(color, 0.28)}, {1, color}});
    Fill(cr, face, g.get());
    InnerShadow(cr, w, h, face, 0, bh * 0.04, bh * 0.04, Hex(0xFFFFFF, 0.5));
    // The two inner shadows have opposite vertical offsets: the white one is shifted down and the
    // dark one up, so the face is lit from above and shaded towards the lip.
    InnerShadow(cr, w, h, face, 0, -bh * 0.05, bh * 0.06, WithAlpha(Darker(color, 0.3), 0.5));
    // Gloss on the upper half, inset from the rim.
    const double gi = bh * 0.09;
    auto gloss = Linear(0, y + gi, 0, y + bh * 0.5, {{0, Hex(0xFFFFFF, 0.45)}, {1, Hex(0xFFFFFF, 0.04)}});
    // The side inset is 1.4 times gi and the width shrinks by 2.8 times gi, which keeps the gloss
    // centred. The radius shrinks with the inset, and the floor of 1 keeps it positive when a
    // narrow round button has a radius smaller than gi.
    Fill(cr, RoundRect(x + gi * 1.4, y + gi * 0.7, bw - gi * 2.8, bh * 0.4, std::max(1.0, r - gi)), gloss.get());
    // The outline comes last so that it lies over the edges of all the fills. Its width is 2
    // percent of the height, and the floor of 2 pixels takes over below a height of 100.
    Stroke(cr, body, std::max(2.0, bh * 0.02), WithAlpha(Darker(color, 0.45), 0.8));
}

namespace {

// The name becomes part of the picture's file name and also selects the usage note in DrawButtons,
// so renaming a colour changes both.
struct Named {
    const char* name;
    Rgba color;
};

const std::vector<Named>& ButtonColors() {
    static const std::vector<Named> colors = {{"green", pal::kGreen}, {"orange", pal::kOrange},
                                              {"blue", pal::kBlue},   {"pink", pal::kPink},
                                              {"purple", pal::kPurple}, {"grey", pal::kGrey}};
    return colors;
}

void DrawButtons(Registry& reg) {
    for (const auto& c : ButtonColors()) {
        const std::string n = c.name;
        // Blue, pink and purple have no fixed role and fall through to the last text.
        const std::string use = n == "green"    ? "primary (Play, Next, confirm)"
                                : n == "orange" ? "secondary (Replay, Skip, watch video)"
                                : n == "grey"   ? "disabled"
                                                : "extra colour";
        {
            Image img(440, 160);
            // The body leaves 10 pixels free at each side, 6 above and 12 below; the larger gap
            // below leaves room for the shadow, which falls downwards.
            PaintButtonBody(img.Cr(), 440, 160, 10, 6, 420, 142, c.color, false);
            // The slice margins must enclose the rounded corners, or stretching would distort
            // them. The corner ends at about 10 + 51 = 61 from the left and 12 + 51 = 63 from the
            // bottom, both inside 64.
            reg.Save(img, "ui/button_" + n + ".png", "buttons", "wide button, " + use,
                     {{"slice", {64, 64, 64, 64}}});
        }
        {
            Image img(160, 160);
            PaintButtonBody(img.Cr(), 160, 160, 8, 6, 144, 144, c.color, true);
            reg.Save(img, "ui/button_round_" + n + ".png", "buttons", "round icon button, " + use);
        }
    }
}

void DrawHeaderAndBadges(Registry& reg) {
    {
        Image img(1080, 260);
        cairo_t* cr = img.Cr();
        // The plank runs 60 pixels past the left, right and top edges, as far as its corner
        // radius, so the rounded corners fall outside the picture and a straight lower edge at y
        // 240 is what shows. The last 20 rows are left for the shadow.
        const PathFn plank = RoundRect(-60, -60, 1200, 300, 60);
        DropShadow(cr, 1080, 260, plank, 0, 8, 10, Hex(0x3A2412, 0.45));
        auto g = Linear(0, 0, 0, 240, {{0, Hex(0xC78D5A)}, {1, Hex(0xA8703E)}});
        Fill(cr, plank, g.get());
        // The fixed seed makes the grain come out the same on every run.
        Rng rng(41);
        cairo_save(cr);
        plank(cr);
        // The clip keeps the grain on the plank. It lasts until cairo_restore, so the save and
        // restore must stay paired around the loop.
        cairo_clip(cr);
        cairo_new_path(cr);
        for (int i = 0; i < 9; ++i) {
            // Nine lines lie 24 apart, from 20 to 212. With the jitter of 6 and the wave of 3 they
            // stay between 11 and 221, clear of the plank's lower edge.
            const double y = 20 + i * 24 + rng.Uniform(-6, 6);
            Stroke(cr, [=](cairo_t* c) {
                cairo_move_to(c, 0, y);
                // The width of 1080 is a multiple of the step of 20, so the last point lands on
                // the right edge. Adding i shifts the phase, so neighbouring lines do not wave in
                // step.
                for (int x = 0; x <= 1080; x += 20) cairo_line_to(c, x, y + 3 * std::sin(x / 90.0 + i));
            }, rng.Uniform(1.5, 3), Hex(0x7A5238, 0.15));
        }
        cairo_restore(cr);
        Stroke(cr, [](cairo_t* c) { cairo_move_to(c, 0, 236); cairo_line_to(c, 1080, 236); }, 3, Hex(0xFFE3C0, 0.35));
        reg.Save(img, "ui/header_bar.png", "panels", "wooden bar across the top of the game screen");
    }
    {
        Image img(300, 120);
        cairo_t* cr = img.Cr();
        const PathFn pill = RoundRect(8, 8, 284, 100, 50);
        // A light shadow outside the pill and a dark one inside it make the pill look pressed into
        // the surface.
        DropShadow(cr, 300, 120, pill, 0, 3, 3, Hex(0xFFFFFF, 0.35));
        Fill(cr, pill, Hex(0x5E3E2A, 0.75));
        InnerShadow(cr, 300, 120, pill, 0, 6, 6, Hex(0x1E0F06, 0.6));
        reg.Save(img, "ui/counter_badge.png", "panels", "sunken pill behind a move counter or caption",
                 {{"slice", {50, 50, 50, 50}}});
    }
    {
        Image img(340, 120);
        cairo_t* cr = img.Cr();
        const PathFn pill = RoundRect(40, 16, 290, 88, 44);
        Fill(cr, pill, Hex(0x3A2412, 0.55));
        InnerShadow(cr, 340, 120, pill, 0, 5, 5, Hex(0x000000, 0.5));
        // The gem is centred at x 58 while the pill begins at x 40, so it sits on the pill's left
        // end and must be painted after it.
        PaintGem(cr, 340, 120, 58, 58, 100, Hex(0xF0457A));
        reg.Save(img, "ui/balance_badge.png", "panels", "gem balance label background; the number goes right of the gem");
    }
}

void DrawDialog(Registry& reg) {
    {
        constexpr int W = 920, H = 1040;
        Image img(W, H);
        cairo_t* cr = img.Cr();
        const PathFn outer = RoundRect(20, 16, W - 40, H - 44, 64);
        // The card is inset by 26 pixels on all four sides, which is the width of the wooden rim.
        // If either rectangle changes, the other has to follow to keep the rim even.
        const PathFn inner = RoundRect(46, 42, W - 92, H - 96, 44);
        DropShadow(cr, W, H, outer, 0, 12, 14, Hex(0x2A160A, 0.5));
        auto wood = Linear(0, 0, 0, H, {{0, Hex(0xD9A36A)}, {1, Hex(0xB07A4E)}});
        Fill(cr, outer, wood.get());
        InnerShadow(cr, W, H, outer, 0, 5, 5, Hex(0xFFEBD0, 0.6));
        auto paper = Linear(0, 0, 0, H, {{0, Hex(0xFFF9EE)}, {1, Hex(0xFBEBD3)}});
        Fill(cr, inner, paper.get());
        InnerShadow(cr, W, H, inner, 0, 8, 10, Hex(0x7A5238, 0.35));
        Stroke(cr, outer, 3, Hex(0x7A5238, 0.8));
        // The margin of 110 has to hold both the outer and the inner corner. The inner one reaches
        // furthest: 46 + 44 = 90 from the left and 54 + 44 = 98 from the bottom.
        reg.Save(img, "ui/dialog_panel.png", "panels", "dialog window: wooden rim around a cream card",
                 {{"slice", {110, 110, 110, 110}}});
    }
    {
        constexpr int W = 800, H = 190;
        Image img(W, H);
        cairo_t* cr = img.Cr();
        // Ribbon ends fold behind the band.
        for (int side = 0; side < 2; ++side) {
            // The sign s mirrors the tail: the left one runs from x 10 inwards to 140, the right
            // one from 790 inwards to 660.
            const double s = side == 0 ? 1 : -1, x0 = side == 0 ? 10 : W - 10;
            // The fifth point lies 40 pixels inwards at y 110, halfway down the tail's outer end,
            // and cuts the V-shaped notch.
            const auto tail = Polygon({{x0, 60}, {x0 + s * 130, 60}, {x0 + s * 130, 160}, {x0, 160},
                                       {x0 + s * 40, 110}});
            Fill(cr, tail, Hex(0xB4484A));
            // This dark triangle hangs from y 140, the lower edge of the band, down to 160 and
            // reads as the underside of the fold.
            Fill(cr, Polygon({{x0 + s * 100, 140}, {x0 + s * 130, 160}, {x0 + s * 130, 140}}), Hex(0x7E2C30));
        }
        // The band spans x 100 to 700 and so covers the inner 40 pixels of each tail. It has to be
        // painted after them.
        const PathFn band = RoundRect(100, 20, W - 200, 120, 24);
        DropShadow(cr, W, H, band, 0, 6, 6, Hex(0x5A1E1E, 0.4));
        auto g = Linear(0, 20, 0, 140, {{0, Hex(0xFF8A7A)}, {1, pal::kCoralDeep}});
        Fill(cr, band, g.get());
        InnerShadow(cr, W, H, band, 0, 5, 4, Hex(0xFFFFFF, 0.45));
        Stroke(cr, RoundRect(114, 32, W - 228, 96, 16), 2.5, Hex(0xFFE3DA, 0.6));
        reg.Save(img, "ui/dialog_ribbon.png", "panels", "title ribbon across the top of a dialog; title text on the band");
    }
    {
        Image img(840, 150);
        cairo_t* cr = img.Cr();
        const PathFn pill = RoundRect(12, 10, 816, 122, 61);
        DropShadow(cr, 840, 150, pill, 0, 5, 6, Hex(0x000000, 0.35));
        Fill(cr, pill, Hex(0x3A2A22, 0.86));
        Stroke(cr, RoundRect(16, 14, 808, 114, 57), 2.5, Hex(0xFFE3C0, 0.35));
        reg.Save(img, "ui/toast.png", "panels", "toast message background (white text on it)",
                 {{"slice", {61, 61, 61, 61}}});
    }
    {
        Image img(640, 120);
        cairo_t* cr = img.Cr();
        for (int i = 0; i < 3; ++i) {
            // The slots sit at x 120, 320 and 520; the middle one is 12 pixels higher and is given
            // a larger size, 52 against 44.
            const double cx = 120 + i * 200, cy = i == 1 ? 52 : 64;
            PaintStarSlot(cr, 640, 120, cx, cy, i == 1 ? 52 : 44);
        }
        reg.Save(img, "ui/win_star_slots.png", "panels",
                 "three star backs of the win dialog, the middle one higher; stars are placed on them");
    }
}

void DrawLevelCells(Registry& reg) {
    constexpr int S = 200;
    struct Look {
        const char* name;
        Rgba color;
        const char* purpose;
    };
    // The name is used for the file name and also decides below whether a glow or a lock is added,
    // so the strings must match those comparisons.
    const Look looks[] = {{"passed", pal::kJade, "level button of a passed level"},
                          {"current", pal::kOrange, "level button of the level to play next"},
                          {"locked", Hex(0xA9A39C), "level button of a locked level"}};
    for (const auto& l : looks) {
        Image img(S, S);
        cairo_t* cr = img.Cr();
        const std::string name = l.name;
        if (name == "current") {
            // The glow goes down before the cell, which then covers its middle and leaves the
            // light around the rim.
            Glow(cr, S, S, RoundRect(16, 14, S - 32, S - 34, 40), 0, 10, Hex(0xFFE27A, 0.9));
        }
        PaintButtonBody(cr, S, S, 16, 14, S - 32, S - 30, l.color, false);
        if (name == "locked") PaintLock(cr, S, S, S / 2.0, S / 2.0 - 2, 84);
        reg.Save(img, std::string("ui/level_") + l.name + ".png", "levels", l.purpose);
    }
    // The upper bound is inclusive because zero to three earned stars make four pictures. Earned
    // stars fill from the left: for n = 2 there are stars at x 44 and 120 and an empty slot at
    // 196.
    for (int n = 0; n <= 3; ++n) {
        Image img(240, 84);
        cairo_t* cr = img.Cr();
        for (int i = 0; i < 3; ++i) {
            const double cx = 44 + i * 76, cy = i == 1 ? 38 : 46;
            if (i < n) {
                PaintStar(cr, 240, 84, cx, cy, 34);
            } else {
                PaintStarSlot(cr, 240, 84, cx, cy, 34);
            }
        }
        reg.Save(img, "ui/level_stars_" + std::to_string(n) + ".png", "levels",
                 "row of three stars under a level button, " + std::to_string(n) + " earned",
                 {{"stars", n}});
    }
}

// Each world has its own landscape so the four cards tell apart before their names are read.
void PaintWorldScene(cairo_t* cr, int w, int h, int world) {
    // Seeding by world number gives each scene its own repeatable random sequence, whatever order
    // the scenes are painted in.
    Rng rng(100 + world);
    switch (world) {
        case 0: {  // spring meadow
            auto sky = Linear(0, 0, 0, h, {{0, Hex(0xBDEBFF)}, {1, Hex(0xE8F8FF)}});
            cairo_set_source(cr, sky.get());
            cairo_paint(cr);
            Fill(cr, Circle(w * 0.82, h * 0.3, 46), Hex(0xFFF3B0));
            // Both hills are centred below the lower edge, at 1.05 and 1.1 times the height, so
            // just their upper curves show.
            Fill(cr, Ellipse(w * 0.25, h * 1.05, w * 0.45, h * 0.55), Hex(0x8ED67F));
            Fill(cr, Ellipse(w * 0.8, h * 1.1, w * 0.5, h * 0.6), Hex(0x6CC070));
            for (int i = 0; i < 14; ++i) {
                const double x = rng.Uniform(20, w - 20), y = rng.Uniform(h * 0.72, h - 10);
                Fill(cr, Circle(x, y, 6), i % 2 ? Hex(0xFFFFFF) : Hex(0xFFD0DD));
                Fill(cr, Circle(x, y, 2.5), pal::kGold);
            }
            break;
        }
        case 1: {  // golden desert
            auto sky = Linear(0, 0, 0, h, {{0, Hex(0xFFD8A8)}, {1, Hex(0xFFF0D6)}});
            cairo_set_source(cr, sky.get());
            cairo_paint(cr);
            Fill(cr, Circle(w * 0.78, h * 0.34, 54), Hex(0xFFB35C, 0.9));
            Fill(cr, Ellipse(w * 0.3, h * 1.1, w * 0.55, h * 0.5), Hex(0xF2C27A));
            Fill(cr, Ellipse(w * 0.85, h * 1.15, w * 0.45, h * 0.55), Hex(0xE3A55E));
            Fill(cr, Polygon({{w * 0.55, h * 0.8}, {w * 0.64, h * 0.45}, {w * 0.73, h * 0.8}}), Hex(0xD58F4C));
            break;
        }
        case 2: {  // ocean
            auto sky = Linear(0, 0, 0, h, {{0, Hex(0x9FDFFF)}, {1, Hex(0xD6F3FF)}});
            cairo_set_source(cr, sky.get());
            cairo_paint(cr);
            for (int band = 0; band < 3; ++band) {
                // The bands start at 0.55, 0.69 and 0.83 of the height and each is filled down to
                // the bottom. They must be painted from back to front, since each nearer band
                // covers the lower part of the one behind.
                const double y0 = h * (0.55 + band * 0.14);
                const Rgba col = band == 0 ? Hex(0x6CC4F0) : band == 1 ? Hex(0x4AA6E0) : Hex(0x3288CC);
                Fill(cr, [=](cairo_t* c) {
                    cairo_move_to(c, 0, h);
                    cairo_line_to(c, 0, y0);
                    for (int x = 0; x <= w; x += 10) cairo_line_to(c, x, y0 + 8 * std::sin(x / 40.0 + band * 1.7));
                    cairo_line_to(c, w, h);
                    cairo_close_path(c);
                }, col);
            }
            Fill(cr, Ellipse(w * 0.2, h * 0.3, 60, 18), Hex(0xFFFFFF, 0.85));
            Fill(cr, Ellipse(w * 0.26, h * 0.24, 40, 20), Hex(0xFFFFFF, 0.85));
            break;
        }
        // World 3 lands here, and so would any number without a case of its own.
        default: {  // starry night
            auto sky = Linear(0, 0, 0, h, {{0, Hex(0x4B3D8F)}, {1, Hex(0x8A6CC9)}});
            cairo_set_source(cr, sky.get());
            cairo_paint(cr);
            for (int i = 0; i < 40; ++i) {
                Fill(cr, Circle(rng.Uniform(0, w), rng.Uniform(0, h * 0.75), rng.Uniform(1, 3)), Hex(0xFFFFFF, 0.8));
            }
            Fill(cr, Circle(w * 0.8, h * 0.32, 44), Hex(0xFFF3C4));
            // A slightly smaller disc in a night-sky colour, shifted right and up, covers most of
            // the moon and leaves a crescent at the lower left.
            Fill(cr, Circle(w * 0.8 + 20, h * 0.32 - 12, 40), Hex(0x5E4AA0));
            Fill(cr, Ellipse(w * 0.4, h * 1.15, w * 0.6, h * 0.45), Hex(0x3A2E70));
            break;
        }
    }
}

void DrawWorldCards(Registry& reg) {
    constexpr int W = 940, H = 320;
    for (int world = 0; world < 4; ++world) {
        Image img(W, H);
        cairo_t* cr = img.Cr();
        const PathFn card = RoundRect(14, 10, W - 28, H - 30, 48);
        DropShadow(cr, W, H, card, 0, 8, 9, Hex(0x3A2412, 0.45));
        // The scene is painted on a full rectangle of its own and then copied through the card's
        // clip, so PaintWorldScene need not know about the rounded corners.
        Image scene(W, H);
        PaintWorldScene(scene.Cr(), W, H, world);
        cairo_save(cr);
        card(cr);
        cairo_clip(cr);
        cairo_set_source_surface(cr, scene.Surface(), 0, 0);
        cairo_paint(cr);
        // A frosted strip on the left carries the world's name and progress text.
        Fill(cr, RoundRect(44, 40, 420, 220, 34), Hex(0xFFFFFF, 0.55));
        // The clip must end here: the border below is centred on the card's edge, and its outer
        // half would otherwise be cut away.
        cairo_restore(cr);
        InnerShadow(cr, W, H, card, 0, 5, 5, Hex(0xFFFFFF, 0.6));
        InnerShadow(cr, W, H, card, 0, -6, 8, Hex(0x000000, 0.2));
        Stroke(cr, card, 6, Hex(0xFFFFFF, 0.9));
        // File names and the world field count from 0 while the note counts from 1, so
        // world_card_0.png is described as world 1. The textArea repeats the rectangle of the
        // frosted strip, and the two must be changed together.
        reg.Save(img, "ui/world_card_" + std::to_string(world) + ".png", "worlds",
                 "world select card of world " + std::to_string(world + 1) +
                     "; name and progress text go on the frosted strip at the left",
                 {{"world", world}, {"textArea", {44, 40, 420, 220}}});
    }
    Image img(W, H);
    cairo_t* cr = img.Cr();
    // This is the same rectangle and radius as the cards above, so the cover lines up when laid
    // over one. Its fill is translucent and lets the card show through.
    const PathFn card = RoundRect(14, 10, W - 28, H - 30, 48);
    Fill(cr, card, Hex(0x2A2030, 0.55));
    PaintLock(cr, W, H, W * 0.78, H * 0.46, 150);
    reg.Save(img, "ui/world_card_locked.png", "worlds", "cover laid over a world card while the world is locked");
}

}  // namespace

void DrawUi(Registry& reg) {
    DrawButtons(reg);
    DrawHeaderAndBadges(reg);
    DrawDialog(reg);
    DrawLevelCells(reg);
    DrawWorldCards(reg);
}

}  // namespace art
