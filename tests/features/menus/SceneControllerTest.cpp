// What every scene controller does, the persistent holder, the screen fader and the back key.
#include "NavFixture.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Application.h"
#include "engine/platform/Notifications.h"
#include "engine/ui/Image.h"
#include "ui/audio/Music.h"
#include "ui/audio/Sound.h"
#include "ui/dialog/DialogController.h"
#include "ui/scenes/GenericButtons.h"
#include "ui/scenes/GameMaster.h"
#include "ui/TemplateNames.h"
#include "ui/scenes/SceneLoading.h"
#include "services/playerdata/CUtils.h"
#include "services/playerdata/CurrencyController.h"
#include "ui/scenes/ScreenFader.h"

namespace navtest {
namespace {

using SceneControllers = NavTest;

// Counts the root objects that carry a GameMaster. One already marked for destruction can still be
// in the root list, so it is skipped; without that test a duplicate on its way out would count as
// a second holder.
int Holders(const engine::Engine& e) {
    int n = 0;
    for (const auto& r : e.roots())
        if (r->GetComponent<GameMaster>() != nullptr && !r->IsDestroying()) ++n;
    return n;
}

// Keeps the raw addresses of the first holder and its three companions and compares them after
// each load. Checking only that an instance exists would also pass if a load had replaced the
// object with a new one.
TEST_F(SceneControllers, TheFirstHolderSurvivesLoadsAndLaterCopiesDestroyThemselves) {
    Open(content::kHomeScene);
    ASSERT_TRUE(GameMaster::instance);
    GameMaster* first = GameMaster::instance.get();
    Sound* sound = Sound::instance.get();
    Music* music = Music::instance.get();
    ScreenFader* fader = ScreenFader::instance.get();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(fader, nullptr);

    // A second holder is made by hand while the first is alive. It gets one step, after which it
    // must be gone or marked for destruction, and the static instance must still point at the
    // first.
    engine.Instantiate(content::kGameMasterTemplate);
    clock.Step();
    EXPECT_EQ(Holders(engine), 1);
    EXPECT_EQ(GameMaster::instance.get(), first);

    // The list ends with the home scene, where the test began, so coming back to the starting
    // scene is checked for duplicates as well.
    for (int scene : {content::kWorldSelectScene, content::kLevelSelectScene, content::kHomeScene}) {
        Open(scene);
        EXPECT_EQ(Holders(engine), 1) << scene;
        EXPECT_EQ(GameMaster::instance.get(), first) << scene;
        EXPECT_EQ(ScreenFader::instance.get(), fader) << scene;
        EXPECT_EQ(Sound::instance.get(), sound) << scene;
        EXPECT_EQ(Music::instance.get(), music) << scene;
    }
}

// A recording plug-in: what the controller scheduled and how often it cancelled.
class RecordedNotifications : public engine::LocalNotifications {
public:
    // Returns the running count as the notification's id, so the first call gives 1 and the second
    // 2. The arguments are dropped because the tests look only at how many were scheduled.
    int SendNotification(double, std::string, std::string, engine::Color, engine::NotificationIcon) override {
        return ++scheduled;
    }
    void CancelAllNotifications() override { ++cancels; }
    int scheduled = 0;
    int cancels = 0;
};

// The return gifts belong to the run, not to the home screen: the persistent holder carries their
// controller, so a run that starts at any menu pays what is due once and schedules one set on leaving,
// however many scenes it passes through.
class StartScene : public NavTest, public testing::WithParamInterface<int> {
protected:
    // The time source set by the test captures its local variable by reference, so it must not
    // outlive the test. Resetting it in the destructor also covers a body that an ASSERT has left
    // early.
    ~StartScene() override { CUtils::SetTimeSource({}); }
};

// The parameter is the scene the run starts at. The test moves a fake clock while the player is
// away, opens that scene, then visits the three menus and quits, comparing the balance and the
// plug-in's counters on the way.
TEST_P(StartScene, PaysTheReturnGiftsOnceAndSchedulesOneSet) {
    double now = 1'800'000'000;
    CUtils::SetTimeSource([&now] { return now; });
    auto recorded = std::make_unique<RecordedNotifications>();
    // The reference is taken before the move because the service owns the plug-in afterwards,
    // while the test still needs to read its counters.
    RecordedNotifications& plugin = *recorded;
    engine.Service<engine::NotificationService>().SetPlugin(std::move(recorded));
    // The leaving time is recorded while the fake clock shows the old value. Only then does the
    // clock jump 100 * 3600 = 360000 seconds, so the next start sees an absence of 100 hours.
    CUtils::SetActionTime("out_game");
    Prefs::noti3Ruby(15);
    now += 100 * 3600;
    // Read before the first scene opens, since the gift of 15 is paid during that opening.
    const int before = CurrencyController::GetBalance();

    Open(GetParam());
    EXPECT_EQ(CurrencyController::GetBalance() - before, 15);
    EXPECT_EQ(plugin.cancels, 1);
    // The scene the run started at is opened again here too. A second payment would make the
    // difference 30 and a second start of the controller would raise the cancel count to 2.
    for (int scene : {content::kHomeScene, content::kLevelSelectScene, content::kWorldSelectScene}) Open(scene);
    EXPECT_EQ(CurrencyController::GetBalance() - before, 15);
    EXPECT_EQ(plugin.cancels, 1);
    // Scheduling happens on quitting, after four scene openings. One set is 6 notifications, so a
    // controller that had been duplicated along the way would show up as a larger number.
    engine.Service<engine::ApplicationService>().NotifyQuit();
    EXPECT_EQ(plugin.scheduled, 6);
}

INSTANTIATE_TEST_SUITE_P(Menus, StartScene,
                         testing::Values(content::kHomeScene, content::kWorldSelectScene, content::kLevelSelectScene));

TEST_F(SceneControllers, TheStartSceneSetsTheFrameRateAndMakesThePersistentCanvasOnce) {
    // Starting from 30 makes the later 60 meaningful: it can only have been set while the home
    // scene opened.
    engine::Application::SetTargetFrameRate(30);
    Open(content::kHomeScene);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    Open(content::kWorldSelectScene);
    Open(content::kHomeScene);
    // The home scene has been built twice by now. Counting the living roots by name would give 2
    // if its controller made a new canvas on each visit.
    int canvases = 0;
    for (const auto& r : engine.roots())
        if (r->name() == "DDOLCameraUI" && !r->IsDestroying()) ++canvases;
    EXPECT_EQ(canvases, 1);
}

// Loads each scene without the usual Open so that two moments can be told apart: the cipher switch
// must have happened when the load returns, the flush only after the first step.
TEST_F(SceneControllers, ControllersSwitchTheStoreToEncipheringAndFlushOnStart) {
    for (int scene : {content::kHomeScene, content::kWorldSelectScene, content::kLevelSelectScene}) {
        // Turned off again in each round, because the setting left by the previous scene would
        // otherwise satisfy the check for this one.
        CPlayerPrefs::useRijndael(false);
        Prefs::currentLevel(scene + 1);
        // Without a pending change the flush check below would pass even if the controller never
        // flushed.
        ASSERT_TRUE(engine::PlayerPrefs::Store().HasUnsavedChanges());
        engine.LoadSceneImmediate(scene);
        EXPECT_TRUE(CPlayerPrefs::IsUsingRijndael()) << "on creation, scene " << scene;
        clock.Step();
        EXPECT_FALSE(engine::PlayerPrefs::Store().HasUnsavedChanges()) << "flushed on start, scene " << scene;
    }
}

TEST_F(SceneControllers, PauseAndResumeFlushTheSettings) {
    Open(content::kWorldSelectScene);
    auto& app = engine.Service<engine::ApplicationService>();
    // Pausing writes 3 and resuming writes 4, so each notification has a fresh change of its own
    // to flush.
    for (bool paused : {true, false}) {
        Prefs::currentLevel(paused ? 3 : 4);
        app.NotifyPause(paused);
        EXPECT_FALSE(engine::PlayerPrefs::Store().HasUnsavedChanges()) << paused;
    }
}

class Fader : public NavTest {
protected:
    // The three pointers are fetched once and used across later loads. This works because the
    // fader belongs to the persistent holder and is not rebuilt with the scenes. A failed ASSERT
    // in SetUp keeps the test body from running with a null fader.
    void SetUp() override {
        Open(content::kHomeScene);
        fader = ScreenFader::instance.get();
        ASSERT_NE(fader, nullptr);
        cover = fader->GetComponent<engine::Image>();
        anim = fader->GetComponent<engine::Animator>();
    }
    ScreenFader* fader = nullptr;
    engine::Image* cover = nullptr;
    engine::Animator* anim = nullptr;
};

// The callback is bracketed in time: not yet called 0.02 s before the duration is up, called by
// 0.01 s after it. Afterwards the cover stays fully opaque, since nothing has asked it to fade in.
TEST_F(Fader, FadeOutCoversAtOnceAndCompletesAfterItsDuration) {
    EXPECT_FALSE(cover->enabled());
    bool done = false;
    fader->FadeOut([&] { done = true; });
    EXPECT_TRUE(cover->enabled());
    clock.Advance(ScreenFader::DURATION - 0.02);
    EXPECT_FALSE(done);
    clock.Advance(0.03);
    EXPECT_TRUE(done);
    EXPECT_EQ(anim->currentStateName(), ScreenFader::kOutState);
    EXPECT_FLOAT_EQ(cover->color.a, 1.f);
}

// The cover stays enabled for the length of the fade and is switched off at its end, so an alpha
// of 0 alone is not enough. The earlier FadeOut supplies the cover that is to be removed.
TEST_F(Fader, FadeInUncoversAfterItsDuration) {
    fader->FadeOut();
    clock.Advance(0.5);
    bool done = false;
    fader->FadeIn([&] { done = true; });
    clock.Advance(ScreenFader::DURATION - 0.02);
    EXPECT_FALSE(done);
    EXPECT_TRUE(cover->enabled());
    clock.Advance(0.03);
    EXPECT_TRUE(done);
    EXPECT_FALSE(cover->enabled());
    EXPECT_FLOAT_EQ(cover->color.a, 0.f);
}

// A faded load has two halves. The old scene stays active until the fade out ends, then the new
// one is active under a dark cover, and a second fade of the same length reveals it.
TEST_F(Fader, AFadedLoadRevealsTheNewSceneAndAPlainLoadLeavesTheFaderAlone) {
    SceneLoading::LoadScene(content::kWorldSelectScene, true);
    clock.Advance(ScreenFader::DURATION - 0.02);
    EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene);
    clock.Advance(0.03);
    ASSERT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);
    EXPECT_TRUE(cover->enabled()) << "still dark right after the load";
    clock.Advance(ScreenFader::DURATION + 0.02);
    EXPECT_FALSE(cover->enabled());

    // Without the fade one step is enough to change scenes. The animator must also stay out of its
    // covering state, which shows that no fade was started behind the disabled image.
    SceneLoading::LoadScene(content::kLevelSelectScene, false);
    clock.Step();
    EXPECT_EQ(engine.activeSceneIndex(), content::kLevelSelectScene);
    EXPECT_FALSE(cover->enabled());
    EXPECT_NE(anim->currentStateName(), ScreenFader::kOutState);
}

// The scene index is the same before and after a reload, so it proves nothing alone. A different
// Canvas object shows that the scene was really built again.
TEST_F(Fader, ReloadLoadsTheActiveSceneAgain) {
    Open(content::kWorldSelectScene);
    GameObject* before = engine.Find("Canvas");
    SceneLoading::ReloadScene(true);
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);
    EXPECT_NE(engine.Find("Canvas"), before);
}

using BackKey = NavTest;

TEST_F(BackKey, LeavesEachSelectScreenForTheOneBefore) {
    Open(content::kLevelSelectScene);
    PressKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);
    PressKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene);
}

// The same key is pressed twice. The first press may only close the dialog, and the second, with
// no dialog left, has to leave for the home screen.
TEST_F(BackKey, WithADialogOpenClosesOnlyTheDialog) {
    Open(content::kWorldSelectScene);
    ASSERT_TRUE(DialogController::instance);
    ASSERT_NE(DialogController::instance->ShowYesNoDialog({}, "重新开始游戏？", {}, {}, DialogShow::STACK), nullptr);
    clock.Step();
    ASSERT_TRUE(DialogController::instance->IsDialogShowing());
    PressKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
    PressKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene);
}

TEST_F(BackKey, ADialogThatClosedAtOnceInTheSameFrameStillUsedThePress) {
    Open(content::kWorldSelectScene);
    // A dialog without a hide clip leaves the stack inside its own step; a navigator stepped after
    // it must still see that this press belonged to the dialog.
    engine.RegisterTemplate("BareDialog", [](engine::Engine& e, GameObject* parent) {
        GameObject* o = e.CreateObject("BareDialog", parent);
        o->AddComponent<Dialog>()->enableEscape = true;
        return o;
    });
    ASSERT_TRUE(DialogController::instance);
    // Points the Settings slot at the bare template, so the ordinary ShowDialog call builds the
    // dialog that has no hide clip.
    DialogController::instance->baseDialogs[static_cast<int>(DialogType::Settings)] = "BareDialog";
    DialogController::instance->ShowDialog(DialogType::Settings, DialogShow::REPLACE_CURRENT);
    // This navigator is created after the dialog and listens for the same key. If the press got
    // through to it, the active scene would become the home scene, which the last check rules out.
    auto* leave = engine.CreateObject("Leave")->AddComponent<GotoScene>();
    leave->sceneIndex = content::kHomeScene;
    leave->useKeyCode = true;
    clock.Step();
    ASSERT_TRUE(DialogController::instance->IsDialogShowing());

    PressKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
    EXPECT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);
}

}  // namespace
}  // namespace navtest
