// The engine check scene, built from the engine's UI components: canvas, images, texts, a button, a
// tween and a timed routine.
#include "app/CheckScene.h"
#include "ui/lang/Messages.h"

#include "engine/assets/Resources.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr float kTrackY = 0;
// The marble's resting points are this far left and right of the centre, at x = -380 and x = 380.
constexpr float kTrackHalf = 380;
constexpr double kSlideSeconds = 1.2;

// The shipped marble picture, or any shipped PNG; none while the art is not generated yet.
std::filesystem::path FindShippedPicture() {
    // The error-code forms of the file calls are used so that a missing or unreadable folder gives
    // an empty path, not an exception.
    const std::filesystem::path dir = engine::Resources::Get().assetDirectory() / "pictures";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return {};
    std::vector<std::filesystem::path> pngs;
    // A default-built iterator marks the end of the walk. An error stops it early, and the
    // pictures found so far are still used.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != decltype(it){}; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".png") pngs.push_back(it->path());
    // Directory order is not fixed; sorting makes the choice the same on each run, both among
    // several ball.png files and for the fallback.
    std::sort(pngs.begin(), pngs.end());
    for (const auto& p : pngs)
        if (p.filename() == "ball.png") return p;
    return pngs.empty() ? std::filesystem::path{} : pngs.front();
}

// A shaded marble with a highlight and soft edges, drawn in code.
SDL_Surface* MakeMarble(int size) {
    // The caller owns the surface and must free it; null means that it could not be created.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return nullptr;
    const float r = static_cast<float>(size) / 2.f;
    for (int y = 0; y < size; ++y) {
        // The pitch is in bytes and may be more than four per pixel times the width, so each row
        // is found in bytes before the cast.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < size; ++x) {
            // Pixel centres are mapped to a circle of radius 1. At size 128 the first column gives
            // (0.5 - 64) / 64, about -0.99.
            const float dx = (static_cast<float>(x) + 0.5f - r) / r, dy = (static_cast<float>(y) + 0.5f - r) / r;
            // The distance inside the rim, in pixels, limited to 0..1: this fades the last pixel.
            // Half a pixel inside gives 0.5, an alpha of 127; outside the circle it is 0.
            const float edge = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * r, 0.f, 1.f);
            // Puts the highlight's centre at (-0.35, -0.35), which is up and to the left, as
            // surface rows run downwards.
            const float hx = dx + 0.35f, hy = dy + 0.35f;
            const float light = std::clamp(1.2f - std::sqrt(hx * hx + hy * hy), 0.f, 1.f);
            // Full light adds 150 to each channel: 40 becomes 190, while 210 would be 360 and is
            // held at 255. Without the limit it would spill into the neighbouring channel's bits.
            const auto c = [&](float base) { return static_cast<Uint32>(std::clamp(base + light * 150, 0.f, 255.f)); };
            row[x] = (static_cast<Uint32>(edge * 255) << 24) | (c(40) << 16) | (c(110) << 8) | c(210);
        }
    }
    return s;
}

// The picture is drawn only when the loader is called with a renderer; the size is given up front
// and must match the 128 passed to MakeMarble.
engine::SpriteRef MarbleSprite() {
    return std::make_shared<engine::Sprite>(
        "marble",
        [](engine::Renderer& renderer) -> std::shared_ptr<engine::Texture> {
            // The texture is made from an SDL surface, so any other renderer gets none.
            auto* sdl = dynamic_cast<engine::SdlRenderer*>(&renderer);
            if (sdl == nullptr) return nullptr;
            SDL_Surface* marble = MakeMarble(128);
            auto texture = sdl->CreateTexture(marble);
            if (marble != nullptr) SDL_FreeSurface(marble);
            return texture;
        },
        Vec2{128, 128});
}

// A rectangle centred at `centre` (canvas units from the canvas centre, y up).
GameObject* Box(engine::Engine& e, const char* name, GameObject* parent, Vec2 centre, Vec2 size) {
    GameObject* o = e.CreateObject(name, parent);
    // Both anchors and the pivot are the parent's and the box's middle, so the position is an
    // offset between centres and the size is absolute.
    o->AddComponent<engine::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size);
    return o;
}

engine::Image* Panel(engine::Engine& e, const char* name, GameObject* parent, Vec2 centre, Vec2 size, Color color) {
    auto* image = Box(e, name, parent, centre, size)->AddComponent<engine::Image>();
    image->color = color;
    // Decoration must not take the pointer from the button.
    image->raycastTarget = false;
    return image;
}

engine::Text* Label(engine::Engine& e, const char* name, GameObject* parent, Vec2 centre, Vec2 size,
                    engine::TextContent text, float fontSize, Color color, bool bold = false) {
    auto* t = Box(e, name, parent, centre, size)->AddComponent<engine::Text>();
    t->SetContent(std::move(text));
    t->SetFontSize(fontSize);
    t->SetBold(bold);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->color = color;
    return t;
}

// Counts clicks into the button's label, slides the marble to the other end on each click, and
// shows the seconds of game time once a second.
class CheckSceneController : public engine::Component {
public:
    // Handles, because these objects can be destroyed before the controller; each use checks for
    // null first.
    engine::Handle<engine::Text> buttonLabel;
    engine::Handle<engine::Text> clockLabel;
    engine::Handle<GameObject> marble;

    // The direction starts as right and Start slides that way, so the first click flips it and
    // sends the marble left.
    void Clicked() {
        ++clicks_;
        if (auto* label = buttonLabel.get()) label->SetFormat("已点击 {} 次", {clicks_});
        toRight_ = !toRight_;
        Slide();
        engine::Log::InfoF("check scene: button clicked {} times", clicks_);
    }

protected:
    void Start() override {
        Slide();
        (void)engine::StartRoutine(this, CountSeconds());
    }

private:
    void Slide() {
        GameObject* m = marble.get();
        if (m == nullptr) return;
        // Without this, a click during a slide would leave two tweens moving the same marble.
        engine::tween::CancelAll(m);
        // This easing runs a little past the end before it settles back.
        engine::tween::MoveLocal(m, {toRight_ ? kTrackHalf : -kTrackHalf, kTrackY, 0}, kSlideSeconds)
            .SetEase(engine::ease::OutBack);
    }

    engine::Routine CountSeconds() {
        // Has no end of its own. The text is set after each wait, so the first change is to 1,
        // following the 0 the label is built with.
        for (int seconds = 1;; ++seconds) {
            co_await engine::WaitForSeconds(1);
            if (auto* label = clockLabel.get()) label->SetFormat("已运行 {} 秒", {seconds});
        }
    }

    int clicks_ = 0;
    bool toRight_ = true;
};

}  // namespace

// Builds the whole scene under one canvas object. The controller comes last because it needs the
// labels and the marble to exist, and its Start then sets off the first slide and the clock.
void BuildCheckScene(engine::Engine& e) {
    GameObject* canvasObject = e.CreateObject("Canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasScaler>();

    auto* background = canvasObject->AddComponent<engine::Image>();
    background->color = Color::Hex(0x1d2b3a);
    background->raycastTarget = false;
    Panel(e, "Header", canvasObject, {0, 810}, {1080, 300}, Color::Hex(0x2f4d6b));
    Label(e, "Title", canvasObject, {0, 810}, {1000, 140}, "滑行弹珠 · 引擎检查", 84, Color::White(), true);
    Label(e, "Hint", canvasObject, {0, 540}, {1000, 100}, "点击按钮，弹珠会滑到另一边", 48, Color::Hex(0xc8d6e5));

    auto* picture = Box(e, "Picture", canvasObject, {0, 250}, {300, 300})->AddComponent<engine::Image>();
    const auto shipped = FindShippedPicture();
    // The drawn marble stands in when no shipped picture is found.
    picture->SetSprite(shipped.empty() ? MarbleSprite() : engine::Sprite::FromFile(shipped.string()));
    picture->preserveAspect = true;
    picture->raycastTarget = false;

    // The bar is 2 * 380 + 160 = 920 wide, 80 past each resting point. The marble's half width is
    // 60, so 20 stays visible beyond it.
    Panel(e, "Track", canvasObject, {0, kTrackY}, {2 * kTrackHalf + 160, 16}, Color::Hex(0x5b7a99));
    // Placed at the left end, so that the first slide to the right covers the whole track.
    auto* marble = Box(e, "Marble", canvasObject, {-kTrackHalf, kTrackY}, {120, 120})->AddComponent<engine::Image>();
    marble->SetSprite(MarbleSprite());
    marble->raycastTarget = false;

    GameObject* buttonObject = Box(e, "Button", canvasObject, {0, -300}, {500, 160});
    // Unlike the other images here, this one keeps its default pointer setting, as it is the area
    // to be clicked.
    buttonObject->AddComponent<engine::Image>()->color = Color::Hex(0xf0a030);
    auto* button = buttonObject->AddComponent<engine::Button>();
    auto* buttonLabel = Label(e, "Label", buttonObject, {0, 0}, {480, 140}, "点击按钮", 60, Color::Hex(0x1d2b3a), true);

    auto* clock = Label(e, "Clock", canvasObject, {0, -600}, {1000, 90}, engine::TextContent::Format("已运行 {} 秒", {0}), 52, Color::Hex(0x9fe6a0));
    Label(e, "Footer", canvasObject, {0, -840}, {1000, 60}, N_("Glide Marble engine check"), 36, Color::Hex(0x6f8aa5));

    auto* controller = canvasObject->AddComponent<CheckSceneController>();
    controller->buttonLabel = buttonLabel;
    controller->clockLabel = clock;
    controller->marble = marble->gameObject();
    // Connected after the handles are set, so a click finds the label and the marble in place.
    button->onClick.Add(controller, [controller] { controller->Clicked(); });
}

}  // namespace app
