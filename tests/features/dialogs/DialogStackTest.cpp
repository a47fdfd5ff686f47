// The dialog framework: show policies, the stack, the closing notices, animation timing and the back key.
#include "DialogsFixture.h"

#include "ui/dialog/DialogLook.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "ui/dialog/DialogOverlay.h"
#include "ui/dialog/OkDialog.h"
#include "features/dialogs/PauseDialog.h"
#include "features/play/GameScene.h"
#include "features/worlds/WorldSelectScene.h"
#include "ui/dialog/YesNoDialog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace dialogstest {
namespace {

// Most tests show copies made by the controller and move the clock through their clips. They
// compare three things: the controller's current dialog, its stack from bottom to top, and the
// notices, which record in order when dialogs opened and when the stack ran empty.
class DialogStackTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // A dialog without any animation: its close completes at once.
        engine.RegisterTemplate("Bare", [](Engine& e, GameObject* parent) {
            GameObject* o = e.CreateObject("Bare", parent);
            o->AddComponent<Dialog>();
            return o;
        });
        // An object without a Dialog component, for the test of wrong templates.
        engine.RegisterTemplate("NotADialog", [](Engine& e, GameObject* parent) { return e.CreateObject("Plain", parent); });
        controller = MakeController();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the
        // controller unchecked.
        ASSERT_NE(controller, nullptr);
        controller->onDialogsOpened.Add([this] { notices.push_back("opened"); });
        controller->onDialogsClosed.Add([this] { notices.push_back("closed"); });
        Step();
    }

    // Makes a new copy at each call. If the policy refuses it, the copy is already being
    // destroyed, so the returned pointer is of use only when the dialog was really shown.
    Dialog* Show(DialogType type, DialogShow option) {
        Dialog* d = controller->GetDialog(type);
        controller->ShowDialog(d, option);
        return d;
    }
    // Looks at root objects only. Destroyed ones are left out because they stay in the scene for a
    // while after Destroy.
    int Count(std::string_view name) {
        int n = 0;
        for (const auto& r : engine.roots())
            if (r->name() == name && !r->IsDestroying()) ++n;
        return n;
    }
    // Bottom first, so the newest dialog is last. Dialogs that are still hiding are included.
    std::vector<Dialog*> Stack() {
        std::vector<Dialog*> out;
        for (const auto& h : controller->dialogs) out.push_back(h.get());
        return out;
    }

    DialogController* controller = nullptr;
    std::vector<std::string> notices;
};

TEST_F(DialogStackTest, TemplatesOfEveryGenericDialogAreInTheController) {
    for (DialogType t : {DialogType::Pause, DialogType::YesNo, DialogType::Ok, DialogType::Shop, DialogType::QuitGame,
                         DialogType::RateGame})
        EXPECT_EQ(controller->baseDialogs[static_cast<size_t>(t)], DialogTypeName(t));
    // Settings has no template here, which leaves its slot free for tests that put a template of
    // their own in it.
    EXPECT_TRUE(controller->baseDialogs[static_cast<size_t>(DialogType::Settings)].empty());
    EXPECT_EQ(DialogController::instance.get(), controller);
}

// The generic and the game's templates: each goes into the slot of its kind, and its copies carry the
// kind's name and type.
TEST_F(DialogsTest, EveryTemplateFillsTheSlotOfItsKindAndItsCopiesCarryTheKindsName) {
    content::RegisterGameDialogTemplates(engine);
    content::RegisterWorldDialogTemplates(engine);
    DialogController* controller = MakeController();
    ASSERT_NE(controller, nullptr);
    const std::set<DialogType> withTemplate = {
        DialogType::QuitGame, DialogType::Pause, DialogType::YesNo,         DialogType::Ok,        DialogType::Shop,
        DialogType::RateGame, DialogType::Win,   DialogType::UnlockPackage, DialogType::SkipLevel,
    };
    // Goes through every kind, so a template missing from the set above fails as well: its slot
    // would not be empty.
    for (int value = 0; value < kDialogTypeCount; ++value) {
        const auto kind = static_cast<DialogType>(value);
        const std::string_view name = DialogTypeName(kind);
        const std::string& slot = controller->baseDialogs[static_cast<size_t>(value)];
        if (!withTemplate.contains(kind)) {
            EXPECT_TRUE(slot.empty()) << name;
            continue;
        }
        EXPECT_EQ(slot, name);
        Dialog* d = controller->GetDialog(kind);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(d->gameObject()->name(), name);
        EXPECT_EQ(d->dialogType, kind);
        // GetDialog only makes the copy. One that is never shown is not on the stack, so nothing
        // else would remove it.
        engine.Destroy(d->gameObject());
    }
}

TEST_F(DialogStackTest, ShowPlaysTheShowClipAndRaisesOpened) {
    std::vector<Dialog*> opened;
    Dialog* d = controller->GetDialog(DialogType::Ok);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->dialogType, DialogType::Ok);
    d->onDialogOpened.Add([&](Dialog* x) { opened.push_back(x); });
    // Both notices are raised inside this call, before a frame has passed; the animator reaches
    // its Show state only with the next step.
    controller->ShowDialog(d, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_TRUE(d->IsShowing());
    EXPECT_EQ(opened, std::vector<Dialog*>{d});
    EXPECT_EQ(notices, std::vector<std::string>{"opened"});
    Step();
    EXPECT_EQ(d->anim->currentStateName(), "Show");
    Seconds(content::kDialogShowSeconds);
    EXPECT_TRUE(d->IsIdle());
}

TEST_F(DialogStackTest, CloseWaitsForTheHideClipThenRaisesClosedBeforeDestroyAndCompleteAfter) {
    Dialog* d = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Seconds(content::kDialogShowSeconds);
    ASSERT_TRUE(d->IsIdle());
    std::vector<std::string> order;
    // A handle turns null once the object is gone, where a plain pointer would be left dangling.
    Handle<GameObject> object(d->gameObject());
    // Each handler notes whether the object was already being destroyed when it ran. The right
    // order therefore reads closed, complete, and a notice on the wrong side of the destruction
    // changes its word.
    d->onDialogClosed.Add([&](Dialog* x) { order.push_back(x->gameObject()->IsDestroying() ? "closed-late" : "closed"); });
    d->onDialogCompleteClosed.Add([&] { order.push_back(object->IsDestroying() ? "complete" : "complete-early"); });
    d->Close();
    EXPECT_FALSE(d->IsShowing());
    Step();
    EXPECT_EQ(d->anim->currentStateName(), "Hide");
    // With the step after Close this makes the hide time less one frame, so nothing may have been
    // raised yet and the controller still counts the dialog as showing. The two frames after it
    // pass the end.
    Seconds(content::kDialogHideSeconds - 2 * kFrame);
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(controller->IsDialogShowing());
    Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "complete"}));
    // Destruction takes effect a frame later; only now are the handle and the stack empty.
    Step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(controller->IsDialogShowing());
    EXPECT_TRUE(controller->dialogs.empty());
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(DialogStackTest, CloseDuringTheShowClipCompletesAtOnce) {
    Dialog* d = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Step();
    ASSERT_EQ(d->anim->currentStateName(), "Show");
    Handle<GameObject> object(d->gameObject());
    d->Close();
    // No step since Close: the show clip was not over, so there is no hide clip to wait for.
    EXPECT_TRUE(object->IsDestroying());
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(DialogStackTest, CloseOnADialogThatIsNotShowingDoesNothing) {
    Dialog* d = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Seconds(content::kDialogShowSeconds);
    int closed = 0;
    d->onDialogClosed.Add([&](Dialog*) { ++closed; });
    // The first call already ends IsShowing, and that is what makes the second one do nothing.
    d->Close();
    d->Close();  // already closing
    Seconds(1);
    EXPECT_EQ(closed, 1);

    Dialog* lower = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Show(DialogType::YesNo, DialogShow::STACK);
    // A dialog hidden under another is not showing either, so closing it must neither remove it
    // from the stack nor bring it back.
    ASSERT_FALSE(lower->gameObject()->activeSelf());
    lower->Close();  // hidden by STACK
    Seconds(1);
    EXPECT_EQ(Stack().size(), 2u);
    EXPECT_FALSE(lower->gameObject()->activeSelf());
}

TEST_F(DialogStackTest, DontShowIfOthersShowingDestroysTheNewCopyUnseen) {
    Dialog* open = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    notices.clear();
    // This overload is given no policy and has to behave like DONT_SHOW_IF_OTHERS_SHOWING.
    controller->ShowDialog(static_cast<int>(DialogType::YesNo));
    // Counted without a step, so the refused copy must be marked for destruction within the call.
    EXPECT_EQ(Count("YesNo"), 0);
    EXPECT_EQ(controller->current.get(), open);
    EXPECT_TRUE(open->IsShowing());
    EXPECT_EQ(Stack(), std::vector<Dialog*>{open});
    EXPECT_TRUE(notices.empty());
}

TEST_F(DialogStackTest, StackHidesTheCurrentAndClosingTheTopShowsItAgain) {
    Dialog* pause = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    Seconds(content::kDialogShowSeconds);
    Dialog* question = Show(DialogType::YesNo, DialogShow::STACK);
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    // Hidden is not closed: the pause dialog stops showing but keeps its place at the bottom of
    // the stack.
    EXPECT_FALSE(pause->IsShowing());
    EXPECT_EQ(Stack(), (std::vector<Dialog*>{pause, question}));
    Seconds(content::kDialogShowSeconds);
    notices.clear();
    question->Close();
    // The extra frame carries the clock past the end of the hide clip, when the dialog below comes
    // back.
    Seconds(content::kDialogHideSeconds + kFrame);
    EXPECT_EQ(controller->current.get(), pause);
    EXPECT_TRUE(pause->gameObject()->activeSelf());
    EXPECT_TRUE(pause->IsShowing());
    EXPECT_EQ(Stack(), std::vector<Dialog*>{pause});
    // Shown again through its show clip; the stack's emptiness was never reported.
    EXPECT_EQ(notices, std::vector<std::string>{"opened"});
}

TEST_F(DialogStackTest, PauseReplayAskedNoBringsThePauseDialogBack) {
    Dialog* pause = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    Seconds(content::kDialogShowSeconds);
    Click(pause->gameObject(), "Panel/Replay");
    auto* question = dynamic_cast<YesNoDialog*>(controller->current.get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->message->text(), "重新开始游戏？");
    // The question is stacked on the pause dialog instead of replacing it, which is what lets No
    // lead back to it.
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    Seconds(content::kDialogShowSeconds);
    Click(question->gameObject(), "Panel/No");
    Seconds(content::kDialogHideSeconds + kFrame);
    EXPECT_EQ(controller->current.get(), pause);
    EXPECT_TRUE(pause->gameObject()->activeSelf());
    // Answering No must not have started the replay's scene load.
    EXPECT_FALSE(engine.SceneLoadPending());
}

TEST_F(DialogStackTest, ReplaceCurrentWithAHideClipLeavesTheStackWhenItsHidingEnds) {
    Dialog* first = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Seconds(content::kDialogShowSeconds);
    Dialog* second = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    EXPECT_EQ(controller->current.get(), second);
    EXPECT_TRUE(first->IsClosing());
    // The replaced dialog stays on the stack while its hide clip runs, although the current one is
    // already the new dialog.
    EXPECT_EQ(Stack(), (std::vector<Dialog*>{first, second}));
    Seconds(content::kDialogHideSeconds + kFrame);
    EXPECT_EQ(Stack(), std::vector<Dialog*>{second});
    EXPECT_EQ(controller->current.get(), second);
    // No closed notice, since the stack held at least one dialog throughout.
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "opened"}));
}

TEST_F(DialogStackTest, AReplacedDialogStillHidingIsNotShownAgainAndTheLastToLeaveReportsClosed) {
    Dialog* first = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Seconds(content::kDialogShowSeconds);
    Dialog* second = Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    Step();
    Handle<GameObject> firstObject(first->gameObject());
    second->Close();  // mid show clip: at once, while the first still hides
    // Only the current dialog counts here. The first is still on the stack, but on its way out,
    // and the closed notice waits for it.
    EXPECT_FALSE(controller->IsDialogShowing());
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "opened"}));
    Seconds(content::kDialogHideSeconds + kFrame);
    EXPECT_FALSE(firstObject);
    EXPECT_TRUE(controller->dialogs.empty());
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "opened", "closed"}));
}

TEST_F(DialogStackTest, ReplaceCurrentWithoutAHideClipClosesSynchronouslyAndShowsTheOneBelowAgain) {
    // The bare dialog has no hide clip, so replacing it finishes its close inside the call that
    // shows the next one.
    controller->baseDialogs[static_cast<size_t>(DialogType::Settings)] = "Bare";
    Dialog* bottom = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Dialog* bare = Show(DialogType::Settings, DialogShow::STACK);
    ASSERT_TRUE(bare->IsShowing());
    notices.clear();
    Dialog* top = Show(DialogType::YesNo, DialogShow::REPLACE_CURRENT);
    EXPECT_TRUE(bare->gameObject()->IsDestroying());
    EXPECT_TRUE(bottom->gameObject()->activeSelf());
    EXPECT_EQ(Stack(), (std::vector<Dialog*>{bottom, top}));
    EXPECT_EQ(controller->current.get(), top);
    // One opened for the bottom dialog, which returns when the bare one goes, and one for the new
    // dialog shown over it. The bottom one stays active underneath.
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "opened"}));

    // With nothing below, the stack runs empty for a moment: closed, then opened.
    controller->CloseCurrentDialog();
    Seconds(1);
    controller->CloseCurrentDialog();
    Seconds(1);
    Show(DialogType::Settings, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    notices.clear();
    Show(DialogType::Ok, DialogShow::REPLACE_CURRENT);
    EXPECT_EQ(notices, (std::vector<std::string>{"closed", "opened"}));
}

TEST_F(DialogStackTest, OverCurrentKeepsTheLowerDialogVisibleAndBackClosesOnlyTheTop) {
    Dialog* lower = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Seconds(content::kDialogShowSeconds);
    Dialog* upper = Show(DialogType::YesNo, DialogShow::OVER_CURRENT);
    EXPECT_TRUE(lower->gameObject()->activeSelf());
    // Unlike STACK, this policy leaves the lower dialog showing, so it must be kept from answering
    // the back key as well.
    EXPECT_TRUE(lower->IsShowing());
    Seconds(content::kDialogShowSeconds);
    PressBack();
    EXPECT_TRUE(upper->IsClosing());
    EXPECT_TRUE(lower->IsShowing());
    EXPECT_FALSE(lower->IsClosing());
    Seconds(content::kDialogHideSeconds + kFrame);
    EXPECT_EQ(controller->current.get(), lower);
    // Waits out a show clip, because closing during one would complete at once instead of hiding.
    Seconds(content::kDialogShowSeconds);
    PressBack();
    EXPECT_TRUE(lower->IsClosing());
}

TEST_F(DialogStackTest, BackKeyClosesOnlyDialogsThatAllowIt) {
    Dialog* d = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    d->enableEscape = false;
    Seconds(content::kDialogShowSeconds);
    PressBack();
    // The same dialog ignores the key and then obeys it; only its own flag has changed.
    EXPECT_TRUE(d->IsShowing());
    d->enableEscape = true;
    PressBack();
    EXPECT_FALSE(d->IsShowing());
}

TEST_F(DialogStackTest, OneBackPressClosesOneDialogEvenWhenTheOneBelowReturnsAtOnce) {
    controller->baseDialogs[static_cast<size_t>(DialogType::Settings)] = "Bare";
    Dialog* lower = Show(DialogType::Settings, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Show(DialogType::Settings, DialogShow::STACK);
    // The bare top closes within this press and the lower dialog is current again in the same
    // frame. It must not take the same press as its own, so it needs a second one.
    PressBack();
    EXPECT_EQ(controller->current.get(), lower);
    EXPECT_TRUE(lower->IsShowing());
    PressBack();
    EXPECT_FALSE(controller->IsDialogShowing());
}

TEST_F(DialogStackTest, CloseDialogActsOnlyOnTheCurrentDialogOfThatType) {
    Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Dialog* pause = Show(DialogType::Pause, DialogShow::STACK);
    // Ok is on the stack but hidden under Pause. Asking for it closes neither: not Ok, because it
    // is not current, and not Pause, because its type differs.
    controller->CloseDialog(DialogType::Ok);
    EXPECT_TRUE(pause->IsShowing());
    EXPECT_TRUE(controller->IsDialogShowing(DialogType::Pause));
    EXPECT_FALSE(controller->IsDialogShowing(DialogType::Ok));
    controller->CloseDialog(DialogType::Pause);
    EXPECT_FALSE(pause->IsShowing());
}

TEST_F(DialogStackTest, OverlayFollowsTheFirstOpenAndTheLastClose) {
    GameObject* overlayRoot = engine.Instantiate(content::kDialogOverlayTemplate);
    auto* image = overlayRoot->FindChild("Overlay")->GetComponent<Image>();
    Step();
    EXPECT_FALSE(image->enabled());
    Dialog* lower = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_TRUE(image->enabled());
    Seconds(content::kDialogShowSeconds);
    Dialog* upper = Show(DialogType::YesNo, DialogShow::STACK);
    Seconds(content::kDialogShowSeconds);
    upper->Close();
    Seconds(content::kDialogHideSeconds + kFrame);
    // Passing from the upper dialog back to the lower one never empties the stack, so the cover
    // stays on.
    EXPECT_TRUE(image->enabled());
    Seconds(content::kDialogShowSeconds);
    lower->Close();
    Seconds(content::kDialogHideSeconds - kFrame);
    EXPECT_TRUE(image->enabled());  // still covering while the last one hides
    Step(2);
    EXPECT_FALSE(image->enabled());
    // Three openings for two dialogs, as the lower one opens again when the upper has gone; the
    // single closed is what switches the cover off.
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "opened", "opened", "closed"}));
}

TEST_F(DialogStackTest, YesNoAndOkFillTheirTextsAndRunTheirActions) {
    // Without a sound player there would be no clicks to count below.
    MakeSound();
    Step();
    int yes = 0, no = 0, ok = 0;
    YesNoDialog* q = controller->ShowYesNoDialog("标题", "确定吗？", [&] { ++yes; }, [&] { ++no; }, DialogShow::STACK);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->title->text(), "标题");
    EXPECT_EQ(q->message->text(), "确定吗？");
    Seconds(content::kDialogShowSeconds);
    Audio();
    // Counted just before the click, so that earlier sounds do not matter.
    const size_t before = PlayedClips().size();
    Click(q->gameObject(), "Panel/Yes");
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(PlayedClips().size(), before + 1);
    EXPECT_EQ(PlayedClips().back(), "button_default");
    EXPECT_TRUE(q->IsClosing());
    // Lets the question finish hiding before the next dialog is stacked.
    Seconds(1);

    OkDialog* n = controller->ShowOkDialog("", "没有足够的宝石", [&] { ++ok; }, DialogShow::STACK);
    ASSERT_NE(n, nullptr);
    Seconds(content::kDialogShowSeconds);
    const size_t beforeOk = PlayedClips().size();
    Click(n->gameObject(), "Panel/Ok");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(PlayedClips().size(), beforeOk + 2);  // a click on each side of the action
    EXPECT_TRUE(n->IsClosing());
    Step();
    EXPECT_FALSE(n->gameObject()->FindChild("Panel/Ribbon")->activeSelf());  // no title, no ribbon
}

TEST_F(DialogStackTest, MissingOrWrongTemplatesFailWithALogLine) {
    LogCapture log;
    // Three ways to ask for a dialog that cannot be made, each with its own log line: an empty
    // slot, the value just past the last type and a plain number with no dialog behind it.
    EXPECT_EQ(controller->GetDialog(DialogType::Settings), nullptr);
    EXPECT_EQ(controller->GetDialog(static_cast<DialogType>(kDialogTypeCount)), nullptr);
    controller->ShowDialog(42);
    EXPECT_EQ(LogLines(log, LogLevel::Error, "no dialog"), 3);

    // The template exists and makes an object, but there is no Dialog on it to return.
    controller->baseDialogs[static_cast<size_t>(DialogType::Settings)] = "NotADialog";
    EXPECT_EQ(controller->GetDialog(DialogType::Settings), nullptr);
    EXPECT_EQ(LogLines(log, LogLevel::Error, "has no dialog component"), 1);

    // Here the copy is a proper dialog, only not a YesNoDialog, so the fault shows up only when
    // its texts are to be filled in.
    controller->baseDialogs[static_cast<size_t>(DialogType::YesNo)] = "Ok";
    EXPECT_EQ(controller->ShowYesNoDialog("", "?", {}, {}, DialogShow::STACK), nullptr);
    EXPECT_FALSE(controller->IsDialogShowing());
    EXPECT_EQ(LogLines(log, LogLevel::Error, "not the kind of dialog"), 1);
    // The copies made by both failed attempts must be gone after a frame, not left in the scene.
    Step();
    EXPECT_EQ(Count("Ok"), 0);
    EXPECT_EQ(Count("Plain"), 0);
}

TEST_F(DialogStackTest, ADialogWithoutAnimatorStillOpensAndCloses) {
    controller->baseDialogs[static_cast<size_t>(DialogType::Settings)] = "Bare";
    Dialog* d = Show(DialogType::Settings, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_TRUE(d->IsShowing());
    d->Close();
    // Without an animator nothing has to be waited for: opening and closing both finish inside
    // their calls.
    EXPECT_TRUE(d->gameObject()->IsDestroying());
    EXPECT_EQ(notices, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(DialogStackTest, ADialogDestroyedFromOutsideLeavesTheStack) {
    Dialog* d = Show(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Handle<GameObject> object(d->gameObject());
    // Goes past Close, so no hide clip or closing step gets to take the dialog off the stack.
    engine.Destroy(d->gameObject());
    Step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(controller->IsDialogShowing());
    // This policy refuses a dialog while another one counts as open, so its being shown proves
    // that the destroyed one no longer does.
    Dialog* next = Show(DialogType::YesNo, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_EQ(Stack(), std::vector<Dialog*>{next});
}

}  // namespace
}  // namespace dialogstest
