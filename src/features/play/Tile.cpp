// Tile drawing and the drag that turns a pointer movement into a one-cell slide.
#include "features/play/Tile.h"

#include "features/play/MonoUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/RectTransform.h"
#include "rules/MoveRule.h"
#include "features/play/Board.h"
#include "features/play/BoardSounds.h"
#include "features/play/EditorTileHost.h"
#include "features/play/GameFlow.h"
#include "features/play/GridVec.h"

#include <cmath>
#include <numbers>

namespace {
// A tile picture sits inside its cell with this margin on every side, so neighbours show a seam.
constexpr float kTileMargin = 1.25f;
// The board's local units per world unit at scale 1 (the canvas scale the scenes are laid out with).
constexpr float kLocalUnitsPerWorldUnit = engine::kCanvasUnitsPerWorldUnit;

// The local units of the tile's parent per world unit: the screen layout scales the board to the
// window's shape, and a drag must follow the finger in the board's own units.
float ParentUnitsPerWorldUnit(const engine::GameObject& tile) {
    const engine::GameObject* parent = tile.parent();
    const float s = parent != nullptr ? parent->lossyScale().x : 0;
    return s > 0 ? 1 / s : kLocalUnitsPerWorldUnit;
}
}  // namespace

void Tile::Start() {
    if (engine::Image* img = image.get())
        if (auto* rt = img->gameObject()->GetComponent<engine::RectTransform>())
            rt->SetSizeDelta({width - 2 * kTileMargin, width - 2 * kTileMargin});
    UpdateUI();
}

void Tile::UpdateUI() {
    engine::Image* img = image.get();
    MonoUtils* utils = MonoUtils::instance.get();
    if (img == nullptr || utils == nullptr || p == nullptr) return;
    const int index = utils->FindTile(*p);
    if (index < 0) {
        // Nothing in the catalogue draws this kind: a neutral panel keeps the cell visibly occupied.
        img->SetSprite(nullptr);
        img->color = engine::Color::Hex(0x9e9e9e);
        return;
    }
    const auto i = static_cast<size_t>(index);
    img->SetSprite(i < utils->tileSprites.size() ? utils->tileSprites[i] : nullptr);
    img->color = img->sprite() ? engine::Color::White()
                               : (i < utils->tileColors.size() ? utils->tileColors[i] : engine::Color::Hex(0x9e9e9e));
}

bool Tile::CanMove(engine::Vec2 direction) {
    if (p == nullptr || !MoveRule::IsMovable(p->type)) return false;
    if (Board* board = Board::instance.get()) return board->CanMove(this, engine::Vec3(direction));
    if (EditorTileHost* editor = EditorTileHost::instance()) return editor->CanMove(*this, engine::Vec3(direction));
    return false;
}

double Tile::Now() const { return engine().time().time; }

void Tile::OnInitializePotentialDrag(engine::PointerEventData& e) {
    pressed_ = true;
    pressPointer_ = e.pointerId;
    pressButton_ = static_cast<int>(e.button);
    pressWorldPosition_ = e.worldPosition;
    if (GameFlow* flow = GameFlow::instance(); flow != nullptr && flow->isComplete) return;
    if (sliding_ || p == nullptr || !MoveRule::IsMovable(p->type)) return;
    if (e.button == engine::PointerEventData::InputButton::Left) Lift();
}

void Tile::Update() {
    if (!pressed_) return;
    // A press released without a drag reaches no drag handler; the lift must still come down.
    for (const engine::RawPointerEvent& e : engine().Service<engine::Input>().PointerEventsThisFrame())
        if (e.kind == engine::RawPointerEvent::Kind::Up && e.pointerId == pressPointer_ && e.button == pressButton_) {
            pressed_ = false;
            if (!dragging) Drop();
            return;
        }
}

void Tile::Lift() {
    if (lifted_) return;
    lifted_ = true;
    engine::GameObject* self = gameObject();
    // Drawn above the other tiles (not above the overlays and the ball that follow them).
    if (engine::GameObject* parent = self->parent()) {
        int lastTile = -1;
        const auto& kids = parent->children();
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i]->GetComponent<Tile>() != nullptr) lastTile = static_cast<int>(i);
        if (lastTile >= 0) self->SetSiblingIndex(lastTile);
    }
    self->SetLocalScale({kLiftScale, kLiftScale, 1});
}

void Tile::Drop() {
    if (!lifted_) return;
    lifted_ = false;
    gameObject()->SetLocalScale({1, 1, 1});
}

bool Tile::shaking() const { return engine::tween::IsRunning(shakeTween_); }

void Tile::Shake(engine::Vec3 direction) {
    shookThisDrag_ = true;
    StopShake();
    engine::GameObject* self = gameObject();
    shakeBase_ = self->localPosition();
    const engine::Vec3 base = shakeBase_;
    const float amplitude = width * kShakeCellShare;
    // Three bumps, the first towards the blocked side, dying away to rest exactly where it started.
    shakeTween_ = engine::tween::Value(self, 0, 1, kShakeSeconds,
                                       [self, base, direction, amplitude](float t) {
                                           const float bump = std::sin(t * 3 * 2 * std::numbers::pi_v<float>);
                                           self->SetLocalPosition(base + direction * (amplitude * bump * (1 - t)));
                                       })
                      .SetEase(&engine::ease::Linear)
                      .OnComplete(this, [this] { gameObject()->SetLocalPosition(shakeBase_); })
                      .id();
}

void Tile::StopShake() {
    if (!shaking()) return;
    engine::tween::Cancel(shakeTween_);
    gameObject()->SetLocalPosition(shakeBase_);
}

void Tile::OnBeginDrag(engine::PointerEventData& e) {
    if (GameFlow* flow = GameFlow::instance(); flow != nullptr && flow->isComplete) return;
    // The cell this tile is sliding into is not its cell yet; a second drag would start from the
    // wrong centre, so it waits for the slide to land.
    if (sliding_) return;
    if (Board* board = Board::instance.get(); board != nullptr && board->hintShowing) board->HideHint();
    if (EditorTileHost* editor = EditorTileHost::instance(); editor != nullptr && editor->HintShowing())
        editor->HideHint();
    // An undo slide or a return slide still running would fight the finger; the drag owns the tile now.
    engine::tween::CancelAll(gameObject());
    gameObject()->SetLocalPosition(localPosition());
    dragging = true;
    shookThisDrag_ = false;
    beginDragTime = Now();
    // From the press, not from where the engine recognised the drag: otherwise the tile trails the
    // finger by the whole drag threshold, which in a small window is most of the commit distance.
    const bool fromPress = pressed_ && e.pointerId == pressPointer_ && static_cast<int>(e.button) == pressButton_;
    beginMousePosition = fromPress ? pressWorldPosition_ : e.worldPosition;
}

void Tile::OnDrag(engine::PointerEventData& e) {
    if (!dragging) return;
    const engine::Vec3 delta = e.worldPosition - beginMousePosition;
    const float unitsPerWorld = ParentUnitsPerWorldUnit(*gameObject());
    engine::Vec3 direction;
    float amount = 0;
    if (std::fabs(delta.x) > std::fabs(delta.y)) {
        direction = delta.x > 0 ? engine::Vec3(1, 0, 0) : engine::Vec3(-1, 0, 0);
        amount = std::fabs(delta.x);
    } else {
        direction = delta.y > 0 ? engine::Vec3(0, 1, 0) : engine::Vec3(0, -1, 0);
        amount = std::fabs(delta.y);
    }
    moveDirect = direction;
    if (!CanMove(direction.xy())) {
        // Pushed as far as a move would need, against the edge or a tile that is in the way.
        if (!shookThisDrag_ && amount * unitsPerWorld > width / 5 && p != nullptr &&
            MoveRule::IsMovable(p->type))
            Shake(direction);
        return;
    }

    StopShake();
    const engine::Vec3 centre = localPosition();
    const engine::Vec3 follow = centre + direction * (amount * unitsPerWorld);
    gameObject()->SetLocalPosition(follow);
    if (engine::Vec3::Distance(follow, centre) > width / 5) {
        dragging = false;
        Drop();
        SlideTo(direction);
    }
}

void Tile::OnEndDrag(engine::PointerEventData&) {
    if (dragging) {
        StopShake();
        const engine::Vec3 centre = localPosition();
        const float offset = engine::Vec3::Distance(gameObject()->localPosition(), centre);
        const double elapsed = Now() - beginDragTime;
        const double speed = offset / elapsed;  // NaN with no offset and no time: neither branch
        if (speed > 0 && speed < kFlickSpeed) {
            engine::tween::MoveLocal(gameObject(), centre, kReturnSlideSeconds);
        } else if (speed > kFlickSpeed) {
            if (CanMove(moveDirect.xy()))
                SlideTo(moveDirect);
            else if (offset > 0)
                // Pulled along one axis, flicked along a blocked other: back to its cell, not left astray.
                engine::tween::MoveLocal(gameObject(), centre, kReturnSlideSeconds);
        }
    }
    dragging = false;
    pressed_ = false;
    Drop();
}

void Tile::SlideTo(engine::Vec3 direction) {
    sliding_ = true;
    slideDirection_ = direction;
    moveDirect = direction;
    const GridPos target{position.x + static_cast<int>(direction.x), position.y + static_cast<int>(direction.y)};
    // Claimed now, so no other tile can start into the same cell during the slide.
    if (Board* board = Board::instance.get()) board->ReserveCell(target);
    engine::tween::MoveLocal(gameObject(), GetLocalPosition(target), kCommitSlideSeconds)
        .OnComplete(this, [this] { OnTileMoveComplete(); });
    BoardSounds::Play(BoardSound::Slide, 1.0f);
}

void Tile::OnTileMoveComplete() {
    sliding_ = false;
    const GridPos target{position.x + static_cast<int>(slideDirection_.x),
                         position.y + static_cast<int>(slideDirection_.y)};
    onTileMoveComplete.Invoke(this, target);
}
