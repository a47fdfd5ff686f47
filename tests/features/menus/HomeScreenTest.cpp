// The home screen's ways out and links: the back key asks before quitting (and a second press
// quits), the privacy and age panels take the back key for themselves, the rate button follows the
// store link, and "more games" says so when no browser can open the page.
#include "NavFixture.h"

#include "services/ads/AdStartup.h"
#include "services/ads/TKBPanel.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/toast/Toast.h"
#include "services/playerdata/CUtils.h"
#include "ui/dialog/DialogController.h"
#include "ui/scenes/GenericButtons.h"
#include "ui/scenes/JobWorker.h"
#include "ui/lang/Messages.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace navtest {
namespace {

// Opens the home scene with a manual clock and follows its buttons and the back key to dialogs,
// panels, stored settings and outside links. TopDialog tells which dialog has the screen and
// answers PromoteQuit when there is none, so the tests read that value as "no dialog". PanelNamed
// also finds inactive objects, which is needed to see that a closed panel still exists but is
// switched off.
class HomeScreen : public NavTest {
protected:
    DialogType TopDialog() const {
        const Dialog* d = DialogController::instance ? DialogController::instance->current.get() : nullptr;
        return d != nullptr ? d->dialogType : DialogType::PromoteQuit;
    }
    GameObject* PanelNamed(const char* name) const { return engine.FindIncludingInactive(name); }
};

// The language switch changes every text of the screen at once, composed ones included, and is stored.
TEST_F(HomeScreen, TheLanguageButtonSwitchesTheTextsOnScreenAndStoresTheChoice) {
    // Fixes the starting language, so the first texts do not depend on what an earlier test or the
    // system chose.
    lang::Messages::Install(lang::Language::Chinese);
    Open(content::kHomeScene);
    // Looks the object up again at each call, so it reads the text now on screen and not a copy
    // from before the switch.
    auto shown = [&](const char* path) { return UI(path)->GetComponent<engine::Text>()->text(); };
    EXPECT_EQ(shown("Play/Label"), "开始游戏");
    EXPECT_EQ(shown("Continue"), "星星模式 · 世界 1 · 关卡 1");
    Tap(UI("Language"));
    clock.Frames(2);
    EXPECT_EQ(lang::Messages::Current(), lang::Language::English);
    EXPECT_EQ(CPlayerPrefs::GetString(lang::Messages::kSettingKey), "en");
    EXPECT_EQ(shown("Play/Label"), "Play");
    EXPECT_EQ(shown("Continue"), "Star Mode · World 1 · Level 1");
    EXPECT_EQ(shown("Language/Label"), "Language: English");
    Tap(UI("Language"));
    clock.Frames(2);
    EXPECT_EQ(shown("Play/Label"), "开始游戏");
    EXPECT_EQ(CPlayerPrefs::GetString(lang::Messages::kSettingKey), "zh");
    // The language is kept outside the fixture, so it is set back for later tests even when one of
    // the checks above has failed.
    lang::Messages::Install(lang::Language::Chinese);
}

TEST_F(HomeScreen, BackAsksBeforeQuittingAndBackAgainQuits) {
    TKBAdManager::StartAdModule(engine, {.channel = std::string("NONE"), .adHost = "none"});
    Open(content::kHomeScene);
    PressKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(TopDialog(), DialogType::QuitGame);
    EXPECT_FALSE(engine.QuitRequested());
    // The second press goes to the open question, which takes it as a yes. No Settle is needed
    // because PressKey already runs two frames.
    PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(HomeScreen, CancelInTheQuitQuestionStaysAndBackAsksAgain) {
    Open(content::kHomeScene);
    PressKey(engine::KeyCode::Escape);
    Settle();
    ASSERT_EQ(TopDialog(), DialogType::QuitGame);
    Tap(engine.Find("QuitGame")->FindChild("Panel/Cancel"));
    Settle();
    EXPECT_EQ(TopDialog(), DialogType::PromoteQuit);
    EXPECT_FALSE(engine.QuitRequested());
    // Asks once more after Cancel, to show that the closed question does not leave the back key
    // blocked.
    PressKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(TopDialog(), DialogType::QuitGame);
}

TEST_F(HomeScreen, APanelTakesTheBackKeyForItself) {
    TKBAdManager::StartAdModule(engine, {.channel = std::string("NONE"), .adHost = "none"});
    Open(content::kHomeScene);
    for (const char* button : {"PrivacyButton", "AgeButton"}) {
        Tap(UI(button));
        // Compares the characters through string_view, since comparing two char pointers would
        // compare only their addresses.
        const char* panel = std::string_view(button) == "PrivacyButton" ? "TKBPrivacyPolicy" : "TKBAgeAppropriate";
        ASSERT_NE(PanelNamed(panel), nullptr);
        ASSERT_TRUE(PanelNamed(panel)->activeSelf()) << panel;
        PressKey(engine::KeyCode::Escape);
        Settle();
        EXPECT_FALSE(PanelNamed(panel)->activeSelf()) << panel;
        EXPECT_EQ(TopDialog(), DialogType::PromoteQuit) << "the press that closed " << panel << " asked nothing more";
        EXPECT_FALSE(engine.QuitRequested());
    }
}

TEST_F(HomeScreen, ThePrivacyTextScrollsToItsLastLineByDragAndWheel) {
    TKBAdManager::StartAdModule(engine, {.channel = std::string("NONE"), .adHost = "none"});
    Open(content::kHomeScene);
    Tap(UI("PrivacyButton"));
    clock.Frames(2);
    auto* policy = PanelNamed("TKBPrivacyPolicy")->GetComponent<TKBPrivacyPolicy>();
    ASSERT_NE(policy, nullptr);
    engine::RectTransform* content = policy->scrollContent.get();
    engine::RectTransform* view = policy->maskView->rectTransform();
    ASSERT_NE(content, nullptr);
    // Longer than any view, whatever font measures it.
    const std::string shipped = policy->content->text();
    // Three copies make the text clearly taller than the view. If it fitted, there would be
    // nothing to scroll and the checks below would prove nothing.
    policy->content->SetText(shipped + "\n\n" + shipped + "\n\n" + shipped);
    // The frame lets the layout take up the new text before its height is measured.
    clock.Step();
    const float textHeight = policy->content->preferredHeight();
    ASSERT_GT(textHeight, view->rect().height * 1.5f);
    EXPECT_FLOAT_EQ(content->rect().height, textHeight + TKBPrivacyPolicy::kBottomPadding);
    // The view's lower edge in content coordinates: the last line shows once it reaches the text's end.
    auto shownTo = [&] {
        // Corner 0 is at the view's bottom, and y falls below zero downwards from the content's
        // top. With a view 800 high over a content of 2000, this gives 800 at the start and 2000
        // when scrolled to the end.
        const auto v = view->GetWorldCorners();
        const engine::Vec3 bottom = content->gameObject()->InverseTransformPoint(v[0]);
        return -bottom.y;  // the content's pivot is its top edge
    };
    const float start = shownTo();
    auto* scroll = view->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);

    // The wheel, with the pointer over the text.
    const Vec2 over = WindowPoint(view->gameObject());
    // The wheel goes to what lies under the pointer, so the pointer has to rest on the text first.
    Pointer(engine::RawPointerEvent::Kind::Move, over);
    // Forty notches are meant to be more than the text needs, so the loop also checks that the
    // scroll stops at the end.
    for (int i = 0; i < 40; ++i) {
        engine.Service<engine::Input>().PushScroll({0, -1});
        clock.Step();
    }
    EXPECT_GT(shownTo(), start);
    EXPECT_NEAR(shownTo(), content->rect().height, 1) << "scrolled to the end, and no further";
    for (int i = 0; i < 40; ++i) {
        engine.Service<engine::Input>().PushScroll({0, 1});
        clock.Step();
    }
    EXPECT_NEAR(shownTo(), start, 1);

    // A drag upwards on the text.
    Pointer(engine::RawPointerEvent::Kind::Down, over);
    clock.Step();
    // Window y grows downwards, so subtracting moves the pointer up: ten steps of 40 pixels end
    // 400 above the start, where the release follows.
    for (int i = 1; i <= 10; ++i) {
        Pointer(engine::RawPointerEvent::Kind::Move, {over.x, over.y - 40.f * static_cast<float>(i)});
        clock.Step();
    }
    Pointer(engine::RawPointerEvent::Kind::Up, {over.x, over.y - 400});
    clock.Advance(2);
    EXPECT_GT(shownTo(), start + 100);
}

TEST_F(HomeScreen, RateFollowsTheStoreLinkAndRemembersTheRating) {
    Open(content::kHomeScene);
    ASSERT_NE(JobWorker::instance.get(), nullptr) << "home carries the store link";
    int links = 0;
    // Counts the requests in place of following the link, so the test sees exactly one call per
    // tap and opens nothing outside.
    JobWorker::instance->onLink2Store = [&] { ++links; };
    EXPECT_FALSE(CUtils::IsGameRated());
    Tap(UI("Rate"));
    EXPECT_EQ(links, 1);
    EXPECT_TRUE(CUtils::IsGameRated());
}

TEST_F(HomeScreen, MoreGamesWithoutABrowserSaysSoAndLeavesNoChildBehind) {
    Open(content::kHomeScene);
    auto& app = engine.Service<engine::ApplicationService>();
    // A headless application only logs the address. Switching that off makes it start a real
    // opener process, which this test needs.
    app.headless = false;
    struct Opener {
        const char* program;
        const char* why;
    };
    for (const Opener& o : {Opener{"/no/such/opener", "the opener cannot start"},
                            Opener{"false", "the opener runs and fails (no browser)"}}) {
        app.urlOpener = o.program;
        Tap(UI("MoreGames"));
        // The opener is a real process and does not follow the manual clock, so the loop sleeps in
        // real time, 200 times 5 ms or about one second at most, and steps the engine so that it
        // can notice the exit.
        for (int i = 0; i < 200 && !app.runningOpeners().empty(); ++i) {
            usleep(5000);
            clock.Step();
        }
        EXPECT_TRUE(app.runningOpeners().empty()) << o.why;
        clock.Step();
        ASSERT_NE(Toast::instance.get(), nullptr);
        EXPECT_TRUE(Toast::instance->isShowing) << o.why;
        EXPECT_EQ(Toast::instance->messageTransform->GetComponent<engine::Text>()->text(),
                  ButtonMoreGames::kNotOpenedText);
        // Lets the first toast run out, so the second case cannot pass on a message left over from
        // the first.
        clock.Advance(3.5);
    }
    // With WNOHANG, waitpid gives 0 for a child still running and its id for one that has ended
    // but was not collected. Only a process with no children at all gets -1.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child left to reap";
}

}  // namespace
}  // namespace navtest
