// Fuzz target: the achievement definitions and the stored achievement record. Either is read or
// refused with a line; a record that reads is written back as the same record.
#include "FuzzSupport.h"

#include "engine/prefs/PlayerPrefs.h"
#include "services/achievements/Achievements.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/GameSettings.h"

#include <algorithm>

namespace {

bool Same(const Tarnwick::Achievement& a, const Tarnwick::Achievement& b) {
    return a.id == b.id && a.description == b.description && a.icon == b.icon && a.isUnlocked == b.isUnlocked &&
           a.type == b.type && a.totalStep == b.totalStep && a.currentStep == b.currentStep &&
           a.reward.type == b.reward.type && a.reward.number == b.reward.number && a.reward.received == b.reward.received;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseTestCipher();
    const std::string text = fuzz::Text(data, size);

    if (const auto a = Tarnwick::Achievements::ParseAchievement(std::string_view(text))) {
        const auto again = Tarnwick::Achievements::ParseAchievement(std::string_view(Tarnwick::Achievements::ToRecord(*a)));
        if (!again || !Same(*a, *again)) fuzz::Fault();
    }

    // As definitions, with the same text stored as the progress of the first one.
    Tarnwick::Achievements list;
    list.Load(text);
    if (!list.achievements.empty()) {
        CPlayerPrefs::SetString(std::string(Tarnwick::Achievements::kKeyPrefix) + list.achievements[0].id, text);
        const bool readable = list.GetAchievementFromPref(list.achievements[0].id).has_value();
        list.UpdateData();
        // Whatever was stored, the overlaid step lies within the definition's steps, and a record that
        // cannot be read counts as received.
        const Tarnwick::Achievement& first = list.achievements[0];
        if (first.currentStep < 0 || first.currentStep > std::max(first.totalStep, 0)) fuzz::Fault();
        if (!readable && !first.reward.received) fuzz::Fault();
        list.Increasement(list.achievements[0].id, 1);
    }
    engine::PlayerPrefs::DeleteAll();
    return 0;
}
