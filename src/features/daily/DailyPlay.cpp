// The daily level's session on the game screen: its header, its result and what Next leads to.
#include "features/daily/DailyPlay.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "features/play/GuestLevel.h"
#include "services/playerdata/DailyProgress.h"
#include "services/playerdata/ModeCompletion.h"
#include "ui/scenes/SceneIds.h"
#include "ui/scenes/SceneLoading.h"
#include "ui/toast/Toast.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

// Makes the level before touching the screen, so a false return leaves the player where they were.
bool DailyPlay::Start(engine::Engine& engine, CivilDate date) {
    std::optional<DailyRecord> record = DailyLevel::Make(date);
    if (!record) {
        engine::Log::ErrorF("daily level: no level could be made for {}", date.ToText());
        if (Toast* toast = Toast::instance.get()) toast->ShowMessage("这一天的关卡暂时无法生成", 2);
        return false;
    }
    // The day the player sat down on: a win just past midnight still counts for the day it began.
    const CivilDate startedOn = DailyProgress::Today();
    GuestPlay play;
    // Only the level is moved out of the record; its optimum is still read for the log line below.
    play.level = std::move(record->level);
    play.title = "每日关卡";
    play.subtitle = DayCaption(date);
    play.bestMove = DailyProgress::GetBestMove(date);
    play.bestStars = DailyProgress::GetNumStar(date);
    // Runs long after Start has returned, so both dates are captured by value. If the level of 3
    // May is won on 5 May, the stars and moves go to the 3rd, while the win day noted is the 5th.
    play.onResult = [date, startedOn](const GuestResult& result) {
        if (!result.won) return;
        DailyProgress::RecordWin(date, result.stars, result.moves, startedOn);
        ModeCompletion::NoteWinDay(startedOn);
    };
    // Searches back from the day play began and skips the level just played, won or not. The
    // calendar opens when no day is left or the next level can't be made.
    play.onNext = [&engine, date, startedOn] {
        if (const auto next = NextUnwon(startedOn, date)) {
            if (Start(engine, *next)) return;
        }
        SceneLoading::LoadScene(content::kDailyScene, true);
    };
    play.leaveScene = content::kDailyScene;
    // Logged before play is moved away, because its level can't be relied on afterwards.
    engine::Log::InfoF("daily level {}: {} {}x{}, optimum {}", date.ToText(), Level::ModeName(play.level.mode),
                       play.level.size, play.level.size, record->optimum);
    GuestLevel::Play(engine, std::move(play));
    return true;
}

std::string DailyPlay::WeekdayName(CivilDate date) {
    static constexpr std::array<const char*, 7> kNames{"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    // Relies on Weekday() counting from Monday as 0 to Sunday as 6; the index isn't checked.
    return kNames[static_cast<std::size_t>(date.Weekday())];
}

std::string DailyPlay::MonthName(CivilDate date) {
    static constexpr std::array<const char*, 12> kNames{"1月", "2月", "3月", "4月", "5月",  "6月",
                                                        "7月", "8月", "9月", "10月", "11月", "12月"};
    // A month out of range takes the nearest name instead of reading past the array: 0 gives
    // January, 13 December.
    return kNames[static_cast<std::size_t>(std::clamp(date.month, 1, 12) - 1)];
}

engine::TextContent DailyPlay::DayCaption(CivilDate date) {
    return engine::TextContent::Format(
        "{0}{1}日 {2}", {engine::TextArg::Message(MonthName(date)), date.day, engine::TextArg::Message(WeekdayName(date))});
}

std::optional<CivilDate> DailyPlay::NextUnwon(CivilDate today, std::optional<CivilDate> except) {
    for (int back = 0; back < DailyProgress::kCalendarDays; ++back) {
        const CivilDate d = today.Plus(-back);
        // With no exception given, the first test is true for every day, as a date never equals an
        // empty optional.
        if (d != except && !DailyProgress::IsWon(d)) return d;
    }
    return std::nullopt;
}
