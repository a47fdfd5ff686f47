// The daily levels' progress: each day's stars and best moves, and the streak of days played, in the clear.
#pragma once

#include "rules/DailyLevel.h"

// Static, without state of its own, over the engine's stored settings like Prefs; nothing here flushes.
// Keys (the date as its decimal YYYYMMDD):
//   daily_num_star_<date>   the best stars of that day's level (0 to 3)
//   daily_best_move_<date>  its fewest moves; -1 when never won
//   daily_streak            days in a row whose level was won on the day itself
//   daily_streak_day        the last day the streak counted
//   daily_best_streak       the longest streak so far
// A value outside its range reads as the nearest end, with one line, as the progress keys do.
class DailyProgress {
public:
    // The days the calendar offers: today and the 29 before it.
    static constexpr int kCalendarDays = 30;

    // The player's local date, from CUtils::GetCurrentTime (so tests set it through its time source).
    static CivilDate Today();
    // Whether `date` is one the calendar offers on `today`.
    static bool IsOffered(CivilDate date, CivilDate today);

    static int GetNumStar(CivilDate date);
    static int GetBestMove(CivilDate date);
    static bool IsWon(CivilDate date) { return GetBestMove(date) >= 0; }

    // A win of `date`'s level played on `today`: its stars and moves are kept when better; the day's own
    // level won on the day extends the streak (once a day), and breaks nothing when played late.
    // Returns whether the streak grew.
    static bool RecordWin(CivilDate date, int stars, int moves, CivilDate today);

    // The streak as it stands on `today`: still alive when its last day is today or yesterday, else 0.
    static int Streak(CivilDate today);
    static int BestStreak();
};
