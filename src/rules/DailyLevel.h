// The level of the day: one level per calendar date, the same for every player, made by the generator.
#pragma once

#include "rules/Generator.h"
#include "rules/Level.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A day of the proleptic Gregorian calendar. The player's local date picks the day; what the day
// gives never depends on the clock's time zone beyond that.
struct CivilDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length

    // Days since 1970-01-01 (negative before it), and back.
    std::int64_t DayNumber() const;
    static CivilDate FromDayNumber(std::int64_t days);
    // The local calendar day of a moment given in local seconds since 1970 (CUtils::GetCurrentTime).
    static CivilDate FromLocalSeconds(double localSeconds);
    // 0 Monday ... 6 Sunday.
    int Weekday() const;
    CivilDate Plus(std::int64_t days) const { return FromDayNumber(DayNumber() + days); }

    // "YYYY-MM-DD", exactly: four-digit year from 1970 to 9999, a month and a day that exist.
    static std::optional<CivilDate> Parse(std::string_view text);
    std::string ToText() const;
    // YYYYMMDD as a decimal integer: the date's part of the stored keys.
    int Key() const { return year * 10000 + month * 100 + day; }
    static std::optional<CivilDate> FromKey(int key);

    friend auto operator<=>(const CivilDate&, const CivilDate&) = default;
};

struct DailyRecord {
    CivilDate date;
    Level level;
    int optimum = 0;       // the solver's fewest moves (to an ending with every star on Star days)
    int plainOptimum = 0;  // fewest moves to any complete track
    int tries = 0;         // generator streams tried before one met the plan
    std::size_t states = 0;
};

class DailyLevel {
public:
    // Every day's stream derives from this; changing it changes every day's level for everyone.
    static constexpr std::uint64_t kSeed = 0x676c6964652d6461ULL;
    // Streams tried with the day's own plan before the day falls back to the plan of an easy day.
    static constexpr int kPlanTries = 8;
    static constexpr int kFallbackTries = 8;

    // Classic on even day numbers, Star on odd ones: the two forms alternate day by day.
    static Level::LevelMode ModeOf(CivilDate date);
    // Monday's plan is the easiest, Sunday's the hardest.
    static LevelPlan PlanFor(CivilDate date);
    static std::uint64_t SeedOf(CivilDate date, int attempt);
    // The day's level, its optimum found by the solver's exhaustive search; nullopt only when no
    // stream met a plan (which no date of the calendar has shown).
    static std::optional<DailyRecord> Make(CivilDate date);
};
