// The start scene's start-up component: the frame rate target and the encrypted store.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"

class FirstSceneController : public engine::Component {
public:
    static inline engine::Handle<FirstSceneController> instance;
    static constexpr int kTargetFrameRate = 60;

protected:
    void Awake() override;
};
