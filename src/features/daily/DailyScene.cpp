// The daily calendar: the last thirty days in a grid, oldest first and today last, each with its stars.
#include "features/daily/DailyScene.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "features/daily/DailyController.h"
#include "features/daily/DailyDayButton.h"
#include "services/playerdata/DailyProgress.h"
#include "ui/TemplateNames.h"
#include "ui/scenes/SceneIds.h"
#include "ui/scenes/SelectHeader.h"
#include "ui/widgets/SceneKit.h"

#include <fmt/format.h>

namespace content {

using namespace scenekit;
using engine::GameObject;
using engine::Vec2;

namespace {

// The calendar's layout, in canvas units from the top middle of the screen.
constexpr int kColumns = 5;
constexpr float kColumnStep = 196;
constexpr float kRowStep = 236;
constexpr float kGridTop = -330;
constexpr Vec2 kCellSize{176, 176};
constexpr float kHintY = -285;
constexpr float kStarsY = -106;
constexpr float kStarStep = 52;
constexpr float kStarSize = 44;
constexpr Vec2 kModeIconAt{62, 62};
constexpr float kModeIconSize = 54;
constexpr float kOpenBorder = 64;

engine::TextContent StreakCaption(CivilDate today) {
    const int streak = DailyProgress::Streak(today);
    if (streak == 0 && DailyProgress::BestStreak() == 0) return "每天一关，连续挑战";
    return engine::TextContent::Format("连续 {} 天 · 最长 {} 天", {streak, DailyProgress::BestStreak()});
}

void DayCell(engine::Engine& e, Pictures& pics, GameObject* canvas, int index, CivilDate date, CivilDate today) {
    const int row = index / kColumns, column = index % kColumns;
    const Vec2 at{(static_cast<float>(column) - (kColumns - 1) / 2.f) * kColumnStep,
                  kGridTop - kCellSize.y / 2 - static_cast<float>(row) * kRowStep};
    GameObject* cell = Rect(e, canvas, fmt::format("Day_{}", date.ToText()), {0.5f, 1}, {0.5f, 0.5f}, at, kCellSize);
    auto* day = cell->AddComponent<DailyDayButton>();
    day->date = date;
    day->today = today;
    day->won = pics.Get("ui/level_passed.png");
    // Today stands out; the days before it are open as well.
    day->open = date == today ? pics.Get("ui/level_current.png") : pics.Sliced("ui/button_blue.png", kOpenBorder);
    day->background = Picture(cell, day->open, true);
    cell->AddComponent<engine::Button>();
    day->dayName = TextBox(e, cell, "Name", {0, 20}, {170, 80}, "", 46, kWhite, true);
    day->weekday = TextBox(e, cell, "Weekday", {0, -36}, {170, 50}, "", 36, kWhite);
    const bool star = DailyLevel::ModeOf(date) == Level::LevelMode::Star;
    Picture(Box(e, cell, "Mode", kModeIconAt, {kModeIconSize, kModeIconSize}),
            pics.Get(star ? "icons/star.png" : "icons/classic.png"));
    for (int s = 0; s < 3; ++s) {
        GameObject* slot = Box(e, cell, fmt::format("Star{}", s + 1), {(static_cast<float>(s) - 1) * kStarStep, kStarsY},
                               {kStarSize, kStarSize});
        Picture(slot, pics.Get("pieces/star.png"));
        day->stars[static_cast<std::size_t>(s)] = slot;
    }
}

}  // namespace

void BuildDailyScene(engine::Engine& e) {
    Pictures pics(e);
    MainCamera(e);
    GameObject* canvas = ScreenCanvas(e, "Canvas", 0);
    Picture(Fill(e, canvas, "Background"), pics.Get("screens/select_bg.png"));
    const CivilDate today = DailyProgress::Today();
    SelectHeader(e, pics, canvas, kHomeScene, "每日关卡", StreakCaption(today));
    Label(Rect(e, canvas, "Hint", {0.5f, 1}, {0.5f, 0.5f}, {0, kHintY}, {960, 56}), "周一最容易，越接近周日越难", 38, kInkSoft);

    const CivilDate first = today.Plus(-(DailyProgress::kCalendarDays - 1));
    for (int i = 0; i < DailyProgress::kCalendarDays; ++i) DayCell(e, pics, canvas, i, first.Plus(i), today);

    SceneDialogs(e);
    e.Instantiate(kToastTemplate);

    auto* controller = e.CreateObject("DailyController")->AddComponent<DailyController>();
    controller->gameMaster = kGameMasterTemplate;
    controller->canvasRt = canvas->GetComponent<engine::RectTransform>();
}

void RegisterDailyScene(engine::Engine& engine) {
    engine.RegisterScene(kDailyScene, std::string(SceneName(kDailyScene)), BuildDailyScene);
}

}  // namespace content
