// Building the dialog frame, its buttons and texts, and the dialog animation; registering a kind's template.
#include "ui/dialog/DialogLook.h"

#include "engine/anim/Animator.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/HideWhenEmpty.h"

#include <algorithm>
#include <string>
#include <utility>

namespace content {

namespace {

// Builds the object tree that dialogs share and the animation that moves it. A kind's layout calls
// BuildDialogFrame for the root, backdrop, panel and ribbon, then places labels, pictures and
// buttons in the panel; RegisterDialogTemplate stores that layout so it runs once for each copy.
// The helpers all place objects through Rect and draw through SetPicture, which falls back to a
// flat colour when a picture is missing. The animator finds its targets by structure: a child
// named "Panel" for the scale and the root's canvas group for the alpha.
constexpr float kBackdropAlpha = 0.6f;
// The ribbon's reach above the panel's top edge.
constexpr float kRibbonAbove = 95;
// Room kept above and below a dialog in landscape, where the height is short: a bottom banner's
// height, so the dialog's buttons stay clear of it.
constexpr float kLandscapeReserve = 180;
// The panel's scale at the first moment of showing; it grows from here to 1.
constexpr float kShowStartScale = 0.7f;
// The panel's scale when hiding ends, by which time the alpha has reached 0.
constexpr float kHideEndScale = 0.85f;

// Only the panel is scaled, so the backdrop keeps covering the whole screen, while the group's
// alpha fades both together. A root lacking either part simply skips that half of the effect.
void SetLook(engine::Animator& a, float scale, float alpha) {
    engine::GameObject* root = a.gameObject();
    if (engine::GameObject* panel = root->FindChild("Panel")) panel->SetLocalScale({scale, scale, 1});
    if (auto* group = root->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
}

std::string_view WideFile(ButtonColor c) {
    switch (c) {
    case ButtonColor::Green: return "ui/button_green";
    case ButtonColor::Orange: return "ui/button_orange";
    case ButtonColor::Blue: return "ui/button_blue";
    case ButtonColor::Pink: return "ui/button_pink";
    case ButtonColor::Purple: return "ui/button_purple";
    case ButtonColor::Grey: return "ui/button_grey";
    }
    // Reached only for a value outside the enum, since every named colour returns above.
    return "ui/button_green";
}

std::string_view RoundFile(ButtonColor c) {
    switch (c) {
    case ButtonColor::Green: return "ui/button_round_green";
    case ButtonColor::Orange: return "ui/button_round_orange";
    case ButtonColor::Blue: return "ui/button_round_blue";
    case ButtonColor::Pink: return "ui/button_round_pink";
    case ButtonColor::Purple: return "ui/button_round_purple";
    case ButtonColor::Grey: return "ui/button_round_grey";
    }
    return "ui/button_round_green";
}

engine::Color FallbackOf(ButtonColor c) {
    switch (c) {
    case ButtonColor::Green: return engine::Color::Hex(0x6cc070);
    case ButtonColor::Orange: return engine::Color::Hex(0xf0a040);
    case ButtonColor::Blue: return engine::Color::Hex(0x5aa0e0);
    case ButtonColor::Pink: return engine::Color::Hex(0xe87aa8);
    case ButtonColor::Purple: return engine::Color::Hex(0x9a78d8);
    case ButtonColor::Grey: return engine::Color::Hex(0xa0a0a0);
    }
    return engine::Color::White();
}

// Picks sprite or flat colour, never both: with a sprite the image keeps its own colour, so the
// fallback does not tint it. Sliced drawing is chosen only when the manifest gave a border, so
// corners keep their shape when the rectangle is stretched.
engine::Image* SetPicture(engine::GameObject* o, DialogArt& art, std::string_view file, engine::Color fallback) {
    auto* image = o->AddComponent<engine::Image>();
    if (auto sprite = art.Get(file)) {
        image->SetSprite(sprite);
        if (sprite->HasBorder()) image->type = engine::Image::Type::Sliced;
    } else {
        image->color = fallback;
    }
    return image;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> DialogAnimator() {
    // Built once on first use and shared by all dialogs. The state callbacks capture nothing and
    // work on the animator they are handed, so one dialog's animation does not touch another's.
    static const std::shared_ptr<const engine::AnimatorController> shared = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Idle", 0, [](engine::Animator& a, float) { SetLook(a, 1, 1); });
        c->AddState("Show", kDialogShowSeconds, [](engine::Animator& a, float t) {
            // The scale runs from 0.7 to 1 and passes slightly beyond 1 on the way, because
            // OutBack overshoots. The alpha is full at half time: t = 0.25 gives 0.5 and t = 0.5
            // gives 1, which is 0.15 of the 0.3 seconds.
            SetLook(a, kShowStartScale + (1 - kShowStartScale) * engine::ease::OutBack(t), std::min(1.f, t * 2));
        });
        c->AddState("Hide", kDialogHideSeconds, [](engine::Animator& a, float t) {
            // At t = 1 the scale is 1 - 0.15 = 0.85 and the alpha 0.
            SetLook(a, 1 - (1 - kHideEndScale) * engine::ease::InSine(t), 1 - t);
        });
        c->AddTrigger("show");
        c->AddTrigger("hide");
        // Both triggers lead out of "Idle" only, which is why Dialog checks IsIdle before it sets
        // one. "Hide" has no way out: the dialog stays invisible until it is destroyed, instead of
        // flashing back to full alpha.
        c->AddTransition("Idle", "Show").OnTrigger("show");
        c->AddTransition("Show", "Idle").AtEnd();
        c->AddTransition("Idle", "Hide").OnTrigger("hide");
        return c;
    }();
    return shared;
}

engine::GameObject* Rect(engine::Engine& engine, std::string_view name, engine::GameObject* parent, engine::Vec2 centre,
                         engine::Vec2 size) {
    engine::GameObject* o = engine.CreateObject(std::string(name), parent);
    // Both anchors and the pivot sit at the middle, so the centre is an offset from the parent's
    // middle: {0, 0} is centred, and a positive y lies above.
    o->AddComponent<engine::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size);
    return o;
}

engine::Text* Label(engine::Engine& engine, std::string_view name, engine::GameObject* parent, engine::Vec2 centre,
                    engine::Vec2 size, std::string_view text, float fontSize, engine::Color color, bool bold) {
    auto* label = Rect(engine, name, parent, centre, size)->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetBold(bold);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->color = color;
    return label;
}

engine::GameObject* Picture(engine::Engine& engine, DialogArt& art, std::string_view name, engine::GameObject* parent,
                            engine::Vec2 centre, engine::Vec2 size, std::string_view file, engine::Color fallback) {
    engine::GameObject* o = Rect(engine, name, parent, centre, size);
    // Decoration must not catch touches; otherwise the icon lying on a round button would be hit
    // in place of the button.
    SetPicture(o, art, file, fallback)->raycastTarget = false;
    return o;
}

engine::Button* WideButton(engine::Engine& engine, DialogArt& art, std::string_view name, engine::GameObject* parent,
                           engine::Vec2 centre, engine::Vec2 size, std::string_view label, ButtonColor color) {
    engine::GameObject* o = Rect(engine, name, parent, centre, size);
    // Unlike in Picture, the image stays a touch target here, since it is the surface that makes
    // the button clickable.
    SetPicture(o, art, WideFile(color), FallbackOf(color));
    auto* button = o->AddComponent<engine::Button>();
    // The picture's lower rim is its shadow: the label sits a little above the middle.
    Label(engine, "Label", o, {0, 6}, {size.x - 40, size.y - 30}, label, 54, engine::Color::White(), true);
    return button;
}

engine::Button* RoundButton(engine::Engine& engine, DialogArt& art, std::string_view name, engine::GameObject* parent,
                            engine::Vec2 centre, float diameter, std::string_view icon, ButtonColor color) {
    engine::GameObject* o = Rect(engine, name, parent, centre, {diameter, diameter});
    SetPicture(o, art, RoundFile(color), FallbackOf(color));
    auto* button = o->AddComponent<engine::Button>();
    // A diameter of 100 gives an icon of 60 by 60, which leaves a rim of the button's colour
    // around it.
    const float iconSize = diameter * 0.6f;
    Picture(engine, art, "Icon", o, {0, 4}, {iconSize, iconSize}, icon, engine::Color::White());
    return button;
}

DialogFrame BuildDialogFrame(engine::Engine& engine, DialogArt& art, DialogType kind, engine::GameObject* parent,
                             engine::Vec2 panelSize, std::string_view title, bool withRibbon) {
    DialogFrame f;
    // DialogTypeName gives both this object's name and the key used by RegisterDialogTemplate, so
    // the two agree for a kind.
    f.root = engine.CreateObject(std::string(DialogTypeName(kind)), parent);
    f.root->AddComponent<engine::RectTransform>();
    auto* canvas = f.root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kDialogSortingOrder;
    // Sized to the short side: the portrait reference holds every panel, and in landscape the reference
    // is as tall as this panel needs (never lower than the screens' own), so the card fits the height.
    auto* scaler = f.root->AddComponent<engine::CanvasScaler>();
    // A panel 1000 high with a ribbon needs 1000 + 95 + 2 * 180 = 1455 units; the larger of that
    // and the standard height is used. The width is then scaled by the same ratio, so the
    // reference keeps its proportions.
    const float tall = std::max(engine::kLandscapeReferenceResolution.y,
                                panelSize.y + (withRibbon ? kRibbonAbove : 0) + 2 * kLandscapeReserve);
    scaler->landscapeReferenceResolution = {tall * engine::kLandscapeReferenceResolution.x /
                                                engine::kLandscapeReferenceResolution.y,
                                            tall};
    // SetLook fades the dialog through this group; without it the panel would scale but not fade.
    f.root->AddComponent<engine::CanvasGroup>();
    // Dialogs open and close also while the game stands still (paused, or held by an ad).
    f.root->AddComponent<engine::Animator>(DialogAnimator())->updateMode = engine::Animator::UpdateMode::UnscaledTime;

    // Stretched over the whole screen: it dims the scene and keeps its touches from reaching it.
    engine::GameObject* backdrop = engine.CreateObject("Backdrop", f.root);
    // Anchors at opposite corners with a zero size make the rectangle follow its parent's edges at
    // any resolution.
    backdrop->AddComponent<engine::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    backdrop->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, kBackdropAlpha);

    // The name is part of the animation: SetLook looks the child up as "Panel", and renaming it
    // would stop the scaling.
    f.panel = Rect(engine, "Panel", f.root, {0, 0}, panelSize);
    SetPicture(f.panel, art, "ui/dialog_panel", engine::Color::Hex(0xfdf3e1));

    if (withRibbon) {
        // As a child of the panel the ribbon scales along with it. For a panel 800 high its centre
        // is at 390 and its top at 390 + 95 = 485, which is 85 above the panel's edge at 400 and
        // within the 95 reserved for it.
        engine::GameObject* ribbon =
            Picture(engine, art, "Ribbon", f.panel, {0, panelSize.y / 2 - 10}, {800, 190}, "ui/dialog_ribbon",
                    engine::Color::Hex(0xe8766a));
        f.title = Label(engine, "Title", ribbon, {0, 17}, {560, 110}, title, 64, kTitleColor, true);
        // A question asked without a title shows no empty ribbon.
        ribbon->AddComponent<HideWhenEmpty>()->text = f.title;
    }
    return f;
}

void RegisterDialogTemplate(engine::Engine& engine, std::shared_ptr<DialogArt> art, DialogType kind,
                            DialogLayout layout) {
    // The stored function holds a share of the art, so the pictures outlive the caller's own
    // pointer, and every copy made from the template draws from the same sprites.
    engine.RegisterTemplate(std::string(DialogTypeName(kind)),
                            [art = std::move(art), kind, layout](engine::Engine& e, engine::GameObject* parent) {
                                return layout(e, *art, kind, parent);
                            });
}

}  // namespace content
