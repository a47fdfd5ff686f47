// Banner requests (explicit, periodic, per scene), the facade's requests and schedules, and the
// multi-step requests of the game's call sites, on a host that records every call.
#include "AdTestSupport.h"

#include "services/ads/AdStartup.h"
#include "services/ads/TKBGlobal.h"
#include "services/ads/TKBPlacements.h"
#include "services/ads/TKBTestAds.h"
#include "services/ads/TKBTools.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <limits>

namespace {

using adtest::AdEngine;
using TKBAdManager::TKBGlobal;
using TKBType::InitAdType;

// Drives the ad manager by key and by facade call, down to the method calls its host receives,
// which are collected as text in calls. A test clock steps the frames, so periodic refreshes and
// schedules fall due without real waiting. The banner tests start with the refresh on and watch
// three pieces of state: the stored key and flag, the current banner's rule and the refresh count.
// The facade tests send host reports back with Report, which is what makes a request's callback
// run. Tests that use schedules must create the tools canvas first.
class Banners : public AdEngine {
protected:
    Banners() {
        TKBVessaAdEditor s;
        s.channel = TKBType::Channel::OPPO;
        s.isRefresh = true;
        s.setBannerIntervalTime = 20;
        manager->ApplySettings(s);
        // Each kind gets its own number, so a recorded call such as closeNativeBanner(8) shows
        // both the method chosen and the unit it was meant for.
        AddUnit("b", InitAdType::initBanner, 7, [](AdData&) {});
        AddUnit("nb", InitAdType::initNativeBanner, 8, [](AdData&) {});
        AddUnit("tb", InitAdType::initNativeBannerTemplate, 9, [](AdData&) {});
        AddUnit("fb", InitAdType::initFallsBanner, 10, [](AdData&) {});
    }
    // Applies a whole new record, so the channel and the interval repeat the constructor's values
    // and only the refresh switch differs.
    void Refresh(bool on) {
        TKBVessaAdEditor s;
        s.channel = TKBType::Channel::OPPO;
        s.isRefresh = on;
        s.setBannerIntervalTime = 20;
        manager->ApplySettings(s);
    }
};

TEST_F(Banners, AShowRequestClosesTheCurrentBannerRequestsTheKeyAndRestartsTheRefreshCount) {
    TKBGlobal::StartAds().CallRefreshBanner("b", true);
    EXPECT_THAT(calls, ::testing::ElementsAre("showBanner(7)")) << "the first banner closes nothing";
    // 15 s is short of the 20 s interval, so the new calls can only come from the second request.
    clock.Advance(15);
    TKBGlobal::StartAds().CallRefreshBanner("b", true);
    EXPECT_THAT(calls, ::testing::ElementsAre("showBanner(7)", "closeBanner(7)", "showBanner(7)"));
    // This is 30 s after the first request but 15 s after the second. A count that had not
    // restarted would have passed 20 s and made a third request.
    clock.Advance(15);
    EXPECT_EQ(Count("showBanner(7)"), 2) << "the count started again at the second request";
    // 15 + 5.05 = 20.05 s since the second request; the extra 0.05 s leaves room for a frame to
    // land past the mark.
    clock.Advance(5.05);
    EXPECT_EQ(Count("showBanner(7)"), 3) << "the periodic refresh requests without closing";
    EXPECT_EQ(Count("closeBanner(7)"), 1);
}

TEST_F(Banners, ASettingsRecordWithoutAnIntervalDoesNotRequestTheBannerEveryFrame) {
    // The last two are positive as doubles but useless as floats: 1e-300 underflows to zero and
    // 1e-40 lies below the smallest normal float. Either would be due in every frame.
    for (const char* interval : {"0", "-3", "0.0", "1e-300", "1e-40"}) {
        engine::LogCapture log;
        const auto s = TKBVessaAdEditor::Parse(
            fmt::format(R"({{"channel":"OPPO","isRefresh":true,"setBannerIntervalTime":{}}})", interval), "settings.json");
        ASSERT_TRUE(s.has_value()) << interval;
        // Counted before ApplySettings runs, so the one line is the reader's own message.
        EXPECT_EQ(log.Lines().size(), 1u) << interval;
        manager->ApplySettings(*s);
        calls.clear();
        TKBGlobal::StartAds().CallRefreshBanner("b", true);
        for (int frame = 0; frame < 120; ++frame) clock.Step();  // two seconds
        EXPECT_EQ(Count("showBanner(7)"), 1) << interval;
        // 2 + 30 = 32 s since the request, which passes the default interval once and stays well
        // short of a second time.
        clock.Advance(TKBVessaAdEditor::kDefaultBannerIntervalTime);
        EXPECT_EQ(Count("showBanner(7)"), 2) << interval << ": the default interval holds";
        // Stops the refresh, so that it does not run on into the next pass, which counts from
        // zero.
        TKBGlobal::StartAds().CallRefreshBanner("b", false);
    }
}

// A settings record made in code never went through the reader: the manager checks the interval too.
TEST_F(Banners, AnIntervalMadeInCodeThatIsNoPositiveFloatKeepsTheDefault) {
    // 1e-40f is greater than zero and must still be refused. NaN compares false with everything,
    // so a check written as "interval <= 0" would let it through, and an infinite interval would
    // never fall due.
    for (float interval : {0.0f, -1.0f, 1e-40f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(interval);
        TKBVessaAdEditor s;
        s.channel = TKBType::Channel::OPPO;
        s.isRefresh = true;
        s.setBannerIntervalTime = interval;
        engine::LogCapture log;
        manager->ApplySettings(s);
        // The fixture has already applied 20 s, so this also shows that a bad value leads to the
        // default and not to the interval in force before.
        EXPECT_EQ(manager->setBannerIntervalTime, TKBVessaAdEditor::kDefaultBannerIntervalTime);
        EXPECT_TRUE(log.Contains(fmt::format("ads: banner interval {} s is no positive number of seconds; the default 30 s is kept", interval)));
        calls.clear();
        TKBGlobal::StartAds().CallRefreshBanner("b", true);
        for (int frame = 0; frame < 120; ++frame) clock.Step();
        EXPECT_EQ(Count("showBanner(7)"), 1);
        TKBGlobal::StartAds().CallRefreshBanner("b", false);
    }
}

// The close method follows from the kind of the banner now on screen, not from the key in the hide
// request. A native banner has its own close method, while the template kind uses the plain
// closeBanner.
TEST_F(Banners, TheCurrentBannerIsClosedByItsKindWhateverKeyTheRequestNames) {
    struct Case {
        const char* key;
        const char* close;
    } cases[] = {{"nb", "closeNativeBanner(8)"}, {"tb", "closeBanner(9)"}, {"fb", "closeWaterFallBannerAd(10)"}, {"b", "closeBanner(7)"}};
    for (const Case& c : cases) {
        manager->SetShowBannerAble(c.key, true);
        // Drops the show and the close of the previous pass's banner that may go with it, so only
        // the hide is compared.
        calls.clear();
        // Always names "b". With "nb" current the expected call is closeNativeBanner(8); closing
        // by the named key would give closeBanner(7).
        manager->SetShowBannerAble("b", false);
        EXPECT_THAT(calls, ::testing::ElementsAre(c.close)) << c.key;
    }
}

TEST_F(Banners, HidingStopsTheRefreshAndKeepsTheRule) {
    manager->SetShowBannerAble("b", true);
    manager->SetShowBannerAble("b", false);
    EXPECT_EQ(Count("closeBanner(7)"), 1);
    EXPECT_NE(manager->bannerParam, nullptr);
    // Three intervals of 20 s: a refresh still running would have requested the banner again.
    clock.Advance(60);
    EXPECT_EQ(Count("showBanner(7)"), 1);
}

// The stored pair and the current banner are separate state. An unknown key changes the pair at
// once but leaves bannerParam on "b", so the pair alone does not tell which banner the refresh
// works on.
TEST_F(Banners, AKeyWithoutARuleOnlyStoresThePair) {
    manager->SetShowBannerAble("b", true);
    calls.clear();
    manager->SetShowBannerAble("nope", true);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(manager->ShowBannerAble(), std::make_pair(std::string("nope"), true));
    EXPECT_EQ(manager->bannerParam->key, "b") << "the old banner stays the one the refresh requests";
    manager->SetShowBannerAble("nope", false);
    EXPECT_TRUE(calls.empty()) << "a hide with an unknown key closes nothing";
    clock.Advance(60);
    EXPECT_TRUE(calls.empty()) << "but it stops the refresh";
}

// The rule is not even looked up into bannerParam, so there is no current banner for a later
// refresh or hide to act on.
TEST_F(Banners, WithRefreshOffBannerRequestsOnlyStoreThePair) {
    Refresh(false);
    manager->SetShowBannerAble("b", true);
    clock.Advance(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(manager->bannerParam, nullptr);
    EXPECT_EQ(manager->ShowBannerAble().second, true);
}

TEST_F(Banners, ASceneBannerIsRequestedWhenItsSceneLoads) {
    AddUnit("gb", InitAdType::initBanner, 11, [](AdData& a) {
        a.isBannerRefreshForScene = true;
        a.sceneName = "Game";
    });
    // Registering a unit marked for a scene puts it in this list; the fixture's four units are not
    // marked and stay out.
    ASSERT_EQ(manager->sceneBanners.size(), 1u);
    engine.RegisterScene(0, "Home", [](engine::Engine&) {});
    engine.RegisterScene(3, "Game", [](engine::Engine&) {});
    // Both must outlive the scene loads below: the manager handles the load and the bridge carries
    // the resulting calls.
    manager->gameObject()->DontDestroyOnLoad();
    bridge->gameObject()->DontDestroyOnLoad();
    // The test connects the manager to the scene event itself. The index is ignored, because a
    // scene banner is matched by name: "Game", not 3.
    engine.sceneLoaded.Add(manager, [this](int) { manager->SceneLoaded(engine.activeSceneName()); });
    manager->SetShowBannerAble("b", true);
    calls.clear();
    engine.LoadSceneImmediate(3);
    EXPECT_THAT(calls, ::testing::ElementsAre("closeBanner(7)", "showBanner(11)"));
    calls.clear();
    // No unit names "Home", so loading it neither requests a banner nor closes the one from
    // "Game".
    engine.LoadSceneImmediate(0);
    EXPECT_TRUE(calls.empty());
    // With the refresh off, even the scene that has a banner of its own requests nothing.
    Refresh(false);
    engine.LoadSceneImmediate(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Banners, WithoutAHostTheTestDisplaysBannerIsClosed) {
    // The host is one that draws nothing and sends no reports, so the visible effect has to come
    // from the TKBTestAds object made below.
    bridge->SetHost(std::make_unique<TKBNoAdHost>(), false);
    auto* displayObject = engine.CreateObject("TKBTestAds");
    auto* display = displayObject->AddComponent<TKBTestAds>();
    auto* banner = engine.CreateObject("NativeBanner", displayObject);
    display->nativeBanner = banner;
    manager->SetShowBannerAble("b", true);
    EXPECT_TRUE(banner->activeSelf());
    manager->SetShowBannerAble("b", false);
    EXPECT_FALSE(banner->activeSelf());
}

// --- the facade ------------------------------------------------------------------------------------------

class Facade : public AdEngine {
protected:
    // The game's call sites ask for fixed keys, so these names must match theirs. "ins" and "sp"
    // are of one kind and differ only in their number, which tells them apart in the recorded
    // calls.
    Facade() {
        AddUnit("ins", InitAdType::initInterstitialAd, 1, [](AdData&) {});
        AddUnit("sp", InitAdType::initInterstitialAd, 2, [](AdData&) {});
        AddUnit("cp", InitAdType::initNativeInterstitialAd, 3, [](AdData&) {});
        AddUnit("video", InitAdType::initRewardVideo, 4, [](AdData&) {});
        AddUnit("sf", InitAdType::initNativeBanner, 5, [](AdData&) {});
        AddUnit("b", InitAdType::initBanner, 6, [](AdData&) {});
    }
    // The templates have to be registered first, because Instantiate finds "TKBTools" by name.
    void MakeTools() {
        TKBAdManager::RegisterAdTemplates(engine);
        engine.Instantiate("TKBTools");
    }
};

TEST_F(Facade, CallAdsReachesTheManagerAndReturnsTheSameRequest) {
    auto resolve = TKBGlobal::StartAds();
    // Compares addresses: a chained call must go on with the same object, not with a copy.
    EXPECT_EQ(&resolve.CallAds("ins"), &resolve);
    EXPECT_EQ(&resolve.CallRefreshBanner("b", true), &resolve);
    clock.Step();
    EXPECT_EQ(Count("showInterstitialAd(1)"), 1);
    EXPECT_EQ(Count("showBanner(6)"), 0) << "the fixture's settings have the banner refresh off";
    EXPECT_EQ(TKBGlobal::GetChannel(), TKBType::Channel::OPPO);
    TKBGlobal::MoreGame();
    EXPECT_EQ(Count("jump(3)"), 1);
}

TEST_F(Facade, OnlyACompletedVideoGrantsTheReward) {
    int gems = 0;
    TKBAdManager::RequestRewardedVideo([&] { gems += 5; });
    clock.Step();
    EXPECT_EQ(Count("showRewardVideo(4)"), 1);
    // Type 40 is the rewarded video's code. A close or a failure ends the request without running
    // its callback.
    Report("onAdClose", "40", 4);
    Report("onAdFailed", "40", 4);
    EXPECT_EQ(gems, 0);
    // A new request with its own callback. If the first one were still held, the completion would
    // add 10 gems, not 5.
    TKBAdManager::RequestRewardedVideo([&] { gems += 5; });
    clock.Step();
    Report("onAdComplete", "40", 4);
    EXPECT_EQ(gems, 5);
    Report("onAdComplete", "40", 4);
    EXPECT_EQ(gems, 5) << "one completion, one reward";
}

TEST_F(Facade, TheStarsInterstitialRequestsSpWhenItCloses) {
    TKBAdManager::RequestStarsAds();
    clock.Step();
    EXPECT_THAT(calls, ::testing::ElementsAre("showInterstitialAd(1)"));
    // The second request hangs on this close report; until it arrives, only "ins" has reached the
    // host.
    Report("onAdClose", "30", 1);
    clock.Step();
    EXPECT_THAT(calls, ::testing::ElementsAre("showInterstitialAd(1)", "showInterstitialAd(2)"));
}

// Unlike the stars interstitial, the second request does not wait for a close: both reach the host
// without any report in between, in this order.
TEST_F(Facade, TheLevelCompleteCloseRequestsCpThenIns) {
    TKBAdManager::RequestLevelCompleteCloseAds();
    clock.Step();
    EXPECT_THAT(calls, ::testing::ElementsAre("showNativeInterstitialAd(3)", "showInterstitialAd(1)"));
}

TEST_F(Facade, AKeyWithoutARuleIsLoggedAndItsCallbackNeverRuns) {
    int ran = 0;
    TKBGlobal::StartAds().CallAds("nothing", [&] { ++ran; });
    // Gives a callback put off to a later frame the chance to run, so the zero is not just a
    // matter of timing.
    clock.Frames(3);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log.Contains("tkb:::error!!!!! the key is null"));
}

TEST_F(Facade, SchedulesDoNothingWithoutAToolsCanvas) {
    int ran = 0;
    // After the callback come the interval and then the delay. The 5 s advanced below would be
    // enough for both events to run if they had been accepted.
    TKBGlobal::Schedule("sf", [&] { ++ran; }, 1, 0);
    TKBGlobal::ScheduleOnce("x", [&] { ++ran; }, 1, 0);
    TKBGlobal::CancelSchedule("sf");
    clock.Advance(5);
    EXPECT_EQ(ran, 0);
}

TEST_F(Facade, TheHomeScreenShowsTheBannerAndRequestsSfEvery15RealSecondsOnce) {
    TKBVessaAdEditor s;
    s.channel = TKBType::Channel::OPPO;
    s.isRefresh = true;
    // Long enough to keep the periodic refresh out of the test, so the two showBanner calls come
    // from the two starts.
    s.setBannerIntervalTime = 1000;
    manager->ApplySettings(s);
    MakeTools();
    TKBAdManager::StartHomeScreenAds();
    clock.Step();
    TKBAdManager::StartHomeScreenAds();  // the home screen starts again
    clock.Step();
    auto* tools = TKBGlobal::Tools();
    ASSERT_NE(tools, nullptr);
    // Entries are held by key, so the second start adds no second "sf" event, which would double
    // the requests counted below.
    EXPECT_EQ(tools->eventPool.size(), 1u);
    EXPECT_EQ(Count("showBanner(6)"), 2);
    // Stops game time; from here only an event that counts real time can fall due.
    engine.SetTimeScale(0);
    clock.Advance(14.8);
    EXPECT_EQ(Count("showNativeBanner(5)"), 0);
    // 14.8 + 0.4 = 15.2 s passes the first interval; another 15 s makes 30.2 s and passes the
    // second.
    clock.Advance(0.4);
    EXPECT_EQ(Count("showNativeBanner(5)"), 1);
    clock.Advance(15);
    EXPECT_EQ(Count("showNativeBanner(5)"), 2);
    TKBGlobal::CancelSchedule("sf");
    clock.Advance(30);
    EXPECT_EQ(Count("showNativeBanner(5)"), 2);
}

// Two clocks take part: the entry joins the pool only after 2 s of game time, and then counts 5 s
// of real time. Stopping the time scale in each phase shows which clock that phase uses.
TEST_F(Facade, AOneShotEventWaitsItsDelayInGameTimeThenItsIntervalInRealTime) {
    MakeTools();
    int ran = 0;
    TKBGlobal::ScheduleOnce("once", [&] { ++ran; }, 5, 2);
    auto* tools = TKBGlobal::Tools();
    engine.SetTimeScale(0);
    clock.Advance(10);
    EXPECT_TRUE(tools->eventPool.empty()) << "the delay runs on game time";
    engine.SetTimeScale(1);
    clock.Advance(2.05);
    EXPECT_EQ(tools->eventPool.count("once"), 1u);
    engine.SetTimeScale(0);
    // Even with the 0.05 s left over from the delay, 4.95 s is short of 5; the next 0.2 s passes
    // it.
    clock.Advance(4.9);
    EXPECT_EQ(ran, 0);
    clock.Advance(0.2);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(tools->eventPool.empty()) << "the key is free again";
    clock.Advance(10);
    EXPECT_EQ(ran, 1);
}

// Both entries fall due in the same pass, and "a" has to run before "b" for "b" to be removed in
// time. The loop over the pool must cope with entries that vanish under it.
TEST_F(Facade, AnEventMayRemoveItselfOrOthersWhileEventsRun) {
    MakeTools();
    auto* tools = TKBGlobal::Tools();
    int a = 0, b = 0;
    tools->eventPool["a"] = {0, 1, false, [&] {
                                 ++a;
                                 // The callback still reads its captures for the next line after
                                 // its own entry is gone, so the running function must outlive
                                 // that entry.
                                 tools->RemoveKey("a");
                                 tools->RemoveKey("b");
                             }};
    tools->eventPool["b"] = {0, 1, false, [&] { ++b; }};
    clock.Advance(1.05);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(tools->eventPool.empty());
}

// A cancel takes an entry out of the pool, and during the delay there is none yet. The pending
// start is left alone and adds the entry after 1 s.
TEST_F(Facade, CancellingDuringTheDelayDoesNotStopTheLaterEntry) {
    MakeTools();
    TKBGlobal::Schedule("k", [] {}, 1, 1);
    TKBGlobal::CancelSchedule("k");
    clock.Advance(1.2);
    EXPECT_EQ(TKBGlobal::Tools()->eventPool.count("k"), 1u);
}

TEST(FacadeWithoutManager, CallsDoNothing) {
    engine::Engine engine;
    int ran = 0;
    // The chain must hold without a manager too: CallAds still returns an object on which the next
    // call can be made.
    TKBGlobal::StartAds().CallAds("video", [&] { ++ran; }).CallRefreshBanner("b", true);
    TKBGlobal::ShowToast("x");
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(TKBGlobal::IsRewardAdAvaliable("video"));
    EXPECT_EQ(TKBGlobal::GetChannel(), TKBType::Channel::NONE);
}

}  // namespace
