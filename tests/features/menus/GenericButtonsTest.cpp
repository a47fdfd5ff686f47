// The generic buttons that scene layouts place: where each one leads.
#include "NavFixture.h"

#include "ui/widgets/SceneKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/playerdata/CUtils.h"
#include "ui/dialog/DialogController.h"
#include "ui/dialog/YesNoDialog.h"
#include "ui/scenes/GenericButtons.h"

namespace navtest {
namespace {

// Puts one generic button at a time on the world select canvas, taps it and checks the scene,
// dialog or stored flag that follows. Place looks up the canvas at the time of the call, so after
// a scene change a test has to place a new button and leave the old pointer alone.
class GenericButtons : public NavTest {
protected:
    void SetUp() override {
        Open(content::kWorldSelectScene);
        Settle();
    }
    // A button of this kind on the scene's canvas, ready for a tap after one frame.
    template <class B>
    B* Place() {
        GameObject* o = content::scenekit::Box(engine, engine.Find("Canvas"), "Probe", {0, 0}, {300, 150});
        content::scenekit::Picture(o, nullptr, true);
        o->AddComponent<engine::Button>();
        auto* b = o->AddComponent<B>();
        clock.Step();
        return b;
    }
};

TEST_F(GenericButtons, PlayAndGotoSceneLoadTheirScenes) {
    auto* play = Place<ButtonPlay>();
    EXPECT_EQ(play->gotoIndex, 1);
    // The target is changed after the default has been checked and before the tap. With the fader
    // on, the scene arrives only after Settle, while the second button below needs a single frame.
    play->gotoIndex = content::kLevelSelectScene;
    play->useScreenFader = true;
    Tap(play->gameObject());
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kLevelSelectScene);

    auto* go = Place<ButtonGotoScene>();
    go->sceneIndex = content::kHomeScene;
    Tap(go->gameObject());
    clock.Step();
    EXPECT_EQ(engine.activeSceneIndex(), content::kHomeScene) << "without the fader at once";
}

TEST_F(GenericButtons, ReplayAsksFirstWhenToldToAndReloadsOnYes) {
    auto* replay = Place<ButtonReplay>();
    replay->showConfirmDialog = true;
    // A reload leads to the same scene index, so only a different canvas object shows that the
    // scene was really built again.
    GameObject* canvasBefore = engine.Find("Canvas");
    Tap(replay->gameObject());
    ASSERT_TRUE(DialogController::instance->IsDialogShowing(DialogType::YesNo));
    auto* question = dynamic_cast<YesNoDialog*>(DialogController::instance->current.get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->message->text(), "重新开始游戏？");
    // A full second passes with the question open, long enough for a faded reload to finish if one
    // had been started too early.
    Settle();
    EXPECT_EQ(engine.Find("Canvas"), canvasBefore) << "nothing reloads before the answer";

    question->OnYesClick();
    Settle();
    EXPECT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);
    EXPECT_NE(engine.Find("Canvas"), canvasBefore);
}

TEST_F(GenericButtons, ReplayWithoutQuestionReloadsAtOnce) {
    auto* replay = Place<ButtonReplay>();
    GameObject* canvasBefore = engine.Find("Canvas");
    Tap(replay->gameObject());
    // One frame is enough here: with no question and no fader set, the reload happens at once.
    clock.Step();
    EXPECT_NE(engine.Find("Canvas"), canvasBefore);
}

TEST_F(GenericButtons, PauseAndOpenDialogShowTheirDialogs) {
    auto* pause = Place<ButtonPause>();
    Tap(pause->gameObject());
    EXPECT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Pause));

    // Over an open dialog, an open-dialog button with the default policy shows nothing.
    auto* open = Place<ButtonOpenDialog>();
    open->dialogType = DialogType::Shop;
    // Invoked directly, so the result depends on the dialog policy alone and not on whether a tap
    // can reach a button lying under the open Pause dialog.
    open->button->onClick.Invoke();
    EXPECT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Pause));
    open->dialogShow = DialogShow::REPLACE_CURRENT;
    open->button->onClick.Invoke();
    EXPECT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Shop));
}

TEST_F(GenericButtons, FacebookPageKeepsOnlyTheFlag) {
    auto* like = Place<ButtonFacebookPage>();
    like->facebookPageID = "glidemarble";
    // The store starts in memory for each test, so the flag is unset here and the later true can
    // come only from the tap. The flag is looked up by the same page id the button was given.
    EXPECT_FALSE(CUtils::IsLikedFbPage("glidemarble"));
    Tap(like->gameObject());
    EXPECT_TRUE(CUtils::IsLikedFbPage("glidemarble"));
}

}  // namespace
}  // namespace navtest
