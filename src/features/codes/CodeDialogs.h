// The level codes' dialog template and the home screen's button that opens it.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace content {

// Registers the template of DialogType EnterCode. Call it at start-up, before the first scene.
void RegisterCodeDialogTemplates(engine::Engine& engine);

// The button's size, which the home screen gives its daily button too, so the two pair up.
inline constexpr engine::Vec2 kCodeButtonSize{450, 120};

// A button "输入代码" centred at `at` on `parent` that opens the enter-a-code dialog.
engine::GameObject* EnterCodeButton(engine::Engine& engine, engine::GameObject* parent, engine::Vec2 at);

}  // namespace content
