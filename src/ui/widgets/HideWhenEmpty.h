// Hides its object at the first frame when a text it decorates was left empty (a dialog's title ribbon).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Text.h"

namespace content {

class HideWhenEmpty : public engine::Component {
public:
    engine::Handle<engine::Text> text;

protected:
    void Start() override;
};

}  // namespace content
