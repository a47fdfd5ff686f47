// The headless backend: fixed steps, the run limits and the quit signals, the offscreen picture and the
// screen size.
#include "engine/backend/headless/HeadlessBackend.h"
#include "support/ChildProcess.h"

#include "engine/platform/QuitSignals.h"

#include "engine/platform/Graphics.h"
#include "engine/platform/Screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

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
    engine.AddPhaseHook(engine::Phase::LateUpdate, [&] {
        if (++frames == 5) engine.Quit();
    });
    EXPECT_EQ(backend.Run({}), 5);
}

// SIGTERM, SIGINT and SIGHUP, once caught, end an unlimited run after the frame they arrive in, as a
// quit does; the same signal again ends the process at once. In a child, whose signals are its own.
TEST(HeadlessBackend, AQuitSignalEndsAnUnlimitedRunAndASecondOneTheProcess) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const auto ending = childprocess::Run([&] {
            alarm(20);
            engine::QuitSignals::Catch();
            engine::Engine engine;
            engine::HeadlessBackend backend(engine, Small());
            int stepped = 0;
            engine.AddPhaseHook(engine::Phase::LateUpdate, [&] {
                if (++stepped == 5) raise(signal);
            });
            if (backend.Run({}) != 5) return 1;
            if (engine::QuitSignals::Received() != signal) return 2;
            raise(signal);  // not caught any more
            return 3;
        });
        EXPECT_FALSE(ending.exited) << "exit status " << ending.code << " (1 the run went on, 2 not the signal)";
        EXPECT_EQ(ending.signal, signal);
    }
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

// The red share of the top-left pixel of a saved screenshot; -1 when none could be saved.
int ScreenshotRed(engine::Renderer& renderer) {
    const auto png = std::filesystem::temp_directory_path() / ("gm-headless-" + std::to_string(::getpid()) + ".png");
    if (!renderer.SaveScreenshot(png.string())) return -1;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    std::filesystem::remove(png);
    if (loaded == nullptr) return -1;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const int red = static_cast<int>((static_cast<const Uint32*>(img->pixels)[0] >> 16) & 255);
    SDL_FreeSurface(img);
    return red;
}

// Each frame fills the picture with a red of 40 times its frame number, so the saved picture tells
// which frame was drawn last.
struct FrameColours {
    explicit FrameColours(engine::HeadlessDrawing drawing) : backend(engine, Options(drawing)) {
        engine.Service<engine::Graphics>().AddDrawer(0, [this](engine::Renderer& r) {
            ++drawerCalls;
            r.FillRect({0, 0, 90, 160}, engine::Color(static_cast<float>(engine.time().frameCount) * 40 / 255.f, 0, 0, 1));
        });
    }
    static engine::HeadlessOptions Options(engine::HeadlessDrawing drawing) {
        engine::HeadlessOptions o = Small();
        o.drawing = drawing;
        return o;
    }
    engine::Engine engine;
    engine::HeadlessBackend backend;
    int drawerCalls = 0;
};

TEST(HeadlessBackend, ARunDrawsOnlyItsLastFrameButRunsEveryDrawer) {
    FrameColours byFrames(engine::HeadlessDrawing::LastFrameOfRun);
    byFrames.backend.Run({3, std::nullopt});
    EXPECT_EQ(byFrames.drawerCalls, 3);
    EXPECT_EQ(ScreenshotRed(*byFrames.backend.renderer()), 120);

    FrameColours byClock(engine::HeadlessDrawing::LastFrameOfRun);
    byClock.backend.Run({std::nullopt, 4.0 / 60});
    EXPECT_EQ(ScreenshotRed(*byClock.backend.renderer()), 160);

    // Quit asked by the frame's logic: that frame is the last and is drawn.
    FrameColours byQuit(engine::HeadlessDrawing::LastFrameOfRun);
    byQuit.engine.AddPhaseHook(engine::Phase::LateUpdate, [&] {
        if (byQuit.engine.time().frameCount == 2) byQuit.engine.Quit();
    });
    byQuit.backend.Run({});
    EXPECT_EQ(ScreenshotRed(*byQuit.backend.renderer()), 80);

    // Frames stepped by hand (tests) are all drawn.
    byFrames.engine.Step(1.0 / 60);
    EXPECT_EQ(ScreenshotRed(*byFrames.backend.renderer()), 160);
}

TEST(HeadlessBackend, DrawingModesEveryFrameAndNever) {
    FrameColours every(engine::HeadlessDrawing::EveryFrame);
    every.backend.Run({2, std::nullopt});
    EXPECT_EQ(ScreenshotRed(*every.backend.renderer()), 80);

    FrameColours never(engine::HeadlessDrawing::Never);
    never.backend.Run({2, std::nullopt});
    EXPECT_EQ(never.drawerCalls, 2);
    EXPECT_EQ(ScreenshotRed(*never.backend.renderer()), -1) << "no frame was drawn to save";
}

TEST(HeadlessBackend, GivesTheRendererBackBeforeItGoes) {
    engine::Engine engine;
    {
        engine::HeadlessBackend backend(engine, Small());
        backend.Run({1, std::nullopt});
    }
    EXPECT_EQ(engine.Service<engine::Graphics>().renderer(), nullptr);
    engine.Step(1.0 / 60);  // drawing without a renderer is a no-op
}

}  // namespace
