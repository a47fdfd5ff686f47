// Playing a day's level on the game screen as a guest level, its result kept with the daily progress.
#pragma once

#include "engine/ui/Text.h"
#include "rules/DailyLevel.h"

#include <optional>
#include <string>

namespace engine {
class Engine;
}

class DailyPlay {
public:
    // Makes the day's level (the solver has proven its optimum by the time it exists) and loads the
    // game screen with it. A win keeps its stars and moves for `date`, and counts for the streak when
    // `date` was the player's date when play began. False, after a toast, when no level could be made.
    static bool Start(engine::Engine& engine, CivilDate date);
    // "1月2日 周六", the day as the calendar and the game screen name it.
    static engine::TextContent DayCaption(CivilDate date);
    static std::string WeekdayName(CivilDate date);
    // "1月": the month as a catalogue text, so a language may name it.
    static std::string MonthName(CivilDate date);
    // The latest day the calendar offers on `today` whose level is not won, other than `except`.
    static std::optional<CivilDate> NextUnwon(CivilDate today, std::optional<CivilDate> except = std::nullopt);
};
