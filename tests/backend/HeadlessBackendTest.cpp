// The headless backend: fixed steps, the run limits, the offscreen picture and the screen size.
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/platform/Graphics.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

namespace {

// Each test attaches a 90 by 160 backend to its own Engine and calls Run with a frame limit, a
// game-time limit or neither. Run returns the number of frames stepped, and the other effects are
// read from the engine's clock and its Screen and Graphics services. The engine is declared first
// because the backend holds on to it and must be destroyed before it.
engine::HeadlessOptions Small() {
    engine::HeadlessOptions o;
    o.width = 90;
    o.height = 160;
    return o;
}

TEST(HeadlessBackend, StepsFixedFramesUntilTheFrameLimit) {
    engine::Engine engine;
    engine::HeadlessBackend backend(engine, Small());
    ASSERT_TRUE(backend.ok());
    EXPECT_EQ(engine.Service<engine::Screen>().width(), 90);
    EXPECT_EQ(engine.Service<engine::Screen>().height(), 160);
    EXPECT_EQ(backend.Run({30, std::nullopt}), 30);
    EXPECT_EQ(engine.time().frameCount, 30);
    // Thirty steps of 1/60 s add up to 0.5 s, give or take rounding.
    EXPECT_NEAR(engine.time().time, 0.5, 1e-9);
    EXPECT_EQ(engine.Service<engine::Graphics>().framesDrawn(), 30);
}

TEST(HeadlessBackend, StopsWhenTheGameClockReachesTheLimit) {
    engine::Engine engine;
    engine::HeadlessBackend backend(engine, Small());
    EXPECT_EQ(backend.Run({std::nullopt, 1.0}), 60);
    // At half speed the game clock needs twice the frames.
    engine::Engine slow;
    engine::HeadlessBackend slowBackend(slow, Small());
    slow.SetTimeScale(0.5);
    EXPECT_EQ(slowBackend.Run({std::nullopt, 1.0}), 120);
}

TEST(HeadlessBackend, QuitEndsAnUnlimitedRun) {
    engine::Engine engine;
    engine::HeadlessBackend backend(engine, Small());
    int frames = 0;
    // With neither limit set, only this hook ends the run; the frame that calls Quit still counts,
    // so Run returns 5.
    engine.AddPhaseHook(engine::Phase::LateUpdate, [&] {
        if (++frames == 5) engine.Quit();
    });
    EXPECT_EQ(backend.Run({}), 5);
}

TEST(HeadlessBackend, DrawsTheFrameOffscreenForAScreenshot) {
    engine::Engine engine;
    engine::HeadlessBackend backend(engine, Small());
    auto& graphics = engine.Service<engine::Graphics>();
    graphics.AddDrawer(0, [](engine::Renderer& r) {
        EXPECT_EQ(r.OutputSize(), (engine::Vec2{90, 160}));
        r.FillRect({0, 0, 10, 10}, engine::Color(1, 0, 0, 1));
    });
    backend.Run({1, std::nullopt});
    ASSERT_NE(backend.renderer(), nullptr);
    EXPECT_EQ(backend.renderer(), graphics.renderer());
}

TEST(HeadlessBackend, GivesTheRendererBackBeforeItGoes) {
    engine::Engine engine;
    {
        // The inner scope destroys the backend while the engine lives on, so the checks after it
        // see what the destructor left in Graphics.
        engine::HeadlessBackend backend(engine, Small());
        backend.Run({1, std::nullopt});
    }
    EXPECT_EQ(engine.Service<engine::Graphics>().renderer(), nullptr);
    engine.Step(1.0 / 60);  // drawing without a renderer is a no-op
}

}  // namespace
