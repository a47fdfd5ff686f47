// The bridge's host calls and argument lists, its report handling with each type code, its two reward
// flags, its robustness against bad reports, and the call log.
#include "AdTestSupport.h"

#include "services/ads/TKBAdPlatform.h"
#include "services/ads/TKBSimulatedAdHost.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

using namespace adtest;
using ::testing::ElementsAre;

namespace {

// Checks the bridge in both directions. Going out, a bridge method becomes one or more host calls,
// recorded as text. Coming in, a JSON report reaches a handler by name, and its type code selects
// the event to raise, provided the bridge already knows the unit in its param. Two flags link the
// directions: a requested rewarded video lets its failure through once, and a completed one
// silences the next native banner close. The last groups read the call log and run the simulated
// host, whose reports take the same way in.
struct CallCase {
    const char* name;
    std::function<void(TKBBridge&)> call;
    std::vector<std::string> expected;
};

class BridgeCalls : public AdEngine, public ::testing::WithParamInterface<CallCase> {};

// Compares the whole list, so an extra call fails as well as a wrong argument.
TEST_P(BridgeCalls, ReachTheHostMethodWithItsArguments) {
    GetParam().call(*bridge);
    EXPECT_EQ(calls, GetParam().expected);
}

// At namespace scope, so the table's lambdas can use them without capturing anything.
const std::string kId = "id", kOpen = "open";

// The host's method names cannot be derived from the bridge's: ShowFallsRewardVideo becomes
// showWaterFallRewardAd. The InitFalls methods take no open id, so the bridge fills the host's
// second argument itself, with an empty string in four of them and a fixed text for the patch.
INSTANTIATE_TEST_SUITE_P(
    Table, BridgeCalls,
    ::testing::Values(
        CallCase{"InitBanner", [](TKBBridge& b) { b.InitBanner(kId, kOpen, 7, -1); }, {R"(initBanner("id","open",7,-1))"}},
        CallCase{"InitInterstitialAd", [](TKBBridge& b) { b.InitInterstitialAd(kId, kOpen, 7, 2); },
                 {R"(initInterstitialAd("id","open",7,2))"}},
        CallCase{"InitRewardVideo", [](TKBBridge& b) { b.InitRewardVideo(kId, kOpen, 7, 2); }, {R"(initRewardVideo("id","open",7,2))"}},
        CallCase{"InitNativeBanner", [](TKBBridge& b) { b.InitNativeBanner(kId, kOpen, 7, 2); },
                 {R"(initNativeBanner("id","open",7,2))"}},
        CallCase{"InitNativeInterstitialAd", [](TKBBridge& b) { b.InitNativeInterstitialAd(kId, kOpen, 7, 2); },
                 {R"(initNativeInterstitialAd("id","open",7,2))"}},
        CallCase{"InitNativePatch", [](TKBBridge& b) { b.InitNativePatch(kId, kOpen, 7, 2); }, {R"(initNativePatch("id","open",7,2))"}},
        CallCase{"InitSpecAd", [](TKBBridge& b) { b.InitSpecAd(kId, kOpen, 7, 2); }, {R"(initSpecAd("id","open",7,2))"}},
        CallCase{"InitFullVideo", [](TKBBridge& b) { b.InitFullVideo(kId, kOpen, 7, 2); }, {R"(initFullVideo("id","open",7,2))"}},
        CallCase{"InitFallsBanner", [](TKBBridge& b) { b.InitFallsBanner(kId, 7, 2); }, {R"(initWaterFallBannerAd("id","",7,2))"}},
        CallCase{"InitFallsInterstitial", [](TKBBridge& b) { b.InitFallsInterstitial(kId, 7, 2); },
                 {R"(initWaterFallInterstitialAd("id","",7,2))"}},
        CallCase{"InitFallsFloatIconAd", [](TKBBridge& b) { b.InitFallsFloatIconAd(kId, 7, 2); },
                 {R"(initWaterFallFloatIconAd("id","",7,2))"}},
        CallCase{"InitFallsRewardVideo", [](TKBBridge& b) { b.InitFallsRewardVideo(kId, 7, 2); },
                 {R"(initWaterFallRewardAd("id","",7,2))"}},
        CallCase{"InitFallsPatch", [](TKBBridge& b) { b.InitFallsPatch(kId, 7, 2); }, {R"(initWaterFallPatchAd("id","16659",7,2))"}},
        CallCase{"ShowBanner", [](TKBBridge& b) { b.ShowBanner(7); }, {"showBanner(7)"}},
        CallCase{"CloseBanner", [](TKBBridge& b) { b.CloseBanner(7); }, {"closeBanner(7)"}},
        CallCase{"ShowInterstitialAd", [](TKBBridge& b) { b.ShowInterstitialAd(7); }, {"showInterstitialAd(7)"}},
        CallCase{"ShowRewardVideo", [](TKBBridge& b) { b.ShowRewardVideo(7); }, {"showRewardVideo(7)"}},
        CallCase{"ShowNativeBanner", [](TKBBridge& b) { b.ShowNativeBanner(7); }, {"showNativeBanner(7)"}},
        CallCase{"CloseNativeBanner", [](TKBBridge& b) { b.CloseNativeBanner(7); }, {"closeNativeBanner(7)"}},
        CallCase{"ShowNativePatch", [](TKBBridge& b) { b.ShowNativePatch(7); }, {"showNativePatch(7)"}},
        CallCase{"CloseNativePatch", [](TKBBridge& b) { b.CloseNativePatch(7); }, {"closeNativePatch(7)"}},
        CallCase{"ShowNativeInterstitialAd", [](TKBBridge& b) { b.ShowNativeInterstitialAd(7); }, {"showNativeInterstitialAd(7)"}},
        CallCase{"CloseNativeInterstitialAd", [](TKBBridge& b) { b.CloseNativeInterstitialAd(7); },
                 {"closeNativeInterstitialAd(7)"}},
        CallCase{"ShowSpecAd", [](TKBBridge& b) { b.ShowSpecAd(7); }, {"showSpecAd(7)"}},
        CallCase{"ShowFullVideo", [](TKBBridge& b) { b.ShowFullVideo(7); }, {"showFullVideo(7)"}},
        CallCase{"ShowFallsBanner", [](TKBBridge& b) { b.ShowFallsBanner(7); }, {"showWaterFallBannerAd(7)"}},
        CallCase{"CloseFallsBanner", [](TKBBridge& b) { b.CloseFallsBanner(7); }, {"closeWaterFallBannerAd(7)"}},
        CallCase{"ShowFallsInterstitial", [](TKBBridge& b) { b.ShowFallsInterstitial(7); }, {"showWaterFallInterstitialAd(7)"}},
        CallCase{"ShowFallsRewardVideo", [](TKBBridge& b) { b.ShowFallsRewardVideo(7); }, {"showWaterFallRewardAd(7)"}},
        CallCase{"ShowFallsIcon", [](TKBBridge& b) { b.ShowFallsIcon(7); }, {"showWaterFallFloatIconAd(7)"}},
        CallCase{"CloseFallsIcon", [](TKBBridge& b) { b.CloseFallsIcon(7); }, {"closeWaterFallFloatIconAd(7)"}},
        CallCase{"ShowFallsPatch", [](TKBBridge& b) { b.ShowFallsPatch(7); }, {"showWaterFallPatchAd(7)"}},
        CallCase{"CloseFallsPatch", [](TKBBridge& b) { b.CloseFallsPatch(7); }, {"closeWaterFallPatchAd(7)"}},
        CallCase{"OnQuitGame", [](TKBBridge& b) { b.OnQuitGame(); }, {"onQuitGame()"}},
        CallCase{"MoreGame", [](TKBBridge& b) { b.MoreGame(); }, {"jump(3)"}},
        CallCase{"getWaterFallSetting", [](TKBBridge& b) {
                     // One bridge call asks the host twice, with 0 for the ad id and 1 for the
                     // open id. The two answers differ, so a swap would show.
                     auto p = b.getWaterFallSetting(4);
                     EXPECT_EQ(p.adid, "answer0");
                     EXPECT_EQ(p.openid, "answer1");
                 },
                 {"getWaterFallSetting(0,4)", "getWaterFallSetting(1,4)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The waterfall show comes first, while the flag still has its starting value; after the other
// show the check could not tell the two apart.
TEST_F(AdEngine, OnlyTheNonWaterfallRewardShowMarksARequestedVideo) {
    bridge->ShowFallsRewardVideo(7);
    EXPECT_FALSE(bridge->isRequestReward);
    bridge->ShowRewardVideo(7);
    EXPECT_TRUE(bridge->isRequestReward);
}

// The log switch is off here, and the line must still appear, at Info level.
TEST_F(AdEngine, WaterfallBannerCloseIsAlwaysLogged) {
    manager->isLog = false;
    bridge->CloseFallsBanner(7);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "关闭banner"));
}

TEST_F(AdEngine, CallsWithoutAHostDoNothing) {
    bridge->SetHost(nullptr, false);
    bridge->ShowInterstitialAd(7);
    // Without a host to ask, the setting comes back with an empty ad id.
    EXPECT_EQ(bridge->getWaterFallSetting(1).adid, "");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(bridge->HostReports());
}

// --- reports ------------------------------------------------------------------------------------------

class Reports : public AdEngine {
protected:
    // Gives every event a listener that writes its name and payload to raised, so one list shows
    // both which events came and in what order.
    void SetUp() override {
        manager->isLog = false;
        auto note = [this](const char* name) {
            // Keeps only the pointer to the name, which is enough because the names are string
            // literals.
            return [this, name](const std::string& p) { raised.push_back(std::string(name) + ":" + p); };
        };
        bridge->RewardCompleteCallBack.Add(note("complete"));
        bridge->RewardFailCallBack.Add(note("fail"));
        bridge->IsRewardAdAvaliable.Add(note("ready"));
        bridge->NativeBannerCloseCallBack.Add(note("nativeBanner"));
        bridge->NativeInterstitialCloseCallBack.Add(note("nativeInterstitial"));
        bridge->NativePatchCloseCallBack.Add(note("patch"));
        bridge->InterstitialCloseCallBack.Add(note("interstitial"));
        // The payload here is the message to display, not a unit's number as in the other events.
        bridge->ShowToast.Add(note("toast"));
        bridge->ShowBanner(7);  // the bridge now knows unit 7
        calls.clear();
    }
    // Joins the text without escaping, so the arguments must hold no quotes or backslashes.
    static std::string Json(const std::string& type, const std::string& param = "7") {
        return R"({"type":")" + type + R"(","param":")" + param + R"(","msg":"m"})";
    }
    std::vector<std::string> raised;
};

struct ReportCase {
    const char* name;
    const char* handler;
    const char* type;
    const char* expected;  // event raised, or "" for none
};

class ReportCodes : public Reports, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportCodes, RaiseTheEventOfTheirHandlerAndCode) {
    const ReportCase& c = GetParam();
    // Goes through the object's and the handler's names, as a host's message does, so a handler
    // missing from the engine's table would fail here too.
    engine.SendMessage("SDKManager", c.handler, Json(c.type));
    // The message's raised.front() is evaluated only when the check fails, so an empty list is
    // never read.
    if (std::string(c.expected).empty())
        EXPECT_TRUE(raised.empty()) << raised.front();
    else
        EXPECT_THAT(raised, ElementsAre(std::string(c.expected) + ":7"));
}

// A close and a failure raise the same event for banners, patches and interstitials, so whoever
// waits for the end of an ad is released either way. The rewarded codes 40 and 140 differ: their
// close raises nothing, and their failure counts only for a requested video. Setup has only shown
// a banner, so here it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportCodes,
    ::testing::Values(ReportCase{"ready_40", "onAdReady", "40", "ready"}, ReportCase{"ready_140", "onAdReady", "140", ""},
                      ReportCase{"ready_30", "onAdReady", "30", ""},
                      ReportCase{"close_60", "onAdClose", "60", "nativeBanner"},
                      ReportCase{"close_80", "onAdClose", "80", "patch"},
                      ReportCase{"close_61", "onAdClose", "61", "nativeInterstitial"},
                      ReportCase{"close_120", "onAdClose", "120", "nativeInterstitial"},
                      ReportCase{"close_30", "onAdClose", "30", "interstitial"}, ReportCase{"close_40", "onAdClose", "40", ""},
                      ReportCase{"failed_60", "onAdFailed", "60", "nativeBanner"},
                      ReportCase{"failed_80", "onAdFailed", "80", "patch"},
                      ReportCase{"failed_61", "onAdFailed", "61", "nativeInterstitial"},
                      ReportCase{"failed_120", "onAdFailed", "120", "nativeInterstitial"},
                      ReportCase{"failed_30", "onAdFailed", "30", "interstitial"},
                      ReportCase{"failed_40_unrequested", "onAdFailed", "40", ""},
                      ReportCase{"failed_140_unrequested", "onAdFailed", "140", ""},
                      ReportCase{"complete_40", "onAdComplete", "40", "complete"},
                      ReportCase{"complete_140", "onAdComplete", "140", "complete"},
                      ReportCase{"complete_30", "onAdComplete", "30", ""}, ReportCase{"show", "onAdShow", "30", ""},
                      ReportCase{"click", "onAdClick", "30", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The toast comes before the failure event. The first failure clears the request flag, and the
// repeated report then finds no requested video and raises nothing.
TEST_F(Reports, RequestedVideoFailureShowsTheToastOnce) {
    bridge->ShowRewardVideo(7);
    bridge->onAdFailed(Json("40"));
    EXPECT_THAT(raised, ElementsAre("toast:" + std::string(TKBBridge::RewardFailText()), "fail:7"));
    EXPECT_FALSE(bridge->isRequestReward);
    raised.clear();
    bridge->onAdFailed(Json("40"));
    EXPECT_TRUE(raised.empty());
}

// The waterfall show does not set the request flag, so its failure is dropped like that of a video
// nobody asked for.
TEST_F(Reports, WaterfallVideoFailureReachesNobody) {
    bridge->ShowFallsRewardVideo(7);
    bridge->onAdFailed(Json("140"));
    EXPECT_TRUE(raised.empty());
}

// Completion clears the request flag and sets isComplete. The first native banner close after it
// uses that up and raises nothing; the second close is reported as usual.
TEST_F(Reports, CompletionSwallowsTheNextNativeBannerClose) {
    bridge->ShowRewardVideo(7);
    bridge->onAdComplete(Json("40"));
    EXPECT_FALSE(bridge->isRequestReward);
    EXPECT_TRUE(bridge->isComplete);
    bridge->onAdClose(Json("60"));
    EXPECT_THAT(raised, ElementsAre("complete:7"));
    bridge->onAdClose(Json("60"));
    EXPECT_THAT(raised, ElementsAre("complete:7", "nativeBanner:7"));
}

TEST_F(Reports, ToastIsTheCataloguesMessageWhateverTheSystemLanguage) {
    // The catalogue turns it into the game's language when the toast is drawn.
    const char* saved = std::getenv("LC_ALL");
    // Copied into a string, because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
    for (const char* locale : {"en_US.UTF-8", "zh_CN.UTF-8"}) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(TKBBridge::RewardFailText(), "广告加载失败") << locale;
    }
    // The environment belongs to the whole process, so it is put back as it was, including the
    // case where the variable was not set.
    if (keep) setenv("LC_ALL", keep->c_str(), 1);
    else unsetenv("LC_ALL");
}

// PostMessage queues the report, where SendMessage delivers it at once. No event may be raised
// before the frame that takes it from the queue.
TEST_F(Reports, ArriveAsMessagesAtTheNextFrame) {
    engine.PostMessage("SDKManager", "onAdClose", Json("30"));
    EXPECT_TRUE(raised.empty());
    clock.Step();
    EXPECT_THAT(raised, ElementsAre("interstitial:7"));
}

TEST_F(Reports, BadReportsChangeNothingAndAreLoggedOncePerKind) {
    // Sets the request flag. Without it a failure of type 40 would raise nothing even if a bad
    // report were accepted, and the test could not tell.
    bridge->ShowRewardVideo(7);
    // A number where a string belongs counts as a missing field. "7x" is no whole number,
    // 99999999999 exceeds a 32-bit int, and 8 is a unit the bridge has not met; all three are
    // unknown params.
    const std::vector<std::string> bad{
        "not json",
        "[1,2]",
        R"({"param":"7"})",
        R"({"type":"40"})",
        R"({"type":40,"param":"7"})",
        R"({"type":"40","param":7})",
        R"({"type":"40","param":"7x"})",
        R"({"type":"40","param":"99999999999"})",
        R"({"type":"40","param":"8"})",
    };
    for (int round = 0; round < 2; ++round)
        for (const std::string& m : bad) {
            bridge->onAdFailed(m);
            bridge->onAdComplete(m);
        }
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(bridge->isRequestReward);
    EXPECT_FALSE(bridge->isComplete);
    int warnings = 0;
    // Nine texts, two handlers and two rounds make 36 bad reports but only 5 warnings, one for
    // each kind of fault.
    for (const auto& l : log.Lines()) warnings += l.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 5) << "not JSON, not an object, no type, no param, unknown param";
    EXPECT_TRUE(TKBBridge::ParseCallBackInfo(R"({"type":"30","param":"7"})").has_value()) << "msg may be missing";
}

TEST_F(AdEngine, ASecondBridgeRemovesItself) {
    auto* second = engine.CreateObject("TKBAdBridge")->AddComponent<TKBBridge>();
    // Checked before the next step, which removes the second bridge; the pointer must not be used
    // after that.
    EXPECT_FALSE(second->isLoad);
    clock.Step();
    EXPECT_EQ(engine.Find("TKBAdBridge"), nullptr);
    EXPECT_NE(engine.Find("SDKManager"), nullptr);
    EXPECT_TRUE(bridge->isLoad);
}

TEST_F(AdEngine, BridgeTakesThePlatformsHostWhenItWakes) {
    // A separate engine, so that the fixture's bridge does not make this one a second bridge that
    // removes itself.
    engine::Engine e;
    // Has to be set before AddComponent, because the bridge chooses its host as it wakes.
    e.Service<TKBAdPlatform>().hostKind = TKBAdPlatform::HostKind::Simulated;
    auto* b = e.CreateObject("x")->AddComponent<TKBBridge>();
    EXPECT_EQ(b->gameObject()->name(), "SDKManager");
    EXPECT_NE(dynamic_cast<TKBSimulatedAdHost*>(b->host()), nullptr);
    EXPECT_TRUE(b->HostReports());
    EXPECT_TRUE(b->gameObject()->dontDestroyOnLoad());
    EXPECT_EQ(TKBAdPlatform::HostKindFromString("none"), TKBAdPlatform::HostKind::None);
    // An unknown name gives an empty result and not some default kind, so the caller can tell a
    // typing error from "none".
    EXPECT_FALSE(TKBAdPlatform::HostKindFromString("android").has_value());
}

// --- call log -----------------------------------------------------------------------------------------

TEST_F(AdEngine, CallLogHasOneLinePerCallAndReportAndWritesItsFile) {
    auto& callLog = engine.Service<TKBAdPlatform>().callLog();
    const auto file = std::filesystem::path(GM_BINARY_DIR) / "ads_call_log_test.txt";
    ASSERT_TRUE(callLog.OpenFile(file));
    // Gives the log a time to print: both lines must begin with 1.000.
    clock.Advance(1.0);
    // The line break inside the id must be written as a backslash and an n, or one call would take
    // two lines of the file.
    bridge->InitBanner("a\nb", "", 7, -1);
    bridge->onAdClose(R"({"type":"30","param":"7","msg":""})");
    // Closed before reading, so that everything written has reached the file.
    callLog.CloseFile();
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    EXPECT_THAT(lines, ElementsAre(R"(1.000 call initBanner("a\nb", "", 7, -1))",
                                   R"(1.000 report onAdClose {"type":"30","param":"7","msg":""})"));
    // The lines kept in memory and those in the file must be the same.
    EXPECT_EQ(std::vector<std::string>(callLog.Lines().begin(), callLog.Lines().end()), lines);
    std::filesystem::remove(file);
    // The directory does not exist, so opening fails: the result is false and an error names the
    // path.
    EXPECT_FALSE(callLog.OpenFile("/nonexistent-dir/x/log.txt"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ad call log: cannot write /nonexistent-dir/x/log.txt"));
}

// --- simulated host -----------------------------------------------------------------------------------

class Simulated : public AdEngine {
protected:
    // Passing true tells the bridge that this host sends reports, which HostReports then returns.
    void Use(TKBSimulatedAdHost::Options o) {
        bridge->SetHost(std::make_unique<TKBSimulatedAdHost>(engine, o), true);
    }
    std::vector<std::string> Reported() {
        std::vector<std::string> out;
        // Keeps only the report lines and cuts off the time and the word: " report " is 8
        // characters long, so "1.000 report onAdClose {...}" becomes "onAdClose {...}".
        for (const auto& l : engine.Service<TKBAdPlatform>().callLog().Lines())
            if (l.find(" report ") != std::string::npos) out.push_back(l.substr(l.find(" report ") + 8));
        return out;
    }
};

TEST_F(Simulated, AnswersLikeTheHostAfterItsDelay) {
    Use({.answerSeconds = 2, .readySeconds = 0.5, .failShare = 0});
    bridge->InitRewardVideo("v", "o", 5, -1);
    bridge->InitInterstitialAd("i", "o", 6, -1);
    // 0.7 s is past the 0.5 s for readiness. Only the rewarded video announces it; the
    // interstitial was initialised too and stays silent.
    clock.Advance(0.7);
    EXPECT_THAT(Reported(), ElementsAre(R"(onAdReady {"msg":"loaded","param":"5","type":"40"})"));
    bridge->ShowInterstitialAd(6);
    bridge->ShowRewardVideo(5);
    engine.SetTimeScale(0);  // the answer comes on real time
    // 1.5 s is short of the 2 s answer time, so the ready report is still the only one; 1.5 + 0.7
    // = 2.2 s passes it.
    clock.Advance(1.5);
    EXPECT_EQ(Reported().size(), 1u);
    clock.Advance(0.7);
    // The answers come in the order of the shows, the interstitial before the video, although the
    // video was initialised first.
    EXPECT_THAT(Reported(), ElementsAre(R"(onAdReady {"msg":"loaded","param":"5","type":"40"})",
                                        R"(onAdClose {"msg":"simulated","param":"6","type":"30"})",
                                        R"(onAdComplete {"msg":"simulated","param":"5","type":"40"})"));
}

// A window that steps only when the engine asks (no input coming) still gets a report when it is due.
TEST_F(Simulated, AnIdleWindowIsWokenForTheNextReport) {
    Use({.answerSeconds = 2, .readySeconds = 0.5, .failShare = 0});
    clock.Frames(2);
    // The moment the ready report falls due, taken on unscaled time before the call that starts
    // the wait.
    const double due = engine.time().unscaledTime + 0.5;
    bridge->InitRewardVideo("v", "o", 5, -1);
    // The second condition ends the loop one second after the due time, so a lost report fails the
    // test and does not hang it.
    while (Reported().empty() && engine.time().unscaledTime < due + 1) {
        // An infinite wait means that the engine knows of nothing to come, and a window without
        // input would sleep through the report.
        const double wait = engine.SecondsUntilNextFrameNeeded();
        ASSERT_TRUE(std::isfinite(wait)) << "nothing would wake the window at " << engine.time().unscaledTime;
        // Steps by at least one frame, so a wait of zero still moves the time on.
        engine.StepAfterIdle(std::max(wait, 1.0 / 60));
    }
    ASSERT_EQ(Reported().size(), 1u);
    // The report may be late by one frame at 60 per second; 1e-9 takes up rounding.
    EXPECT_LE(engine.time().unscaledTime, due + 1.0 / 60 + 1e-9);
}

TEST_F(Simulated, FailsTheConfiguredShareAndUnknownUnits) {
    // The share is met by a fixed pattern, not by chance: with 0.5, every second show fails,
    // beginning with the second. That is what lets the test name each report.
    Use({.answerSeconds = 0, .readySeconds = 0, .failShare = 0.5});
    bridge->InitNativeInterstitialAd("n", "o", 6, -1);
    for (int i = 0; i < 4; ++i) {
        bridge->ShowNativeInterstitialAd(6);
        // Lets each answer arrive before the next show, so reports and shows keep the same order.
        clock.Frames(2);
    }
    bridge->ShowFallsInterstitial(9);  // never initialised
    clock.Frames(2);
    // Type 61 belongs to the native interstitial and 120 to the waterfall one. The unknown unit
    // fails with a message of its own.
    EXPECT_THAT(Reported(), ElementsAre(R"(onAdClose {"msg":"simulated","param":"6","type":"61"})",
                                        R"(onAdFailed {"msg":"no fill","param":"6","type":"61"})",
                                        R"(onAdClose {"msg":"simulated","param":"6","type":"61"})",
                                        R"(onAdFailed {"msg":"no fill","param":"6","type":"61"})",
                                        R"(onAdFailed {"msg":"no such ad unit","param":"9","type":"120"})"));
}

// The pause stops game time until the ad closes, so the simulated close must count real time. On
// game time it would never fall due, and the game would stay paused.
TEST_F(Simulated, PausingInterstitialEndsWithItsSimulatedClose) {
    Use({.answerSeconds = 3, .readySeconds = 0, .failShare = 0});
    // The manager's rule and the host's unit are set up separately and must share the number 6, or
    // the host would answer that there is no such unit.
    AddUnit("ins", TKBType::InitAdType::initInterstitialAd, 6, [](AdData& a) { a.isPause = true; });
    bridge->InitInterstitialAd("i", "o", 6, -1);
    int closed = 0;
    manager->ShowAD("ins", [&] { ++closed; });
    clock.Advance(1);
    EXPECT_EQ(engine.timeScale(), 0);
    // 1 + 2.5 = 3.5 s is past the 3 s answer time: the close runs the callback once and gives back
    // the time scale.
    clock.Advance(2.5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine.timeScale(), 1);
}

}  // namespace
