// The request pipeline's pacing rules, in the order the manager applies them, on a manual clock.
#include "AdTestSupport.h"

#include "engine/platform/Input.h"

#include <gmock/gmock.h>

#include <cstdlib>

using namespace adtest;
using TKBType::InitAdType;
using TKBType::ShowAdType;

namespace {

// Sends requests through lock, interval, cool-down, delay and refresh, and reads the outcome from
// the host calls and the manager's pools. Request carries an undelayed request out before it
// returns; ShowAD alone still needs a frame.
class Pacing : public AdEngine {
protected:
    // Requests `key` once per character of `expected` and returns the pattern seen: X shown, . refused.
    std::string Pattern(const std::string& key, const std::string& call, size_t n) {
        std::string seen;
        for (size_t i = 0; i < n; ++i) {
            const int before = Count(call);
            Request(key);
            seen += Count(call) > before ? 'X' : '.';
        }
        return seen;
    }
};

struct IntervalCase {
    const char* name;
    bool isFirst;
    int interval;
    bool stopInterval;
    const char* expected;
};

class IntervalCount : public Pacing, public ::testing::WithParamInterface<IntervalCase> {};

// With an interval of 2, an open first request shows, two are refused and the fourth shows: X..X.
// With a locked first request the lock is itself one of the two refusals, hence ..X and not ...X.
// With stopInterval the interval refuses until it has been passed once, then no more.
TEST_P(IntervalCount, ShowsOneAdPerIntervalPlusOneRequests) {
    const IntervalCase& c = GetParam();
    AddUnit("ins", InitAdType::initBanner, 7, [&](AdData& a) {
        a.isFirst = c.isFirst;
        a.isInterval = true;
        a.interval = c.interval;
        a.stopInterval = c.stopInterval;
    });
    EXPECT_EQ(Pattern("ins", "showBanner(7)", std::string(c.expected).size()), c.expected);
}

// The case name becomes part of the test's name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, IntervalCount,
    ::testing::Values(IntervalCase{"locked_first_interval_2", false, 2, false, "..X..X"},
                      IntervalCase{"open_first_interval_2", true, 2, false, "X..X..X"},
                      IntervalCase{"stop_interval_after_first_pass", true, 1, true, "X.XXXX"},
                      IntervalCase{"locked_first_stop_interval", false, 1, true, ".XXXX"},
                      // An interval of 0 refuses nothing; a count started at -1 would refuse forever.
                      IntervalCase{"locked_first_interval_0", false, 0, false, ".XXX"}),
    [](const auto& info) { return std::string(info.param.name); });

// The lock is opened in the manager's working copy in adParamPool, which lets the second request
// pass, while the rule in showAdList keeps isFirst false.
TEST_F(Pacing, FirstRequestLockRefusesOnceWithoutInterval) {
    AddUnit("ins", InitAdType::initBanner, 7, [](AdData& a) { a.isFirst = false; });
    int ran = 0;
    Request("ins", &ran);
    EXPECT_EQ(Count("showBanner(7)"), 0);
    EXPECT_TRUE(log.Contains("tkb:::lock for first"));
    EXPECT_TRUE(manager->adParamPool.at("ins")->isFirst);
    EXPECT_TRUE(manager->showAdList.back().isFirst == false) << "the master rule is never changed";
    Request("ins", &ran);
    EXPECT_EQ(Count("showBanner(7)"), 1);
}

// The show at 0 s starts 30 s of cool-down, the refusal at 10 s names about 20 s left, and the
// request at 31 s passes although game time has stood still since 10 s.
TEST_F(Pacing, CoolDownRunsOnRealTimeWhileTheGameIsPaused) {
    AddUnit("sf", InitAdType::initBanner, 7, [](AdData& a) {
        a.isCD = true;
        a.CDTime = 30;
    });
    Request("sf");
    EXPECT_EQ(Count("showBanner(7)"), 1);
    EXPECT_TRUE(log.Contains("tkb:::无间隔 ，弹出 ，开始计时"));
    clock.Advance(10);
    log.Clear();
    Request("sf");
    EXPECT_EQ(Count("showBanner(7)"), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    const std::string prefix = "tkb:::存在间隔剩余间隔", suffix = "秒";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // Keeps the substr below in range: with a line shorter than the suffix the unsigned difference
    // would wrap.
    ASSERT_GT(line.size(), prefix.size() + suffix.size());
    EXPECT_EQ(line.substr(line.size() - suffix.size()), suffix);
    // atof stops at the first character that cannot belong to a number, so the suffix may stay on.
    EXPECT_NEAR(std::atof(line.substr(prefix.size()).c_str()), 20.0, 0.3);

    engine.SetTimeScale(0);
    clock.Advance(21);
    Request("sf");
    EXPECT_EQ(Count("showBanner(7)"), 2) << "real time ran on at time scale 0";
}

// The count runs down from the interval. Request 1 shows and leaves it at 1, request 2 is refused
// and takes it to 0, request 3 passes and puts it back to 1 before the cool-down refuses it. A
// request refused by the cool-down thus still uses up the interval's turn.
TEST_F(Pacing, IntervalCountIsResetEvenWhenTheCoolDownRefuses) {
    AddUnit("ins", InitAdType::initBanner, 7, [](AdData& a) {
        a.isInterval = true;
        a.interval = 1;
        a.isCD = true;
        a.CDTime = 30;
    });
    EXPECT_EQ(Pattern("ins", "showBanner(7)", 3), "X..");
    EXPECT_EQ(manager->intervalPool.at("ins"), 1) << "the third request passed the interval, then met the cool-down";
}

// The cool-down holds for one round. The first show after its 30 s clears isCD in the working
// copy, which is why three requests in a row pass at 31 s; with isCD still set the second would be
// refused.
TEST_F(Pacing, StopCoolDownSwitchesOffAtTheFirstShowAfterItExpired) {
    AddUnit("ins", InitAdType::initBanner, 7, [](AdData& a) {
        a.isCD = true;
        a.CDTime = 30;
        a.stopCDTime = true;
    });
    Request("ins");
    EXPECT_TRUE(manager->adParamPool.at("ins")->isCD) << "the first show only starts the cool-down";
    EXPECT_EQ(Pattern("ins", "showBanner(7)", 1), ".");
    clock.Advance(31);
    EXPECT_EQ(Pattern("ins", "showBanner(7)", 3), "XXX");
    EXPECT_FALSE(manager->adParamPool.at("ins")->isCD);
}

// The first request meets the lock, which also starts the 30 s, and the second meets the
// cool-down. Without that start the second would show.
TEST_F(Pacing, LockedFirstRequestStartsTheCoolDown) {
    AddUnit("ins", InitAdType::initBanner, 7, [](AdData& a) {
        a.isFirst = false;
        a.isCD = true;
        a.CDTime = 30;
    });
    EXPECT_EQ(Pattern("ins", "showBanner(7)", 2), "..");
    EXPECT_TRUE(log.Contains("tkb:::lock!!!，open timekeeper"));
    clock.Advance(31);
    EXPECT_EQ(Pattern("ins", "showBanner(7)", 1), "X");
}

TEST_F(Pacing, DelayRunsOnGameTime) {
    AddUnit("sp", InitAdType::initBanner, 7, [](AdData& a) {
        a.isDealyTime = true;
        a.delayTime = 2;
    });
    manager->ShowAD("sp", {});
    EXPECT_EQ(Count("showBanner(7)"), 0) << "never inside the accepting call";
    // 1.8 s and then 2.2 s in total lie on either side of the 2 s delay, with room for whole
    // frames.
    clock.Advance(1.8);
    EXPECT_EQ(Count("showBanner(7)"), 0);
    clock.Advance(0.4);
    EXPECT_EQ(Count("showBanner(7)"), 1);

    // A request accepted at scale 0 is kept, not dropped: 10 s of real time add nothing to its
    // delay, and it shows after 2 s of game time.
    engine.SetTimeScale(0);
    manager->ShowAD("sp", {});
    clock.Advance(10);
    EXPECT_EQ(Count("showBanner(7)"), 1) << "game time stands still at scale 0";
    engine.SetTimeScale(1);
    clock.Advance(2.2);
    EXPECT_EQ(Count("showBanner(7)"), 2);
}

TEST_F(Pacing, RequestWithoutDelayIsCarriedOutInTheNextFrame) {
    AddUnit("b", InitAdType::initBanner, 7, [](AdData&) {});
    manager->ShowAD("b", {});
    EXPECT_EQ(Count("showBanner(7)"), 0);
    clock.Step();
    EXPECT_EQ(Count("showBanner(7)"), 1);
}

// As a show, the first request would meet the lock, the next ones the interval of 3, and a passed
// one would wait 5 s. The closes come at once, and the close key gets no interval or cool-down
// entry.
TEST_F(Pacing, CloseRuleIgnoresEveryPacingFlag) {
    AddUnit("b", InitAdType::initBanner, 7, [](AdData& a) {
        a.closeKey = "bc";
        a.isFirst = false;
        a.isDealyTime = true;
        a.delayTime = 5;
        a.isCD = true;
        a.CDTime = 30;
        a.isInterval = true;
        a.interval = 3;
    });
    EXPECT_EQ(Pattern("bc", "closeBanner(7)", 3), "XXX");
    EXPECT_EQ(manager->intervalPool.count("bc"), 0u);
    EXPECT_EQ(manager->CDTimePool.count("bc"), 0u);
}

TEST_F(Pacing, KeyUsedAsCloseAndShowKeyFindsTheCloseRule) {
    AddUnit("nb", InitAdType::initNativeBanner, 7, [](AdData& a) { a.closeKey = "nb"; });
    Request("nb");
    EXPECT_EQ(Count("closeNativeBanner(7)"), 1);
    EXPECT_EQ(Count("showNativeBanner(7)"), 0);
}

// These kinds make no host call, yet a request for them goes through the pacing and leaves its
// marks there. Using the kind's name as key gives each rule its own pool entries.
TEST_F(Pacing, KindsWithoutAnOperationStillCountAndCool) {
    for (ShowAdType kind : {ShowAdType::showSplashAd, ShowAdType::showNativePatch, ShowAdType::closeNativePatch,
                            ShowAdType::showIcon, ShowAdType::closeIcon}) {
        TKBShowAD rule;
        rule.key = std::string(TKBType::ToString(kind));
        rule.showAdType = kind;
        rule.param = 9;
        rule.isInterval = true;
        rule.interval = 1;
        rule.isCD = true;
        rule.CDTime = 30;
        manager->showAdList.push_back(rule);
        Request(rule.key);
        EXPECT_EQ(manager->intervalPool.at(rule.key), 1) << rule.key;
        EXPECT_FLOAT_EQ(manager->CDTimePool.at(rule.key), 30.0f) << rule.key;
    }
    EXPECT_TRUE(calls.empty());
}

// Shows come at the request, at 30.5 s and at 60.5 s. The close request uses the key bc but
// removes the refresh entry kept under b, so the next 90 s, room for three repeats, add nothing.
// The new request is the fourth show and its repeat the fifth.
TEST_F(Pacing, RefreshRepeatsUntilTheCloseRuleStopsIt) {
    AddUnit("b", InitAdType::initBanner, 7, [](AdData& a) {
        a.closeKey = "bc";
        a.isRefresh = true;
        a.refreshTime = 30;
    });
    Request("b");
    EXPECT_EQ(Count("showBanner(7)"), 1);
    engine.SetTimeScale(0);  // refresh counts run on real time
    clock.Advance(30.5);
    EXPECT_EQ(Count("showBanner(7)"), 2);
    clock.Advance(30);
    EXPECT_EQ(Count("showBanner(7)"), 3);
    Request("bc");
    EXPECT_EQ(Count("closeBanner(7)"), 1);
    EXPECT_EQ(manager->adRefreshPool.count("b"), 0u);
    clock.Advance(90);
    EXPECT_EQ(Count("showBanner(7)"), 3);
    Request("b");
    EXPECT_EQ(manager->adRefreshPool.count("b"), 1u) << "the next request starts the refresh again";
    clock.Advance(30.5);
    EXPECT_EQ(Count("showBanner(7)"), 5);
}

// The lock refuses the first request but opens for the next, and the refresh starts either way.
// The repeat after 30 s is that next request.
TEST_F(Pacing, RefusedRequestStillStartsTheRefresh) {
    AddUnit("b", InitAdType::initBanner, 7, [](AdData& a) {
        a.isFirst = false;
        a.isRefresh = true;
        a.refreshTime = 30;
    });
    Request("b");
    EXPECT_EQ(Count("showBanner(7)"), 0);
    clock.Advance(30.5);
    EXPECT_EQ(Count("showBanner(7)"), 1) << "the repeat goes through the pacing and is let through";
}

// With a period of 0 a repeat would be due in each of the ten frames; none may reach the host.
TEST_F(Pacing, RefreshWithoutAPeriodDoesNotFloodTheHost) {
    AddUnit("b", InitAdType::initBanner, 7, [](AdData& a) {
        a.isRefresh = true;
        a.refreshTime = 0;
    });
    Request("b");
    clock.Frames(10);
    EXPECT_EQ(Count("showBanner(7)"), 1);
}

// Two pausing units: ins is a plain interstitial, whose reports carry type 30, and cp a native one
// with type 61. The cool-down on cp gives the tests a request that is refused.
class Pause : public AdEngine {
protected:
    void SetUp() override {
        AddUnit("ins", InitAdType::initInterstitialAd, 1, [](AdData& a) { a.isPause = true; });
        AddUnit("cp", InitAdType::initNativeInterstitialAd, 2, [](AdData& a) {
            a.isPause = true;
            a.isCD = true;
            a.CDTime = 30;
        });
    }
};

// The pause puts the time scale back to 0 in each frame, so the 1 set in between is gone after one
// step, and 60 s of waiting do not end it. On the close report the callback runs first, still at
// scale 0, and the old scale comes back after it.
TEST_F(Pause, HeldEveryFrameUntilTheCloseThenCallbackBeforeResume) {
    double scaleInCallback = -1;
    manager->ShowAD("ins", [&] { scaleInCallback = engine.timeScale(); });
    clock.Step();
    EXPECT_EQ(Count("showInterstitialAd(1)"), 1);
    EXPECT_TRUE(manager->isPause);
    EXPECT_TRUE(log.Contains("tkb:::game pause"));
    clock.Step();
    EXPECT_EQ(engine.timeScale(), 0);
    engine.SetTimeScale(1);  // other code cannot let the game run under the ad
    clock.Step();
    EXPECT_EQ(engine.timeScale(), 0);
    clock.Advance(60);
    EXPECT_EQ(engine.timeScale(), 0);
    Report("onAdClose", "30", 1);
    EXPECT_EQ(scaleInCallback, 0) << "the caller's callback runs while the game is still paused";
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_FALSE(manager->isPause);
    EXPECT_TRUE(log.Contains("tkb:::game resum : timeScale = 1"));
    clock.Frames(3);
    EXPECT_EQ(engine.timeScale(), 1);
}

// The failure report ends the pause just as a close does, and the scale goes back to the 0.5 in
// force before the ad, not to a fixed 1.
TEST_F(Pause, RestoresTheScaleTheGameHadAndResumesOnFailureToo) {
    engine.SetTimeScale(0.5);
    Request("cp");
    clock.Step();
    EXPECT_EQ(engine.timeScale(), 0);
    Report("onAdFailed", "61", 2);
    EXPECT_EQ(engine.timeScale(), 0.5);
    EXPECT_TRUE(log.Contains("tkb:::game resum : timeScale = 0.5"));
}

// The second request falls within the 30 s cool-down, so no ad opens and no close will be
// reported. A pause started before the pacing had its say would have nothing to end it.
TEST_F(Pause, RequestRefusedByTheCoolDownDoesNotPause) {
    Request("cp");
    Report("onAdClose", "61", 2);
    ASSERT_FALSE(manager->isPause);
    Request("cp");
    clock.Step();
    EXPECT_FALSE(manager->isPause);
    EXPECT_EQ(engine.timeScale(), 1);
}

// The scale to restore is the one from before the first pause. Had cp stored the 0 it found, the
// last close would leave the game standing still.
TEST_F(Pause, OverlappingPausesResumeOnlyAfterTheLastCloseAndToTheOriginalScale) {
    Request("ins");
    clock.Step();
    Request("cp");  // remembers nothing new: the game is already at scale 0
    Report("onAdClose", "30", 1);
    EXPECT_EQ(engine.timeScale(), 0) << "the native interstitial is still on screen";
    Report("onAdClose", "61", 2);
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_FALSE(manager->isPause);
}

// Pauses are held per unit: the second request takes the place of the first, so one close report
// is enough. Two entries would leave one waiting after it.
TEST_F(Pause, ReplacedRequestOfTheSameUnitCannotHoldTheGame) {
    Request("ins");
    clock.Step();
    Request("ins");
    EXPECT_EQ(manager->OpenPauses(), 1u);
    Report("onAdClose", "30", 1);
    EXPECT_EQ(engine.timeScale(), 1);
}

TEST_F(Pause, RewardedRuleWithPauseDoesNotPause) {
    AddUnit("video", InitAdType::initRewardVideo, 5, [](AdData& a) { a.isPause = true; });
    Request("video");
    clock.Step();
    EXPECT_FALSE(manager->isPause);
    EXPECT_EQ(engine.timeScale(), 1);
}

// The false marks the host as one that reports no closes. A pause could then not end, so none is
// started, and the log says so once for two requests.
TEST_F(Pause, WithoutAReportingHostTheGameIsNotPaused) {
    bridge->SetHost(std::make_unique<TKBNoAdHost>(), false);
    Request("ins");
    Request("ins");
    clock.Step();
    EXPECT_FALSE(manager->isPause);
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_EQ(log.Count("ads: no ad host reports closes here, so pausing interstitials do not pause the game"), 1);
}

// Availability follows the ready report, and an unknown key answers false. The callback is kept
// until completion and then removed, so a repeated report cannot pay twice.
TEST_F(AdEngine, RewardReachesTheGameOnlyOnCompletion) {
    AddUnit("video", InitAdType::initRewardVideo, 5, [](AdData&) {});
    EXPECT_FALSE(manager->IsRewardAdAvaliable("video"));
    int rewards = 0;
    Request("video", &rewards);
    EXPECT_EQ(Count("showRewardVideo(5)"), 1);
    EXPECT_EQ(rewards, 0);
    Report("onAdReady", "40", 5);
    EXPECT_TRUE(manager->IsRewardAdAvaliable("video"));
    EXPECT_FALSE(manager->IsRewardAdAvaliable("nokey"));
    Report("onAdComplete", "40", 5);
    EXPECT_EQ(rewards, 1);
    Report("onAdComplete", "40", 5);
    EXPECT_EQ(rewards, 1) << "a second completion report finds no callback";
}

// For the two waterfall kinds a close rule shows the unit, and its callback waits for the report:
// type 140 completes the video, 120 closes the interstitial. That makes two callbacks out of three
// requests, as insc calls nothing.
TEST_F(AdEngine, WaterfallRewardAndInterstitialCloseRulesShowTheUnit) {
    AddUnit("wv", InitAdType::initFallsRewardVideo, 5, [](AdData& a) { a.closeKey = "wvc"; });
    AddUnit("wi", InitAdType::initFallsInterstitial, 6, [](AdData& a) { a.closeKey = "wic"; });
    AddUnit("ins", InitAdType::initInterstitialAd, 1, [](AdData& a) { a.closeKey = "insc"; });
    int ran = 0;
    Request("wvc", &ran);
    Request("wic", &ran);
    Request("insc", &ran);
    EXPECT_EQ(Count("showWaterFallRewardAd(5)"), 1);
    EXPECT_EQ(Count("showWaterFallInterstitialAd(6)"), 1);
    EXPECT_EQ(Count("showInterstitialAd(1)"), 0) << "a plain interstitial's close rule does nothing";
    Report("onAdComplete", "140", 5);
    Report("onAdClose", "120", 6);
    EXPECT_EQ(ran, 2);
}

// isLog is switched on so that an empty log comes from the channel and not from a silenced log. No
// rule is added for video and its callback still runs, as this channel does not depend on a rule;
// the empty adParamPool shows that ins was not looked up either.
TEST_F(AdEngine, ChannelNoneRunsTheCallbackAtOnceAndLogsNothing) {
    TKBVessaAdEditor none;
    none.isLog = true;
    manager->ApplySettings(none);
    AddUnit("ins", InitAdType::initInterstitialAd, 1, [](AdData&) {});
    log.Clear();
    int rewards = 0;
    manager->ShowAD("video", [&] { ++rewards; });
    EXPECT_EQ(rewards, 1) << "before ShowAD returns";
    manager->ShowAD("ins", {});
    clock.Frames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(manager->adParamPool.empty());
}

// A failed search leaves nothing in adParamPool, so a rule added later under the same key is
// found.
TEST_F(AdEngine, UnknownKeyIsLoggedAndLooksAgainNextTime) {
    int ran = 0;
    Request("nokey", &ran);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log.Contains("tkb:::error!!!!! the key is null"));
    EXPECT_TRUE(manager->adParamPool.empty());
    AddUnit("nokey", InitAdType::initBanner, 3, [](AdData&) {});
    Request("nokey");
    EXPECT_EQ(Count("showBanner(3)"), 1);
}

TEST_F(AdEngine, MissingRuleInRequestAdIsLogged) {
    manager->RequestAd(nullptr, 0, {});
    EXPECT_TRUE(log.Contains("tkb:::error !!!!!! request losed"));
}

TEST_F(AdEngine, LogLinesCarryThePrefixOnlyWhileTheLogIsOn) {
    manager->ShowLog(7);
    manager->ShowLog(2.5f);
    manager->ShowLog("text");
    EXPECT_TRUE(log.Contains("tkb:::7"));
    EXPECT_TRUE(log.Contains("tkb:::2.5"));
    EXPECT_TRUE(log.Contains("tkb:::text"));
    manager->isLog = false;
    log.Clear();
    // An unknown key logs an error while the log is on, so this covers the manager's own lines
    // besides the direct ShowLog call.
    Request("nokey");
    manager->ShowLog("text");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AdEngine, BackKeyHandsTheQuitToTheHost) {
    engine.Service<engine::Input>().PushKey(engine::KeyCode::Escape, true);
    clock.Step();
    EXPECT_EQ(Count("onQuitGame()"), 1);
}

// The timer's 20 s period comes from ApplySettings. The current banner is set by hand: bannerParam
// is the rule to repeat, and showBannerAble pairs its key with an on switch. With the switch off,
// the next 40 s, two periods, add nothing.
TEST_F(AdEngine, BannerTimerRepeatsTheCurrentBannerOnRealTime) {
    AddUnit("b", InitAdType::initBanner, 7, [](AdData&) {});
    TKBVessaAdEditor s;
    s.channel = TKBType::Channel::OPPO;
    s.isRefresh = true;
    s.setBannerIntervalTime = 20;
    manager->ApplySettings(s);
    manager->bannerParam = std::make_shared<TKBShowAD>(*manager->SearchAdParam("b"));
    manager->showBannerAble = {"b", true};
    engine.SetTimeScale(0);
    clock.Advance(20.05);
    EXPECT_EQ(Count("showBanner(7)"), 1);
    manager->showBannerAble = {"b", false};
    clock.Advance(40);
    EXPECT_EQ(Count("showBanner(7)"), 1);
}

}  // namespace
