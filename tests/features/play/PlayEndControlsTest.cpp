// The game scene's controls once play has ended: the blocked ones also look blocked.
#include "GameFixture.h"

namespace gametest {
namespace {

TEST_F(GameTest, ClosingThePathGreysUndoRedoAndHintButLeavesSkipAndReplayUsable) {
    WriteLevel("Classic", 0, 4, kOneMoveLevel);
    SetCurrent("Classic", 0, 4);
    Prefs::unlockedLevel(4);
    EnterGame();
    auto button = [this](std::string_view name) {
        GameObject* o = SceneObject(name);
        return o != nullptr ? o->GetComponent<Button>() : nullptr;
    };
    for (const char* name : {"Undo", "Redo", "Hint", "SkipLevel", "Replay"}) ASSERT_NE(button(name), nullptr) << name;
    EXPECT_TRUE(button("Hint")->interactable());

    Slide(1, 1, 0, -1);
    ASSERT_TRUE(controller()->isComplete);
    // The move just made would otherwise leave undo enabled.
    EXPECT_FALSE(button("Undo")->interactable());
    EXPECT_FALSE(button("Redo")->interactable());
    EXPECT_FALSE(button("Hint")->interactable());
    EXPECT_TRUE(button("SkipLevel")->interactable());
    EXPECT_TRUE(button("Replay")->interactable());

    // Nothing later in the run (the ball, the win dialog) turns them back on.
    Seconds(3);
    EXPECT_FALSE(button("Undo")->interactable());
    EXPECT_FALSE(button("Hint")->interactable());
}

}  // namespace
}  // namespace gametest
