// The game's achievement rules: event kinds to type texts, matching by kind and mode, gem rewards.
#include "services/achievements/GameAchievements.h"
#include "rules/Modes.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/playerdata/CurrencyController.h"
#include "services/playerdata/Prefs.h"
#include "rules/Const.h"

#include <algorithm>

namespace Tarnwick {

GameAchievements::GameAchievements(engine::Engine&) {
    LoadFile(kDefinitionsAsset);
    UpdateData();
}

GameAchievements& GameAchievements::Get() { return engine::Engine::Get().Service<GameAchievements>(); }

void GameAchievements::ReportLevelCompleted(const LevelResult& r) {
    paidInReport_.emplace();
    {
        // Every step and every reward of this win are saved together: a kill in between must neither
        // lose a step nor pay a reward whose "received" flag did not reach the disk.
        engine::PlayerPrefs::SavePoint save;
        // Star counts come from stored progress; within 0 ... 3 their difference is a step, whatever was
        // stored.
        const int stars = std::clamp(r.stars, 0, Prefs::MAX_STARS);
        const int previousStars = std::clamp(r.previousStars, 0, Prefs::MAX_STARS);
        const nlohmann::json extra = {{"mode", r.mode},   {"world", r.world}, {"level", r.level},
                                      {"stars", stars},   {"moves", r.moves}, {"targetMove", r.targetMove}};
        Check("level_complete", 1, extra);
        if (stars > previousStars) Check("stars", stars - previousStars, extra);
        if (r.level == Const::NUMLEVEL - 1 && previousStars <= 0) Check("world_complete", 1, extra);
        const Modes::Mode* mode = Modes::Find(r.mode);
        if (mode != nullptr && mode->starRule == Modes::StarRule::MovesAgainstTarget && r.targetMove > 0 &&
            r.moves <= r.targetMove)
            Check("target_move", 1, extra);
        CollectCompletedRewards();
    }
    // One notice for everything the win paid, after the payments went into their save.
    std::vector<Achievement> paid = std::move(*paidInReport_);
    paidInReport_.reset();
    if (!paid.empty()) rewardsPaid(paid);
}

void GameAchievements::CollectCompletedRewards() {
    std::vector<std::string> due;
    for (const auto& a : achievements)
        if (a.isUnlocked && !a.reward.received) due.push_back(a.id);
    for (const auto& id : due) ReceiveReward(id);
}

void GameAchievements::ReceiveReward(std::string_view id) {
    const Achievement* a = GetAchievement(id);
    if (a == nullptr || !a->isUnlocked || a->reward.received) {
        engine::Log::WarningF("achievements: \"{}\" has no reward to collect", id);
        return;
    }
    // The gems and the "received" flag reach the disk in the same save.
    engine::PlayerPrefs::SavePoint save;
    Achievements::ReceiveReward(id);
    SaveAchievement(id);
}

void GameAchievements::Reward(Achievement& a) {
    if (a.reward.type != kGemReward) {
        engine::Log::WarningF("achievements: \"{}\" has the unknown reward kind \"{}\"; nothing is paid", a.id,
                              a.reward.type);
        return;
    }
    CurrencyController::CreditBalance(a.reward.number);
    if (paidInReport_)
        paidInReport_->push_back(a);
    else
        rewardsPaid(std::vector<Achievement>{a});
}

std::optional<std::string> GameAchievements::BuildType(std::string_view kind, const nlohmann::json& extra) {
    auto mode = extra.find("mode");
    if (mode != extra.end() && mode->is_string()) return std::string(kind) + ":" + mode->get<std::string>();
    return std::string(kind);
}

std::vector<Achievement*> GameAchievements::GetMatchAchievement(std::string_view type) {
    const std::string_view kind = type.substr(0, type.find(':'));
    std::vector<Achievement*> matched;
    for (auto& a : achievements)
        if (a.type == type || a.type == kind) matched.push_back(&a);
    return matched;
}

}  // namespace Tarnwick
