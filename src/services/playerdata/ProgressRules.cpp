// Level entry and completion rules over the progress store.
#include "services/playerdata/ProgressRules.h"

#include "services/playerdata/Prefs.h"
#include "rules/Progress.h"

void ProgressRules::EnterCurrentLevel() {
    Prefs::continuePlayMode(Prefs::currentMode());
    Prefs::continuePlayWorld(Prefs::currentWorld());
    Prefs::continuePlayLevel(Prefs::currentLevel());
}

bool ProgressRules::KeepBestMove(int moves) {
    if (!Progress::IsNewBest(moves, Prefs::bestMove())) return false;
    Prefs::bestMove(moves);
    return true;
}

void ProgressRules::CompleteCurrentLevel() {
    const std::string mode = Prefs::currentMode();
    const int world = Prefs::currentWorld();
    const int level = Prefs::currentLevel();
    if (level == Prefs::unlockedLevel()) {
        Prefs::unlockedLevel(level + 1);
        if (Progress::IsLastOfWorld({world, level})) Prefs::UnlockWorld(mode, world + 1);
    }
    const Progress::LevelPlace next = Progress::Following({world, level});
    Prefs::continuePlayMode(mode);
    Prefs::continuePlayWorld(next.world);
    Prefs::continuePlayLevel(next.level);
}
