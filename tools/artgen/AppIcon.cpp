// The application icon: a wooden tile with a bent groove and the blue marble rolling along it, drawn
// at every size the desktop asks for (small sizes are drawn, not scaled, so the outline stays crisp).
#include "AppIcon.h"

#include "Art.h"
#include "Track.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace art {
namespace {

// Paints the icon into a size x size picture; every length is a share of the size.
void PaintAppIcon(Image& img) {
    cairo_t* cr = img.Cr();
    const int n = img.Width();
    const double s = n;
    const double m = s * 0.06;  // margin for the drop shadow
    const double side = s - 2 * m;
    const PathFn body = RoundRect(m, m, side, side, side * 0.2);
    DropShadow(cr, n, n, body, 0, s * 0.025, s * 0.03, Hex(0x2E1A0E, 0.45));
    auto wood = Linear(0, m, 0, m + side, {{0, pal::kWoodLight}, {0.6, pal::kWood}, {1, pal::kWoodDeep}});
    Fill(cr, body, wood.get());

    // The groove: a bend from the bottom edge round to the right edge, through the tile's middle.
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_translate(cr, m, m);
    const PathFn groove = TrackPath(side, {Side::Down, Side::Right}, side * 0.1);
    Stroke(cr, groove, side * 0.17, pal::kWoodSide);
    Stroke(cr, groove, side * 0.11, pal::kWalnut);
    cairo_restore(cr);
    InnerShadow(cr, n, n, body, 0, -s * 0.015, s * 0.02, Hex(0x000000, 0.18));
    InnerShadow(cr, n, n, body, 0, s * 0.015, s * 0.015, Hex(0xFFFFFF, 0.55));
    Stroke(cr, body, std::max(1.0, s * 0.012), WithAlpha(pal::kInk, 0.8));

    // The bend runs round the tile's lower-right corner, from angle pi (the bottom edge) to 3 pi / 2 (the
    // right edge); the marble rolls on it with a gold star ahead, what a player rolls for.
    const double kx = m + side, ky = m + side, bend = side / 2;
    const double a = 1.2 * kPi;
    const double cx = kx + std::cos(a) * bend, cy = ky + std::sin(a) * bend;
    const double r = side * 0.15;
    DropShadow(cr, n, n, Circle(cx + r * 0.1, cy + r * 0.18, r), 0, 0, s * 0.015, Hex(0x1E0F06, 0.45));
    auto glass = Radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r,
                        {{0, Hex(0x9FD8FF)}, {0.45, Hex(0x3A8FE0)}, {0.85, Hex(0x1F4FA8)}, {1, Hex(0x17357A)}});
    Fill(cr, Circle(cx, cy, r), glass.get());
    auto gloss = Linear(0, cy - r * 0.85, 0, cy - r * 0.15, {{0, Hex(0xFFFFFF, 0.9)}, {1, Hex(0xFFFFFF, 0.05)}});
    Fill(cr, Ellipse(cx - r * 0.12, cy - r * 0.5, r * 0.58, r * 0.36), gloss.get());

    const double b = 1.41 * kPi;
    PaintStar(cr, n, n, kx + std::cos(b) * bend, ky + std::sin(b) * bend, side * 0.12);
}

}  // namespace

void DrawAppIcons(Registry& reg, const std::filesystem::path& iconDir, const std::string& appId) {
    for (int size : kAppIconSizes) {
        Image img(size, size);
        PaintAppIcon(img);
        const std::string px = std::to_string(size);
        const std::filesystem::path dir = iconDir / "hicolor" / (px + "x" + px) / "apps";
        std::filesystem::create_directories(dir);
        img.SavePng((dir / (appId + ".png")).string());
    }
    Image window(256, 256);
    PaintAppIcon(window);
    reg.Save(window, "app/icon.png", "app", "the window icon, the same drawing as the installed application icon");
}

}  // namespace art
