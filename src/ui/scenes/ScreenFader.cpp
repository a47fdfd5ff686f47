// The screen fader's timing and its reaction to a finished scene load.
#include "ui/scenes/ScreenFader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineRunner.h"

// Runs a faded scene change as a chain: GotoScene starts FadeOut, its finished step loads the
// scene, and the engine's sceneLoaded event then leads to FadeIn. Both fades share pending_, the
// single timed step.
void ScreenFader::Awake() {
    instance = this;
    if (!anim) anim = GetComponent<engine::Animator>();
    if (!image) image = GetComponent<engine::Image>();
}

void ScreenFader::OnEnable() {
    sceneLoadedSubscription_ = engine().sceneLoaded.Add(this, [this](int) { OnSceneLoaded(); });
}

void ScreenFader::OnDisable() {
    engine().sceneLoaded.Remove(sceneLoadedSubscription_);
    sceneLoadedSubscription_ = 0;
}

void ScreenFader::OnSceneLoaded() {
    // A load made without the fade finds the animator in another state, so no reveal is played for
    // it.
    if (anim && anim->IsInState(kOutState)) FadeIn();
}

void ScreenFader::Schedule(std::function<void()> step) {
    // Stopping the old routine also drops its onComplete: of two GotoScene calls within 0.37
    // seconds, only the second scene is loaded.
    engine::StopRoutine(pending_);
    pending_ = engine::StartRoutine(this, AfterRealtime(DURATION, std::move(step)));
}

// The step is taken by value so that the coroutine keeps its own copy across the wait.
engine::Routine ScreenFader::AfterRealtime(double seconds, std::function<void()> step) {
    co_await engine::WaitForSecondsRealtime(seconds);
    step();
}

void ScreenFader::FadeOut(std::function<void()> onComplete) {
    if (anim) anim->SetTrigger(kFadeOutTrigger);
    if (image) image->SetEnabled(true);
    Schedule([done = std::move(onComplete)] {
        if (done) done();
    });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
    if (anim) anim->SetTrigger(kFadeInTrigger);
    Schedule([this, done = std::move(onComplete)] {
        // Switched off only after the fade, since a disabled image could not show the cover
        // lifting.
        if (image) image->SetEnabled(false);
        if (done) done();
    });
}

void ScreenFader::GotoScene(int sceneIndex) {
    FadeOut([this, sceneIndex] { engine().LoadScene(sceneIndex); });
}
