// The screen fader: a full-screen picture that darkens the screen before a scene load and lifts after.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/ui/Image.h"

#include <functional>

// The animation state machine carries the look (triggers "fade_out" and "fade_in"); the fader only
// times the steps. It lives on the persistent holder, so after a faded load it is still in its
// faded-out state when the new scene has loaded, and that is what lifts it.
class ScreenFader : public engine::Component {
public:
    static inline engine::Handle<ScreenFader> instance;
    // Seconds for either fade, in real time: leaving a screen while the game stands still (the pause
    // dialog's home and replay buttons, a pausing ad) must not wait for the game to run again.
    static constexpr double DURATION = 0.37;
    static constexpr const char* kFadeOutTrigger = "fade_out";
    static constexpr const char* kFadeInTrigger = "fade_in";
    static constexpr const char* kOutState = "ScreenFader_Out";

    // Taken from the fader's own object when not set.
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::Image> image;

    // Covers the screen (and takes the touches); onComplete runs once the screen is dark.
    void FadeOut(std::function<void()> onComplete = {});
    // Lifts the cover; onComplete runs once it is gone.
    void FadeIn(std::function<void()> onComplete = {});
    void GotoScene(int sceneIndex);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoaded();
    // A new fade supersedes the step of the one before, so a late fade-in can never uncover a
    // screen that a newer fade-out has just darkened.
    void Schedule(std::function<void()> step);
    static engine::Routine AfterRealtime(double seconds, std::function<void()> step);

    int sceneLoadedSubscription_ = 0;
    engine::RoutineHandle pending_;
};
