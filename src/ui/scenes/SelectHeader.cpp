// The select screens' header.
#include "ui/scenes/SelectHeader.h"

#include "engine/ui/Button.h"
#include "ui/scenes/GenericButtons.h"

namespace content::scenekit {

namespace {
// Builds the select header once and lays it out again for each frame shape it is given.
// SelectHeader creates the three objects and returns them as parts; ArrangeSelectHeader takes
// those parts and moves and scales them. The offsets and sizes stand in both functions and agree
// at portrait scale 1, so a change to one belongs in the other too.
constexpr float kPortraitHeight = 290;
constexpr float kLandscapeScale = 0.75f;
}  // namespace

SelectHeaderParts SelectHeader(engine::Engine& e, Pictures& pics, engine::GameObject* canvas, int backScene,
                               std::string_view title, std::string_view subtitle) {
    SelectHeaderParts parts;
    engine::GameObject* back = Rect(e, canvas, "Back", {0, 1}, {0.5f, 0.5f}, {120, -130}, {150, 150});
    Picture(back, pics.Get("ui/button_round_orange.png"), true);
    back->AddComponent<engine::Button>();
    auto* go = back->AddComponent<ButtonGotoScene>();
    go->sceneIndex = backScene;
    go->useScreenFader = true;
    go->useKeyCode = true;
    go->keyCode = engine::KeyCode::Escape;
    // The icon is a child of the button, so it moves and scales with it and needs no entry in the
    // parts.
    Picture(Box(e, back, "Icon", {0, 4}, {100, 100}), pics.Get("icons/back.png"));
    parts.back = back;

    engine::GameObject* titleBox = Rect(e, canvas, "Title", {0.5f, 1}, {0.5f, 0.5f}, {0, -110}, {640, 120});
    Label(titleBox, title, 96, kSky, true);
    parts.title = titleBox;
    engine::GameObject* subtitleBox = Rect(e, canvas, "Subtitle", {0.5f, 1}, {0.5f, 0.5f}, {0, -205}, {640, 70});
    Label(subtitleBox, subtitle, 48, kInkSoft);
    parts.subtitle = subtitleBox;
    return parts;
}

float ArrangeSelectHeader(const SelectHeaderParts& p, const engine::LayoutFrame& f) {
    // The scale is applied to the offsets as well as the objects, which keeps the spacing in
    // proportion: the title's -110 becomes -82.5 in landscape.
    const float s = f.landscape() ? kLandscapeScale : 1;
    Place(p.back, {120 * s, -130 * s}, {150, 150}, s, {0.5f, 0.5f}, {0, 1});
    Place(p.title, {0, -110 * s}, {640, 120}, s, {0.5f, 0.5f}, {0.5f, 1});
    Place(p.subtitle, {0, -205 * s}, {640, 70}, s, {0.5f, 0.5f}, {0.5f, 1});
    // The subtitle ends 205 + 35 = 240 below the top, so 290 leaves a gap of 50. A landscape frame
    // 1080 high gives 540 - 217.5 = 322.5.
    return f.size.y / 2 - kPortraitHeight * s;
}

}  // namespace content::scenekit
