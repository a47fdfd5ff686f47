// Full-screen backgrounds, the home title plaque and the compliment badges.
#include "Art.h"

#include <cmath>
#include <string>

namespace art {

namespace {

// Composes each picture on its own Image from back to front, then hands it to the Registry
// together with the details the manifest needs, such as the area left free for text. DrawScreens
// at the end is the way in and runs the three groups in turn. Scattered decoration comes from
// generators seeded with fixed numbers, a separate one for each call, so changing one picture does
// not disturb the scatter in another.
constexpr int kW = 1080, kH = 1920;

// Soft out-of-focus discs; sparse and smooth so the picture stays small as PNG.
void PaintBokeh(cairo_t* cr, std::uint32_t seed, int count, const Rgba& tint) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // The draws are taken in a fixed order, so adding or moving one changes every later disc
        // for the same seed.
        const double x = rng.Uniform(0, kW), y = rng.Uniform(0, kH), r = rng.Uniform(40, 150);
        // The gradient reaches zero alpha at radius r, exactly where the filled circle ends, so no
        // hard edge shows.
        auto g = Radial(x, y, 0, x, y, r, {{0, WithAlpha(tint, rng.Uniform(0.10, 0.22))}, {1, WithAlpha(tint, 0)}});
        Fill(cr, Circle(x, y, r), g.get());
    }
}

// Faint tiles drifting across the background echo the board.
void PaintFloatingTiles(cairo_t* cr, std::uint32_t seed, int count) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Only the centre is kept away from the edges. A tile of size 170 centred at x = 60
        // reaches 25 pixels past the left side even before it is turned, and is cut off there.
        const double x = rng.Uniform(60, kW - 60), y = rng.Uniform(80, kH - 80), s = rng.Uniform(90, 170);
        cairo_save(cr);
        // Moving the origin to the tile's centre first makes the rotation turn the tile about its
        // own middle.
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.Uniform(-0.5, 0.5));
        Fill(cr, RoundRect(-s / 2, -s / 2, s, s, s * 0.18), Hex(0xFFFFFF, 0.16));
        // The arc is centred on the tile's top right corner with half the tile as radius, so it
        // joins the middle of the right side to the middle of the top, like a bend on a real tile.
        Stroke(cr, [=](cairo_t* c) { cairo_arc(c, s / 2, -s / 2, s / 2, 0.5 * kPi, kPi); }, s * 0.22,
               Hex(0xFFFFFF, 0.16));
        cairo_restore(cr);
    }
}

void DrawBackgrounds(Registry& reg) {
    {
        Image img(kW, kH);
        cairo_t* cr = img.Cr();
        auto g = Linear(0, 0, 0, kH, {{0, Hex(0x8FD3F4)}, {0.55, Hex(0xC9ECF7)}, {1, Hex(0xFFE7C2)}});
        cairo_set_source(cr, g.get());
        cairo_paint(cr);
        PaintBokeh(cr, 3, 14, pal::kWhite);
        PaintFloatingTiles(cr, 5, 9);
        // Rolling hills at the foot of the screen.
        Fill(cr, Ellipse(kW * 0.2, kH * 1.02, kW * 0.7, kH * 0.16), Hex(0xA8DE8F));
        // Both hills are centred below the bottom edge, at about 1958 and 1997 against a height of
        // 1920, so only their crests show.
        Fill(cr, Ellipse(kW * 0.9, kH * 1.04, kW * 0.7, kH * 0.17), Hex(0x8ED67F));
        reg.Save(img, "screens/home_bg.png", "screens", "home screen background (1080x1920 reference canvas)");
    }
    {
        Image img(kW, kH);
        cairo_t* cr = img.Cr();
        auto g = Linear(0, 0, 0, kH, {{0, Hex(0xFFD9B0)}, {1, Hex(0xFFF1DD)}});
        cairo_set_source(cr, g.get());
        cairo_paint(cr);
        PaintBokeh(cr, 9, 12, pal::kWhite);
        PaintFloatingTiles(cr, 13, 7);
        reg.Save(img, "screens/select_bg.png", "screens", "world select and level select background");
    }
    {
        Image img(kW, kH);
        cairo_t* cr = img.Cr();
        auto g = Linear(0, 0, 0, kH, {{0, Hex(0xF5D7B5)}, {1, Hex(0xE9C49A)}});
        cairo_set_source(cr, g.get());
        cairo_paint(cr);
        // A quiet diamond lattice, like a tablecloth under the board.
        cairo_save(cr);
        cairo_rotate(cr, kPi / 4);
        // The grid is turned 45 degrees about the top left corner of the canvas. The farthest
        // corner is about 2203 pixels away, so lines out to 3000 and offsets of 120 from -3600 to
        // 3480 cover the whole picture.
        for (int i = -30; i < 30; ++i) {
            Stroke(cr, [=](cairo_t* c) { cairo_move_to(c, i * 120, -3000); cairo_line_to(c, i * 120, 3000); }, 26,
                   Hex(0xFFFFFF, 0.07));
            Stroke(cr, [=](cairo_t* c) { cairo_move_to(c, -3000, i * 120); cairo_line_to(c, 3000, i * 120); }, 26,
                   Hex(0xFFFFFF, 0.07));
        }
        cairo_restore(cr);
        // Clear up to 576 pixels from the centre, then darker outwards. The outer radius of 1440
        // lies beyond the corners, which are about 1101 away, so they reach roughly 0.15 alpha and
        // not the full 0.25.
        auto vignette = Radial(kW / 2.0, kH * 0.5, kH * 0.3, kW / 2.0, kH * 0.5, kH * 0.75,
                               {{0, Hex(0x7A5238, 0)}, {1, Hex(0x7A5238, 0.25)}});
        cairo_set_source(cr, vignette.get());
        cairo_paint(cr);
        reg.Save(img, "screens/game_bg.png", "screens", "game screen background under the board");
    }
    {
        // One flat colour loses nothing when stretched, so a small picture is enough.
        Image img(64, 64);
        cairo_t* cr = img.Cr();
        cairo_set_source_rgba(cr, 0.12, 0.07, 0.04, 0.55);
        cairo_paint(cr);
        reg.Save(img, "screens/dialog_overlay.png", "screens", "dimming layer behind open dialogs, stretched over the screen");
    }
}

void DrawTitle(Registry& reg) {
    constexpr int W = 980, H = 460;
    Image img(W, H);
    cairo_t* cr = img.Cr();
    const PathFn sign = RoundRect(60, 90, W - 120, 280, 70);
    // Two ropes hold the sign from above.
    for (double x : {220.0, W - 220.0}) {
        // The ropes run down to y = 110 while the sign starts at y = 90. Drawn before the plank,
        // their lower ends disappear behind it.
        Stroke(cr, [=](cairo_t* c) { cairo_move_to(c, x, 0); cairo_line_to(c, x, 110); }, 12, Hex(0x8A5A36));
        Stroke(cr, [=](cairo_t* c) { cairo_move_to(c, x - 2, 0); cairo_line_to(c, x - 2, 110); }, 3,
               Hex(0xFFE3C0, 0.5));
    }
    DropShadow(cr, W, H, sign, 0, 12, 14, Hex(0x3A2412, 0.45));
    auto wood = Linear(0, 90, 0, 370, {{0, Hex(0xF2C48A)}, {1, Hex(0xD99A5B)}});
    Fill(cr, sign, wood.get());
    // The two inner shadows work as a bevel: the pale one pushed down lights the upper edge, the
    // dark one pushed up shades the foot.
    InnerShadow(cr, W, H, sign, 0, 6, 6, Hex(0xFFF1DA, 0.7));
    InnerShadow(cr, W, H, sign, 0, -8, 10, Hex(0x7A5238, 0.35));
    Stroke(cr, RoundRect(84, 114, W - 168, 232, 52), 4, Hex(0xFFF1DA, 0.55));
    Stroke(cr, sign, 4, Hex(0x7A5238, 0.9));
    // A marble resting on the sign and a few stars around it: the game in one glance.
    {
        const double cx = W - 120, cy = 360, r = 62;
        DropShadow(cr, W, H, Circle(cx + 6, cy + 8, r), 0, 0, 7, Hex(0x1E0F06, 0.4));
        // The gradient starts from a small circle up and to the left of the centre, which puts the
        // bright spot off-centre and makes the disc read as a ball.
        auto body = Radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r,
                           {{0, Hex(0x9FD8FF)}, {0.45, Hex(0x3A8FE0)}, {0.85, Hex(0x1F4FA8)}, {1, Hex(0x17357A)}});
        Fill(cr, Circle(cx, cy, r), body.get());
        auto gloss = Linear(0, cy - r * 0.85, 0, cy - r * 0.15, {{0, Hex(0xFFFFFF, 0.9)}, {1, Hex(0xFFFFFF, 0.05)}});
        Fill(cr, Ellipse(cx - r * 0.12, cy - r * 0.5, r * 0.58, r * 0.36), gloss.get());
    }
    PaintStar(cr, W, H, 110, 110, 62);
    PaintStar(cr, W, H, 200, 60, 36);
    PaintStar(cr, W, H, W - 250, 405, 30);
    // The text area spans 100 to 880 across and 120 to 340 down, inside the pale line drawn at 84
    // to 896 and 114 to 346. Move the two together.
    reg.Save(img, "screens/title_plaque.png", "screens",
             "home title sign; the game writes the Chinese title on the plank", {{"textArea", {100, 120, 780, 220}}});
}

void DrawCompliments(Registry& reg) {
    struct Kind {
        const char* name;
        Rgba color;
        int rays;
    };
    // Ordered as Compliment.Type: the index is the sprite index.
    const Kind kinds[] = {{"Threehit", pal::kBlue, 10},  {"Fourhit", pal::kPurple, 12}, {"GoodJob", pal::kGreen, 10},
                          {"Great", pal::kOrange, 12},   {"Welldone", pal::kJade, 14},  {"Excellent", pal::kPink, 14},
                          {"Awesome", pal::kCoralDeep, 16}};
    int index = 0;
    for (const auto& k : kinds) {
        constexpr int W = 640, H = 320;
        Image img(W, H);
        cairo_t* cr = img.Cr();
        const double cx = W / 2.0, cy = H / 2.0;
        // A starburst behind a rounded banner; higher praise gets more rays.
        std::vector<std::pair<double, double>> burst;
        // Two points for each ray, alternating between an outer and an inner radius. With 10 rays
        // that is 20 points 18 degrees apart, and the even count lets the pattern close without a
        // doubled tip.
        for (int i = 0; i < k.rays * 2; ++i) {
            const double a = i * kPi / k.rays, r = i % 2 == 0 ? 150 : 112;
            // Only x is stretched, to suit the wide picture: tips lie within 255 pixels of the
            // centre sideways and 150 up or down, which stays inside 640x320.
            burst.emplace_back(cx + r * 1.7 * std::cos(a), cy + r * std::sin(a));
        }
        const PathFn star = Polygon(burst);
        Glow(cr, W, H, star, 0, 12, WithAlpha(Lighter(k.color, 0.5), 0.8));
        Fill(cr, star, Lighter(k.color, 0.55));
        Stroke(cr, star, 4, Hex(0xFFFFFF, 0.8));
        PaintButtonBody(cr, W, H, 90, 105, W - 180, 120, k.color, false);
        PaintStar(cr, W, H, 96, 110, 40);
        PaintStar(cr, W, H, W - 96, 110, 40);
        // The index counts up with the order of kinds, so "GoodJob" is written with 2. Inserting
        // or moving a row renumbers those after it.
        reg.Save(img, std::string("compliments/") + k.name + ".png", "compliments",
                 std::string("praise badge '") + k.name + "'; the game writes the praise on the banner",
                 {{"complimentType", k.name}, {"index", index++}, {"textArea", {110, 110, 420, 100}}});
    }
}

}  // namespace

// Each picture has its own Image, so the order of these calls only sets the order of the records,
// and with it the order in the manifest and on the contact sheets.
void DrawScreens(Registry& reg) {
    DrawBackgrounds(reg);
    DrawTitle(reg);
    DrawCompliments(reg);
}

}  // namespace art
