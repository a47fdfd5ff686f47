// The progress keys, spelled once, over the engine's stored settings.
#include "services/playerdata/Prefs.h"
#include "rules/Modes.h"

#include "engine/prefs/PlayerPrefs.h"

#include <fmt/format.h>

using engine::PlayerPrefs;

namespace {

std::string UnlockedLevelKey(std::string_view mode, int world) { return fmt::format("unlocked_level_{}_{}", mode, world); }

}  // namespace

std::string Prefs::currentMode() {
    return PlayerPrefs::GetString("currentMode", std::string(Modes::Of(Modes::kDefaultSelectedMode).name));
}
void Prefs::currentMode(std::string_view mode) { PlayerPrefs::SetString("currentMode", mode); }
int Prefs::currentWorld() { return PlayerPrefs::GetInt("currentWorld", 0); }
void Prefs::currentWorld(int world) { PlayerPrefs::SetInt("currentWorld", world); }
int Prefs::currentLevel() { return PlayerPrefs::GetInt("currentLevel", 0); }
void Prefs::currentLevel(int level) { PlayerPrefs::SetInt("currentLevel", level); }

int Prefs::GetUnlockedLevel(std::string_view mode, int world) { return PlayerPrefs::GetInt(UnlockedLevelKey(mode, world), 0); }
void Prefs::SetUnlockedLevel(std::string_view mode, int world, int value) {
    PlayerPrefs::SetInt(UnlockedLevelKey(mode, world), value);
}
int Prefs::unlockedLevel() { return GetUnlockedLevel(currentMode(), currentWorld()); }
void Prefs::unlockedLevel(int value) { SetUnlockedLevel(currentMode(), currentWorld(), value); }

int Prefs::bestMove() {
    return PlayerPrefs::GetInt(fmt::format("best_move_{}_{}_{}", currentMode(), currentWorld(), currentLevel()), -1);
}
void Prefs::bestMove(int moves) {
    PlayerPrefs::SetInt(fmt::format("best_move_{}_{}_{}", currentMode(), currentWorld(), currentLevel()), moves);
}

int Prefs::GetNumStar(int world, int level) {
    return PlayerPrefs::GetInt(fmt::format("num_star_{}_{}_{}", currentMode(), world, level), 0);
}
void Prefs::SetNumStar(int world, int level, int numStar) {
    // Stars are progress: a worse replay must not take back what an earlier play earned.
    if (numStar <= GetNumStar(world, level)) return;
    PlayerPrefs::SetInt(fmt::format("num_star_{}_{}_{}", currentMode(), world, level), numStar);
}

void Prefs::UnlockWorld(std::string_view mode, int world) {
    PlayerPrefs::SetInt(fmt::format("unlock_world_{}_{}", mode, world), 1);
}
bool Prefs::IsWorldUnlocked(std::string_view mode, int world) {
    if (world == 0) return true;
    return PlayerPrefs::GetInt(fmt::format("unlock_world_{}_{}", mode, world), 0) == 1;
}

std::string Prefs::continuePlayMode() {
    return PlayerPrefs::GetString("continue_play_mode", std::string(Modes::Of(Modes::kFirstContinueMode).name));
}
void Prefs::continuePlayMode(std::string_view mode) { PlayerPrefs::SetString("continue_play_mode", mode); }
int Prefs::continuePlayWorld() { return PlayerPrefs::GetInt("continue_play_world", 0); }
void Prefs::continuePlayWorld(int world) { PlayerPrefs::SetInt("continue_play_world", world); }
int Prefs::continuePlayLevel() { return PlayerPrefs::GetInt("continue_play_level", 0); }
void Prefs::continuePlayLevel(int level) { PlayerPrefs::SetInt("continue_play_level", level); }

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
