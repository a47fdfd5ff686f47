// The persistent interface canvas: made once per run, it starts the remote report fetch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// The first one made survives scene loads and later copies destroy themselves, so the fetch runs
// once per run.
class DDOLCameraUI : public engine::Component {
public:
    static constexpr const char* kObjectName = "DDOLCameraUI";
    static inline engine::Handle<DDOLCameraUI> instance;

    // The persistent canvas object (a screen-space canvas with DDOLCameraUI), made when it does not
    // exist yet.
    static engine::GameObject* Create(engine::Engine& engine);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool duplicate_ = false;
};
