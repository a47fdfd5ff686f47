// The toast panel and the praise badge: layouts and their slide and pop animations.
#pragma once

#include "ui/dialog/DialogArt.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <memory>

namespace content {

// Toast: "Hidden" -show true-> "In" -> "Shown" -show false-> "Out" -> "Hidden". The slide-out is
// shorter than the 0.75 s the toast waits before the next one.
inline constexpr float kToastSlideSeconds = 0.3f;
// Praise: "Idle" (nothing shown) -show-> "Show" (pop in, hold, fade) -> "Idle".
inline constexpr float kComplimentSeconds = 1.2f;

std::shared_ptr<const engine::AnimatorController> ToastAnimator();
std::shared_ptr<const engine::AnimatorController> ComplimentAnimator();

engine::GameObject* BuildToast(engine::Engine& engine, DialogArt& art, engine::GameObject* parent);
engine::GameObject* BuildCompliment(engine::Engine& engine, DialogArt& art, engine::GameObject* parent);

}  // namespace content
