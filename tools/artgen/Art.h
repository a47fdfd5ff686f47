// The picture groups of the game, each drawn by its own file, plus the palette and pieces they share.
#pragma once

#include "Canvas.h"
#include "Registry.h"

#include <string>

namespace art {

// The shared warm palette keeps separately drawn groups looking like one game.
namespace pal {
inline const Rgba kWoodLight = Hex(0xF7DCA8);
inline const Rgba kWood = Hex(0xEBBE7E);
inline const Rgba kWoodDeep = Hex(0xC98F52);
inline const Rgba kWoodSide = Hex(0xA8703E);
inline const Rgba kStoneLight = Hex(0x9A9CB3);
inline const Rgba kStone = Hex(0x767A93);
inline const Rgba kStoneSide = Hex(0x4B4E63);
inline const Rgba kJade = Hex(0x6CCBA9);
inline const Rgba kJadeDeep = Hex(0x3E9F83);
inline const Rgba kCoral = Hex(0xF59486);
inline const Rgba kCoralDeep = Hex(0xD9605A);
inline const Rgba kWalnut = Hex(0x7A5238);
inline const Rgba kWalnutDeep = Hex(0x553823);
inline const Rgba kCream = Hex(0xFFF5E4);
inline const Rgba kPeach = Hex(0xFFD6AE);
inline const Rgba kInk = Hex(0x5A3A22);  // warm dark brown used for outlines and icon shadows
inline const Rgba kGold = Hex(0xFFC93C);
inline const Rgba kGoldDeep = Hex(0xE8962A);
inline const Rgba kOrange = Hex(0xF7A23B);
inline const Rgba kGreen = Hex(0x6CC070);
inline const Rgba kBlue = Hex(0x5AA9E6);
inline const Rgba kPink = Hex(0xF27A9B);
inline const Rgba kPurple = Hex(0xA07CDC);
inline const Rgba kGrey = Hex(0xB3ADA5);
inline const Rgba kWhite = Hex(0xFFFFFF);
inline const Rgba kHintGlow = Hex(0x6FE7FF);
}  // namespace pal

// A side of a cell; screen vectors have y pointing down, grid vectors (the game's) y pointing up.
enum class Side { Up, Down, Left, Right };
inline constexpr Side kSides[] = {Side::Up, Side::Down, Side::Left, Side::Right};
const char* SideFile(Side s);  // "up"
const char* SideName(Side s);  // "Up", as the game names the path
double SideDx(Side s);
double SideDy(Side s);  // screen space

void DrawTiles(Registry& reg);    // tiles, empty cell, board frame, star overlay
void DrawHints(Registry& reg);
void DrawPieces(Registry& reg);   // ball, stars, star frames, gem, lock
void DrawIcons(Registry& reg);
void DrawUi(Registry& reg);       // buttons, panels, header, level cells, world cards
void DrawScreens(Registry& reg);  // backgrounds, title, compliments

// Shared pieces used across groups.
void PaintStar(cairo_t* cr, int w, int h, double cx, double cy, double radius, double spin = 0);
void PaintStarSlot(cairo_t* cr, int w, int h, double cx, double cy, double radius);
void PaintGem(cairo_t* cr, int w, int h, double cx, double cy, double size, const Rgba& color);
void PaintLock(cairo_t* cr, int w, int h, double cx, double cy, double size);
// Draws a glyph with a soft warm shadow, centred on (cx, cy) within a box of the given size.
// Returns false for a name it does not know.
bool PaintIcon(cairo_t* cr, int w, int h, const std::string& name, double cx, double cy, double size,
               const Rgba& color = pal::kWhite, bool shadow = true);
// A glossy rounded button body; a circle when round is set.
void PaintButtonBody(cairo_t* cr, int w, int h, double x, double y, double bw, double bh, const Rgba& color,
                     bool round);

}  // namespace art
