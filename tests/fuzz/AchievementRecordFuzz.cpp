// Fuzz target: the achievement definitions and the stored achievement record. Either is read or
// refused with a line; a record that reads is written back as the same record.
#include "FuzzSupport.h"

#include "engine/prefs/PlayerPrefs.h"
#include "services/achievements/Achievements.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/GameSettings.h"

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
        list.UpdateData();
        list.Increasement(list.achievements[0].id, 1);
    }
    engine::PlayerPrefs::DeleteAll();
    return 0;
}
