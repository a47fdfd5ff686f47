// Building blocks of the menu scene layouts: camera, canvases, rectangles, pictures and texts.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShapeLayout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace content::scenekit {

// Reference canvas of every scene in portrait; a window wider than tall is laid out on the camera's
// landscape reference (1920 x 1080) instead.
inline constexpr engine::Vec2 kReference{1080, 1920};

// The game's palette for texts on the menu screens.
inline constexpr engine::Color kInk = engine::Color::Hex(0x4a2a12);       // dark brown on wood and cream
inline constexpr engine::Color kInkSoft = engine::Color::Hex(0x7a5532);
inline constexpr engine::Color kSky = engine::Color::Hex(0x245a7e);       // headings on the sky
inline constexpr engine::Color kWhite = engine::Color::White();

// Pictures of assets/pictures by their file name there ("ui/button_green.png"), made once per
// scene build. Their pixel sizes are read from the files up front, so layouts can be built (and
// tested) without a renderer. With a renderer, each picture's texture is asked of the asset loader as
// the scene asks for the picture, so its decode runs while the rest of the scene is built and the
// first frame waits only for what is not done yet; without one, the texture loads on first draw.
class Pictures {
public:
    // Tells the renderer the scale the scene's canvases show pictures at, so that the decodes begun
    // here are made at that size.
    explicit Pictures(engine::Engine& engine);
    // A missing file gives a sprite that draws nothing, after one log line.
    engine::SpriteRef Get(std::string_view file);
    // A nine-sliced picture with equal borders of `border` pixels.
    engine::SpriteRef Sliced(std::string_view file, float border);

private:
    engine::Renderer* renderer_;  // the drawing service's, or nullptr
    std::filesystem::path dir_;
    std::map<std::string, engine::SpriteRef, std::less<>> cache_;
};

// "Main Camera" with the engine camera, at the origin.
engine::GameObject* MainCamera(engine::Engine& engine);
// A root screen canvas fitted from the reference resolution; the EventSystem serves it.
engine::GameObject* ScreenCanvas(engine::Engine& engine, std::string name, int sortingOrder);

// The screen's shape layout on `canvas`, with an empty full-canvas rectangle "SafeArea" as its area:
// the scene controller lifts that rectangle over a bottom banner (affectedByAd), and the layout keeps
// every control inside it.
engine::ShapeLayout* ScreenLayout(engine::Engine& engine, engine::GameObject* canvas);
engine::RectTransform* SafeAreaOf(engine::ShapeLayout& layout);

// Puts `object` with its pivot at `position` from its parent's centre (or from `anchor`), at `size` and
// a uniform `scale`.
void Place(engine::GameObject* object, engine::Vec2 position, engine::Vec2 size, float scale = 1,
           engine::Vec2 pivot = {0.5f, 0.5f}, engine::Vec2 anchor = {0.5f, 0.5f});
// The same for an object a layout keeps by handle (nothing happens once it is gone).
inline void Place(const engine::Handle<engine::GameObject>& object, engine::Vec2 position, engine::Vec2 size,
                  float scale = 1, engine::Vec2 pivot = {0.5f, 0.5f}, engine::Vec2 anchor = {0.5f, 0.5f}) {
    Place(object.get(), position, size, scale, pivot, anchor);
}

// The scene's dialog controller and the overlay under its dialogs.
void SceneDialogs(engine::Engine& engine);

// A rectangle under `parent`. Positions are canvas units from the anchor point.
engine::GameObject* Rect(engine::Engine& engine, engine::GameObject* parent, std::string name, engine::Vec2 anchor,
                         engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size);
// Centred on the parent's centre.
engine::GameObject* Box(engine::Engine& engine, engine::GameObject* parent, std::string name, engine::Vec2 position,
                        engine::Vec2 size);
// Covering the parent's rectangle, less the given margins (left, bottom, right, top).
engine::GameObject* Fill(engine::Engine& engine, engine::GameObject* parent, std::string name, float left = 0,
                         float bottom = 0, float right = 0, float top = 0);

engine::Image* Picture(engine::GameObject* object, engine::SpriteRef sprite, bool raycast = false);
engine::Text* Label(engine::GameObject* object, std::string_view text, float fontSize, engine::Color color,
                    bool bold = false, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A box holding only a text.
engine::Text* TextBox(engine::Engine& engine, engine::GameObject* parent, std::string name, engine::Vec2 position,
                      engine::Vec2 size, std::string_view text, float fontSize, engine::Color color, bool bold = false);

// The screen name of a mode (the modes table's title); a stored name no mode has reads as the default mode,
// as the progress store does.
std::string ModeTitle(std::string_view mode);

}  // namespace content::scenekit
