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

GameObject* LevelCell(engine::Engine& e, Pictures& pics, GameObject* content, int level) {
    const int row = level / kColumns, column = level % kColumns;
    const Vec2 at{(static_cast<float>(column) - (kColumns - 1) / 2.f) * kColumnStep,
                  -(kGridPadding + kCellSize.y / 2 + static_cast<float>(row) * kRowStep)};
    GameObject* cell = Rect(e, content, fmt::format("Level_{}", level), {0.5f, 1}, {0.5f, 0.5f}, at, kCellSize);
    auto* button = cell->AddComponent<LevelButton>();
    button->passed = pics.Get("ui/level_passed.png");
    button->current = pics.Get("ui/level_current.png");
    button->locked = pics.Get("ui/level_locked.png");
    button->button = button->current;
    button->background = Picture(cell, button->button, true);
    cell->AddComponent<engine::Button>();

    button->levelName = TextBox(e, cell, "Name", {0, 6}, {160, 110}, std::to_string(level + 1), 72, kWhite, true);
    GameObject* back = Box(e, cell, "StarsBack", {0, kStarsY}, kStarsSize);
    Picture(back, pics.Get("ui/level_stars_0.png"));
    button->starsBack = back;
    GameObject* stars = Box(e, cell, "Stars", {0, kStarsY}, kStarsSize);
    button->stars = stars;
    GameObject* slots[3];
    for (int s = 0; s < 3; ++s) {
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
    SelectHeader(e, pics, canvas, kWorldSelectScene, engine::TextContent::Format("世界 {}", {Prefs::currentWorld() + 1}),
                 ModeTitle(Prefs::currentMode()));

    GameObject* view = Fill(e, canvas, "Scroll", 0, 40, 0, 290);
    // Pivot at the top edge, so the content's local position is its scroll offset from the top.
    auto* viewRect = view->GetComponent<engine::RectTransform>();
    viewRect->SetPivot({0.5f, 1});
    viewRect->SetOffsetMin({0, 40});
    viewRect->SetOffsetMax({0, -290});
    // Drags anywhere in the viewport scroll, also between the buttons.
    Picture(view, nullptr, true)->color = engine::Color::Clear();
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;

    const int rows = (Const::NUMLEVEL + kColumns - 1) / kColumns;
    // From the top padding to the last row's stars, and the same padding below.
    const float height = kGridPadding + kCellSize.y / 2 + static_cast<float>(rows - 1) * kRowStep - kStarsY +
                         kStarsSize.y / 2 + kGridPadding;
    GameObject* content = Rect(e, view, "Content", {0.5f, 1}, {0.5f, 1}, {0, 0}, {kColumns * kColumnStep, height});
    scroll->content = content->GetComponent<engine::RectTransform>();
    for (int level = 0; level < Const::NUMLEVEL; ++level) LevelCell(e, pics, content, level);

    SceneDialogs(e);

    auto* controller = e.CreateObject("SelectLevelControler")->AddComponent<SelectLevelControler>();
    controller->gameMaster = kGameMasterTemplate;
    controller->canvasRt = canvas->GetComponent<engine::RectTransform>();
    controller->scrollContent = content->GetComponent<engine::RectTransform>();
    controller->scrollRect = view->GetComponent<engine::RectTransform>();
}

void RegisterLevelSelectScene(engine::Engine& engine) {
    engine.RegisterScene(kLevelSelectScene, std::string(SceneName(kLevelSelectScene)), BuildLevelSelectScene);
}

}  // namespace content
