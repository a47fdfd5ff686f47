// The simulated host with the test display: each ad shows as an imitation on the tools canvas, and its
// close, completion or failure reaches the manager as the host's report with the unit's type code.
#include "ModuleTestSupport.h"

#include "services/ads/TKBPlacements.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gmock/gmock.h>

namespace {

using TKBAdManager::TKBGlobal;

// Requests go through TKBGlobal and the manager to the simulated host, which answers by opening an
// imitation on the test display. Tests then press its button or let time pass, and check the
// report in the call log and what the manager did with it.
class SimulatedDisplay : public adtest::AdModule {
protected:
    // Invokes the click handler directly, so neither pointer input nor layout takes part.
    void Press(engine::GameObject* form) {
        auto* close = form->FindInDescendants("Close");
        ASSERT_NE(close, nullptr);
        close->GetComponent<engine::Button>()->onClick.Invoke();
    }
    // Whether one of the lines is the report `handler` with this type code and unit.
    static bool HasReport(const std::vector<std::string>& lines, const std::string& handler, const std::string& type, int param) {
        for (const auto& l : lines)
            if (l.rfind("report " + handler + " ", 0) == 0 && l.find("\"type\":\"" + type + "\"") != std::string::npos &&
                l.find("\"param\":\"" + std::to_string(param) + "\"") != std::string::npos)
                return true;
        return false;
    }
    // The OPPO "ins" rule locks its first request and starts its cool-down; the next one after the
    // cool-down shows.
    void ShowInterstitial(int* closed) {
        TKBGlobal::StartAds().CallAds("ins", [closed] { ++*closed; });
        clock.Step();
        ASSERT_FALSE(display->interstitialShowing()) << "the first request is locked";
        // The cool-down began with the locked request, so waiting it out with half a second to
        // spare lets the next one pass. Both requests count into the same variable: a final 1 also
        // shows that the locked request's callback did not run as well.
        Seconds(manager->SearchAdParam("ins")->CDTime + 0.5);
        TKBGlobal::StartAds().CallAds("ins", [closed] { ++*closed; });
        clock.Step();
    }
};

TEST_F(SimulatedDisplay, AnInterstitialShowsPausesTheGameAndItsCloseButtonReports30) {
    StartSimulated("OPPO");
    int closed = 0;
    ShowInterstitial(&closed);
    ASSERT_TRUE(display->interstitialShowing());
    EXPECT_EQ(display->nowNativeInterstitialParam, Param("ins"));
    Seconds(0.5);
    EXPECT_EQ(engine.timeScale(), 0) << "a pausing interstitial holds the game";
    EXPECT_EQ(closed, 0);

    // Skips the lines logged so far, so the report found below was written after the button press.
    NewLines();
    Press(display->nativeInterstitial.get());
    EXPECT_FALSE(display->interstitialShowing());
    clock.Step();
    EXPECT_TRUE(HasReport(NewLines(), "onAdClose", "30", Param("ins")));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_EQ(manager->OpenPauses(), 0u);
}

TEST_F(SimulatedDisplay, AnUnattendedInterstitialClosesItselfOnRealTime) {
    StartSimulated("OPPO");
    int closed = 0;
    ShowInterstitial(&closed);
    ASSERT_TRUE(display->interstitialShowing());
    // The pausing ad holds the time scale at 0, so a close that waited on game time would not
    // come.
    Seconds(engine.Service<TKBAdPlatform>().simulated.answerSeconds + 0.1);
    EXPECT_FALSE(display->interstitialShowing());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine.timeScale(), 1);
}

TEST_F(SimulatedDisplay, TheRewardComesOnlyWhenTheVideoCountdownEnds) {
    StartSimulated("OPPO");
    Seconds(1);
    EXPECT_TRUE(TKBGlobal::IsRewardAdAvaliable("video")) << "the ready report came after the initialisation";
    int gems = 0;
    TKBAdManager::RequestRewardedVideo([&] { gems += 10; });
    clock.Step();
    ASSERT_TRUE(display->videoShowing());
    const int seconds = display->countdownSeconds();
    EXPECT_EQ(seconds, 5);
    // Four of the five seconds leave 1 on the label and no reward yet; the further 1.1 s carry the
    // countdown past its end.
    Seconds(seconds - 1);
    EXPECT_EQ(display->countdownSeconds(), 1);
    EXPECT_EQ(display->countdown->text(), "1");
    EXPECT_EQ(gems, 0);
    NewLines();
    Seconds(1.1);
    EXPECT_FALSE(display->videoShowing());
    EXPECT_TRUE(HasReport(NewLines(), "onAdComplete", "40", Param("video")));
    EXPECT_EQ(gems, 10);
}

TEST_F(SimulatedDisplay, AVideoClosedEarlyIsAFailureWithAToastAndNoReward) {
    StartSimulated("OPPO");
    Seconds(1);
    int gems = 0;
    TKBAdManager::RequestRewardedVideo([&] { gems += 10; });
    clock.Step();
    Seconds(2);
    NewLines();
    Press(display->fullVideo.get());
    clock.Step();
    EXPECT_TRUE(HasReport(NewLines(), "onAdFailed", "40", Param("video")));
    EXPECT_EQ(gems, 0);
    EXPECT_NE(engine.Find("TKBTools")->FindInDescendants("TKBToast"), nullptr);
    // Runs past the moment the 5 s countdown would have ended, so a completion still pending after
    // the early close would show up as gems.
    Seconds(5);
    EXPECT_EQ(gems, 0);
}

TEST_F(SimulatedDisplay, WithAFailureShareOfOneEveryShowFailsAndNothingStaysPaused) {
    StartSimulated("OPPO", 1.0);
    int closed = 0;
    ShowInterstitial(&closed);
    EXPECT_FALSE(display->interstitialShowing());
    NewLines();
    // No imitation has opened, yet the request is still waiting for its answer. The failure report
    // comes after answerSeconds, runs the callback and leaves the game at its normal scale.
    Seconds(engine.Service<TKBAdPlatform>().simulated.answerSeconds + 0.1);
    EXPECT_TRUE(HasReport(NewLines(), "onAdFailed", "30", Param("ins")));
    EXPECT_EQ(closed, 1) << "a failed interstitial counts as closed";
    EXPECT_EQ(engine.timeScale(), 1);
}

// No frame is stepped: CallRefreshBanner takes effect before it returns, and the manager holds the
// banner's key together with its on switch.
TEST_F(SimulatedDisplay, TheBannerShowsOnItsRequestAndCloses) {
    StartSimulated("OPPO");
    TKBGlobal::StartAds().CallRefreshBanner("b", true);
    EXPECT_TRUE(display->bannerShowing());
    EXPECT_EQ(manager->ShowBannerAble(), std::make_pair(std::string("b"), true));
    TKBGlobal::StartAds().CallRefreshBanner("b", false);
    EXPECT_FALSE(display->bannerShowing());
}

TEST_F(SimulatedDisplay, ANativeInterstitialShownWithoutAHostClosesThroughTheManagersMessage) {
    Start({});
    int closed = 0;
    // No request was made, so the callback is entered by hand. Closing finds it by unit number,
    // which is why 42 must be the same here and in the show call.
    manager->nativeInterstitialCloseDict[42] = [&] { ++closed; };
    display->ShowNativeInterstitial(42);
    EXPECT_TRUE(display->interstitialShowing());
    display->CloseNativeInterstitial();
    EXPECT_FALSE(display->interstitialShowing());
    EXPECT_EQ(closed, 1);
}

TEST_F(SimulatedDisplay, ASecondTestDisplayRemovesItself) {
    StartSimulated("OPPO");
    auto* second = engine.CreateObject("TKBTestAds");
    second->AddComponent<TKBTestAds>();
    // The second display is gone after this frame. FindComponent returning the first would not
    // prove that, so the roots are also walked to count what is left.
    clock.Step();
    EXPECT_EQ(engine.FindComponent<TKBTestAds>(true), display);
    std::vector<TKBTestAds*> all;
    for (const auto& root : engine.roots()) root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
