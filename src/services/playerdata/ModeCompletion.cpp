// Mode totals, days played and the once-only reward for finishing a mode.
#include "services/playerdata/ModeCompletion.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "rules/Const.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CurrencyController.h"
#include "services/playerdata/Prefs.h"

#include <fmt/format.h>

#include <limits>

using engine::PlayerPrefs;

namespace {

constexpr const char* kPlayDays = "play_days";
constexpr const char* kPlayDayLast = "play_day_last";

std::string RewardKey(std::string_view mode) { return fmt::format("mode_complete_reward_{}", mode); }

}  // namespace

bool ModeCompletion::IsComplete(std::string_view mode) {
    return Prefs::IsWorldUnlocked(mode, Const::NUMWORLD - 1) &&
           Prefs::GetUnlockedLevel(mode, Const::NUMWORLD - 1) == Const::NUMLEVEL;
}

bool ModeCompletion::IsLastLevel(int world, int level) {
    return world == Const::NUMWORLD - 1 && level == Const::NUMLEVEL - 1;
}

ModeCompletion::Totals ModeCompletion::TotalsOf(std::string_view mode) {
    Totals t;
    for (int w = 0; w < Const::NUMWORLD; ++w) {
        for (int l = 0; l < Const::NUMLEVEL; ++l) {
            t.stars += Prefs::GetNumStar(mode, w, l);
            const int best = Prefs::GetBestMove(mode, w, l);
            // 240 levels of at most a few thousand moves each stay far inside the range; a stored
            // best that would pass it is no move count the game wrote.
            if (best > 0 && best <= std::numeric_limits<int>::max() - t.moves) t.moves += best;
        }
    }
    t.days = DaysPlayed();
    return t;
}

void ModeCompletion::NoteWinDay(CivilDate today) {
    if (PlayerPrefs::HasKey(kPlayDayLast) && PlayerPrefs::GetInt(kPlayDayLast, 0) == today.Key()) return;
    const int days = DaysPlayed();
    if (days < std::numeric_limits<int>::max()) PlayerPrefs::SetInt(kPlayDays, days + 1);
    PlayerPrefs::SetInt(kPlayDayLast, today.Key());
}

int ModeCompletion::DaysPlayed() {
    const int days = PlayerPrefs::GetInt(kPlayDays, 0);
    if (days >= 0) return days;
    engine::Log::WarningF("Setting \"{}\" holds {}; it reads as 0", kPlayDays, days);
    return 0;
}

bool ModeCompletion::IsRewardPaid(std::string_view mode) { return CPlayerPrefs::GetBool(RewardKey(mode), false); }

int ModeCompletion::PayReward(std::string_view mode, int gems) {
    // A flag that cannot be read counts as paid, as an unreadable achievement record does: a damaged
    // value must never pay a second time.
    const std::string key = RewardKey(mode);
    if (CPlayerPrefs::HasKey(key) && !CPlayerPrefs::TryGetString(key)) return 0;
    if (IsRewardPaid(mode)) return 0;
    engine::PlayerPrefs::SavePoint save;
    if (!CPlayerPrefs::SetBool(key, true)) return 0;
    CurrencyController::CreditBalance(gems);
    return gems;
}
