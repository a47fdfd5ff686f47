// World select and level select turn the stored progress into what the player can pick.
#include "NavFixture.h"

#include "engine/backend/sdl/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/dialog/DialogController.h"
#include "features/worlds/UnlockPackageDialog.h"
#include "features/levels/LevelButton.h"
#include "features/levels/SelectLevelControler.h"
#include "features/worlds/WorldController.h"
#include "features/worlds/WorldItem.h"

#include <fmt/format.h>

#include <cmath>


namespace navtest {
namespace {

using SelectScreens = NavTest;

WorldItem* Item(const NavTest&, GameObject* card) { return card->GetComponent<WorldItem>(); }

// Looks a level button up by its zero-based number and gives null if there is none. A scene with a
// Canvas has to be loaded first.
LevelButton* Cell(const engine::Engine& e, int level) {
    GameObject* o = e.Find("Canvas")->FindChild(fmt::format("Scroll/Content/Level_{}", level));
    return o != nullptr ? o->GetComponent<LevelButton>() : nullptr;
}

// Prefs hold no unlocks here, only the mode. World 0 must be open all the same, and the lock
// picture must agree with IsUnlocked on each card.
TEST_F(SelectScreens, OnlyTheFirstWorldIsOpenOnAFreshInstall) {
    Prefs::currentMode("Classic");
    Open(content::kWorldSelectScene);
    for (int w = 0; w < 4; ++w) {
        WorldItem* item = Item(*this, UI(fmt::format("Worlds/World_{}", w)));
        EXPECT_EQ(item->World(), w);
        EXPECT_EQ(item->IsUnlocked(), w == 0) << w;
        EXPECT_EQ(item->lockedImage->activeSelf(), w != 0) << w;
    }
    EXPECT_EQ(Item(*this, UI("Worlds/World_0"))->progress->text(), "0/60");
}

// The two modes are given different unlocks on purpose. World 2 is opened in Classic only, so its
// card must stay locked in Star. The stored level doubles as the number passed: 12 reads as
// "12/60" and 60 as "60/60".
TEST_F(SelectScreens, ProgressAndUnlocksFollowTheCurrentModeOnly) {
    Prefs::SetUnlockedLevel("Star", 0, 60);
    Prefs::SetUnlockedLevel("Star", 1, 12);
    Prefs::UnlockWorld("Star", 1);
    Prefs::UnlockWorld("Classic", 2);
    Prefs::currentMode("Star");
    Open(content::kWorldSelectScene);
    EXPECT_EQ(Item(*this, UI("Worlds/World_0"))->progress->text(), "60/60");
    EXPECT_EQ(Item(*this, UI("Worlds/World_1"))->progress->text(), "12/60");
    EXPECT_FALSE(Item(*this, UI("Worlds/World_2"))->IsUnlocked());

    // A world opened while the screen shows (the unlock dialog's reward) appears on refresh.
    Prefs::UnlockWorld("Star", 3);
    ASSERT_TRUE(WorldController::instance);
    // The cards do not have to notice the new unlock by themselves; UpdateUI reads the stored
    // state again.
    WorldController::instance->UpdateUI();
    WorldItem* w3 = Item(*this, UI("Worlds/World_3"));
    EXPECT_TRUE(w3->IsUnlocked());
    EXPECT_FALSE(w3->lockedImage->activeSelf());
    EXPECT_EQ(w3->progress->text(), "0/60");
}

// Cards start more than 1000 units to the right. After 0.1 + 0.25 + 0.02 = 0.37 s the first has
// arrived while the last is still on its way, and by 0.67 s the last is in place too. A common
// start for all four would fail the middle check.
TEST_F(SelectScreens, WorldItemsSlideInOneAfterAnother) {
    Open(content::kWorldSelectScene);
    GameObject* first = UI("Worlds/World_0");
    GameObject* last = UI("Worlds/World_3");
    EXPECT_GT(first->localPosition().x, 1000.f);
    clock.Advance(0.1 + 0.25 + 0.02);
    EXPECT_NEAR(first->localPosition().x, 0.f, 1e-3f);
    EXPECT_GT(last->localPosition().x, 0.f);
    clock.Advance(0.3);
    EXPECT_NEAR(last->localPosition().x, 0.f, 1e-3f);
}

TEST_F(SelectScreens, ALockedWorldOpensTheUnlockPathInsteadOfLevelSelect) {
    Prefs::currentMode("Classic");
    Open(content::kWorldSelectScene);
    // The cards begin the scene far to the right, so the test waits for them to arrive before
    // tapping one.
    Settle();
    Tap(UI("Worlds/World_2"));
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);
    // The tap must not choose the locked world, so the stored current world is still 0 while the
    // dialog holds index 2. The text shown to the player counts from one and says 3.
    EXPECT_EQ(Prefs::currentWorld(), 0);
    ASSERT_TRUE(DialogController::instance);
    ASSERT_TRUE(DialogController::instance->IsDialogShowing(DialogType::UnlockPackage));
    auto* dialog = dynamic_cast<UnlockPackageDialog*>(DialogController::instance->current.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->worldIndex, 2);
    Settle();
    // It names the world it opens, as its card does.
    EXPECT_EQ(dialog->message->text(), "观看一段视频，\n即可解锁世界 3");

    // The watched video opens that world in this mode only, and the card shows it at once.
    dialog->OnVideoEarned();
    Settle();
    WorldItem* item = Item(*this, UI("Worlds/World_2"));
    EXPECT_TRUE(item->IsUnlocked());
    EXPECT_FALSE(item->lockedImage->activeSelf());
    EXPECT_EQ(item->progress->text(), "0/60");
    EXPECT_FALSE(Prefs::IsWorldUnlocked("Star", 2));
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
    // The same card now leads on to level select, and only this tap stores world 2 as the current
    // one.
    Tap(item->gameObject());
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kLevelSelectScene);
    EXPECT_EQ(Prefs::currentWorld(), 2);
}

TEST_F(SelectScreens, LevelButtonsShowPassedCurrentAndLockedWithStars) {
    Prefs::currentMode("Classic");
    Prefs::currentWorld(1);
    Prefs::UnlockWorld("Classic", 1);
    // An unlocked level of 7 splits the world in three: levels 0 to 6 are passed, 7 is the current
    // one and 8 to 59 are locked. The cases below take samples from each group, including the
    // first and the last level.
    Prefs::SetUnlockedLevel("Classic", 1, 7);
    Prefs::SetNumStar(1, 3, 2);
    Prefs::SetNumStar(1, 4, 3);
    Open(content::kLevelSelectScene);

    struct Case {
        int level;
        bool interactable, nameShown, starsBackShown, starsShown;
        int stars;
    };
    // Level 0 is passed but has no stored stars, so its star group is shown with all three stars
    // off. Level 7 shows the empty backing without the group, and locked levels hide both along
    // with the name.
    for (const Case& c : {Case{3, true, true, true, true, 2}, Case{4, true, true, true, true, 3},
                          Case{0, true, true, true, true, 0}, Case{7, true, true, true, false, 0},
                          Case{8, false, false, false, false, 0}, Case{59, false, false, false, false, 0}}) {
        LevelButton* b = Cell(engine, c.level);
        ASSERT_NE(b, nullptr) << c.level;
        // The label is filled in even on locked buttons, where it is hidden. It counts from one,
        // so level 7 reads "8".
        EXPECT_EQ(b->levelName->text(), std::to_string(c.level + 1));
        EXPECT_EQ(b->GetComponent<engine::Button>()->interactable(), c.interactable) << c.level;
        EXPECT_EQ(b->levelName->gameObject()->activeSelf(), c.nameShown) << c.level;
        EXPECT_EQ(b->starsBack->activeSelf(), c.starsBackShown) << c.level;
        EXPECT_EQ(b->stars->activeSelf(), c.starsShown) << c.level;
        // Stars light up in order: a rating of 2 turns on the first and second and leaves the
        // third off.
        EXPECT_EQ(b->star1->activeSelf(), c.stars > 0) << c.level;
        EXPECT_EQ(b->star2->activeSelf(), c.stars > 1) << c.level;
        EXPECT_EQ(b->star3->activeSelf(), c.stars > 2) << c.level;
        const auto& expected = c.level < 7 ? b->passed : c.level == 7 ? b->current : b->locked;
        EXPECT_EQ(b->background->sprite(), expected) << c.level;
    }

    // A locked level ignores taps; the current one plays.
    Tap(Cell(engine, 8)->gameObject());
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kLevelSelectScene);
    Tap(Cell(engine, 7)->gameObject());
    Settle();
    // One entry in the list also proves that the earlier tap on locked level 8 did not start a
    // game. The entry holds mode, world and level.
    EXPECT_EQ(played, (std::vector<PlayedLevel>{{"Classic", 1, 7}}));
}

TEST_F(SelectScreens, LevelSelectScrollsTheCurrentLevelIntoView) {
    struct Case {
        int unlocked;
        int shown;  // the button whose row must be in view
    };
    // The cases cover the top of the list, the middle and a finished world. With 60 levels passed
    // there is no button 60 to scroll to, so the last one, 59, has to be in view.
    for (const Case& c : {Case{0, 0}, Case{32, 32}, Case{60, 59}}) {
        Prefs::currentMode("Star");
        Prefs::currentWorld(0);
        Prefs::SetUnlockedLevel("Star", 0, c.unlocked);
        Open(content::kLevelSelectScene);
        auto* controller = engine.FindComponent<SelectLevelControler>();
        ASSERT_NE(controller, nullptr);
        const float view = controller->scrollRect->size().y;
        const float content = controller->scrollContent->size().y;
        // Raising the content moves it up past the viewport, so 0 is the top of the list and the
        // content height minus the view height is the bottom. The offset must stay between the
        // two.
        const float offset = controller->scrollContent->gameObject()->localPosition().y;
        EXPECT_GE(offset, 0.f);
        EXPECT_LE(offset, content - view + 1e-3f);
        // The button's centre lies inside the viewport (its local y is below the content's top).
        const float y = Cell(engine, c.shown)->gameObject()->localPosition().y + offset;
        // Button positions are negative below the content's top. With a view 1000 high, for
        // example, a button at -1500 and an offset of 900 lands at -600, which lies between -1000
        // and 0 and is visible.
        EXPECT_LT(y, 0.f) << c.unlocked;
        EXPECT_GT(y, -view) << c.unlocked;
        if (c.unlocked == 60) {
            EXPECT_NEAR(offset, content - view, 1e-3f);
            for (int l = 0; l < 60; ++l) EXPECT_EQ(Cell(engine, l)->background->sprite(), Cell(engine, l)->passed);
        }
    }
}

TEST_F(SelectScreens, ThreeWheelNotchesOverLevelSelectMoveTheListWithNoOtherInput) {
    Prefs::currentMode("Classic");
    Prefs::currentWorld(0);
    Open(content::kLevelSelectScene);
    auto* controller = engine.FindComponent<SelectLevelControler>();
    ASSERT_NE(controller, nullptr);
    // The mouse came to rest over the list, and whatever moves as the screen opens has stopped.
    const Vec2 over = WindowPoint(Cell(engine, 5)->gameObject());
    // The pointer is put over the list before the wait, so the wheel events later are the only new
    // input.
    Pointer(engine::RawPointerEvent::Kind::Move, over);
    clock.Advance(2.0);
    // An infinite wait means the engine has nothing left to animate. Only from this state can the
    // test show that the wheel itself wakes the screen up.
    ASSERT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded())) << "the screen does not rest";
    const float before = controller->scrollContent->gameObject()->localPosition().y;

    // The notches as SDL reports them, towards the player (down the list).
    engine::SdlInputTranslator sdl;
    sdl.SetOutputSize(1080, 1920);
    for (int notch = 0; notch < 3; ++notch) {
        // Zeroing the event leaves its direction field at SDL's normal setting, so a y of -1 means
        // towards the player.
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = -1;
        e.wheel.mouseX = static_cast<Sint32>(over.x);
        e.wheel.mouseY = static_cast<Sint32>(over.y);
        ASSERT_TRUE(sdl.Translate(e, engine.Service<engine::Input>()));
    }
    // The request for a frame must exist before any step is taken; a loop that sleeps until the
    // next needed frame would otherwise leave the notches waiting.
    EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0) << "the wheel asks for no frame";
    clock.Step();
    EXPECT_GT(controller->scrollContent->gameObject()->localPosition().y, before) << "the list did not move";
}

}  // namespace
}  // namespace navtest
