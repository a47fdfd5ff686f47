// A tile of the board: its description, its cell, its picture, and the drag that slides it one cell.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "rules/GridPos.h"
#include "rules/Level.h"
#include "rules/TileDefs.h"

class Tile : public engine::Component,
             public TileDefs,
             public engine::IInitializePotentialDragHandler,
             public engine::IBeginDragHandler,
             public engine::IDragHandler,
             public engine::IEndDragHandler {
public:
    // Seconds of the slides; the drag follows the pointer at 100 local units per world unit.
    static constexpr double kCommitSlideSeconds = 0.03;
    static constexpr double kReturnSlideSeconds = 0.02;
    // Local units per second above which a release counts as a flick.
    static constexpr float kFlickSpeed = 100;
    // A pressed movable tile stands a little proud of the board until the finger lets go or it slides.
    static constexpr float kLiftScale = 1.06f;
    static constexpr double kLiftSeconds = 0.06;
    // A pull towards a blocked side past the commit distance: a short bump along that axis, a share of
    // the cell wide, after which the tile is exactly where it was.
    static constexpr double kShakeSeconds = 0.2;
    static constexpr float kShakeCellShare = 0.05f;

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
    bool lifted() const { return lifted_; }
    bool shaking() const;

    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Start() override;
    void Update() override;

private:
    void SlideTo(engine::Vec3 direction);
    void OnTileMoveComplete();
    double Now() const;
    void Lift();
    void Drop();
    void Shake(engine::Vec3 direction);
    void StopShake();

    engine::Vec3 moveDirect;
    bool dragging = false;
    engine::Vec3 beginMousePosition;
    double beginDragTime = 0;
    bool sliding_ = false;
    engine::Vec3 slideDirection_;

    // The press that may become a drag: the follow offset counts from here, so the tile stays under
    // the finger instead of lagging by the engine's drag threshold.
    bool pressed_ = false;
    int pressPointer_ = 0;
    int pressButton_ = 0;
    engine::Vec3 pressWorldPosition_;
    double pressTime_ = 0;
    bool lifted_ = false;
    engine::TweenId shakeTween_;
    engine::Vec3 shakeBase_;
    bool shookThisDrag_ = false;
};
