// Playing the board without a mouse: a cursor over the cells, a picked-up tile slid by the arrow keys,
// and keys for the undo, redo and hint buttons.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "rules/GridPos.h"
#include "rules/TileDefs.h"

class Board;
class Tile;

// Keys: arrows move the cursor; Space or Enter picks up the movable tile under it (and puts it down
// again); with a tile picked up the arrows slide it one cell, through the tile's own drag, so the move
// rules and the slide are a drag's. U or Ctrl+Z undo, R or Ctrl+Y redo, H the hint: each presses its
// on-screen button, which knows whether it may act. The cursor appears with the first key (a first
// arrow shows it where it is, without moving it) and goes when the mouse is used; nothing reacts while
// something covers the board (a dialog).
class BoardKeyboard : public engine::Component, public engine::IArrowKeyUser {
public:
    // --- set in the scene --------------------------------------------------------------------------
    engine::Handle<Board> board;
    engine::Handle<engine::Button> hintButton;

    static inline engine::Handle<BoardKeyboard> instance;

    GridPos cursor() const { return cursor_; }
    // The tile picked up, or nullptr.
    Tile* held() const { return held_.get(); }
    bool cursorShown() const { return shown_; }

    bool WantsArrowKeys() const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool BoardUncovered() const;
    Tile* TileAt(GridPos cell) const;
    void MoveCursor(TileDefs::Path direction);
    void SlideHeld(TileDefs::Path direction);
    void ToggleHold();
    void Show(bool on);
    void PlaceCursor();

    GridPos cursor_{0, 0};
    engine::Handle<Tile> held_;
    engine::Handle<engine::GameObject> cursorObject_;
    engine::Handle<engine::Image> probe_;
    bool shown_ = false;
};
