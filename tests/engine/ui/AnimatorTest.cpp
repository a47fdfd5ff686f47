// The animation state machine: triggers, bools, clip-length timing, end events, driven properties.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace uitest {
namespace {

using namespace engine;

// The dialog machine: Idle -show-> Show (0.5 s) -> Idle; Idle -hide-> Hide (0.25 s), which stays.
std::shared_ptr<AnimatorController> DialogController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle");
    // The callback receives progress through the clip, 0 at entry and 1 at the end, so Show grows
    // the dialog from nothing to full size and Hide runs the same scale backwards.
    c->AddState("Show", 0.5f, [](Animator& a, float t) {
        a.gameObject()->SetLocalScale({t, t, 1});
    });
    c->AddState("Hide", 0.25f, [](Animator& a, float t) {
        a.gameObject()->SetLocalScale({1 - t, 1 - t, 1});
    });
    c->AddTrigger("show");
    c->AddTrigger("hide");
    c->AddTransition("Idle", "Show").OnTrigger("show");
    c->AddTransition("Show", "Idle").AtEnd();
    c->AddTransition("Idle", "Hide").OnTrigger("hide");
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // At 0.05 s a step, Show lasts ten steps and Hide five; the frame counts in the tests on this
    // fixture rest on that.
    AnimatorTest() : clock(engine, 0.05) {
        object = engine.CreateObject("Dialog");
        anim = object->AddComponent<Animator>(DialogController());
        anim->onStateEnd.Add([this](const std::string& s) { ends.push_back(s); });
    }
    // Must stay above clock: members are built in declaration order, and the clock's constructor
    // takes the engine.
    Engine engine;
    ManualClock clock;
    GameObject* object = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> ends;
};

TEST_F(AnimatorTest, ShowPlaysForItsClipLengthThenRestsInIdle) {
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->SetTrigger("show");
    EXPECT_TRUE(anim->IsInState("Idle"));  // the machine moves on its next step
    clock.Step();
    EXPECT_TRUE(anim->IsInState("Show"));
    // The step that takes the transition also advances the new clip by its whole length: 0.05 /
    // 0.5 = 0.1.
    EXPECT_NEAR(anim->normalizedTime(), 0.1f, 1e-5f);
    EXPECT_NEAR(object->localScale().x, 0.1f, 1e-5f);
    clock.Frames(8);  // 0.45 s into the clip
    EXPECT_TRUE(anim->IsInState("Show"));
    clock.Step();  // 0.5 s: the clip ends, its property lands on 1, the machine goes back to Idle
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_NEAR(object->localScale().x, 1, 1e-5f);
    EXPECT_EQ(ends, (std::vector<std::string>{"Show"}));
}

TEST_F(AnimatorTest, TriggerWaitsUntilAStateCanUseIt) {
    anim->SetTrigger("show");
    clock.Step();
    anim->SetTrigger("hide");  // not usable while showing
    // With the step above this makes ten: 10 x 0.05 = 0.5 s, so Show has just ended. The step that
    // returns to Idle does not go on to Hide as well; that takes one more.
    clock.Frames(9);
    EXPECT_TRUE(anim->IsInState("Idle"));
    clock.Step();  // the kept trigger is used as soon as Idle is reached
    EXPECT_TRUE(anim->IsInState("Hide"));
    clock.Frames(5);
    EXPECT_TRUE(anim->IsInState("Hide"));
    // Six steps in Hide: 6 x 0.05 / 0.25 = 1.2. Progress keeps counting past the end of a clip
    // that does not loop.
    EXPECT_NEAR(anim->normalizedTime(), 1.2f, 1e-4f);
    // The driven value stops at the clip's end although progress does not: with t = 1.2 the scale
    // would be -0.2.
    EXPECT_NEAR(object->localScale().x, 0, 1e-5f);
    EXPECT_EQ(ends, (std::vector<std::string>{"Show", "Hide"}));  // once, not every frame after
    EXPECT_FALSE(anim->IsRunning());
}

TEST_F(AnimatorTest, GameTimeStopsAtScaleZeroUnlessUnscaled) {
    engine.SetTimeScale(0);
    anim->SetTrigger("show");
    clock.Frames(20);
    // A zero time scale freezes clip time, not the machine: the trigger still leads to Show, whose
    // progress then stays at 0.
    EXPECT_TRUE(anim->IsInState("Show"));
    EXPECT_EQ(anim->normalizedTime(), 0);
    anim->updateMode = Animator::UpdateMode::UnscaledTime;
    // 10 x 0.05 = 0.5 s of unscaled time plays Show to its end while the time scale is still 0.
    clock.Frames(10);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, ReEnablingReturnsToTheDefaultState) {
    anim->SetTrigger("hide");
    clock.Step();
    ASSERT_TRUE(anim->IsInState("Hide"));
    object->SetActive(false);
    object->SetActive(true);
    // The reset comes from the off-and-on switch itself; no clock step lies between.
    EXPECT_TRUE(anim->IsInState("Idle"));

    anim->keepStateOnDisable = true;
    anim->SetTrigger("hide");
    clock.Step();
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(anim->IsInState("Hide"));
}

TEST(AnimatorBools, ToastSlidesInAndOutOnABool) {
    Engine engine;
    ManualClock clock(engine, 0.25);
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle");
    c->AddState("In", 0.5f);
    c->AddState("Out", 0.75f);
    c->AddBool("show");
    c->AddTransition("", "In").When("show", true);
    c->AddTransition("In", "Out").When("show", false);
    c->AddTransition("Out", "Idle").AtEnd();
    auto* a = engine.CreateObject("Toast")->AddComponent<Animator>(c);

    EXPECT_FALSE(a->GetBool("show"));
    a->SetBool("show", true);
    EXPECT_TRUE(a->GetBool("show"));
    clock.Frames(4);
    // The any-state transition does not restart the state it leads to.
    EXPECT_TRUE(a->IsInState("In"));
    // Four steps of 0.25 s are 1.0 s in a 0.5 s clip, hence 2. Restarting on every step would
    // leave it at 0.5.
    EXPECT_NEAR(a->normalizedTime(), 2, 1e-5f);
    a->SetBool("show", false);
    clock.Frames(2);  // Out is entered at the start of the first of these steps
    EXPECT_TRUE(a->IsInState("Out"));
    // The third step brings Out to its 0.75 s. The bool is false by now, so the any-state
    // transition does not pull the machine back to In.
    clock.Step();
    EXPECT_TRUE(a->IsInState("Idle"));
}

TEST(AnimatorEvents, LoopsReportEachCycleAndStateCallbacksRun) {
    Engine engine;
    ManualClock clock(engine, 0.1);
    auto c = std::make_shared<AnimatorController>();
    int spins = 0;
    std::vector<float> progress;
    auto& spin = c->AddState("Spin", 0.3f, [&](Animator&, float t) { progress.push_back(t); }, true);
    // AddState hands back a reference to the stored state, so the end callback can still be
    // attached before the animator is made.
    spin.onEnd = [&](Animator&) { ++spins; };
    auto* a = engine.CreateObject("Star")->AddComponent<Animator>(c);
    clock.Frames(7);  // 0.7 s: two full cycles
    EXPECT_EQ(spins, 2);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);  // entered at the clip's start
    EXPECT_NEAR(progress.back(), 0.7f / 0.3f - 2, 1e-4f);
    // Unlike the any-state transition, Play does restart the state that is already running, and at
    // once, without a clock step.
    a->Play("Spin");
    EXPECT_EQ(a->normalizedTime(), 0);
}

TEST(AnimatorErrors, UnknownNamesAreLoggedOnceAndChangeNothing) {
    Engine engine;
    LogCapture log;
    auto* a = engine.CreateObject("Fader")->AddComponent<Animator>(DialogController());
    a->SetTrigger("fade_out");
    a->SetTrigger("fade_out");
    // The dialog machine does have a "show", but as a trigger: a parameter must match in kind as
    // well as in name.
    a->SetBool("show", true);
    a->Play("Nowhere");
    EXPECT_EQ(log.Count("animator on Fader: no trigger parameter fade_out"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "animator on Fader: no bool parameter show"));
    EXPECT_TRUE(log.Contains("animator on Fader: no state Nowhere"));
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_FALSE(a->GetBool("show"));
}

}  // namespace
}  // namespace uitest
