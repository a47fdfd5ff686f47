// The module's start as the app runs it: templates, the order of start-up, persistence across scenes,
// the once-per-run creation and the command-line options.
#include "ModuleTestSupport.h"

#include "services/ads/TKBGlobal.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using adtest::AdModule;
using TKBAdManager::TKBGlobal;
using TKBAdManager::TKBInit;

// StartSimulated runs the whole start before it returns: the checks below read the finished
// objects without a clock step in between.
TEST_F(AdModule, StartUpLoadsTheRecordsInitialisesThroughTheBridgeAndMakesTheToolsCanvas) {
    EXPECT_FALSE(TKBInit::isInit());
    StartSimulated("OPPO");
    EXPECT_TRUE(TKBInit::isInit());

    // Objects are found by their exact names. The test of the second manager instantiates the same
    // string, so a renamed template has to be changed in both places.
    engine::GameObject* managerObject = engine.Find("TKBVessaAdMananger");
    engine::GameObject* bridgeObject = engine.Find("SDKManager");
    engine::GameObject* toolsObject = engine.Find("TKBTools");
    // These three are assertions because the pointers are dereferenced right below; a missing
    // object then ends the test instead of crashing it.
    ASSERT_NE(managerObject, nullptr);
    ASSERT_NE(bridgeObject, nullptr);
    ASSERT_NE(toolsObject, nullptr);
    EXPECT_TRUE(managerObject->dontDestroyOnLoad());
    EXPECT_TRUE(bridgeObject->dontDestroyOnLoad());
    EXPECT_TRUE(toolsObject->dontDestroyOnLoad());
    EXPECT_TRUE(manager->isLoad);
    EXPECT_EQ(manager->channel, TKBType::Channel::OPPO);
    EXPECT_EQ(manager->tkbBridge.get(), bridgeObject->GetComponent<TKBBridge>());
    EXPECT_EQ(manager->tkbToolsObj.get(), toolsObject);
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->gameObject()->name(), "TKBTestAds");

    // Every OPPO record initialised its unit through the bridge, and each key has its rule.
    const auto lines = NewLines();
    int inits = 0;
    // rfind with start position 0 can match only at the beginning of the line, so it works as a
    // prefix test. A line that mentions "call init" further in adds nothing to the count.
    for (const auto& l : lines) inits += l.rfind("call init", 0) == 0 ? 1 : 0;
    EXPECT_EQ(inits, 6);
    EXPECT_TRUE(Has(lines, "call initInterstitialAd(\"test-oppo-interstitial-0001\""));
    EXPECT_TRUE(Has(lines, "call initNativeInterstitialAd(\"templet_test-oppo-level-complete-0001\""));
    for (const char* key : {"ins", "cp", "sp", "sf", "video", "b"}) EXPECT_TRUE(manager->SearchAdParam(key).has_value()) << key;
    // The settings record keeps the module's log off.
    EXPECT_FALSE(LogHas("tkb:::"));
}

TEST_F(AdModule, ASecondInitCreatesNothingAndASecondManagerRemovesItself) {
    StartSimulated("OPPO");
    // Two ways to a duplicate are tried: a repeated init, and an instantiated template that goes
    // around init altogether. The clock step gives the extra manager a frame to remove itself
    // before the count.
    TKBInit::AdManageInit(engine);
    engine.Instantiate("TKBVessaAdMananger");
    clock.Step();
    std::vector<TKBAdManager::TKBVessaAdManager*> managers;
    for (const auto& root : engine.roots()) root->GetComponentsInChildren(managers, true);
    EXPECT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers.front(), manager);
    EXPECT_EQ(engine.FindComponent<TKBBridge>(true), manager->tkbBridge.get());
}

TEST_F(AdModule, TheModuleSurvivesSceneLoads) {
    // HomeThing is the control. It has to vanish with its scene, which proves that the load really
    // cleared objects and that the module's objects stayed because they are kept across loads.
    engine.RegisterScene(0, "Home", [](engine::Engine& e) { e.CreateObject("HomeThing"); });
    engine.RegisterScene(3, "Game", [](engine::Engine& e) { e.CreateObject("GameThing"); });
    engine.LoadSceneImmediate(0);
    StartSimulated("OPPO");
    engine.LoadScene(3);
    clock.Step();
    clock.Step();
    EXPECT_EQ(engine.Find("HomeThing"), nullptr);
    EXPECT_NE(engine.Find("GameThing"), nullptr);
    EXPECT_EQ(engine.FindComponent<TKBAdManager::TKBVessaAdManager>(true), manager);
    EXPECT_NE(engine.Find("SDKManager"), nullptr);
    EXPECT_NE(engine.Find("TKBTools"), nullptr);
    EXPECT_NE(TKBGlobal::Tools(), nullptr);
}

TEST_F(AdModule, TheStartedManagerRequestsTheBannerOfALoadedScene) {
    engine.RegisterScene(0, "Home", [](engine::Engine&) {});
    engine.RegisterScene(3, "Game", [](engine::Engine&) {});
    StartSimulated("OPPO");
    // Precondition for the rest: the refresh switch comes from the loaded settings, and with it
    // off the missing banner on Home would prove nothing.
    ASSERT_TRUE(manager->isRefresh) << "the shipped settings refresh banners";
    // The rule is built in code so that it depends on no record. It names the scene Game, which
    // ties its banner to that scene alone.
    AdData scene;
    scene.adType = TKBType::InitAdType::initBanner;
    scene.showKey = "gameBanner";
    scene.param = 99;
    scene.isBannerRefreshForScene = true;
    scene.sceneName = "Game";
    manager->CreateTKBShowAD(scene, 1);
    // Home is loaded first as the counter-example: the manager hears of this load too, but the
    // rule names another scene, so no banner may show.
    engine.LoadSceneImmediate(0);
    EXPECT_FALSE(display->bannerShowing());
    engine.LoadSceneImmediate(3);
    EXPECT_TRUE(display->bannerShowing());
    EXPECT_EQ(manager->ShowBannerAble(), std::make_pair(std::string("gameBanner"), true));
}

TEST_F(AdModule, WithoutOptionsTheDesktopRunsChannelNoneWithoutAHost) {
    Start({});
    EXPECT_EQ(manager->channel, TKBType::Channel::NONE);
    EXPECT_FALSE(manager->tkbBridge->HostReports());
    int rewards = 0;
    // The count is read straight after the request with no clock step, so a reward granted a frame
    // later would fail the test.
    TKBGlobal::StartAds().CallAds("video", [&] { ++rewards; });
    EXPECT_EQ(rewards, 1) << "no host: the reward is granted inside the request";
}

TEST_F(AdModule, BadOptionsAreLoggedAndFallBackToTheirDefaults) {
    // Three options are wrong at once and each has to be reported by itself, so the first bad
    // value may not end the checking of the others.
    Start({.channel = std::string("NOKIA"), .adHost = "android", .adLog = std::nullopt, .failShare = 3.0});
    EXPECT_TRUE(LogHas("unknown channel 'NOKIA'"));
    EXPECT_TRUE(LogHas("unknown ad host 'android'"));
    EXPECT_TRUE(LogHas("fail share 3"));
    EXPECT_EQ(manager->channel, TKBType::Channel::NONE);
    // A share of 3 is not clamped to 1, which would make every ad fail; it is dropped in favour of
    // 0.
    EXPECT_EQ(engine.Service<TKBAdPlatform>().simulated.failShare, 0);
}

TEST_F(AdModule, TheAdLogFileGetsTheHostCallsAndReports) {
    const auto file = std::filesystem::path(GM_BINARY_DIR) / "ads2-startup-ad-log.txt";
    // A file left by an earlier run could already hold the expected lines and let the checks pass
    // without anything being written.
    std::filesystem::remove(file);
    Start({.channel = std::string("OPPO"), .adHost = "simulated", .adLog = file, .failShare = std::nullopt});
    Seconds(1);  // the rewarded video's ready report
    manager->tkbBridge->CloseBanner(0);
    // The file is read while the module is still running, so its lines must have reached the disk
    // by now and not wait for shutdown.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_THAT(text.str(), ::testing::HasSubstr("call initRewardVideo(\"test-oppo-reward-video-0001\""));
    EXPECT_THAT(text.str(), ::testing::HasSubstr("report onAdReady"));
}

TEST_F(AdModule, ToastsOfTheBridgeAppearOnTheToolsCanvasAndGoAway) {
    StartSimulated("OPPO");
    // Raising the bridge's event by hand tests the path from bridge to canvas without having to
    // make an ad fail.
    manager->tkbBridge->ShowToast.Invoke("广告加载失败");
    auto* toast = engine.Find("TKBTools")->FindInDescendants("TKBToast");
    ASSERT_NE(toast, nullptr);
    auto* text = toast->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "广告加载失败");
    EXPECT_EQ(text->fontSize(), 70);
    EXPECT_EQ(text->lineSpacing(), 70);
    // The toast leaves on real time, also while the game is paused.
    engine.SetTimeScale(0);
    // The extra 0.2 seconds is slack past the display time. With a time scale of 0, a toast
    // counting game time would never reach its end.
    Seconds(TKBToast::kShowSeconds + 0.2);
    EXPECT_EQ(engine.Find("TKBTools")->FindInDescendants("TKBToast"), nullptr);
}

TEST_F(AdModule, ToastsQueuedBeforeStartUpAreShownOnTheNewToolsCanvasInOrder) {
    // This test builds the manager itself instead of using the fixture's start, so the templates
    // have to be registered by hand before StartUp can make the tools canvas from them.
    TKBAdManager::RegisterAdTemplates(engine);
    auto* m = engine.CreateObject("TKBVessaAdMananger")->AddComponent<TKBAdManager::TKBVessaAdManager>();
    m->ShowToast("first");
    m->ShowToast("second");
    m->StartUp();
    // StartUp itself empties the queue: no frame passes between the call and this check.
    EXPECT_TRUE(m->msgArr.empty());
    std::vector<std::string> shown;
    // The toasts are collected in child order, which is the order they were put on the canvas, so
    // a queue emptied from the back would give "second" first.
    for (const auto& child : engine.Find("TKBTools")->children())
        if (child->name() == "TKBToast") shown.push_back(child->GetComponentInChildren<engine::Text>(true)->text());
    EXPECT_THAT(shown, ::testing::ElementsAre("first", "second"));
}

TEST(AdManagerToasts, ToastsWaitForTheToolsCanvas) {
    // Declared before the engine, the capture is destroyed after it and also takes what the engine
    // logs while it is torn down.
    engine::LogCapture log;
    engine::Engine engine;
    auto* manager = engine.CreateObject("m")->AddComponent<TKBAdManager::TKBVessaAdManager>();
    // Nothing has made a tools canvas in this bare engine, so both messages have to stay in
    // msgArr, oldest first.
    manager->ShowToast("one");
    manager->ShowToast("two");
    EXPECT_THAT(manager->msgArr, ::testing::ElementsAre("one", "two"));
}

}  // namespace
