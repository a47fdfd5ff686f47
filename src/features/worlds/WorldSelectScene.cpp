// Scene 1, world select: the four world cards of the chosen mode, locked or with their progress.
#include "features/worlds/WorldSelectScene.h"
#include "ui/widgets/SceneKit.h"
#include "ui/scenes/SceneIds.h"
#include "ui/TemplateNames.h"
#include "ui/scenes/SelectHeader.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/playerdata/Prefs.h"
#include "rules/Const.h"
#include "features/worlds/WorldController.h"
#include "features/worlds/WorldItem.h"

#include <fmt/format.h>

namespace content {

using namespace scenekit;
using engine::GameObject;

namespace {

constexpr engine::Vec2 kCardSize{940, 320};
constexpr float kCardStep = 365;
// The frosted strip at the card's left holds the texts: its centre from the card's centre.
constexpr float kTextX = -216;

}  // namespace

void BuildWorldSelectScene(engine::Engine& e) {
    Pictures pics(e);
    MainCamera(e);
    GameObject* canvas = ScreenCanvas(e, "Canvas", 0);
    Picture(Fill(e, canvas, "Background"), pics.Get("screens/select_bg.png"));
    SelectHeader(e, pics, canvas, kHomeScene, "选择世界", ModeTitle(Prefs::currentMode()));

    GameObject* worlds = Box(e, canvas, "Worlds", {0, -130}, {kCardSize.x, kCardStep * Const::NUMWORLD});
    for (int w = 0; w < Const::NUMWORLD; ++w) {
        const float y = kCardStep * (Const::NUMWORLD - 1) / 2.f - kCardStep * static_cast<float>(w);
        GameObject* card = Box(e, worlds, fmt::format("World_{}", w), {0, y}, kCardSize);
        Picture(card, pics.Get(fmt::format("ui/world_card_{}.png", w)), true);
        card->AddComponent<engine::Button>();
        auto* item = card->AddComponent<WorldItem>();

        // Under the name, so a locked card still says which world it is.
        GameObject* cover = Fill(e, card, "Locked");
        Picture(cover, pics.Get("ui/world_card_locked.png"));
        TextBox(e, cover, "Hint", {kTextX, -50}, {420, 70}, "观看视频解锁", 44, kWhite, true);
        item->lockedImage = cover;

        TextBox(e, card, "Name", {kTextX, 48}, {420, 100}, engine::TextContent::Format("世界 {}", {w + 1}), 76, kInk, true);
        // Written by the item when the world is open.
        GameObject* progress = Box(e, card, "Progress", {kTextX, -50}, {420, 80});
        item->progress = Label(progress, "", 58, kInkSoft, true);
    }

    SceneDialogs(e);

    auto* controller = e.CreateObject("WorldController")->AddComponent<WorldController>();
    controller->gameMaster = kGameMasterTemplate;
    controller->canvasRt = canvas->GetComponent<engine::RectTransform>();
    controller->rootCanvas = canvas->GetComponent<engine::RectTransform>();
    controller->scrollContent = worlds;
}

void RegisterWorldSelectScene(engine::Engine& engine) {
    engine.RegisterScene(kWorldSelectScene, std::string(SceneName(kWorldSelectScene)), BuildWorldSelectScene);
}

}  // namespace content
