// Shows and completes the scene's guides by kind.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "features/play/Guide.h"

#include <vector>

class GuideController : public engine::Component {
public:
    static inline engine::Handle<GuideController> instance;

    // The active guides found at the last refresh.
    std::vector<engine::Handle<Guide>> guides;

    void Show(Guide::Type kind);
    void Done(Guide::Type kind);
    // From the last refresh: whether the first guide of that kind has its content showing.
    bool IsShowing(Guide::Type kind) const;

protected:
    void Awake() override;

private:
    void Refresh();
};
