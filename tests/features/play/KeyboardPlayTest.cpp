// Keyboard play on the real game scene: the cursor, a picked-up tile slid by the arrows through the board's
// move rule, the undo, redo and hint keys, Tab focus on a dialog over the board, and the mouse taking over.
#include "GameFixture.h"

#include "engine/ui/FocusNavigator.h"
#include "features/play/BoardKeyboard.h"

#include <vector>

namespace gametest {
namespace {

// 3 x 3: start (0,0) and goal (2,0) on the bottom row, a movable straight at (1,1), a fixed block over it
// at (1,2), so the straight can go down (closing the track), left or right, but never up.
constexpr const char* kBlockedLevel = R"({"mode": "Classic", "size": 3, "targetMove": 1,
 "maps": [{"type": "Start", "paths": ["Right"]}, {"type": "None"}, {"type": "Goal", "paths": ["Left"]},
          {"type": "None"}, {"type": "Normal", "paths": ["Left", "Right"]}, {"type": "None"},
          {"type": "None"}, {"type": "Fixed", "paths": []}, {"type": "None"}],
 "hintPath": [[0, 0], [1, 0], [2, 0]]})";

class KeyboardPlayTest : public GameTest {
protected:
    void Enter(const char* level = kBlockedLevel, int gems = 0) {
        WriteLevel("Classic", 0, 0, level);
        SetCurrent("Classic", 0, 0);
        CurrencyController::SetBalance(gems);
        EnterGame();
        Seconds(0.5);  // the screen fader lifts
    }
    // Keys held together (Ctrl+Z), pressed in one frame and let go in the next; or, `quick`, all
    // pressed and let go (in the same order: Ctrl first) before a frame comes.
    void Keys(const std::vector<KeyCode>& keys, bool quick = false) {
        auto& input = engine.Service<Input>();
        for (KeyCode k : keys) input.PushKey(k, true);
        if (!quick) Step();
        for (KeyCode k : keys) input.PushKey(k, false);
        Step();
    }
    void Key(KeyCode k) { Keys({k}); }
    BoardKeyboard* keyboard() const { return BoardKeyboard::instance.get(); }
    // The straight from (1,1) slid one cell by the keyboard: from the top-left start (shown by the
    // first arrow), down and right.
    void PickUpTheStraight() {
        Key(KeyCode::Down);
        Key(KeyCode::Down);
        Key(KeyCode::Right);
        ASSERT_EQ(keyboard()->cursor(), (GridPos{1, 1}));
        Key(KeyCode::Space);
        ASSERT_EQ(keyboard()->held(), TileAt(1, 1));
    }
};

TEST_F(KeyboardPlayTest, ArrowsMoveTheCursorWithinTheBoardAndShowIt) {
    Enter();
    ASSERT_NE(keyboard(), nullptr);
    EXPECT_FALSE(keyboard()->cursorShown());
    EXPECT_EQ(keyboard()->cursor(), (GridPos{0, 2}));
    Key(KeyCode::Down);  // the first arrow shows the cursor where it is
    EXPECT_TRUE(keyboard()->cursorShown());
    EXPECT_EQ(keyboard()->cursor(), (GridPos{0, 2}));
    GameObject* cursor = SceneObject("KeyboardCursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->activeInHierarchy());
    Key(KeyCode::Left);  // already at the left edge
    Key(KeyCode::Up);    // already on the top row
    EXPECT_EQ(keyboard()->cursor(), (GridPos{0, 2}));
    Key(KeyCode::Right);
    Key(KeyCode::Down);
    EXPECT_EQ(keyboard()->cursor(), (GridPos{1, 1}));
    const auto corners = cursor->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(((corners[0] + corners[2]) * 0.5f - TileAt(1, 1)->gameObject()->position()).Length(), 0, 1e-3);
}

TEST_F(KeyboardPlayTest, APickedUpTileSlidesByTheMoveRuleAndClosesTheTrack) {
    Enter();
    PickUpTheStraight();
    Key(KeyCode::Up);  // the fixed block: the rule refuses, nothing moves, nothing is counted
    Seconds(0.1);
    EXPECT_EQ(TileAt(1, 1), keyboard()->held());
    EXPECT_EQ(board()->currentMove(), 0);
    Key(KeyCode::Down);  // the same slide as a drag: a committed slide that lands in 0.03 s
    EXPECT_TRUE(keyboard()->held()->sliding());
    Seconds(0.1);
    ASSERT_NE(TileAt(1, 0), nullptr);
    EXPECT_EQ(board()->currentMove(), 1);
    EXPECT_EQ(keyboard()->cursor(), (GridPos{1, 0})) << "the cursor follows the tile";
    EXPECT_TRUE(controller()->isComplete);
    EXPECT_EQ(keyboard()->held(), nullptr) << "play has ended: nothing stays picked up";
}

TEST_F(KeyboardPlayTest, OnlyMovableTilesArePickedUpAndSpacePutsThemDown) {
    Enter();
    Key(KeyCode::Down);
    Key(KeyCode::Down);
    Key(KeyCode::Down);
    ASSERT_EQ(keyboard()->cursor(), (GridPos{0, 0}));
    Key(KeyCode::Space);  // the start tile
    EXPECT_EQ(keyboard()->held(), nullptr);
    Key(KeyCode::Up);
    Key(KeyCode::Up);
    Key(KeyCode::Right);
    Key(KeyCode::Return);  // the fixed block
    EXPECT_EQ(keyboard()->held(), nullptr);
    Key(KeyCode::Down);
    Key(KeyCode::Return);
    ASSERT_EQ(keyboard()->held(), TileAt(1, 1));
    Key(KeyCode::Space);
    EXPECT_EQ(keyboard()->held(), nullptr);
    Key(KeyCode::Left);  // the cursor moves again, the tile stays
    EXPECT_EQ(keyboard()->cursor(), (GridPos{0, 1}));
    EXPECT_NE(TileAt(1, 1), nullptr);
}

struct UndoKeys {
    const char* name;
    std::vector<KeyCode> undo, redo;
    bool quick = false;  // Ctrl let go within the frame the letter went down in
};

class KeyboardUndoTest : public KeyboardPlayTest, public ::testing::WithParamInterface<UndoKeys> {};

TEST_P(KeyboardUndoTest, UndoAndRedoKeysPressTheButtons) {
    Enter();
    PickUpTheStraight();
    Key(KeyCode::Right);
    Seconds(0.1);
    ASSERT_NE(TileAt(2, 1), nullptr);
    ASSERT_EQ(board()->currentMove(), 1);
    Keys(GetParam().undo, GetParam().quick);
    Seconds(0.2);
    EXPECT_NE(TileAt(1, 1), nullptr) << "undone";
    EXPECT_EQ(TileAt(2, 1), nullptr);
    Keys(GetParam().redo, GetParam().quick);
    Seconds(0.2);
    EXPECT_NE(TileAt(2, 1), nullptr) << "redone";
    EXPECT_EQ(keyboard()->cursor(), (GridPos{2, 1})) << "the cursor follows the held tile back and forth";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardUndoTest,
                         ::testing::Values(UndoKeys{"Letters", {KeyCode::U}, {KeyCode::R}},
                                           UndoKeys{"Control", {KeyCode::Control, KeyCode::Z}, {KeyCode::Control, KeyCode::Y}},
                                           UndoKeys{"QuickControl", {KeyCode::Control, KeyCode::Z}, {KeyCode::Control, KeyCode::Y}, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(KeyboardPlayTest, HPressesTheHintButton) {
    Enter(kBlockedLevel, 5);
    Key(KeyCode::H);
    EXPECT_TRUE(board()->usedHint);
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
}

TEST_F(KeyboardPlayTest, ADialogOverTheBoardTakesTheKeysAndItsButtonsTheFocus) {
    Enter(kBlockedLevel, 4);
    Key(KeyCode::H);  // four gems are too few: the Shop opens over the board
    ASSERT_NE(currentDialog(), nullptr);
    Seconds(0.5);
    const GridPos before = keyboard()->cursor();
    Key(KeyCode::Down);
    EXPECT_EQ(keyboard()->cursor(), before) << "the board is covered";
    auto& focus = engine.Service<FocusNavigator>();
    Key(KeyCode::Tab);
    GameObject* focused = focus.focused();
    ASSERT_NE(focused, nullptr);
    bool inDialog = false;
    for (GameObject* o = focused; o != nullptr; o = o->parent()) inDialog |= o == currentDialog()->gameObject();
    EXPECT_TRUE(inDialog) << focused->name() << " is not one of the dialog's buttons";
    EXPECT_NE(focused->FindInDescendants("FocusFrame"), nullptr) << "the focus is shown";
    for (GameObject* b : focus.ReachableButtons())
        EXPECT_NE(b->name(), "Undo") << "the game screen's buttons under the dialog cannot take the focus";
}

TEST_F(KeyboardPlayTest, TheMouseHidesTheCursorAndLetsGoOfTheTile) {
    Enter();
    PickUpTheStraight();
    Push(RawPointerEvent::Kind::Down, TileAt(0, 0)->gameObject()->position());
    Push(RawPointerEvent::Kind::Up, TileAt(0, 0)->gameObject()->position());
    EXPECT_FALSE(keyboard()->cursorShown());
    EXPECT_EQ(keyboard()->held(), nullptr);
    // A drag still works as before over the (hidden) cursor.
    Slide(1, 1, 0, -1);
    EXPECT_NE(TileAt(1, 0), nullptr);
}

}  // namespace
}  // namespace gametest
