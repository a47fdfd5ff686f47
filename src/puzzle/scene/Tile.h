// A tile of the board: its description, its cell, its picture, and the drag that slides it one cell.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "puzzle/GridPos.h"
#include "puzzle/Level.h"
#include "puzzle/TileDefs.h"

class Tile : public engine::Component,
             public TileDefs,
             public engine::IBeginDragHandler,
             public engine::IDragHandler,
             public engine::IEndDragHandler {
public:
    // Seconds of the slides; the drag follows the pointer at 100 local units per world unit.
    static constexpr double kCommitSlideSeconds = 0.03;
    static constexpr double kReturnSlideSeconds = 0.02;
    // Local units per second above which a release counts as a flick.
    static constexpr float kFlickSpeed = 100;

    // The level record's own description (the board's tiles share the record's TileP objects), so
    // it must outlive the tile; the board keeps the record for as long as its tiles live.
    TileP* p = nullptr;
    float width = 0;  // the cell width, board-local units
    GridPos position;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::GameObject> star;
    // Raised when a committing slide ends, with the cell it entered; `position` still names the cell left.
    engine::Event<Tile*, GridPos> onTileMoveComplete;

    engine::Vec3 localPosition() const { return GetLocalPosition(position); }
    engine::Vec3 GetLocalPosition(GridPos cell) const {
        return {(static_cast<float>(cell.x) + 0.5f) * width, (static_cast<float>(cell.y) + 0.5f) * width, 0};
    }

    // Takes the picture of the first catalogue entry of the same type and the same set of paths.
    void UpdateUI();
    // `direction` is a unit step along x or y.
    bool CanMove(engine::Vec2 direction);
    // A committing slide is under way; the model changes when it ends.
    bool sliding() const { return sliding_; }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Start() override;

private:
    void SlideTo(engine::Vec3 direction);
    void OnTileMoveComplete();
    double Now() const;

    engine::Vec3 moveDirect;
    bool dragging = false;
    engine::Vec3 beginMousePosition;
    double beginDragTime = 0;
    bool sliding_ = false;
    engine::Vec3 slideDirection_;
};
