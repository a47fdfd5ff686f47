// The persistent interface canvas: placement over the main camera, then the report fetch.
#include "services/report/DDOLCameraUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/report/GTil.h"

engine::GameObject* DDOLCameraUI::Create(engine::Engine& engine) {
    if (DDOLCameraUI* existing = instance.get()) return existing->gameObject();
    engine::GameObject* object = nullptr;
    {
        engine::Engine::BuildScope scope(engine);
        object = engine.CreateObject(kObjectName);
        object->AddComponent<engine::RectTransform>();
        object->AddComponent<engine::Canvas>();
        object->AddComponent<DDOLCameraUI>();
    }
    return object;
}

void DDOLCameraUI::Awake() {
    if (instance && instance.get() != this) {
        duplicate_ = true;
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    gameObject()->DontDestroyOnLoad();
}

void DDOLCameraUI::Start() {
    if (duplicate_) return;
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->ApplyPlacement();
    GTil::Init(this);
}

void DDOLCameraUI::OnDestroy() {
    if (instance.get() == this) instance.reset();
}
