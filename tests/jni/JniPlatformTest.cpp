// The jni host kind as the game's start-up chooses it: the platform makes a connected JNI host, and the
// whole ad module started with "jni" initialises the channel's units on the Java side.
#include "JniTestSupport.h"

#include "services/ads/AdStartup.h"

#include <gmock/gmock.h>

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

TEST(JniAdPlatform, TheJniKindMakesAConnectedHostThatReportsAndItsClassPathIsTheTestHosts) {
    EXPECT_EQ(TKBAdPlatform::DefaultJniClassPath(), GM_JNI_CLASSES);
    EXPECT_EQ(TKBAdPlatform::HostKindFromString("jni"), TKBAdPlatform::HostKind::Jni);
    engine::Engine engine;
    auto& platform = engine.Service<TKBAdPlatform>();
    platform.hostKind = TKBAdPlatform::HostKind::Jni;
    // The Java host keeps its answers until a test asks for them, so none reaches a later test.
    platform.jni.answerDelayMs = -1;
    auto host = platform.CreateHost();
    auto* jni = dynamic_cast<TKBJniAdHost*>(host.get());
    ASSERT_NE(jni, nullptr);
    EXPECT_TRUE(jni->Connected());
    EXPECT_TRUE(platform.HostReports());
}

TEST(JniAdPlatform, AHostObjectThatCannotBeFoundGivesAHostThatNobodyWaitsFor) {
    engine::LogCapture log;
    engine::Engine engine;
    auto& platform = engine.Service<TKBAdPlatform>();
    platform.hostKind = TKBAdPlatform::HostKind::Jni;
    platform.jni.activityField = "noSuchField";
    auto host = platform.CreateHost();
    EXPECT_FALSE(platform.HostReports());
    EXPECT_EQ(log.Count("tkb jni host: no host SDK object; ad calls do nothing"), 1);
    // A later host of another kind answers for itself.
    platform.hostKind = TKBAdPlatform::HostKind::None;
    host = platform.CreateHost();
    EXPECT_FALSE(platform.HostReports());
    platform.hostKind = TKBAdPlatform::HostKind::Simulated;
    host = platform.CreateHost();
    EXPECT_TRUE(platform.HostReports());
}

TEST(JniAdPlatform, TheModuleStartedWithTheJniHostInitialisesTheOppoUnitsInJava) {
    engine::Engine engine;
    engine::ManualClock clock(engine, 1.0 / 60.0);
    engine.Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, std::nullopt);
    TKBJniAdHost observer(engine, TKBJniAdHost::Options{});
    ASSERT_TRUE(observer.Connected());
    observer.activity().Call<void()>("reset");

    engine.Service<TKBAdPlatform>().jni.answerDelayMs = -1;
    TKBAdManager::StartAdModule(engine, {.channel = std::string("OPPO"), .adHost = "jni"});
    clock.Frames(3);
    auto* manager = engine.FindComponent<TKBAdManager::TKBVessaAdManager>(true);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->tkbBridge);
    EXPECT_TRUE(manager->tkbBridge->HostReports());
    const auto calls = jnitest::SplitLines(observer.activity().Call<std::string()>("calls"));
    EXPECT_THAT(calls, Contains(HasSubstr(R"(initRewardVideo("test-oppo-reward-video-0001","test-oppo-app-0001")")));
    EXPECT_THAT(calls, Contains(HasSubstr(R"(initInterstitialAd("test-oppo-interstitial-0001")")));
    observer.activity().Call<void()>("reset");
}

}  // namespace
