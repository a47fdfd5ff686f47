// The ad module's version, as a component other tools can find in a scene.
#pragma once

#include "engine/core/Component.h"

namespace TKBConfig {

class TKBConfig : public engine::Component {
public:
    static constexpr const char* Version = "Version-3.1.2";
};

}  // namespace TKBConfig
