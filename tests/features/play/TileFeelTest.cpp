// The tile under the finger in the real game scene, in a window half the reference size, where the
// engine's drag threshold in pixels is twice as long in canvas units.
#include "GameFixture.h"

#include "engine/platform/Screen.h"

namespace gametest {
namespace {

TEST_F(GameTest, InAHalfSizeWindowTheTileStaysUnderTheFingerBeforeTheMoveCommits) {
    engine.Service<Screen>().Set(540, 960, 220);
    WriteLevel("Classic", 0, 4, kOneMoveLevel);
    SetCurrent("Classic", 0, 4);
    Prefs::unlockedLevel(4);
    EnterGame();
    Tile* t = TileAt(1, 1);
    ASSERT_NE(t, nullptr);
    const Vec3 centre = t->localPosition();
    const Vec3 press = t->gameObject()->position();
    Push(RawPointerEvent::Kind::Down, press);
    EXPECT_TRUE(t->lifted());
    // 0.3 world units are 30 board units and 15 pixels: a drag, still short of a fifth of the cell.
    Push(RawPointerEvent::Kind::Move, press + Vec3(0, -0.3f, 0));
    EXPECT_FALSE(t->sliding());
    EXPECT_NEAR(t->gameObject()->localPosition().y, centre.y - 30, 0.01);
    EXPECT_EQ(t->gameObject()->localPosition().x, centre.x);
    Push(RawPointerEvent::Kind::Move, press + Vec3(0, -0.5f, 0));
    EXPECT_NEAR(t->gameObject()->localPosition().y, centre.y - 50, 0.01);
    Seconds(1.0);  // held still, so the release is no flick
    Push(RawPointerEvent::Kind::Up, press + Vec3(0, -0.5f, 0));
    Seconds(0.05);
    EXPECT_FALSE(t->lifted());
    EXPECT_EQ(board()->currentMove(), 0);
    EXPECT_EQ(t->gameObject()->localPosition(), centre);
}

}  // namespace
}  // namespace gametest
