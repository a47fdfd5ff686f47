// Scene loading through the running engine, faded by the persistent screen fader when asked.
#include "ui/scenes/SceneLoading.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "ui/scenes/ScreenFader.h"

// Checks for a running engine and a known scene before anything starts, so a bad index is logged
// and the current scene stays up without a fade.
void SceneLoading::LoadScene(int sceneIndex, bool useScreenFader) {
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) {
        engine::Log::ErrorF("scene {} not loaded: no engine is running", sceneIndex);
        return;
    }
    if (!e->HasScene(sceneIndex)) {
        engine::Log::ErrorF("scene {} not loaded: there is no such scene", sceneIndex);
        return;
    }
    // GotoScene takes over the load here; returning keeps the direct load below from running as
    // well.
    if (useScreenFader && ScreenFader::instance) {
        ScreenFader::instance->GotoScene(sceneIndex);
        return;
    }
    e->LoadScene(sceneIndex);
}

void SceneLoading::ReloadScene(bool useScreenFader) {
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) {
        engine::Log::Error("scene not reloaded: no engine is running");
        return;
    }
    // Going through LoadScene gives a reload the same checks and the same choice of fade.
    LoadScene(e->activeSceneIndex(), useScreenFader);
}
