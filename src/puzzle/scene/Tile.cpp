// Tile drawing and the drag that turns a pointer movement into a one-cell slide.
#include "puzzle/scene/Tile.h"

#include "content/MonoUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Camera.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/MoveRule.h"
#include "puzzle/scene/Board.h"
#include "puzzle/scene/BoardSounds.h"
#include "puzzle/scene/EditorTileHost.h"
#include "puzzle/scene/GameFlow.h"
#include "puzzle/scene/GridVec.h"

#include <cmath>

namespace {
// A tile picture sits inside its cell with this margin on every side, so neighbours show a seam.
constexpr float kTileMargin = 1.25f;
// The board's local units per world unit (the canvas scale the scenes are laid out with).
constexpr float kLocalUnitsPerWorldUnit = engine::kCanvasUnitsPerWorldUnit;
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
    beginDragTime = Now();
    beginMousePosition = e.worldPosition;
}

void Tile::OnDrag(engine::PointerEventData& e) {
    if (!dragging) return;
    const engine::Vec3 delta = e.worldPosition - beginMousePosition;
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
    if (!CanMove(direction.xy())) return;

    const engine::Vec3 centre = localPosition();
    const engine::Vec3 follow = centre + direction * (amount * kLocalUnitsPerWorldUnit);
    gameObject()->SetLocalPosition(follow);
    if (engine::Vec3::Distance(follow, centre) > width / 5) {
        dragging = false;
        SlideTo(direction);
    }
}

void Tile::OnEndDrag(engine::PointerEventData&) {
    if (dragging) {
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
