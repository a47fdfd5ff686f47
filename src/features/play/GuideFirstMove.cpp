// Deciding whether the first-move guide shows, where its hand goes, and when it is done.
#include "features/play/GuideFirstMove.h"
#include "rules/Modes.h"

#include "engine/tween/Tweening.h"
#include "engine/ui/RectTransform.h"
#include "features/play/GuideController.h"
#include "services/playerdata/Prefs.h"
#include "rules/Arrangement.h"
#include "rules/Solver.h"
#include "features/play/Board.h"
#include "features/play/Tile.h"

namespace {
// A first level is small; this bounds the search should a hand-made first level not be.
constexpr std::size_t kSolveBudget = 500'000;
}  // namespace

std::optional<Guide::Type> GuideFirstMove::KindFor(std::string_view mode) {
    const Modes::Mode* row = Modes::Find(mode);
    if (row == nullptr) return std::nullopt;
    switch (row->guide) {
        case Modes::FirstMoveGuide::Classic: return Guide::Type::FirstMoveClassic;
        case Modes::FirstMoveGuide::Star: return Guide::Type::FirstMoveStar;
    }
    return std::nullopt;
}

std::optional<GridMove> GuideFirstMove::FirstMove(const Level& level) {
    const Arrangement start = Arrangement::FromLevel(level);
    SolveOptions options;
    options.stateBudget = kSolveBudget;
    options.collectAllStars = Modes::CollectsStars(level.mode);
    SolveResult solution = Solver::Solve(start, options);
    if (!solution.Solved() && options.collectAllStars) {
        options.collectAllStars = false;
        solution = Solver::Solve(start, options);
    }
    if (!solution.Solved() || solution.moves.empty()) return std::nullopt;
    return solution.moves.front();
}

void GuideFirstMove::Start() {
    Board* b = board.get();
    const auto kind = KindFor(Prefs::currentMode());
    if (b == nullptr || !b->level || !guide || !kind) return;
    if (!IsFirstLevel(Prefs::currentWorld(), Prefs::currentLevel()) || Guide::IsDone(*kind)) return;
    move_ = FirstMove(*b->level);
    if (!move_) return;
    kind_ = *kind;
    // The line's place (where the star row is, clear of the board) is the screen layout's.
    if (engine::Image* g = ghost.get()) {
        Tile* tile = nullptr;
        if (auto it = b->tiles.find(move_->from); it != b->tiles.end()) tile = it->second.get();
        // The tiles were made in this same frame and have not drawn their pictures yet.
        if (tile != nullptr) tile->UpdateUI();
        const engine::Image* picture = tile != nullptr ? tile->image.get() : nullptr;
        if (picture != nullptr) {
            g->SetSprite(picture->sprite());
            g->color = picture->color;
            g->color.a = kGhostAlpha;
            // The ghost sits in the canvas; the board may be scaled, the cell is measured in the world.
            const float side = (CellWorld({1, 0}) - CellWorld({0, 0})).Length();
            const float canvasScale = g->gameObject()->parent() != nullptr ? g->gameObject()->parent()->lossyScale().x : 1;
            if (auto* rt = g->gameObject()->GetComponent<engine::RectTransform>(); rt != nullptr && canvasScale > 0)
                rt->SetSizeDelta({side / canvasScale, side / canvasScale});
        } else {
            g->gameObject()->SetActive(false);
        }
    }
    guide->type = kind_;
    if (GuideController* controller = GuideController::instance.get())
        controller->Show(kind_);
    else
        guide->Show();
    showing_ = true;
    Stroke();
}

engine::Vec3 GuideFirstMove::CellWorld(GridPos cell) const {
    const Board* b = board.get();
    const float w = b->cellWidth();
    const engine::Vec3 local{(static_cast<float>(cell.x) + 0.5f) * w, (static_cast<float>(cell.y) + 0.5f) * w, 0};
    return b->gameObject()->TransformPoint(local);
}

void GuideFirstMove::Stroke() {
    engine::GameObject* h = hand.get();
    if (!showing_ || h == nullptr || !board || !move_) return;
    h->SetPosition(CellWorld(move_->from));
    h->SetLocalScale({1, 1, 1});
    if (engine::Image* g = ghost.get()) {
        engine::GameObject* o = g->gameObject();
        o->SetPosition(CellWorld(move_->from));
        engine::tween::Move(o, CellWorld(move_->To()), kDragSeconds).SetDelay(kPressSeconds).SetEase(&engine::ease::InOutSine);
    }
    // Pressing is shown as the hand sinking a little onto the tile.
    engine::tween::ScaleTo(h, {kPressScale, kPressScale, 1}, kPressSeconds);
    engine::tween::Move(h, CellWorld(move_->To()), kDragSeconds)
        .SetDelay(kPressSeconds)
        .SetEase(&engine::ease::InOutSine)
        .OnComplete(this, [this] {
            if (engine::GameObject* lifted = hand.get())
                engine::tween::ScaleTo(lifted, {1, 1, 1}, kRestSeconds).OnComplete(this, [this] { Stroke(); });
        });
}

void GuideFirstMove::Update() {
    if (!showing_) return;
    Board* b = board.get();
    if (b == nullptr) return;
    if (!b->moves.empty()) {
        Finish();
        return;
    }
    // Out of the way while the player holds a tile.
    bool held = false;
    for (const auto& [cell, tile] : b->tiles)
        if (tile && tile->lifted()) held = true;
    if (engine::GameObject* h = hand.get(); h != nullptr && h->activeSelf() == held) h->SetActive(!held);
    if (engine::Image* g = ghost.get(); g != nullptr && g->enabled() == held) g->SetEnabled(!held);
}

void GuideFirstMove::Finish() {
    showing_ = false;
    if (engine::GameObject* h = hand.get()) engine::tween::CancelAll(h);
    if (engine::Image* g = ghost.get()) engine::tween::CancelAll(g->gameObject());
    if (GuideController* controller = GuideController::instance.get())
        controller->Done(kind_);
    else if (guide)
        guide->Done();
}
