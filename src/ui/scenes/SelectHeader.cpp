// The select screens' header.
#include "ui/scenes/SelectHeader.h"

#include "engine/ui/Button.h"
#include "ui/scenes/GenericButtons.h"

namespace content::scenekit {

void SelectHeader(engine::Engine& e, Pictures& pics, engine::GameObject* canvas, int backScene, engine::TextContent title,
                  engine::TextContent subtitle) {
    engine::GameObject* back = Rect(e, canvas, "Back", {0, 1}, {0.5f, 0.5f}, {120, -130}, {150, 150});
    Picture(back, pics.Get("ui/button_round_orange.png"), true);
    back->AddComponent<engine::Button>();
    auto* go = back->AddComponent<ButtonGotoScene>();
    go->sceneIndex = backScene;
    go->useScreenFader = true;
    go->useKeyCode = true;
    go->keyCode = engine::KeyCode::Escape;
    Picture(Box(e, back, "Icon", {0, 4}, {100, 100}), pics.Get("icons/back.png"));

    Label(Rect(e, canvas, "Title", {0.5f, 1}, {0.5f, 0.5f}, {0, -110}, {640, 120}), std::move(title), 96, kSky, true);
    Label(Rect(e, canvas, "Subtitle", {0.5f, 1}, {0.5f, 0.5f}, {0, -205}, {640, 70}), std::move(subtitle), 48, kInkSoft);
}

}  // namespace content::scenekit
