// Which frames of a board are drawn, on the offscreen renderer stepped by the manual clock: none while
// nothing moves, every one while a tile is dragged, slides or the ball rolls.
#include "BoardFixture.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <set>

namespace boardtest {
namespace {

HeadlessOptions EveryFrameDrawn() {
    HeadlessOptions o;
    o.drawing = HeadlessDrawing::EveryFrame;
    return o;
}

class Redraw : public BoardFixture {
protected:
    Redraw() : backend(engine, EveryFrameDrawn()) {}

    int64_t Drawn() const { return dynamic_cast<SdlRenderer&>(*backend.renderer()).framesDrawn(); }
    // Steps `frames` frames and returns how many of them were drawn.
    int64_t DrawnOver(int frames) {
        const int64_t before = Drawn();
        clock.Frames(frames);
        return Drawn() - before;
    }

    HeadlessBackend backend;
};

TEST_F(Redraw, AStillBoardDrawsNothingAndEveryMovingFrameIsDrawn) {
    ASSERT_TRUE(backend.ok());
    Load(kOneMove, Level::LevelMode::Classic, 1);
    clock.Frames(5);  // whatever the first frames lay out and fade in
    EXPECT_EQ(DrawnOver(30), 0) << "nothing on screen changes";

    // A pointer moving over the board with no button down moves nothing.
    for (int i = 0; i < 10; ++i) {
        engine.Service<Input>().PushPointer({RawPointerEvent::Kind::Move, Window(CellPoint(3, 3) + Vec2{5.f * i, 0}), 0, 0});
        clock.Step();
    }
    EXPECT_EQ(DrawnOver(1), 0);

    // Every frame in which the dragged tile follows the pointer is drawn (short of a fifth of a cell,
    // where it would slide over by itself).
    const Vec2 from = CellPoint(1, 1);
    Push(RawPointerEvent::Kind::Down, from);
    Push(RawPointerEvent::Kind::Move, from + Vec2{0, -12});
    const float w = W();
    for (int i = 1; i <= 3; ++i) {
        const int64_t before = Drawn();
        Push(RawPointerEvent::Kind::Move, from + Vec2{0, -12 - w * 0.05f * static_cast<float>(i)});
        EXPECT_EQ(Drawn() - before, 1) << "drag move " << i;
    }
    // Held still mid-drag: the tile stays put, and so does the picture.
    EXPECT_EQ(DrawnOver(5), 0);

    // Past a fifth of a cell the tile slides into place, and the ball rolls to the goal (a second at
    // 500 units a second over 500 units): each of those frames shows motion.
    Push(RawPointerEvent::Kind::Move, from + Vec2{0, -12 - w * 0.3f});
    Release(from + Vec2{0, -12 - w * 0.3f});
    const int64_t rolling = DrawnOver(50);
    EXPECT_GE(rolling, 45) << "the slide and the roll are drawn frame by frame";
    EXPECT_EQ(flow->completed, 1);
}

TEST_F(Redraw, SkippedFramesLeaveTheLastPictureInPlace) {
    ASSERT_TRUE(backend.ok());
    Load(kOneMove, Level::LevelMode::Classic, 1);
    clock.Frames(5);
    auto& renderer = dynamic_cast<SdlRenderer&>(*backend.renderer());
    const int64_t unchanged = renderer.framesUnchanged();
    clock.Frames(3);
    EXPECT_EQ(renderer.framesUnchanged(), unchanged + 3);
    // The surface still holds the board: a screenshot now shows it, not a cleared frame.
    const auto shot = std::filesystem::temp_directory_path() / ("gm_redraw_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer.SaveScreenshot(shot.string()));
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    std::set<Uint32> colours;
    for (int y = 0; y < argb->h; y += 7) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; x += 7) colours.insert(row[x]);
    }
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
    std::filesystem::remove(shot);
    EXPECT_GT(colours.size(), 50u) << "tile pictures, not one clear colour";
}

}  // namespace
}  // namespace boardtest
