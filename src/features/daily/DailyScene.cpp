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

#include <algorithm>

namespace content {

using namespace scenekit;
using engine::GameObject;
using engine::Vec2;

namespace {

// One day's cell, in the calendar's units: the cell and the stars hanging below it.
constexpr float kColumnStep = 196;
constexpr float kRowStep = 236;
constexpr Vec2 kCellSize{176, 176};
constexpr float kStarsY = -106;
constexpr Vec2 kStarsBackSize{156, 55};
constexpr float kStarStep = 52;
constexpr float kStarSize = 44;
constexpr Vec2 kModeIconAt{62, 62};
constexpr float kModeIconSize = 54;
constexpr float kOpenBorder = 64;
// The hint line above the grid.
constexpr Vec2 kHintSize{960, 56};
constexpr float kHintRow = 90;
constexpr float kMargin = 40;

// Column counts that divide the thirty days into full rows; the shape takes the one that shows the
// cells largest (portrait: five, landscape: ten in three rows).
constexpr int kColumnChoices[] = {5, 6, 10, 15};

int RowsOf(int columns) { return (DailyProgress::kCalendarDays + columns - 1) / columns; }
float GridWidth(int columns) { return static_cast<float>(columns - 1) * kColumnStep + kCellSize.x; }
// From the first row's top to the last row's stars.
float GridHeight(int columns) {
    return static_cast<float>(RowsOf(columns) - 1) * kRowStep + kCellSize.y / 2 - kStarsY + kStarsBackSize.y / 2;
}

// The header at the top; under it, in the middle of the room left above the area's foot, the hint
// and the grid at the largest scale (at most 1) that fits, with as many columns as suit the shape.
void ArrangeCalendar(const SelectHeaderParts& header, GameObject* calendar, const engine::LayoutFrame& f) {
    if (calendar == nullptr) return;
    const float headerBottom = ArrangeSelectHeader(header, f);
    const float room = headerBottom - f.area.y - kMargin;
    const float width = f.size.x - 2 * kMargin;
    int columns = kColumnChoices[0];
    float s = 0;
    for (int c : kColumnChoices) {
        const float fits = std::min({1.f, width / GridWidth(c), room / (kHintRow + GridHeight(c))});
        if (fits > s + 1e-4f) {
            s = fits;
            columns = c;
        }
    }
    const float height = kHintRow + GridHeight(columns);
    Place(calendar, {0, headerBottom - room / 2}, {GridWidth(columns), height}, s);
    // Children: the hint first, then the days in order.
    const float top = height / 2;
    if (GameObject* hint = calendar->Child(0)) Place(hint, {0, top - kHintRow / 2}, kHintSize);
    for (int i = 0; i + 1 < calendar->ChildCount(); ++i) {
        const int row = i / columns, column = i % columns;
        const Vec2 at{(static_cast<float>(column) - static_cast<float>(columns - 1) / 2.f) * kColumnStep,
                      top - kHintRow - kCellSize.y / 2 - static_cast<float>(row) * kRowStep};
        Place(calendar->Child(i + 1), at, kCellSize);
    }
}

engine::TextContent StreakCaption(CivilDate today) {
    const int streak = DailyProgress::Streak(today);
    if (streak == 0 && DailyProgress::BestStreak() == 0) return "每天一关，连续挑战";
    return engine::TextContent::Format("连续 {} 天 · 最长 {} 天", {streak, DailyProgress::BestStreak()});
}

void DayCell(engine::Engine& e, Pictures& pics, GameObject* calendar, CivilDate date, CivilDate today) {
    GameObject* cell = Box(e, calendar, fmt::format("Day_{}", date.ToText()), {0, 0}, kCellSize);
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
    // The empty star slots, as on the level buttons; the stars won light up over them.
    Picture(Box(e, cell, "StarsBack", {0, kStarsY}, kStarsBackSize), pics.Get("ui/level_stars_0.png"));
    for (int s = 0; s < 3; ++s) {
        GameObject* slot = Box(e, cell, fmt::format("Star{}", s + 1), {(static_cast<float>(s) - 1) * kStarStep, kStarsY + 2},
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
    engine::ShapeLayout* layout = ScreenLayout(e, canvas);
    const SelectHeaderParts header = SelectHeader(e, pics, canvas, kHomeScene, "每日关卡", StreakCaption(today));
    GameObject* calendar = Box(e, canvas, "Calendar", {0, 0}, {0, 0});
    Label(Box(e, calendar, "Hint", {0, 0}, kHintSize), "周一最容易，越接近周日越难", 38, kInkSoft);

    const CivilDate first = today.Plus(-(DailyProgress::kCalendarDays - 1));
    for (int i = 0; i < DailyProgress::kCalendarDays; ++i) DayCell(e, pics, calendar, first.Plus(i), today);
    layout->arrange = [header, grid = engine::Handle<GameObject>(calendar)](const engine::LayoutFrame& f) {
        ArrangeCalendar(header, grid.get(), f);
    };
    layout->Apply();

    SceneDialogs(e);
    e.Instantiate(kToastTemplate);

    auto* controller = e.CreateObject("DailyController")->AddComponent<DailyController>();
    controller->gameMaster = kGameMasterTemplate;
    controller->canvasRt = canvas->GetComponent<engine::RectTransform>();
    controller->affectedByAd = SafeAreaOf(*layout);
}

void RegisterDailyScene(engine::Engine& engine) {
    engine.RegisterScene(kDailyScene, std::string(SceneName(kDailyScene)), BuildDailyScene);
}

}  // namespace content
