// Layout helpers over the engine's UI components.
#include "ui/widgets/SceneKit.h"
#include "rules/Modes.h"

#include "ui/TemplateNames.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/PictureFolder.h"

#include <memory>

namespace content::scenekit {

using engine::GameObject;
using engine::Vec2;

namespace {

// Builds the object trees of the menu scenes in small steps: a rectangle is created under a parent
// and then given an image or a text. Box is a Rect anchored at the centre, TextBox is a Box with a
// Label, and ScreenLayout adds a Fill to the canvas that ScreenCanvas made. Pictures hands out
// sprites cached by name; its constructor tells the renderer the picture scale before Get can be
// called, because Get starts decoding at once. When there is no renderer, Pictures only measures
// the files and leaves the textures for later.
engine::Renderer* DrawingRenderer(engine::Engine& engine) {
    auto* graphics = engine.FindService<engine::Graphics>();
    return graphics != nullptr ? graphics->renderer() : nullptr;
}

}  // namespace

Pictures::Pictures(engine::Engine& engine)
    : renderer_(DrawingRenderer(engine)), dir_(engine.Service<engine::AssetLoader>().assetDirectory() / "pictures") {
    if (renderer_ == nullptr) return;
    // What the UI renderer will set for the scene's screen canvases (ScreenCanvas) when it draws them.
    const Vec2 screen = engine.Service<engine::Screen>().size();
    const Vec2 out = renderer_->OutputSize();
    // Output pixels per screen unit: an output 2160 high for a screen 1080 high gives 2. A screen
    // without height gives 1, which avoids a division by zero.
    const float outputScale = screen.y > 0 ? out.y / screen.y : 1;
    const Vec2 reference = engine::ReferenceForShape(screen, kReference, engine::kLandscapeReferenceResolution);
    renderer_->SetPictureScale(engine::CanvasScaleFactor(screen, reference, engine::ScreenMatchMode::Expand) * outputScale);
}

// Missing pictures are cached too, so each name is measured, and its failure logged, once per
// Pictures object.
engine::SpriteRef Pictures::Get(std::string_view file) {
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
    const std::filesystem::path path = dir_ / file;
    // The loader caches textures by resource path, so every scene shares one texture per picture.
    std::string resource = (std::filesystem::path("pictures") / file).replace_extension().generic_string();
    // Stays zero when the header cannot be read. The caller still gets a sprite, so layouts need
    // no null check for a missing picture.
    Vec2 size;
    if (auto s = picturefolder::PngSize(path)) {
        size = *s;
    } else {
        engine::Log::ErrorF("menu picture {} is missing or unreadable", path.string());
    }
    // The loading function holds its own copy of the path, because it can run long after this call
    // has returned.
    auto sprite = std::make_shared<engine::Sprite>(
        resource, [resource](engine::Renderer&) { return engine::Resources::LoadPicture(resource); }, size);
    // The decode starts now; the sprite holds the texture from here on, as it would from its first draw.
    if (renderer_ != nullptr) sprite->Resolve(*renderer_);
    cache_.emplace(std::string(file), sprite);
    return sprite;
}

engine::SpriteRef Pictures::Sliced(std::string_view file, float border) {
    // The suffix keeps the bordered sprite apart from the plain one, which Get caches under the
    // bare file name.
    const std::string key = std::string(file) + "#sliced";
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto plain = Get(file);
    // Borders go on a copy because the plain sprite is shared through the cache; set there, they
    // would make Picture draw its plain uses as sliced too.
    auto sprite = std::make_shared<engine::Sprite>(*plain);
    sprite->borderLeft = sprite->borderBottom = sprite->borderRight = sprite->borderTop = border;
    cache_.emplace(key, sprite);
    return sprite;
}

GameObject* MainCamera(engine::Engine& engine) {
    GameObject* camera = engine.CreateObject("Main Camera");
    camera->AddComponent<engine::Camera>();
    return camera;
}

GameObject* ScreenCanvas(engine::Engine& engine, std::string name, int sortingOrder) {
    GameObject* o = engine.CreateObject(std::move(name));
    o->AddComponent<engine::RectTransform>();
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = o->AddComponent<engine::CanvasScaler>();
    // The Pictures constructor works out its scale from this same portrait reference, so a change
    // here must be made there too, or pictures are decoded for a size other than the one shown.
    scaler->referenceResolution = kReference;
    scaler->FollowScreenShape();
    engine.Service<engine::EventSystem>();
    return o;
}

engine::ShapeLayout* ScreenLayout(engine::Engine& engine, GameObject* canvas) {
    // With no margins given, the area starts out equal to the canvas. It is a child of its own so
    // that it can shrink while the canvas keeps its size.
    GameObject* safe = Fill(engine, canvas, "SafeArea");
    auto* layout = canvas->AddComponent<engine::ShapeLayout>();
    layout->area = safe->GetComponent<engine::RectTransform>();
    return layout;
}

engine::RectTransform* SafeAreaOf(engine::ShapeLayout& layout) { return layout.area.get(); }

void Place(GameObject* object, Vec2 position, Vec2 size, float scale, Vec2 pivot, Vec2 anchor) {
    if (object == nullptr) return;
    engine::ApplyPlacement(*object, {.anchor = anchor, .pivot = pivot, .position = position, .size = size, .scale = scale});
}

void SceneDialogs(engine::Engine& engine) {
    engine.Instantiate(kDialogOverlayTemplate);
    engine.Instantiate(kDialogControllerTemplate);
}

GameObject* Rect(engine::Engine& engine, GameObject* parent, std::string name, Vec2 anchor, Vec2 pivot,
                 Vec2 position, Vec2 size) {
    GameObject* o = engine.CreateObject(std::move(name), parent);
    // The same point serves as lower and upper anchor, so the rectangle keeps its size when the
    // parent's changes.
    o->AddComponent<engine::RectTransform>()->Set(anchor, anchor, pivot, position, size);
    return o;
}

GameObject* Box(engine::Engine& engine, GameObject* parent, std::string name, Vec2 position, Vec2 size) {
    return Rect(engine, parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

GameObject* Fill(engine::Engine& engine, GameObject* parent, std::string name, float left, float bottom, float right,
                 float top) {
    GameObject* o = engine.CreateObject(std::move(name), parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    // Anchors in opposite corners make the rectangle stretch with its parent; the two offsets
    // below then cut off the margins.
    rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({left, bottom});
    // This offset is measured from the parent's top right corner, so inward is negative: right 20
    // and top 10 give (-20, -10).
    rt->SetOffsetMax({-right, -top});
    return o;
}

engine::Image* Picture(GameObject* object, engine::SpriteRef sprite, bool raycast) {
    auto* image = object->AddComponent<engine::Image>();
    // Tested before the sprite is moved away in the next step. A null sprite leaves the image type
    // as it was.
    if (sprite && sprite->HasBorder()) image->type = engine::Image::Type::Sliced;
    image->SetSprite(std::move(sprite));
    image->raycastTarget = raycast;
    return image;
}

engine::Text* Label(GameObject* object, std::string_view text, float fontSize, engine::Color color, bool bold,
                    engine::TextAnchor alignment) {
    auto* t = object->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->color = color;
    t->SetBold(bold);
    t->SetAlignment(alignment);
    return t;
}

engine::Text* TextBox(engine::Engine& engine, GameObject* parent, std::string name, Vec2 position, Vec2 size,
                      std::string_view text, float fontSize, engine::Color color, bool bold) {
    return Label(Box(engine, parent, std::move(name), position, size), text, fontSize, color, bold);
}

std::string ModeTitle(std::string_view mode) {
    const Modes::Mode* row = Modes::Find(mode);
    return std::string(row != nullptr ? row->title : Modes::Of(Modes::kDefaultSelectedMode).title);
}

}  // namespace content::scenekit
