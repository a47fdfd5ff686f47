// The daily levels' keys, spelled once, over the engine's stored settings.
#include "services/playerdata/DailyProgress.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "rules/Progress.h"
#include "services/playerdata/CUtils.h"
#include "services/playerdata/Prefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

using engine::PlayerPrefs;

namespace {

// Keeps a star count and a best move count under a key for each date, plus one streak shared by
// all dates. A win goes through RecordWin, which first improves the date's own records and then,
// for today's level only, moves the streak on. Reads of counts pass through InRange, so damaged
// values are limited before any arithmetic.
constexpr const char* kStreak = "daily_streak";
constexpr const char* kStreakDay = "daily_streak_day";
constexpr const char* kBestStreak = "daily_best_streak";

std::string StarKey(CivilDate d) { return fmt::format("daily_num_star_{}", d.Key()); }
std::string MoveKey(CivilDate d) { return fmt::format("daily_best_move_{}", d.Key()); }

// The defaults passed in lie inside their ranges, so a missing key gives no warning. The stored
// value is left as it is, and the warning comes back on each read.
int InRange(const std::string& key, int defaultValue, int lowest, int highest) {
    const int stored = PlayerPrefs::GetInt(key, defaultValue);
    if (stored >= lowest && stored <= highest) return stored;
    const int read = std::clamp(stored, lowest, highest);
    engine::Log::WarningF("Daily setting \"{}\" holds {}, outside {} to {}; it reads as {}", key, stored, lowest,
                          highest, read);
    return read;
}

// The day the streak last counted; none when never stored or not a date.
std::optional<CivilDate> StreakDay() {
    if (!PlayerPrefs::HasKey(kStreakDay)) return std::nullopt;
    const int key = PlayerPrefs::GetInt(kStreakDay, 0);
    const auto d = CivilDate::FromKey(key);
    if (!d) engine::Log::WarningF("Daily setting \"{}\" holds {}, which is no date; the streak starts again", kStreakDay, key);
    return d;
}

}  // namespace

CivilDate DailyProgress::Today() { return CivilDate::FromLocalSeconds(CUtils::GetCurrentTime()); }

// Counts whole days back: 0 is today, 29 is the oldest day offered, 30 is too old and a future
// date is negative.
bool DailyProgress::IsOffered(CivilDate date, CivilDate today) {
    const std::int64_t back = today.DayNumber() - date.DayNumber();
    return back >= 0 && back < kCalendarDays;
}

int DailyProgress::GetNumStar(CivilDate date) { return InRange(StarKey(date), 0, 0, Prefs::MAX_STARS); }

int DailyProgress::GetBestMove(CivilDate date) {
    return InRange(MoveKey(date), -1, -1, std::numeric_limits<int>::max());
}

bool DailyProgress::RecordWin(CivilDate date, int stars, int moves, CivilDate today) {
    // Only a strictly better count is written, so a worse replay leaves the stored stars alone.
    if (stars > GetNumStar(date)) PlayerPrefs::SetInt(StarKey(date), std::clamp(stars, 0, Prefs::MAX_STARS));
    if (Progress::IsNewBest(moves, GetBestMove(date))) PlayerPrefs::SetInt(MoveKey(date), moves);
    // A late win has its stars and moves kept by now, but leaves the streak untouched.
    if (date != today) return false;
    const auto last = StreakDay();
    // A second win on the same day must not count twice.
    if (last && *last == today) return false;
    const bool continues = last && last->Plus(1) == today;
    // The upper limit is one below the largest int to leave room for the + 1. A stored 4 becomes 5
    // when the last day was yesterday; after a gap the count starts at 1.
    const int streak = continues ? InRange(kStreak, 0, 0, std::numeric_limits<int>::max() - 1) + 1 : 1;
    PlayerPrefs::SetInt(kStreak, streak);
    PlayerPrefs::SetInt(kStreakDay, today.Key());
    if (streak > BestStreak()) PlayerPrefs::SetInt(kBestStreak, streak);
    return true;
}

int DailyProgress::Streak(CivilDate today) {
    const auto last = StreakDay();
    // A clock set back before the last counted day keeps the streak: the player lost no day.
    if (!last || last->Plus(1) < today) return 0;
    return InRange(kStreak, 0, 0, std::numeric_limits<int>::max());
}

int DailyProgress::BestStreak() { return InRange(kBestStreak, 0, 0, std::numeric_limits<int>::max()); }
