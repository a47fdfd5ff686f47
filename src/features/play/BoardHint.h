// The hint button of the game board: pays for the hint once per play and reveals the solved route.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/routine/Routine.h"

class Board;

// Sits beside the board and works on the board's hint state (hintBeginShowing, hintShowing, usedHint)
// and its hintRegion, whose children are the route's overlays in order from the start cell.
class BoardHint : public engine::Component {
public:
    static constexpr int kHintCost = 5;               // gems for the first hint of a play
    static constexpr double kRevealStepSeconds = 0.1;  // between two overlays appearing

    // The board on the same object when not set.
    engine::Handle<Board> board;

    // Bound to the hint button: Board.ShowHint of the game's design.
    void ShowHint();

protected:
    void Awake() override;

private:
    static engine::Routine IESHowHint(engine::Handle<Board> target);
};
