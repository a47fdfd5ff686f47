// The achievement store: definitions from JSON, the player's progress in the encrypted store.
#pragma once

#include <nlohmann/json.hpp>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

struct Reward {
    std::string type;  // the kind of reward; the game's subclass knows what each kind pays
    int number = 0;
    bool received = false;
};

// A text the record leaves out reads as the empty text.
struct Achievement {
    std::string id;
    std::string description;
    std::string icon;
    bool isUnlocked = false;
    std::string type;  // the event type that advances it, as the subclass's hooks name it
    int totalStep = 1;
    int currentStep = 0;  // 0 ... totalStep
    Reward reward;
};

// A plain class, not a component: whoever owns it decides when it loads and what reports to it.
// Main thread only (it goes through the engine's stored settings).
class Achievements {
public:
    static constexpr const char* kKeyPrefix = "achievement_";

    virtual ~Achievements() = default;

    // The definitions with progress, in definition order.
    std::vector<Achievement> achievements;
    int maxShown = INT_MAX;
    std::function<void()> onAchievementComplete;
    std::function<void()> onRewardReceived;

    // --- hooks, in the order a subclass meets them ------------------------------------------------
    // Collects the reward of an achievement: marks it received, hands it out through Reward, raises
    // onRewardReceived. Nothing is written: the flag is stored with the achievement's next save.
    virtual void ReceiveReward(std::string_view id);
    // Hands a reward out; the base class gives nothing.
    virtual void Reward(Achievement& achievement);
    // Replaces the list with the definitions of a JSON array. Text that is no JSON array changes
    // nothing (one error line); an element that is no object is skipped with a warning.
    virtual void Load(std::string_view json);
    // Turns a game event into the type text its achievements carry; none in the base class.
    virtual std::optional<std::string> BuildType(std::string_view kind, const nlohmann::json& extra);
    // The achievements a type advances (pointers into `achievements`); none in the base class.
    virtual std::vector<Achievement*> GetMatchAchievement(std::string_view type);

    // Reads the text asset at `path` and loads it; a missing asset changes nothing (one error line).
    void LoadFile(std::string_view assetPath);
    // Copies the stored progress (unlocked, reward received, current step within 0 ... totalStep) over
    // the definitions. A stored record that cannot be read (it does not decipher, is no JSON object, or
    // lacks one of those three values or holds one no save writes) counts as complete with its reward
    // received, so its reward is never paid twice; it is set aside and rewritten so (one error line).
    void UpdateData();

    Achievement* GetAchievement(std::string_view id);
    Achievement* GetAchievement(std::string_view id, int& index);
    // The stored record, read in full; none when nothing or an empty text is stored, or (with one
    // error line) when the stored text is no record.
    std::optional<Achievement> GetAchievementFromPref(std::string_view id) const;

    // None (with one error line) when the text is no JSON object.
    static std::optional<Achievement> ParseAchievement(std::string_view json);
    static Achievement ParseAchievement(const nlohmann::json& node);
    // The stored form: one line, the keys in a fixed order, every value a JSON string.
    static std::string ToRecord(const Achievement& achievement);

    // Adds `step` (which may be negative) within 0 ... totalStep, unlocks at totalStep, and saves.
    // Every increment that leaves the achievement complete raises onAchievementComplete, also when
    // it was complete before. An unknown id changes nothing (one warning).
    void Increasement(std::string_view id, int step);
    // The achievements whose reward is still to collect, in list order, at most maxShown.
    std::vector<Achievement> GetAchievementsToShow() const;

    // Writes the record under "achievement_" + id and flushes the settings at once.
    void SaveAchievement(const Achievement& achievement);
    void SaveAchievement(std::string_view id);
    void SaveAllAchievements();

    // Advances every achievement the hooks match for this event by `step`.
    void Check(std::string_view kind, int step, const nlohmann::json& extra = {});

private:
    struct Progress {
        bool isUnlocked = false;
        bool received = false;
        int currentStep = 0;
    };
    // The three values the overlay takes, from a stored record; none when the record is damaged.
    static std::optional<Progress> ReadProgress(std::string_view text);
    void CountAsReceived(Achievement& achievement, const std::string& key, bool deciphered);
};

}  // namespace Tarnwick
