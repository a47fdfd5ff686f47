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

#include <algorithm>

namespace content {

using namespace scenekit;
using engine::GameObject;

namespace {

constexpr engine::Vec2 kCardSize{940, 320};
constexpr float kCardStep = 365;
// The frosted strip at the card's left holds the texts: its centre from the card's centre.
constexpr float kTextX = -216;
constexpr float kMargin = 40;

// Portrait: the four cards in one column under the header. Landscape: two columns of two. The world
// controller slides every card in to local x 0, so a card's column is its pivot: the left column's
// cards hang left of the middle, the right column's right of it.
void ArrangeWorlds(const SelectHeaderParts& header, GameObject* worlds, const engine::LayoutFrame& f) {
    if (worlds == nullptr) return;
    const float headerBottom = ArrangeSelectHeader(header, f);
    const float room = headerBottom - f.area.y - kMargin;
    const int columns = f.landscape() ? 2 : 1;
    const int rows = Const::NUMWORLD / columns + (Const::NUMWORLD % columns != 0 ? 1 : 0);
    const float width = static_cast<float>(columns) * kCardSize.x + static_cast<float>(columns - 1) * kMargin;
    const float height = static_cast<float>(rows) * kCardStep;
    const float s = std::min({1.f, (f.size.x - 2 * kMargin) / width, room / height});
    Place(worlds, {0, headerBottom - room / 2}, {width, height}, s);
    const float gapShare = kMargin / 2 / kCardSize.x;
    for (int w = 0; w < Const::NUMWORLD; ++w) {
        const int row = w / columns, column = w % columns;
        const float y = kCardStep * static_cast<float>(rows - 1) / 2.f - kCardStep * static_cast<float>(row);
        const float pivotX = columns == 1 ? 0.5f : (column == 0 ? 1 + gapShare : -gapShare);
        if (w >= worlds->ChildCount()) break;
        GameObject* card = worlds->Child(w);
        const float x = card->localPosition().x;  // mid-slide cards keep their way in
        auto* rt = card->GetComponent<engine::RectTransform>();
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {pivotX, 0.5f}, {0, y}, kCardSize);
        const engine::Vec3 p = card->localPosition();
        card->SetLocalPosition({x, p.y, p.z});
    }
}

}  // namespace

void BuildWorldSelectScene(engine::Engine& e) {
    Pictures pics(e);
    MainCamera(e);
    GameObject* canvas = ScreenCanvas(e, "Canvas", 0);
    Picture(Fill(e, canvas, "Background"), pics.Get("screens/select_bg.png"));
    engine::ShapeLayout* layout = ScreenLayout(e, canvas);
    const SelectHeaderParts header = SelectHeader(e, pics, canvas, kHomeScene, "选择世界", ModeTitle(Prefs::currentMode()));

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

        TextBox(e, card, "Name", {kTextX, 48}, {420, 100}, fmt::format("世界 {}", w + 1), 76, kInk, true);
        // Written by the item when the world is open.
        GameObject* progress = Box(e, card, "Progress", {kTextX, -50}, {420, 80});
        item->progress = Label(progress, "", 58, kInkSoft, true);
    }

    layout->arrange = [header, cards = engine::Handle<GameObject>(worlds)](const engine::LayoutFrame& f) {
        ArrangeWorlds(header, cards.get(), f);
    };
    layout->Apply();

    SceneDialogs(e);

    auto* controller = e.CreateObject("WorldController")->AddComponent<WorldController>();
    controller->gameMaster = kGameMasterTemplate;
    controller->canvasRt = canvas->GetComponent<engine::RectTransform>();
    controller->rootCanvas = canvas->GetComponent<engine::RectTransform>();
    controller->affectedByAd = SafeAreaOf(*layout);
    controller->scrollContent = worlds;
}

void RegisterWorldSelectScene(engine::Engine& engine) {
    engine.RegisterScene(kWorldSelectScene, std::string(SceneName(kWorldSelectScene)), BuildWorldSelectScene);
}

}  // namespace content
