// The dialogs' shared look: the frame every dialog template is built in (its own canvas, the dim
// backdrop, the panel, the title ribbon), buttons, texts and the "show"/"hide" animation.
#pragma once

#include "ui/dialog/DialogArt.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/audio/Sound.h"
#include "ui/dialog/Dialog.h"
#include "ui/dialog/DialogType.h"

#include <memory>
#include <string_view>

namespace content {

// Canvas drawing orders: the scene's own canvases stay below 90.
inline constexpr int kDialogOverlaySortingOrder = 90;
inline constexpr int kDialogSortingOrder = 100;
inline constexpr int kComplimentSortingOrder = 150;
inline constexpr int kToastSortingOrder = 200;

// Show pops the panel in with a small overshoot while the dialog fades in; hide shrinks and fades it.
inline constexpr float kDialogShowSeconds = 0.3f;
inline constexpr float kDialogHideSeconds = 0.2f;

// The width most dialog cards share, and the pair of answer buttons side by side at their foot.
inline constexpr float kPanelWidth = 860;
inline constexpr engine::Vec2 kPairButtonSize{330, 140};
inline constexpr float kPairButtonX = 185;
// Three buttons side by side at a card's foot.
inline constexpr engine::Vec2 kTripleButtonSize{240, 136};
inline constexpr float kTripleButtonX = 258;

inline const engine::Color kMessageColor = engine::Color::Hex(0x6b3e1f);
inline const engine::Color kTitleColor = engine::Color::White();

enum class ButtonColor { Green, Orange, Blue, Pink, Purple, Grey };

// "Idle" (rest, fully shown) -show-> "Show" -> "Idle"; "Idle" -hide-> "Hide" (stays hidden). Drives
// the child "Panel"'s scale and the root's canvas group alpha.
std::shared_ptr<const engine::AnimatorController> DialogAnimator();

struct DialogFrame {
    engine::GameObject* root = nullptr;   // carries the canvas, the animator and the dialog
    engine::GameObject* panel = nullptr;  // the card; content goes here, in its local units
    engine::Text* title = nullptr;        // on the ribbon; nullptr without a ribbon
};

// A root object named after `kind` with everything a dialog needs except its Dialog component: add that
// with AttachDialog<T>(frame), which also sets the hide clip.
DialogFrame BuildDialogFrame(engine::Engine& engine, DialogArt& art, DialogType kind, engine::GameObject* parent,
                             engine::Vec2 panelSize, std::string_view title, bool withRibbon = true);

// The layout of a kind's template; it builds its frame for the `kind` it is given.
using DialogLayout = engine::GameObject* (*)(engine::Engine& engine, DialogArt& art, DialogType kind,
                                             engine::GameObject* parent);

// Registers the template of `kind` under the kind's name, so the copies carry that name too and every
// dialog controller made afterwards finds it.
void RegisterDialogTemplate(engine::Engine& engine, std::shared_ptr<DialogArt> art, DialogType kind,
                            DialogLayout layout);

template <class T>
T* AttachDialog(const DialogFrame& frame) {
    T* dialog = frame.root->AddComponent<T>();
    dialog->anim = frame.root->GetComponent<engine::Animator>();
    dialog->hidingAnimation = AnimationClip{"Hide", kDialogHideSeconds};
    return dialog;
}

// The click, then the action, for as long as `owner` lives: what every dialog button does.
template <class F>
void OnClick(engine::Button* button, engine::Component* owner, F action) {
    button->onClick.Add(owner, [action] {
        Sound::PlayButtonClick();
        action();
    });
}

// A rectangle centred at `centre` in its parent's rectangle.
engine::GameObject* Rect(engine::Engine& engine, std::string_view name, engine::GameObject* parent, engine::Vec2 centre,
                         engine::Vec2 size);
engine::Text* Label(engine::Engine& engine, std::string_view name, engine::GameObject* parent, engine::Vec2 centre,
                    engine::Vec2 size, engine::TextContent text, float fontSize, engine::Color color, bool bold = false);
// A wide button with its label (the clickable image is on the returned object, Button included).
engine::Button* WideButton(engine::Engine& engine, DialogArt& art, std::string_view name, engine::GameObject* parent,
                           engine::Vec2 centre, engine::Vec2 size, std::string_view label, ButtonColor color);
// A round button with a white icon ("icons/close").
engine::Button* RoundButton(engine::Engine& engine, DialogArt& art, std::string_view name, engine::GameObject* parent,
                            engine::Vec2 centre, float diameter, std::string_view icon, ButtonColor color);
// A picture, or a plain panel of `fallback` when the picture is missing.
engine::GameObject* Picture(engine::Engine& engine, DialogArt& art, std::string_view name, engine::GameObject* parent,
                            engine::Vec2 centre, engine::Vec2 size, std::string_view file, engine::Color fallback);

}  // namespace content
