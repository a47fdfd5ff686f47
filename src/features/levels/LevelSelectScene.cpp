// Scene 2, level select: the sixty levels of the current world in a scrolling grid.
#include "features/levels/LevelSelectScene.h"
#include "ui/widgets/SceneKit.h"
#include "ui/scenes/SceneIds.h"
#include "ui/TemplateNames.h"
#include "ui/scenes/SelectHeader.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "services/playerdata/Prefs.h"
#include "rules/Const.h"
#include "features/levels/LevelButton.h"
#include "features/levels/SelectLevelControler.h"

#include <fmt/format.h>

#include <algorithm>

namespace content {

using namespace scenekit;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kColumns = 5;
constexpr float kColumnStep = 196;
constexpr float kRowStep = 272;
constexpr float kGridPadding = 40;
constexpr Vec2 kCellSize{176, 176};
constexpr float kStarsY = -116;
constexpr Vec2 kStarsSize{180, 63};
constexpr float kStarStep = 60;
constexpr float kStarSize = 50;

// Column counts that divide the levels into full rows, the fewest first; a wider window takes the
// most that fit at no less than kLeastScale.
constexpr int kColumnChoices[] = {kColumns, 6, 10, 12};
constexpr float kLeastScale = 0.9f;
constexpr float kSideMargin = 40;
constexpr float kBottomMargin = 40;

// The grid's height at scale 1 for `columns`: from the top padding to the last row's stars, and the
// same padding below.
float GridHeight(int columns) {
    // Rounds up, so a partly filled last row still counts: sixty levels in 5 columns give 12 rows,
    // 62 would give 13.
    const int rows = (Const::NUMLEVEL + columns - 1) / columns;
    // kStarsY is negative, so subtracting it adds the drop from the cell's centre to its stars.
    // For 12 rows: 40 + 88 + 11 * 272 + 116 + 31.5 + 40 = 3307.5.
    return kGridPadding + kCellSize.y / 2 + static_cast<float>(rows - 1) * kRowStep - kStarsY + kStarsSize.y / 2 +
           kGridPadding;
}

// The header, the scroll view under it down to the area's foot, and the grid with as many columns as
// the width allows.
void ArrangeLevels(const SelectHeaderParts& header, engine::RectTransform* view, engine::RectTransform* content,
                   const engine::LayoutFrame& f) {
    const float headerBottom = ArrangeSelectHeader(header, f);
    // The area and the header are measured from the screen's centre, so half the height turns them
    // into offsets from the bottom and top edges. With a height of 1920 and a header bottom at
    // 670, the top offset is 670 - 960 = -290.
    view->SetOffsetMin({0, f.area.y + f.size.y / 2 + kBottomMargin});
    view->SetOffsetMax({0, headerBottom - f.size.y / 2});
    const float room = f.size.x - 2 * kSideMargin;
    int columns = kColumns;
    // The choices ascend, so the last one that fits wins. At least scale a column needs 196 * 0.9
    // = 176.4 units: a room of 1100 holds 6 (1058.4) but not 10 (1764). If not even 5 fit, 5 stay.
    for (int c : kColumnChoices)
        if (static_cast<float>(c) * kColumnStep * kLeastScale <= room) columns = c;
    // Never enlarges. A room of 1100 with 6 columns gives 1100 / 1176, about 0.94. Only the
    // fallback of 5 columns can go below kLeastScale: a room of 700 gives about 0.71.
    const float s = std::min(1.f, room / (static_cast<float>(columns) * kColumnStep));
    // Read before the content is resized and its cells move; the end of this method writes it
    // back, limited to the new height.
    const float scrolled = content->gameObject()->localPosition().y;
    content->SetSizeDelta({static_cast<float>(columns) * kColumnStep * s, GridHeight(columns) * s});
    const int count = content->gameObject()->ChildCount();
    for (int level = 0; level < count; ++level) {
        const int row = level / columns, column = level % columns;
        // Columns spread evenly around the content's middle and rows count down from its top edge.
        // At scale 1 with 5 columns, x runs from -392 to 392, row 0 lies at -128 and row 1 at
        // -400.
        const Vec2 at{(static_cast<float>(column) - static_cast<float>(columns - 1) / 2.f) * kColumnStep * s,
                      -(kGridPadding + kCellSize.y / 2 + static_cast<float>(row) * kRowStep) * s};
        Place(content->gameObject()->Child(level), at, kCellSize, s, {0.5f, 0.5f}, {0.5f, 1});
    }
    // The scroll stays where it was, within the new content's reach.
    const float farthest = std::max(0.f, content->size().y - view->size().y);
    const engine::Vec3 p = content->gameObject()->localPosition();
    content->gameObject()->SetLocalPosition({p.x, std::clamp(scrolled, 0.f, farthest), p.z});
}

// Builds one cell at a provisional position and in a neutral look. ArrangeLevels places it later,
// and LevelButton::Start sets its picture, number and stars from the progress.
GameObject* LevelCell(engine::Engine& e, Pictures& pics, GameObject* content, int level) {
    GameObject* cell = Rect(e, content, fmt::format("Level_{}", level), {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, kCellSize);
    auto* button = cell->AddComponent<LevelButton>();
    button->passed = pics.Get("ui/level_passed.png");
    button->current = pics.Get("ui/level_current.png");
    button->locked = pics.Get("ui/level_locked.png");
    button->button = button->current;
    button->background = Picture(cell, button->button, true);
    // LevelButton::Start looks this component up to set the interactable state and attach the tap;
    // without it the cell would be drawn but start no level.
    cell->AddComponent<engine::Button>();

    button->levelName = TextBox(e, cell, "Name", {0, 6}, {160, 110}, std::to_string(level + 1), 72, kWhite, true);
    GameObject* back = Box(e, cell, "StarsBack", {0, kStarsY}, kStarsSize);
    Picture(back, pics.Get("ui/level_stars_0.png"));
    button->starsBack = back;
    GameObject* stars = Box(e, cell, "Stars", {0, kStarsY}, kStarsSize);
    button->stars = stars;
    GameObject* slots[3];
    for (int s = 0; s < 3; ++s) {
        // The three slots sit at x = -60, 0 and 60, around the middle of the star base.
        slots[s] = Box(e, stars, fmt::format("Star{}", s + 1), {(static_cast<float>(s) - 1) * kStarStep, 2},
                       {kStarSize, kStarSize});
        Picture(slots[s], pics.Get("pieces/star.png"));
    }
    button->star1 = slots[0];
    button->star2 = slots[1];
    button->star3 = slots[2];
    return cell;
}

}  // namespace

void BuildLevelSelectScene(engine::Engine& e) {
    Pictures pics(e);
    MainCamera(e);
    GameObject* canvas = ScreenCanvas(e, "Canvas", 0);
    Picture(Fill(e, canvas, "Background"), pics.Get("screens/select_bg.png"));
    engine::ShapeLayout* layout = ScreenLayout(e, canvas);
    const SelectHeaderParts header = SelectHeader(e, pics, canvas, kWorldSelectScene,
                                                  fmt::format("世界 {}", Prefs::currentWorld() + 1),
                                                  ModeTitle(Prefs::currentMode()));

    GameObject* view = Fill(e, canvas, "Scroll", 0, 40, 0, 290);
    // Pivot at the top edge, so the content's local position is its scroll offset from the top.
    auto* viewRect = view->GetComponent<engine::RectTransform>();
    viewRect->SetPivot({0.5f, 1});
    // These offsets hold only until layout->Apply() below, when ArrangeLevels computes them from
    // the real header and area.
    viewRect->SetOffsetMin({0, 40});
    viewRect->SetOffsetMax({0, -290});
    // Drags anywhere in the viewport scroll, also between the buttons.
    Picture(view, nullptr, true)->color = engine::Color::Clear();
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;

    GameObject* content =
        Rect(e, view, "Content", {0.5f, 1}, {0.5f, 1}, {0, 0}, {kColumns * kColumnStep, GridHeight(kColumns)});
    scroll->content = content->GetComponent<engine::RectTransform>();
    // Creation order matters: ArrangeLevels, LevelButton::Start and SelectLevelControler all take
    // the child index as the level, so the content may hold nothing but these cells.
    for (int level = 0; level < Const::NUMLEVEL; ++level) LevelCell(e, pics, content, level);
    auto* contentRect = content->GetComponent<engine::RectTransform>();
    // The callback runs again on later layouts, so it holds handles and checks both before use
    // instead of keeping raw pointers.
    layout->arrange = [header, view = engine::Handle<engine::RectTransform>(viewRect),
                       grid = engine::Handle<engine::RectTransform>(contentRect)](const engine::LayoutFrame& f) {
        if (view && grid) ArrangeLevels(header, view.get(), grid.get(), f);
    };
    // Must follow the creation of the cells and the setting of arrange, since ArrangeLevels places
    // only the children that exist when it runs.
    layout->Apply();

    SceneDialogs(e);

    auto* controller = e.CreateObject("SelectLevelControler")->AddComponent<SelectLevelControler>();
    controller->gameMaster = kGameMasterTemplate;
    controller->canvasRt = canvas->GetComponent<engine::RectTransform>();
    // The controller reads the cells' positions and both heights for its first scroll, which it
    // puts off to the end of the frame.
    controller->scrollContent = content->GetComponent<engine::RectTransform>();
    controller->scrollRect = view->GetComponent<engine::RectTransform>();
    controller->affectedByAd = SafeAreaOf(*layout);
}

void RegisterLevelSelectScene(engine::Engine& engine) {
    engine.RegisterScene(kLevelSelectScene, std::string(SceneName(kLevelSelectScene)), BuildLevelSelectScene);
}

}  // namespace content
