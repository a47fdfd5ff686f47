// Keys of the single-track level scheme.
#include "services/playerdata/LevelController.h"

#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/PrefKeys.h"

#include <algorithm>
#include <string>

namespace {
// Stores one player position and a star count per level through CPlayerPrefs, with levels counted
// from 1 when nothing is stored. The setters write what they are given, except SetNumStar, which
// reads the old count first.
std::string StarKey(int level) { return "num_star_level_" + std::to_string(level); }
}  // namespace

int LevelController::GetCurrentLevel() { return CPlayerPrefs::GetInt(PrefKeys::CURRENT_LEVEL, 1); }
void LevelController::SetCurrentLevel(int level) { CPlayerPrefs::SetInt(PrefKeys::CURRENT_LEVEL, level); }
int LevelController::GetUnlockLevel() { return CPlayerPrefs::GetInt("unlocked_level", 1); }
void LevelController::SetUnlockLevel(int level) { CPlayerPrefs::SetInt("unlocked_level", level); }
int LevelController::GetMovedLevel() { return CPlayerPrefs::GetInt("moved_level", 1); }
void LevelController::SetMovedLevel(int value) { CPlayerPrefs::SetInt("moved_level", value); }
int LevelController::GetNumStar(int level, int defaultStar) { return CPlayerPrefs::GetInt(StarKey(level), defaultStar); }
void LevelController::SetNumStar(int level, int value) {
    // The larger count wins: with 3 stored, a value of 1 writes 3 again. A level without stars
    // counts as 0.
    CPlayerPrefs::SetInt(StarKey(level), std::max(value, GetNumStar(level, 0)));
}
