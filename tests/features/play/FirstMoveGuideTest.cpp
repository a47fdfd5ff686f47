// The first-move guide on the real game scene: shown on each mode's first level until the player's
// first move, the hand dragging the solution's first tile, and never again once done.
#include "GameFixture.h"

#include "features/play/Guide.h"
#include "features/play/GuideController.h"
#include "features/play/GuideFirstMove.h"
#include "rules/Arrangement.h"
#include "rules/Solver.h"

namespace gametest {
namespace {

class FirstMoveGuideTest : public GameTest {
protected:
    GuideFirstMove* guide() const {
        GameObject* o = SceneObject("FirstMoveGuide");
        return o != nullptr ? o->GetComponent<GuideFirstMove>() : nullptr;
    }
    bool GuideShown() const {
        GameObject* content = SceneObject("FirstMoveGuide") ? SceneObject("FirstMoveGuide")->FindChild("Content") : nullptr;
        return content != nullptr && content->activeInHierarchy();
    }
    Vec3 CellWorld(GridPos cell) const {
        const float w = board()->cellWidth();
        return board()->gameObject()->TransformPoint(
            {(static_cast<float>(cell.x) + 0.5f) * w, (static_cast<float>(cell.y) + 0.5f) * w, 0});
    }
    static Vec2 Direction(TileDefs::Path p) {
        switch (p) {
        case TileDefs::Path::Up: return {0, 1};
        case TileDefs::Path::Down: return {0, -1};
        case TileDefs::Path::Left: return {-1, 0};
        case TileDefs::Path::Right: return {1, 0};
        }
        return {};
    }
};

TEST_F(FirstMoveGuideTest, TheHandDragsTheSolutionsFirstTileUntilThePlayersFirstMoveThenNeverAgain) {
    EnterGame();  // a fresh store starts on Classic, world 1, level 1
    ASSERT_NE(guide(), nullptr);
    EXPECT_TRUE(GuideShown());
    EXPECT_TRUE(guide()->showing());
    ASSERT_TRUE(GuideController::instance);
    EXPECT_TRUE(GuideController::instance->IsShowing(Guide::Type::FirstMoveClassic));
    GameObject* band = SceneObject("FirstMoveGuide")->FindChild("Content/Band/Text");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetComponent<Text>()->text(), GuideFirstMove::kText);
    // On the board's top edge, over no tile's centre.
    const float side = board()->cellWidth() * static_cast<float>(board()->size);
    const Vec3 topCentre = board()->gameObject()->TransformPoint({side / 2, side, 0});
    EXPECT_NEAR(band->parent()->position().x, topCentre.x, 0.01);
    EXPECT_GT(band->parent()->position().y, topCentre.y);

    // The shown move is the first of a shortest solution.
    const SolveResult solution = Solver::Solve(Arrangement::FromLevel(*board()->level));
    ASSERT_TRUE(solution.Solved());
    ASSERT_TRUE(guide()->move().has_value());
    EXPECT_EQ(guide()->move()->from, solution.moves.front().from);
    EXPECT_EQ(guide()->move()->direction, solution.moves.front().direction);

    // One stroke: on the tile while it presses, at the free cell when the drag has run.
    GameObject* hand = guide()->hand.get();
    const GridMove m = *guide()->move();
    EXPECT_LT((hand->position() - CellWorld(m.from)).Length(), 0.01f);
    Seconds(GuideFirstMove::kPressSeconds + GuideFirstMove::kDragSeconds + 0.02);
    EXPECT_LT((hand->position() - CellWorld(m.To())).Length(), 0.01f);
    EXPECT_LT((guide()->ghost->gameObject()->position() - CellWorld(m.To())).Length(), 0.01f);
    // And again from the start.
    Seconds(GuideFirstMove::kRestSeconds + 0.03);
    EXPECT_LT((hand->position() - CellWorld(m.from)).Length(), 0.01f);

    // Holding a tile puts the hand away; letting go brings it back.
    Push(RawPointerEvent::Kind::Down, TileAt(m.from.x, m.from.y)->gameObject()->position());
    Step();
    EXPECT_FALSE(hand->activeSelf());
    Push(RawPointerEvent::Kind::Up, TileAt(m.from.x, m.from.y)->gameObject()->position());
    Step();
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(GuideShown());
    EXPECT_FALSE(Guide::IsDone(Guide::Type::FirstMoveClassic));

    const Vec2 d = Direction(m.direction);
    Slide(m.from.x, m.from.y, static_cast<int>(d.x), static_cast<int>(d.y));
    EXPECT_EQ(board()->currentMove(), 1);
    Step();
    EXPECT_FALSE(GuideShown());
    EXPECT_TRUE(Guide::IsDone(Guide::Type::FirstMoveClassic));
    EXPECT_TRUE(PlayerPrefs::HasKey("is_guide_FirstMoveClassic_done"));

    EnterGame();
    EXPECT_FALSE(GuideShown());
    EXPECT_FALSE(guide()->showing());
}

TEST_F(FirstMoveGuideTest, EachModeHasItsOwnGuideAndLeavingBeforeAMoveShowsItAgain) {
    Guide::SetDone(Guide::Type::FirstMoveClassic, true);
    SetCurrent("Classic", 0, 0);
    EnterGame();
    EXPECT_FALSE(GuideShown());

    SetCurrent("Star", 0, 0);
    EnterGame();
    EXPECT_TRUE(GuideShown());
    EXPECT_TRUE(GuideController::instance->IsShowing(Guide::Type::FirstMoveStar));
    // The Star guide speaks of the stars the track must pass.
    EXPECT_EQ(SceneObject("FirstMoveGuide")->FindChild("Content/Band/Text")->GetComponent<Text>()->text(),
              GuideFirstMove::kStarText);
    EnterGame();  // left without a move
    EXPECT_TRUE(GuideShown());
    EXPECT_FALSE(Guide::IsDone(Guide::Type::FirstMoveStar));
}

TEST_F(FirstMoveGuideTest, OnlyTheFirstLevelOfAModeHasIt) {
    for (auto [world, level] : {std::pair{0, 1}, std::pair{1, 0}}) {
        SetCurrent("Classic", world, level);
        Prefs::UnlockWorld("Classic", world);
        Prefs::unlockedLevel(level);
        EnterGame();
        EXPECT_FALSE(GuideShown()) << world << "/" << level;
    }
    EXPECT_FALSE(Guide::IsDone(Guide::Type::FirstMoveClassic));
}

}  // namespace
}  // namespace gametest
