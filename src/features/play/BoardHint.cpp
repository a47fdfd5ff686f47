// The hint press rules and the timed reveal.
#include "features/play/BoardHint.h"

#include "services/ads/TKBPlacements.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineRunner.h"
#include "services/playerdata/CurrencyController.h"
#include "features/play/Board.h"
#include "features/play/GameFlow.h"
#include "ui/audio/Sound.h"
#include "ui/dialog/DialogController.h"

#include <vector>

void BoardHint::Awake() {
    if (!board) board = GetComponent<Board>();
}

void BoardHint::ShowHint() {
    Board* b = board.get();
    if (b == nullptr) return;
    const GameFlow* flow = GameFlow::instance();
    // While a reveal runs hintShowing is still false, so without this test a second press would
    // start another reveal over the same overlays.
    if (b->hintBeginShowing || (flow != nullptr && flow->isComplete)) return;
    Sound::PlayButtonClick();
    if (b->hintShowing) {
        b->HideHint();
        return;
    }
    // Once usedHint is set the debit is skipped, so hiding the route and showing it again costs
    // nothing more in this play. A failed debit leaves usedHint false, and the next press tries to
    // pay again.
    if (!b->usedHint && !CurrencyController::DebitBalance(kHintCost)) {
        if (DialogController* dc = DialogController::instance.get())
            dc->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
        return;
    }
    b->usedHint = true;
    TKBAdManager::RequestInterstitial();
    // The reveal belongs to the board, so it ends with the board.
    engine::StartRoutine(b, IESHowHint(engine::Handle<Board>(b)));
}

engine::Routine BoardHint::IESHowHint(engine::Handle<Board> target) {
    target->hintBeginShowing = true;
    // The handles are gathered before the first wait, and each is checked again at its turn,
    // because the region's children can change while the routine is suspended.
    std::vector<engine::Handle<engine::GameObject>> overlays;
    if (engine::GameObject* region = target->hintRegion.get())
        for (const auto& child : region->children()) overlays.emplace_back(child.get());
    for (auto& overlay : overlays) {
        if (engine::GameObject* o = overlay.get()) o->SetActive(true);
        co_await engine::WaitForSeconds(kRevealStepSeconds);
    }
    // From here a press hides the route instead of being dropped.
    target->hintBeginShowing = false;
    target->hintShowing = true;
}
