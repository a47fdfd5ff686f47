// Finding the ad module's persistent objects by name, as its components look for one another.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <string_view>

namespace TKBAdObjects {

// An object with this name other than `self`, active or not, not already being destroyed; nullptr if none.
engine::GameObject* FindOther(const engine::Engine& engine, std::string_view name, const engine::GameObject* self);

}  // namespace TKBAdObjects
