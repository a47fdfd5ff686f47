// Level entry and completion rules over the progress store.
#include "services/playerdata/ProgressRules.h"

#include "services/playerdata/Prefs.h"
#include "rules/Const.h"

void ProgressRules::EnterCurrentLevel() {
    Prefs::continuePlayMode(Prefs::currentMode());
    Prefs::continuePlayWorld(Prefs::currentWorld());
    Prefs::continuePlayLevel(Prefs::currentLevel());
}

bool ProgressRules::KeepBestMove(int moves) {
    if (moves < 0) return false;
    const int best = Prefs::bestMove();
    if (best != -1 && moves >= best) return false;
    Prefs::bestMove(moves);
    return true;
}

void ProgressRules::CompleteCurrentLevel() {
    const std::string mode = Prefs::currentMode();
    const int world = Prefs::currentWorld();
    const int level = Prefs::currentLevel();
    const bool lastOfWorld = level == Const::NUMLEVEL - 1;
    if (level == Prefs::unlockedLevel()) {
        Prefs::unlockedLevel(level + 1);
        if (lastOfWorld) Prefs::UnlockWorld(mode, world + 1);
    }
    Prefs::continuePlayMode(mode);
    if (!lastOfWorld) {
        Prefs::continuePlayWorld(world);
        Prefs::continuePlayLevel(level + 1);
    } else if (world + 1 < Const::NUMWORLD) {
        Prefs::continuePlayWorld(world + 1);
        Prefs::continuePlayLevel(0);
    } else {
        Prefs::continuePlayWorld(world);
        Prefs::continuePlayLevel(level);
    }
}
