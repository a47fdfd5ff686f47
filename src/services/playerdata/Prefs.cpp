// The progress keys, spelled once, over the engine's stored settings.
#include "services/playerdata/Prefs.h"
#include "rules/Modes.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "rules/Const.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

using engine::PlayerPrefs;

namespace {

// Builds each key from mode, world and level, and reads and writes it in the engine's settings.
// The short accessors take their place from currentMode, currentWorld and currentLevel, so those
// must be set before unlockedLevel, bestMove or the star calls without a mode. The overloads that
// name a mode reach the same keys without touching the selection. Range checks happen on reading;
// setters store the number as given, and nothing here flushes.
std::string UnlockedLevelKey(std::string_view mode, int world) { return fmt::format("unlocked_level_{}_{}", mode, world); }

// The game writes these keys only within their ranges; a value outside was edited or damaged, and
// callers do arithmetic on it (3 - stars, level + 1). It reads as the nearest end of its range.
int InRange(const std::string& key, int defaultValue, int lowest, int highest) {
    // Each caller's default lies within its range, so a missing key never warns.
    const int stored = PlayerPrefs::GetInt(key, defaultValue);
    if (stored >= lowest && stored <= highest) return stored;
    // A best move of -5 reads as -1, for example. The stored value is not repaired, so the warning
    // repeats on each read.
    const int read = std::clamp(stored, lowest, highest);
    engine::Log::WarningF("Progress setting \"{}\" holds {}, outside {} to {}; it reads as {}", key, stored, lowest,
                          highest, read);
    return read;
}

}  // namespace

std::string Prefs::currentMode() {
    return PlayerPrefs::GetString("currentMode", std::string(Modes::Of(Modes::kDefaultSelectedMode).name));
}
void Prefs::currentMode(std::string_view mode) { PlayerPrefs::SetString("currentMode", mode); }
// World and level are indices, hence the upper limit of one less than the count.
int Prefs::currentWorld() { return InRange("currentWorld", 0, 0, Const::NUMWORLD - 1); }
void Prefs::currentWorld(int world) { PlayerPrefs::SetInt("currentWorld", world); }
int Prefs::currentLevel() { return InRange("currentLevel", 0, 0, Const::NUMLEVEL - 1); }
void Prefs::currentLevel(int level) { PlayerPrefs::SetInt("currentLevel", level); }

// Here the limit is NUMLEVEL itself, because the value counts passed levels: NUMLEVEL means the
// whole world is done, which ModeCompletion::IsComplete tests for.
int Prefs::GetUnlockedLevel(std::string_view mode, int world) {
    return InRange(UnlockedLevelKey(mode, world), 0, 0, Const::NUMLEVEL);
}
// Overwrites without comparing, so a smaller value takes back progress; the caller has to check
// first.
void Prefs::SetUnlockedLevel(std::string_view mode, int world, int value) {
    PlayerPrefs::SetInt(UnlockedLevelKey(mode, world), value);
}
int Prefs::unlockedLevel() { return GetUnlockedLevel(currentMode(), currentWorld()); }
void Prefs::unlockedLevel(int value) { SetUnlockedLevel(currentMode(), currentWorld(), value); }

int Prefs::bestMove() {
    // -1 is "none recorded"; anything below is no move count either.
    return InRange(fmt::format("best_move_{}_{}_{}", currentMode(), currentWorld(), currentLevel()), -1, -1,
                   std::numeric_limits<int>::max());
}
// Replaces the stored count even with a worse one; the comparison is up to the caller.
void Prefs::bestMove(int moves) {
    PlayerPrefs::SetInt(fmt::format("best_move_{}_{}_{}", currentMode(), currentWorld(), currentLevel()), moves);
}

// The key holds the selected mode, so the same world and level give another result after
// currentMode changes.
int Prefs::GetNumStar(int world, int level) {
    return InRange(fmt::format("num_star_{}_{}_{}", currentMode(), world, level), 0, 0, MAX_STARS);
}
void Prefs::SetNumStar(int world, int level, int numStar) {
    // Stars are progress: a worse replay must not take back what an earlier play earned.
    if (numStar <= GetNumStar(world, level)) return;
    PlayerPrefs::SetInt(fmt::format("num_star_{}_{}_{}", currentMode(), world, level), numStar);
}

int Prefs::GetNumStar(std::string_view mode, int world, int level) {
    return InRange(fmt::format("num_star_{}_{}_{}", mode, world, level), 0, 0, MAX_STARS);
}
// -1 means no best is recorded, which keeps it apart from any real move count.
int Prefs::GetBestMove(std::string_view mode, int world, int level) {
    return InRange(fmt::format("best_move_{}_{}_{}", mode, world, level), -1, -1, std::numeric_limits<int>::max());
}

void Prefs::UnlockWorld(std::string_view mode, int world) {
    PlayerPrefs::SetInt(fmt::format("unlock_world_{}_{}", mode, world), 1);
}
bool Prefs::IsWorldUnlocked(std::string_view mode, int world) {
    // The first world is open in every mode without a stored key, so a new player has somewhere to
    // start.
    if (world == 0) return true;
    // Only exactly 1, the value UnlockWorld writes, opens a world; any other number reads as
    // locked.
    return PlayerPrefs::GetInt(fmt::format("unlock_world_{}_{}", mode, world), 0) == 1;
}

// The place to continue from has its own three keys, so browsing to another mode or world through
// the current ones does not move it.
std::string Prefs::continuePlayMode() {
    return PlayerPrefs::GetString("continue_play_mode", std::string(Modes::Of(Modes::kFirstContinueMode).name));
}
void Prefs::continuePlayMode(std::string_view mode) { PlayerPrefs::SetString("continue_play_mode", mode); }
// Returned as stored, without the limits currentWorld applies. The default 0 is also the first
// world, so 0 does not tell whether a place was ever saved.
int Prefs::continuePlayWorld() { return PlayerPrefs::GetInt("continue_play_world", 0); }
void Prefs::continuePlayWorld(int world) { PlayerPrefs::SetInt("continue_play_world", world); }
int Prefs::continuePlayLevel() { return PlayerPrefs::GetInt("continue_play_level", 0); }
void Prefs::continuePlayLevel(int level) { PlayerPrefs::SetInt("continue_play_level", level); }

// Each of these amounts has its own key and reads 0 when absent, so a stored 0 and a missing key
// look the same to the caller.
int Prefs::noti3Ruby() { return PlayerPrefs::GetInt("noti_3_ruby", 0); }
void Prefs::noti3Ruby(int amount) { PlayerPrefs::SetInt("noti_3_ruby", amount); }
int Prefs::noti4Ruby() { return PlayerPrefs::GetInt("noti_4_ruby", 0); }
void Prefs::noti4Ruby(int amount) { PlayerPrefs::SetInt("noti_4_ruby", amount); }
int Prefs::noti5Ruby() { return PlayerPrefs::GetInt("noti_5_ruby", 0); }
void Prefs::noti5Ruby(int amount) { PlayerPrefs::SetInt("noti_5_ruby", amount); }
int Prefs::noti6Ruby() { return PlayerPrefs::GetInt("noti_6_ruby", 0); }
void Prefs::noti6Ruby(int amount) { PlayerPrefs::SetInt("noti_6_ruby", amount); }
int Prefs::noti7Ruby() { return PlayerPrefs::GetInt("noti_7_ruby", 0); }
void Prefs::noti7Ruby(int amount) { PlayerPrefs::SetInt("noti_7_ruby", amount); }
