// The check scene driven like a player would: a tap on the button, the clock label, the marble's slide.
#include "app/CheckScene.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// Builds the check scene on a headless backend, drives it with synthetic pointer events and a
// hand-stepped clock, and reads the results back from label texts and the marble's position. SetUp
// loads the scene and keeps its Canvas, from which the tests look up children by path. The tests
// move time themselves, so the effect of a tap or a wait is there to read only once the clock has
// been stepped.
class CheckSceneTest : public testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene(0, "EngineCheck", app::BuildCheckScene);
        engine.LoadSceneImmediate(0);
        canvas = engine.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
    }
    std::string TextOf(const char* path) {
        engine::GameObject* o = canvas->FindChild(path);
        return o != nullptr && o->GetComponent<engine::Text>() ? o->GetComponent<engine::Text>()->text() : "<none>";
    }
    // Press and release go into separate frames, so the button sees a held pointer before it is
    // let go. The second step handles the release, so callers can read the label at once.
    void Tap(engine::Vec2 windowPixels) {
        auto& input = engine.Service<engine::Input>();
        input.PushPointer({engine::RawPointerEvent::Kind::Down, windowPixels, 0, 0});
        clock.Step();
        input.PushPointer({engine::RawPointerEvent::Kind::Up, windowPixels, 0, 0});
        clock.Step();
    }

    engine::Engine engine;
    // The backend and the clock both take a reference to the engine, so it must be declared before
    // them and is destroyed after them.
    engine::HeadlessBackend backend{engine, {}};
    engine::ManualClock clock{engine};
    engine::GameObject* canvas = nullptr;
};

TEST_F(CheckSceneTest, ButtonCountsClicksInItsLabel) {
    clock.Step();
    EXPECT_EQ(TextOf("Button/Label"), "点击按钮");
    const engine::Vec2 button{540, 960 + 300};  // 300 canvas units below the middle of a 1080 x 1920 output
    Tap(button);
    EXPECT_EQ(TextOf("Button/Label"), "已点击 1 次");
    Tap(button);
    EXPECT_EQ(TextOf("Button/Label"), "已点击 2 次");
    Tap({540, 200});  // on the header, not the button
    EXPECT_EQ(TextOf("Button/Label"), "已点击 2 次");
}

TEST_F(CheckSceneTest, ClockLabelCountsGameSeconds) {
    clock.Advance(0.9);
    EXPECT_EQ(TextOf("Clock"), "已运行 0 秒");
    // 0.9 + 0.2 = 1.1 seconds in all, and the label shows only the whole seconds: 1.
    clock.Advance(0.2);
    EXPECT_EQ(TextOf("Clock"), "已运行 1 秒");
    clock.Advance(2.0);
    EXPECT_EQ(TextOf("Clock"), "已运行 3 秒");
}

TEST_F(CheckSceneTest, MarbleSlidesToTheRightAndBackOnAClick) {
    engine::GameObject* marble = canvas->FindChild("Marble");
    ASSERT_NE(marble, nullptr);
    const float start = marble->localPosition().x;
    clock.Advance(1.5);
    const float right = marble->localPosition().x;
    EXPECT_GT(right, start + 500);
    EXPECT_GT(engine.SecondsUntilNextFrameNeeded(), 0) << "the slide is over; no frame is needed at once";
    Tap({540, 1260});
    clock.Advance(1.5);
    EXPECT_NEAR(marble->localPosition().x, start, 1e-3);
}

}  // namespace
