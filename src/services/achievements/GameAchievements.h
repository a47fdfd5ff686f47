// The game's achievements: level results advance them, completed ones pay their gems at once.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "services/achievements/Achievements.h"

#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

// What the game scene knows when the ball reaches the goal.
struct LevelResult {
    std::string mode;       // a name of the modes table
    int world = 0;          // 0-based
    int level = 0;          // 0-based
    int stars = 0;          // of this run
    int previousStars = 0;  // stored for the level before this run; 0 on a first completion
    int moves = 0;
    int targetMove = 0;
};

// One per engine, loaded from the definitions asset with the stored progress on first use.
//
// Event kinds and the type texts their achievements carry ("kind" matches every mode,
// "kind:Classic" or "kind:Star" only that mode):
//   level_complete  every won level, step 1
//   stars           stars gained over the level's earlier best, step = the gain
//   world_complete  the last level of a world won for the first time, step 1
//   target_move     a Classic level won within its target move count, step 1
// Reward kinds: "gem" credits the gem balance.
class GameAchievements : public Achievements, public engine::EngineService {
public:
    static constexpr const char* kDefinitionsAsset = "achievements";
    static constexpr const char* kGemReward = "gem";

    // Raised after gems were credited, with every achievement they paid: once for a whole level report
    // (one win may complete several), once for each reward collected outside a report. The scene's
    // toast tells the player in one notice.
    static inline engine::Event<const std::vector<Achievement>&> rewardsPaid;

    explicit GameAchievements(engine::Engine& engine);
    // The running engine's store.
    static GameAchievements& Get();

    // Reports a won level; advances what it matches and collects every reward that came due.
    void ReportLevelCompleted(const LevelResult& result);
    // Collects the reward of every unlocked achievement whose reward is still open.
    void CollectCompletedRewards();

    // Only an unlocked achievement with an open reward pays, and the flag is saved with the payment,
    // so no reward is paid twice (not after a restart either).
    void ReceiveReward(std::string_view id) override;
    void Reward(Achievement& achievement) override;
    std::optional<std::string> BuildType(std::string_view kind, const nlohmann::json& extra) override;
    std::vector<Achievement*> GetMatchAchievement(std::string_view type) override;

private:
    // While a level report runs: what it has paid so far, told when it ends.
    std::optional<std::vector<Achievement>> paidInReport_;
};

}  // namespace Tarnwick
