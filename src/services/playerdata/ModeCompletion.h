// A mode played to its end: the totals its celebration shows, the days played, and its reward paid once.
#pragma once

#include "rules/DailyLevel.h"

#include <string_view>

// Static, without state of its own. Keys: "play_days" and "play_day_last" (the days on which a level
// was won, and the last of them as YYYYMMDD) in the clear with the progress; the reward's "paid" flag
// "mode_complete_reward_<mode>" enciphered with the other flags, so it is never paid twice.
class ModeCompletion {
public:
    struct Totals {
        int stars = 0;  // the best stars of every level of the mode
        int moves = 0;  // the fewest moves of every level won (a skipped level has none)
        int days = 0;   // days on which a level was won
    };

    // Every level of the mode's last world is passed.
    static bool IsComplete(std::string_view mode);
    // Whether `world`/`level` is the mode's last level.
    static bool IsLastLevel(int world, int level);
    static Totals TotalsOf(std::string_view mode);

    // A level won on `today`: counts the day once.
    static void NoteWinDay(CivilDate today);
    static int DaysPlayed();

    static bool IsRewardPaid(std::string_view mode);
    // Credits `gems` and sets the flag in one save, unless it was paid before; the gems paid now.
    static int PayReward(std::string_view mode, int gems);
};
