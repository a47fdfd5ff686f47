// The ad manager, the bridge and the JNI host against the Java test host: what the Java side receives,
// and how its answers, sent from a Java thread, drive pauses, callbacks and rewards.
#include "JniTestSupport.h"

#include "services/ads/TKBGlobal.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using jnitest::CountContaining;
using jnitest::OppoOnJni;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Contains;
using ::testing::HasSubstr;

// Start-up alone must produce this list. ElementsAre fixes the order as well as the text, so a
// changed unit, key or argument in the shipped OPPO records shows up here.
TEST_F(OppoOnJni, StartUpInitialisesEveryOppoUnitWithItsExactJavaArguments) {
    // Stops the test at once: with no Java object behind the host, ad calls do nothing and the
    // checks below would only report an empty list.
    ASSERT_TRUE(host->Connected());
    StartManager();
    EXPECT_THAT(JavaCalls(),
                ElementsAre(R"(initBanner("test-oppo-banner-0001","test-oppo-app-0001",586944667,-1))",
                            R"(initInterstitialAd("test-oppo-interstitial-0001","test-oppo-app-0001",22982688,-1))",
                            R"(initNativeInterstitialAd("templet_test-oppo-level-complete-0001","test-oppo-app-0001",1404750239,-1))",
                            R"(initInterstitialAd("video_test-oppo-stars-0001","test-oppo-app-0001",1306419997,-1))",
                            R"(initNativeBanner("NativeBanner1_test-oppo-home-float-0001","test-oppo-app-0001",1473235871,-1))",
                            R"(initRewardVideo("test-oppo-reward-video-0001","test-oppo-app-0001",866184229,-1))"));
    // The number the manager keeps under a key is the third argument of that unit's init call.
    // Later shows carry it again, for example showRewardVideo(866184229) for "video".
    EXPECT_EQ(Param("b"), 586944667);
    EXPECT_EQ(Param("ins"), 22982688);
    EXPECT_EQ(Param("video"), 866184229);
    // Failures on the Java side are logged with the prefix "java:" and do not reach the caller, so
    // the log is where they have to be looked for.
    EXPECT_EQ(CountContaining(log, "java:"), 0) << "every method found, nothing thrown";
}

// Each bridge operation, called directly, reaches its Java method with its argument list.
TEST_F(OppoOnJni, EveryBridgeOperationReachesItsJavaMethod) {
    TKBBridge& b = *bridge;
    // Every number from 1 to 26 is used once, so two swapped arguments or two operations wired to
    // each other's Java method cannot cancel out in the comparison.
    b.InitBanner("a", "o", 1, 2);
    b.InitInterstitialAd("a", "o", 3, 4);
    b.InitRewardVideo("a", "o", 5, 6);
    b.InitNativeBanner("a", "o", 7, 8);
    b.InitNativeInterstitialAd("a", "o", 9, 10);
    b.InitNativePatch("a", "o", 11, 12);
    b.InitSpecAd("a", "o", 13, 14);
    b.InitFullVideo("a", "o", 15, 16);
    b.InitFallsBanner("f", 17, 18);
    b.InitFallsInterstitial("f", 19, 20);
    b.InitFallsFloatIconAd("f", 21, 22);
    b.InitFallsRewardVideo("f", 23, 24);
    b.InitFallsPatch("f", 25, 26);
    // This one table both makes the calls and builds the expected lines, so its order is free, but
    // each operation must stand beside the Java name it should reach.
    const std::vector<std::pair<void (TKBBridge::*)(int), const char*>> shows = {
        {&TKBBridge::ShowBanner, "showBanner"},
        {&TKBBridge::CloseBanner, "closeBanner"},
        {&TKBBridge::ShowInterstitialAd, "showInterstitialAd"},
        {&TKBBridge::ShowRewardVideo, "showRewardVideo"},
        {&TKBBridge::ShowNativeBanner, "showNativeBanner"},
        {&TKBBridge::CloseNativeBanner, "closeNativeBanner"},
        {&TKBBridge::ShowNativePatch, "showNativePatch"},
        {&TKBBridge::CloseNativePatch, "closeNativePatch"},
        {&TKBBridge::ShowNativeInterstitialAd, "showNativeInterstitialAd"},
        {&TKBBridge::CloseNativeInterstitialAd, "closeNativeInterstitialAd"},
        {&TKBBridge::ShowSpecAd, "showSpecAd"},
        {&TKBBridge::ShowFullVideo, "showFullVideo"},
        {&TKBBridge::ShowFallsBanner, "showWaterFallBannerAd"},
        {&TKBBridge::CloseFallsBanner, "closeWaterFallBannerAd"},
        {&TKBBridge::ShowFallsInterstitial, "showWaterFallInterstitialAd"},
        {&TKBBridge::ShowFallsRewardVideo, "showWaterFallRewardAd"},
        {&TKBBridge::ShowFallsIcon, "showWaterFallFloatIconAd"},
        {&TKBBridge::CloseFallsIcon, "closeWaterFallFloatIconAd"},
        {&TKBBridge::ShowFallsPatch, "showWaterFallPatchAd"},
        {&TKBBridge::CloseFallsPatch, "closeWaterFallPatchAd"},
    };
    // Each operation gets its own number: ShowBanner 100, CloseBanner 101, up to CloseFallsPatch
    // with 119.
    int param = 100;
    for (const auto& [op, name] : shows) (b.*op)(param++);
    b.OnQuitGame();
    b.MoreGame();
    // One bridge call makes two Java calls, getWaterFallSetting(0,4) and getWaterFallSetting(1,4),
    // whose answers fill the two fields checked at the end.
    const TKBBridge::param waterFall = b.getWaterFallSetting(4);

    // The falls operations take one id, yet their Java methods take two strings: the bridge sends
    // an empty second one, except for the patch, which gets "16659".
    std::vector<std::string> expected = {
        R"(initBanner("a","o",1,2))",          R"(initInterstitialAd("a","o",3,4))",
        R"(initRewardVideo("a","o",5,6))",     R"(initNativeBanner("a","o",7,8))",
        R"(initNativeInterstitialAd("a","o",9,10))", R"(initNativePatch("a","o",11,12))",
        R"(initSpecAd("a","o",13,14))",        R"(initFullVideo("a","o",15,16))",
        R"(initWaterFallBannerAd("f","",17,18))", R"(initWaterFallInterstitialAd("f","",19,20))",
        R"(initWaterFallFloatIconAd("f","",21,22))", R"(initWaterFallRewardAd("f","",23,24))",
        R"(initWaterFallPatchAd("f","16659",25,26))",
    };
    // Counts from 100 again, so that each expected line carries the number its call was given
    // above.
    param = 100;
    for (const auto& show : shows) expected.push_back(std::string(show.second) + "(" + std::to_string(param++) + ")");
    expected.insert(expected.end(), {"onQuitGame()", "jump(3)", "getWaterFallSetting(0,4)", "getWaterFallSetting(1,4)"});
    EXPECT_THAT(JavaCalls(), ElementsAreArray(expected));
    EXPECT_EQ(waterFall.adid, "test-waterfall-adid-4");
    EXPECT_EQ(waterFall.openid, "test-waterfall-openid-4");
    EXPECT_EQ(CountContaining(log, "java:"), 0);
}

class OppoInterstitial : public OppoOnJni {
protected:
    // The base fixture is built first, so the bridge and host the manager attaches to already
    // exist. The init calls made here stay recorded on the Java side until JavaCalls clears them.
    OppoInterstitial() { StartManager(); }

    // Requests "ins" past its first-request lock and cool-down, so the last request shows.
    void RequestShownInterstitial(TKBAdManager::Callback callBack) {
        manager->ShowAD("ins", {});
        clock.Frames(2);
        manager->ShowAD("ins", {});
        clock.Frames(2);
        clock.Advance(31);
        // The result is dropped on purpose: reading also clears the record, so a test that looks
        // next sees only what the last request sent, without the start-up calls.
        JavaCalls();
        manager->ShowAD("ins", std::move(callBack));
        clock.Frames(2);
    }
};

TEST_F(OppoInterstitial, APausingInterstitialHoldsTheGameUntilTheJavaCloseThenCallsBackBeforeTheResume) {
    // Starts at a value the check below cannot accept. Starting at 0 would look like a paused game
    // even if the callback had never run.
    float scaleInCallback = -1;
    int calledBack = 0;
    RequestShownInterstitial([&] {
        ++calledBack;
        scaleInCallback = engine.timeScale();
    });
    EXPECT_THAT(JavaCalls(), ElementsAre("showInterstitialAd(22982688)"));
    clock.Advance(20);
    EXPECT_EQ(engine.timeScale(), 0) << "held while the Java side shows the interstitial";
    EXPECT_EQ(calledBack, 0);

    // The flush only sends the close from the Java thread. The step after it is needed, because
    // reports take effect on the main thread at the next frame.
    JavaAnswers();
    clock.Step();
    EXPECT_EQ(calledBack, 1);
    EXPECT_EQ(scaleInCallback, 0) << "the caller's callback runs before the game resumes";
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_FALSE(manager->isPause);
}

TEST_F(OppoInterstitial, AJavaExceptionInAShowLeavesTheGameRunning) {
    // Set before the request, so the show itself fails inside Java. No answer is flushed in this
    // test: the callback and the running game have to come from the failed call alone.
    JavaHost().Call<void(std::string)>("setThrowIn", "showInterstitialAd");
    int calledBack = 0;
    RequestShownInterstitial([&] { ++calledBack; });
    EXPECT_EQ(CountContaining(log, "java: showInterstitialAd threw java.lang.IllegalStateException"), 1);
    EXPECT_EQ(engine.timeScale(), 1) << "the failed show counts as closed";
    EXPECT_EQ(calledBack, 1);
    EXPECT_FALSE(manager->isPause);
    // Runs on a little longer to catch a pause that would set in late, after the failed show was
    // already closed.
    clock.Advance(1);
    EXPECT_EQ(engine.timeScale(), 1);
}

TEST_F(OppoOnJni, AJavaExceptionDuringStartUpSkipsOnlyThatUnit) {
    JavaHost().Call<void(std::string)>("setThrowIn", "initBanner");
    StartManager();
    // The same six calls as an undisturbed start-up: the one that throws is recorded too, and the
    // five after it are still made.
    EXPECT_EQ(JavaCalls().size(), 6u);
    EXPECT_EQ(CountContaining(log, "java: initBanner threw"), 1);
    JavaAnswers();
    clock.Step();
    EXPECT_TRUE(manager->IsRewardAdAvaliable("video"));
}

TEST_F(OppoOnJni, ARewardedVideoPaysOnlyOnTheJavaCompletion) {
    StartManager();
    JavaCalls();
    // Being initialised is not enough for a rewarded video to be available; that takes the Java
    // side's answer, which is held until the flush.
    EXPECT_FALSE(manager->IsRewardAdAvaliable("video")) << "no ready report yet";
    JavaAnswers();
    clock.Step();
    EXPECT_TRUE(manager->IsRewardAdAvaliable("video"));

    int gems = 0;
    manager->ShowAD("video", [&gems] { gems += 10; });
    clock.Frames(2);
    EXPECT_THAT(JavaCalls(), ElementsAre("showRewardVideo(866184229)"));
    clock.Advance(5);
    EXPECT_EQ(gems, 0) << "shown is not watched";
    JavaAnswers();
    clock.Step();
    EXPECT_EQ(gems, 10);
    // A further stretch of time with no new answer must not pay a second time.
    clock.Advance(1);
    EXPECT_EQ(gems, 10);
}

TEST_F(OppoOnJni, AFailedRewardedVideoPaysNothingAndToastsOnce) {
    StartManager();
    // Set ahead of both flushes, so the answers to start-up and to the show are both given under a
    // failure rate of 100 percent.
    JavaHost().Call<void(int)>("setFailPercent", 100);
    JavaAnswers();
    clock.Step();
    int gems = 0;
    manager->ShowAD("video", [&gems] { gems += 10; });
    clock.Frames(2);
    std::vector<std::string> toasts;
    // The listener joins after the request's frames, so the list holds only the toasts raised from
    // the final answers on.
    bridge->ShowToast.Add([&toasts](const std::string& t) { toasts.push_back(t); });
    JavaAnswers();
    clock.Frames(2);
    EXPECT_EQ(gems, 0);
    EXPECT_THAT(toasts, ElementsAre(std::string(TKBBridge::RewardFailText())));
}

TEST_F(OppoInterstitial, ReportsSentFromAJavaThreadArriveOnTheMainThreadAtTheNextFrame) {
    std::vector<std::thread::id> closeThreads;
    bridge->InterstitialCloseCallBack.Add([&closeThreads](const std::string&) { closeThreads.push_back(std::this_thread::get_id()); });
    RequestShownInterstitial({});
    JavaAnswers();
    // Confirms that the report really left from another thread; otherwise the thread comparison at
    // the end would prove nothing.
    EXPECT_EQ(JavaHost().Call<std::string()>("lastSenderThread"), "test-ad-host-sender");
    EXPECT_TRUE(closeThreads.empty()) << "nothing runs on the Java thread";
    clock.Step();
    ASSERT_EQ(closeThreads.size(), 1u) << "delivered at the next frame";
    EXPECT_EQ(closeThreads[0], std::this_thread::get_id());
}

TEST(JniAdHost, WithoutItsHostObjectEveryCallDoesNothingAndNothingWaitsForReports) {
    engine::LogCapture log;
    engine::Engine engine;
    TKBJniAdHost::Options options;
    // No class has this name, so the host is built without a Java object. That costs two log
    // lines, both written during construction.
    options.playerClass = "com/glidemarble/player/Nobody";
    TKBJniAdHost host(engine, options);
    EXPECT_FALSE(host.Connected());
    EXPECT_EQ(log.Count("java: class com/glidemarble/player/Nobody not found"), 1);
    EXPECT_EQ(log.Count("tkb jni host: no host SDK object; ad calls do nothing"), 1);
    host.initBanner("a", "o", 1, 2);
    host.showInterstitialAd(1);
    EXPECT_EQ(host.getWaterFallSetting(0, 1), "");
    EXPECT_EQ(log.Lines().size(), 2u) << "and say nothing more";
}

TEST(JavaMessages, ReportsSentBeforeAnEngineListensWaitForIt) {
    engine::Engine engine;
    engine::ManualClock clock(engine);
    auto* bridge = engine.CreateObject("TKBAdBridge")->AddComponent<TKBBridge>();
    bridge->SetHost(std::make_unique<TKBNoAdHost>(), false);
    // Registers the number 5, which the pushed report names in its "param" field and the listener
    // receives as the text "5".
    bridge->InitRewardVideo("a", "o", 5, 0);
    std::vector<std::string> ready;
    bridge->IsRewardAdAvaliable.Add([&ready](const std::string& p) { ready.push_back(p); });

    std::thread javaSide([] {
        engine::java::JavaMessageInbox::Instance().Push({"SDKManager", "onAdReady", R"({"type":"40","param":"5","msg":""})"});
    });
    // Joining first makes sure the message is in the inbox before any frame runs, so an empty list
    // means it was held back and not that it came late.
    javaSide.join();
    clock.Frames(3);
    EXPECT_TRUE(ready.empty()) << "no engine attached: the report waits";
    EXPECT_EQ(engine::java::JavaMessageInbox::Instance().Waiting(), 1u);
    {
        // The receiver ties the inbox to this engine only while the block lasts. The waiting
        // message is delivered in the one step inside it.
        engine::java::JavaMessageReceiver receiver(engine);
        clock.Step();
        EXPECT_THAT(ready, ElementsAre("5"));
    }
    engine::java::JavaMessageInbox::Instance().Push({"SDKManager", "onAdReady", R"({"type":"40","param":"5","msg":""})"});
    clock.Step();
    EXPECT_EQ(ready.size(), 1u) << "after the receiver is gone nothing reaches this engine";
    // The inbox is shared by the whole process, so the second message would wait for the next
    // receiver in a later test. A throwaway engine takes it out, and the count is 0 without a
    // frame being run.
    engine::Engine drain;
    engine::java::JavaMessageReceiver drained(drain);
    EXPECT_EQ(engine::java::JavaMessageInbox::Instance().Waiting(), 0u);
}

TEST_F(OppoOnJni, TheBannerShownAndClosedOnTheJavaHostSetsTheVisibilityTheScreensRead) {
    auto* ads = bridge->gameObject()->AddComponent<AdmobController>();
    StartManager();
    // Clears the start-up calls first: "initBanner(" also contains "Banner(" and would satisfy the
    // check below without anything being shown.
    JavaCalls();
    manager->SetShowBannerAble("b", true);
    clock.Frames(2);
    EXPECT_THAT(JavaCalls(), Contains(HasSubstr("Banner(")));
    EXPECT_TRUE(ads->IsBannerVisible());
    manager->SetShowBannerAble("b", false);
    // No frame runs between the request and this check, so the close has to reach Java within
    // SetShowBannerAble itself, while the show above was given two frames.
    EXPECT_THAT(JavaCalls(), Contains(HasSubstr("close")));
    EXPECT_FALSE(ads->IsBannerVisible());
}

}  // namespace
