// The catalogue component of the game and editor scenes: templates, tile and hint pictures and the
// descriptions they stand for.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"
#include "rules/Level.h"

#include <string>
#include <vector>

// A list of vectors as one stored value: the direction set of one hint picture.
struct Vector3Array {
    std::vector<engine::Vec3> array;
};

class MonoUtils : public engine::Component {
public:
    static inline engine::Handle<MonoUtils> instance;

    // Template names (engine::Engine::Instantiate).
    std::string tilePrefab = "Tile";
    std::string tileHintPrefab = "TileHint";
    std::string tileHintPrefab2 = "TileHint2";
    std::string ballPrefab = "Ball";
    std::string starPrefab = "Star";

    // Parallel lists: tileSprites[i] draws tilePs[i], hintSprites[i] draws hintPaths[i]. A picture
    // whose file is missing is null and its entry of the colour list is drawn instead.
    std::vector<engine::SpriteRef> tileSprites;
    std::vector<TileP> tilePs;
    std::vector<engine::Color> tileColors;
    std::vector<engine::SpriteRef> hintSprites;
    std::vector<Vector3Array> hintPaths;
    std::vector<engine::Color> hintColors;

    // The board's look: the tray behind it (with the part of the picture the cells cover, in the
    // picture's pixels from its lower-left corner) and the slot drawn under every cell.
    engine::SpriteRef boardFrameSprite;
    engine::Rect boardFrameInner;
    engine::Vec2 boardFramePixels;
    engine::SpriteRef cellSprite;
    // The pictures the ball and star templates draw, and the star's resting frame rate.
    engine::SpriteRef ballSprite;
    engine::SpriteRef starSprite;
    float starFps = 12;

    // The first entry of the same type with the same set of paths (order and star flag aside); -1 for none.
    int FindTile(const TileP& p) const;
    // The first entry with as many directions that holds every one of `paths`; -1 for none.
    int FindHint(const std::vector<engine::Vec3>& paths) const;

protected:
    void Awake() override { instance = this; }
};
