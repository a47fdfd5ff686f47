// Building a board from a level record: tiles on the grid, stars, hint overlays, ball, counters, catalogue.
#include "BoardFixture.h"

#include "engine/ui/Sprite.h"
#include "features/play/TileHint.h"

namespace boardtest {
namespace {

using P = TileDefs::Path;
using T = TileDefs::Type;

class BoardBuild : public BoardFixture {};

// The first text row is the top of the board, so the last string is y = 0 and "N|" in the first
// one stands at (1, 3). Seven tokens are not "..", hence seven map entries.
TEST_F(BoardBuild, TilesStandAtCellCentresAndTheMapHoldsOnlyFilledCells) {
    Load({".. N| .. G<",
          "F- .. N7 ..",
          ".. .. .. ..",
          "S> N- .. N-"});
    EXPECT_EQ(board->size, 4);
    // The side of 1000 canvas units is divided by the 4 cells of a row.
    EXPECT_FLOAT_EQ(W(), 250);
    EXPECT_EQ(board->tiles.size(), 7u);
    for (const auto& [cell, handle] : board->tiles) {
        Tile* t = handle.get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->position, cell);
        EXPECT_FLOAT_EQ(t->width, 250);
        // Half a cell is added because positions are centres measured from the lower-left corner:
        // cell (1, 3) gives 1.5 * 250 = 375 and 3.5 * 250 = 875.
        const Vec3 expected{(static_cast<float>(cell.x) + 0.5f) * 250, (static_cast<float>(cell.y) + 0.5f) * 250, 0};
        EXPECT_EQ(t->gameObject()->localPosition(), expected);
        EXPECT_EQ(t->gameObject()->parent(), boardObject);
        // The tile shares the record's own description.
        EXPECT_EQ(t->p, &board->level->maps[static_cast<size_t>(cell.Index(4))]);
    }
    EXPECT_EQ(TileAt(1, 1), nullptr);
    EXPECT_EQ(board->startTile.get(), TileAt(0, 0));
    EXPECT_EQ(board->goalTile.get(), TileAt(3, 3));
}

// Records fill from the bottom row up, so 8 entries on a board of size 4 cover y = 0 and y = 1 and
// leave y = 2 and y = 3 without tiles.
TEST_F(BoardBuild, ShortMapsLeaveTheTopRowsEmptyAndNoneCellsMakeNothing) {
    Level level;
    level.size = 4;
    for (int i = 0; i < 8; ++i) level.maps.push_back(TileP{T::Fixed, {P::Up, P::Down}, false});
    // Index 2 is cell (2, 0). It carries paths and a star flag on purpose: the type alone must
    // keep it from becoming a tile, and its flag must not add to the star count.
    level.maps[2] = TileP{T::None, {P::Left, P::Right}, true};
    LoadRecord(level);
    EXPECT_EQ(board->tiles.size(), 7u);
    EXPECT_EQ(TileAt(2, 0), nullptr);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(TileAt(x, 2), nullptr);
        EXPECT_EQ(TileAt(x, 3), nullptr);
    }
    EXPECT_EQ(board->numStarLoaded, 0);
}

// Cell order is y * size + x, so the flags sit at indices 0, 4, 6 and 12. The first three get a
// star object and the one at 12, cell (0, 3), is dropped.
TEST_F(BoardBuild, AtMostThreeStarsInCellOrderAndTheFourthFlagIsCleared) {
    Load({"N|* .. .. ..",
          ".. .. .. ..",
          "N-* .. N|* ..",
          "S>* .. .. G<"},
         Level::LevelMode::Star);
    EXPECT_EQ(board->numStarLoaded, 3);
    EXPECT_TRUE(TileAt(0, 0)->star);
    EXPECT_TRUE(TileAt(0, 1)->star);
    EXPECT_TRUE(TileAt(2, 1)->star);
    EXPECT_FALSE(TileAt(0, 3)->star);
    // The flag is cleared in the board's own record too, not just left without a picture, so code
    // that reads hasStar later agrees with what is shown.
    EXPECT_FALSE(TileAt(0, 3)->p->hasStar);
    EXPECT_FALSE(board->level->maps[12].hasStar);
    EXPECT_TRUE(board->level->maps[0].hasStar);
    EXPECT_EQ(TileAt(0, 0)->star->parent(), TileAt(0, 0)->gameObject());
}

struct StarCase {
    const char* token;
    Vec3 expectedInCells;  // star offset from the tile centre, in cells
};

class StarPlacement : public BoardFixture, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarPlacement, StraightsAndEndsCentreTheStarBendsPullItToTheInsideCorner) {
    const StarCase c = GetParam();
    Load({".. .. .. ..",
          ".. .. .. ..",
          std::string(".. ") + c.token + " .. ..",
          "S> .. .. G<"},
         Level::LevelMode::Star);
    Tile* t = TileAt(1, 1);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->star);
    const Vec3 got = t->star->localPosition();
    EXPECT_NEAR(got.x, c.expectedInCells.x * W(), 1e-3);
    EXPECT_NEAR(got.y, c.expectedInCells.y * W(), 1e-3);
}

// The bends differ only in the signs of the offset, which follow their two openings: "N7" opens
// down and left, so both are negative. "N*" has no paths and keeps its star in the centre.
INSTANTIATE_TEST_SUITE_P(Shapes, StarPlacement,
                         ::testing::Values(StarCase{"N-*", {0, 0, 0}}, StarCase{"F|*", {0, 0, 0}},
                                           StarCase{"S^*", {0, 0, 0}}, StarCase{"NL*", {0.13f, 0.13f, 0}},
                                           StarCase{"N7*", {-0.13f, -0.13f, 0}}, StarCase{"Nr*", {0.13f, -0.13f, 0}},
                                           StarCase{"N*", {0, 0, 0}}));

TEST_F(BoardBuild, TheBallStartsAtTheStartCellCentreInItsRegion) {
    Load({".. .. .. ..",
          ".. .. S^ ..",
          ".. .. .. ..",
          ".. .. .. G<"});
    ASSERT_TRUE(board->ball);
    EXPECT_EQ(board->ball->parent(), ballRegion);
    // The start is in the second text row, y = 2, so both coordinates are 2.5 * 250 = 625.
    EXPECT_EQ(board->ball->localPosition(), (Vec3{2.5f * 250, 2.5f * 250, 0}));
    EXPECT_EQ(board->ball->localScale(), (Vec3{1, 1, 1}));
    // Drawn in order: the tray first, the tiles, then the hint overlays and the ball on top.
    EXPECT_EQ(boardObject->Child(0)->name(), "BoardFrame");
    EXPECT_EQ(boardObject->Child(boardObject->ChildCount() - 1), ballRegion);
    EXPECT_EQ(boardObject->Child(boardObject->ChildCount() - 2), hintRegion);
}

// Both starts are valid tiles. Index 9, cell (1, 2), comes after index 0, cell (0, 0), and
// replaces it as the start.
TEST_F(BoardBuild, TheLaterOfTwoStartTilesInCellOrderIsTheStart) {
    Load({".. .. .. ..",
          ".. S> .. ..",
          ".. .. .. ..",
          "S> .. .. G<"});
    EXPECT_EQ(board->startTile.get(), TileAt(1, 2));
}

TEST_F(BoardBuild, CountersCaptionsAndButtonsAfterTheStartStep) {
    // World and level are stored from zero and shown from one, so 0 and 4 become 1 and 5 in the
    // captions. They are set before Load, which also runs the start step that these checks depend
    // on.
    Prefs::currentWorld(0);
    Prefs::currentLevel(4);
    Load({"S> G<", ".. .."});
    EXPECT_EQ(board->currentMoveText->text(), "0");
    // No target was given, so the record holds 0, and no best was stored, which reads as -1. Both
    // are shown as a dash.
    EXPECT_EQ(board->targetMoveText->text(), "-");
    EXPECT_EQ(board->bestMoveText->text(), "-");
    EXPECT_EQ(board->bestMove(), -1);
    EXPECT_EQ(board->worldNameText->text(), "世界 1");
    EXPECT_EQ(board->levelNameText->text(), "关卡 5");
    EXPECT_EQ(board->moveCursor, -1);
    EXPECT_FALSE(undo->interactable());
    EXPECT_FALSE(redo->interactable());
    for (const auto& slot : board->headerStarTransforms) EXPECT_FALSE(slot->activeSelf());
}

// Zero means different things in the two counters: as a target it is "none" and shows a dash,
// while as a best it is a real result, because a missing best is -1.
TEST_F(BoardBuild, ATargetAndAStoredBestAreShownAsNumbersABestOfZeroToo) {
    Prefs::bestMove(0);
    Load({"S> G<", ".. .."}, Level::LevelMode::Classic, 7);
    EXPECT_EQ(board->targetMoveText->text(), "7");
    EXPECT_EQ(board->bestMoveText->text(), "0");
    // The setter must refresh the label by itself, as no frame is stepped before the check.
    board->targetMove(0);
    EXPECT_EQ(board->targetMoveText->text(), "-");
}

// Overlays come from the route and not from the tiles: (3, 1) is on the route but has no tile, and
// still gets one.
TEST_F(BoardBuild, HintOverlaysFollowTheRouteInOrderWithNeighbourDirectionsAndStartHidden) {
    Load({".. .. .. ..",
          ".. .. .. ..",
          "N| N- N- ..",
          "S^ .. .. G<"},
         Level::LevelMode::Classic, 0, {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 0}});
    ASSERT_EQ(hintRegion->ChildCount(), 6);
    // Directions point to the previous route cell first, then to the next. For the second point,
    // (0, 1), that is down to (0, 0) and right to (1, 1); the two ends have a single neighbour.
    const std::vector<std::vector<Vec3>> expected = {
        {{0, 1, 0}}, {{0, -1, 0}, {1, 0, 0}}, {{-1, 0, 0}, {1, 0, 0}}, {{-1, 0, 0}, {1, 0, 0}},
        {{-1, 0, 0}, {0, -1, 0}}, {{0, 1, 0}}};
    for (int k = 0; k < 6; ++k) {
        GameObject* o = hintRegion->Child(k);
        auto* hint = o->GetComponent<TileHint>();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->paths, expected[static_cast<size_t>(k)]) << "point " << k;
        EXPECT_EQ(o->localPosition(), hint->localPosition());
        EXPECT_FALSE(o->activeSelf());
        ASSERT_NE(hint->image->sprite(), nullptr);
    }
    // A middle cell with neighbours below and to the right takes the Down-Right picture whatever the order.
    EXPECT_EQ(hintRegion->Child(1)->GetComponent<TileHint>()->image->sprite()->name, "hint_down_right");
    EXPECT_EQ(hintRegion->Child(0)->GetComponent<TileHint>()->image->sprite()->name, "hint_up");
    EXPECT_FALSE(board->hintShowing);
}

TEST_F(BoardBuild, NoHintPathMakesNoOverlays) {
    Load({"S> G<", ".. .."});
    EXPECT_EQ(hintRegion->ChildCount(), 0);
}

TEST_F(BoardBuild, TilePicturesComeFromTheCatalogueByTypeAndPathSetAndFitTheCell) {
    Load({"F .. N- ..",
          ".. N7 .. ..",
          ".. .. .. ..",
          "S> .. .. G<"});
    auto spriteName = [&](int x, int y) {
        Tile* t = TileAt(x, y);
        return t && t->image->sprite() ? t->image->sprite()->name : std::string("<none>");
    };
    EXPECT_EQ(spriteName(0, 0), "start_right");
    EXPECT_EQ(spriteName(3, 0), "goal_left");
    EXPECT_EQ(spriteName(1, 2), "normal_down_left");
    EXPECT_EQ(spriteName(2, 3), "normal_left_right");
    EXPECT_EQ(spriteName(0, 3), "fixed_blank");
    // Paths in the other order pick the same picture.
    TileAt(1, 2)->p->paths = {P::Left, P::Down};
    // Changing the paths does not by itself pick a new picture in this test; UpdateUI makes the
    // tile look it up again.
    TileAt(1, 2)->UpdateUI();
    EXPECT_EQ(spriteName(1, 2), "normal_down_left");
    const Vec2 size = TileAt(1, 2)->gameObject()->GetComponent<RectTransform>()->sizeDelta();
    // The picture is 2.5 units smaller than its cell in both directions, 247.5 here, which leaves
    // a gap between neighbours.
    EXPECT_FLOAT_EQ(size.x, 250 - 2.5f);
    EXPECT_FLOAT_EQ(size.y, 250 - 2.5f);
}

TEST(Catalogue, EveryTileKindAndRouteShapeHasAPictureFromTheManifest) {
    Engine engine;
    LogCapture log;
    MonoUtils* utils = Catalogue::Install(engine);
    ASSERT_EQ(utils->tilePs.size(), utils->tileSprites.size());
    EXPECT_EQ(utils->tilePs.size(), 22u);  // 4 starts, 4 goals, 7 movable and 7 fixed kinds
    for (size_t i = 0; i < utils->tileSprites.size(); ++i) EXPECT_NE(utils->tileSprites[i], nullptr) << i;
    // Four directions give 4 single ends and 6 unordered pairs, 10 in all.
    EXPECT_EQ(utils->hintPaths.size(), 10u);
    for (size_t i = 0; i < utils->hintSprites.size(); ++i) EXPECT_NE(utils->hintSprites[i], nullptr) << i;
    EXPECT_NE(utils->ballSprite, nullptr);
    EXPECT_NE(utils->starSprite, nullptr);
    EXPECT_NE(utils->boardFrameSprite, nullptr);
    // The capture starts before Install, so a complaint logged while the manifest is loaded would
    // be counted here.
    EXPECT_EQ(LinesWith(log, "catalogue"), 0);
    EXPECT_EQ(MonoUtils::instance.get(), utils);
}

TEST(Catalogue, AMissingManifestIsOneLineAndEveryEntryFallsBackToAColour) {
    Engine engine;
    // The asset root must be redirected before Install, which does the loading.
    engine.Service<AssetLoader>().Configure("/nonexistent/glide-marble/assets", std::nullopt);
    LogCapture log;
    MonoUtils* utils = Catalogue::Install(engine);
    // One line in total, not one for each of the 22 kinds. The list of kinds survives without the
    // manifest, and the colours run parallel to it, so an index valid in one is valid in the
    // other.
    EXPECT_EQ(LinesWith(log, "catalogue"), 1);
    EXPECT_EQ(utils->tilePs.size(), 22u);
    for (const auto& s : utils->tileSprites) EXPECT_EQ(s, nullptr);
    EXPECT_EQ(utils->tileColors.size(), utils->tilePs.size());
}

}  // namespace
}  // namespace boardtest
