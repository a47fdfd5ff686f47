// The ad manager's request pipeline, its per-frame timers and its handling of the host's reports.
#include "services/ads/TKBVessaAdManager.h"

#include "services/ads/ChannelTable.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/routine/RoutineRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

namespace TKBAdManager {

using TKBType::InitAdType;
using TKBType::ShowAdType;

namespace {

// Whether game requests go through the rules; a channel without ads answers them at once.
bool PlacesAds(TKBType::Channel channel) {
    // A channel with no row counts as placing ads, so its requests still go through the rules.
    // ShowAD and the refresh timer both ask this.
    const TKBType::ChannelRow* row = TKBType::FindChannel(channel);
    return row == nullptr || row->placesAds;
}

}  // namespace

TKBVessaAdManager::TKBVessaAdManager() {
    // The tools display closes its imitation of a native interstitial by sending this message, as the
    // host's report would.
    AnswerMessage("NativeInterstitialClose", [this](const std::string& p) { NativeInterstitialClose(p); });
}

// --- log ---------------------------------------------------------------------------------------------

void TKBVessaAdManager::ShowLog(std::string_view msg) const {
    if (isLog) engine::Log::InfoF("tkb:::{}", msg);
}
void TKBVessaAdManager::ShowLog(int value) const {
    if (isLog) engine::Log::InfoF("tkb:::{}", value);
}
void TKBVessaAdManager::ShowLog(float value) const {
    if (isLog) engine::Log::InfoF("tkb:::{}", value);
}

// --- set-up ------------------------------------------------------------------------------------------

void TKBVessaAdManager::ApplySettings(const TKBVessaAdEditor& settings) {
    adEditor = settings;
    channel = settings.channel;
    isRefresh = settings.isRefresh;
    // A record made in code skips the reader's check; without a positive interval the banner would be
    // requested every frame.
    setBannerIntervalTime = settings.setBannerIntervalTime;
    // isnormal refuses 0, NaN, infinity and denormals but accepts -5, so the sign needs its own
    // test. The default is also written to adEditor, so both copies agree on the interval.
    if (!std::isnormal(setBannerIntervalTime) || !(setBannerIntervalTime > 0)) {
        engine::Log::WarningF("ads: banner interval {} s is no positive number of seconds; the default {} s is kept",
                              setBannerIntervalTime, TKBVessaAdEditor::kDefaultBannerIntervalTime);
        setBannerIntervalTime = TKBVessaAdEditor::kDefaultBannerIntervalTime;
        adEditor.setBannerIntervalTime = setBannerIntervalTime;
    }
    isTest = settings.isTest;
    testAds = settings.testAds;
    isLog = settings.isLog;
}

// With null, requests still pass through the rules and Dispatch skips its host calls. With a
// bridge, each report is forwarded to its handler here; the handlers that act on one read its
// string as the unit's number through Identity.
void TKBVessaAdManager::AttachBridge(TKBBridge* bridge) {
    tkbBridge = bridge;
    if (bridge == nullptr) return;
    bridge->RewardCompleteCallBack.Add(this, [this](const std::string& p) { RewardVideo(p); });
    bridge->RewardFailCallBack.Add(this, [this](const std::string& p) { RewardFailVideo(p); });
    bridge->NativeInterstitialCloseCallBack.Add(this, [this](const std::string& p) { NativeInterstitialClose(p); });
    bridge->NativeBannerCloseCallBack.Add(this, [this](const std::string& p) { NativeBannerClose(p); });
    bridge->NativePatchCloseCallBack.Add(this, [this](const std::string& p) { NativePatchClose(p); });
    bridge->InterstitialCloseCallBack.Add(this, [this](const std::string& p) { InterstitialClose(p); });
    bridge->IsRewardAdAvaliable.Add(this, [this](const std::string& p) { RewardIsReady(p); });
}

// Records the unit under its ad id, then makes the bridge call that fits its type. The id sent may
// carry a prefix: with id "77" and style "2", a native banner goes out as "NativeBanner2_77", a
// native interstitial as "NativeStyle2_77", a template unit as "templet_77" (or "77" where the
// channel's row says Bare) and an interstitial video as "video_77". The pool is keyed by the plain
// id, which is what InitAdParam looks up.
void TKBVessaAdManager::InitAd(InitAdType adType, const std::string& adId, const std::string& openId, int param, int limit,
                               const std::string& style) {
    adInitPool[adId] = TKBType::Ads{param, adType, openId};
    TKBBridge* b = tkbBridge.get();
    if (b == nullptr) return;
    // Template units carry the SDK's template prefix, unless the channel's SDK takes the bare id.
    const TKBType::ChannelRow* row = TKBType::FindChannel(channel);
    const bool bare = row != nullptr && row->templateIds == TKBType::TemplateIds::Bare;
    const std::string templateId = bare ? adId : "templet_" + adId;
    switch (adType) {
        case InitAdType::initBanner: b->InitBanner(adId, openId, param, limit); break;
        case InitAdType::initInterstitialAd: b->InitInterstitialAd(adId, openId, param, limit); break;
        case InitAdType::initNativeBanner: b->InitNativeBanner("NativeBanner" + style + "_" + adId, openId, param, limit); break;
        case InitAdType::initNativeInterstitialAd:
            b->InitNativeInterstitialAd("NativeStyle" + style + "_" + adId, openId, param, limit);
            break;
        case InitAdType::initRewardVideo: b->InitRewardVideo(adId, openId, param, limit); break;
        // These kinds are recorded in the pool, but nothing is sent to the host for them.
        case InitAdType::initNativePatch:
        case InitAdType::initIcon:
        case InitAdType::initFullVideo: break;
        case InitAdType::initNativeInterstitialTemplate: b->InitNativeInterstitialAd(templateId, openId, param, limit); break;
        case InitAdType::initNativeBannerTemplate: b->InitNativeBanner(templateId, openId, param, limit); break;
        case InitAdType::initInterstitialVideoAd: b->InitInterstitialAd("video_" + adId, openId, param, limit); break;
        case InitAdType::initFallsBanner: b->InitFallsBanner(adId, param, limit); break;
        case InitAdType::initFallsInterstitial: b->InitFallsInterstitial(adId, param, limit); break;
        case InitAdType::initFallsRewardVideo: b->InitFallsRewardVideo(adId, param, limit); break;
        case InitAdType::initFallsFloat: b->InitFallsFloatIconAd(adId, param, limit); break;
        case InitAdType::initFallsPatch: b->InitFallsPatch(adId, param, limit); break;
    }
}

void TKBVessaAdManager::InitAdParam(std::vector<std::unique_ptr<AdData>> records) {
    ShowLog("current channel:" + std::string(TKBType::ToString(channel)));
    adParam = std::move(records);
    for (auto& ad : adParam) {
        if (ad->adId.empty()) ShowLog("error adid is null");
        // Records of these three kinds are initialised each time, even when the pool already holds
        // the same id.
        const bool waterfall = ad->adType == InitAdType::initFallsBanner || ad->adType == InitAdType::initFallsInterstitial ||
                               ad->adType == InitAdType::initFallsRewardVideo;
        auto known = adInitPool.find(ad->adId);
        // The same id, type and open id mean the unit is already initialised, so the record takes
        // over its number. If the first record had param 3 and this one says 4, it becomes 3. This
        // has to happen before the rules below are built from the record.
        if (!waterfall && known != adInitPool.end() && known->second.adType == ad->adType && known->second.openId == ad->openId)
            ad->param = known->second.param;
        else
            InitAd(ad->adType, ad->adId, ad->openId, ad->param, ad->limit, ad->style);
        // One record can give two rules, a close rule (type 0) and a show rule (type 1), one for
        // each key it fills in.
        if (!ad->closeKey.empty()) CreateTKBShowAD(*ad, 0);
        if (!ad->showKey.empty()) CreateTKBShowAD(*ad, 1);
    }
}

void TKBVessaAdManager::CreateTKBShowAD(const AdData& ad, int type) {
    TKBShowAD rule = TKBShowAD::FromRecord(ad, type != 1);
    // The copy for sceneBanners must be taken before the next line moves the rule away.
    if (!rule.isClose && rule.isBannerRefreshForScene) sceneBanners.push_back(rule);
    showAdList.push_back(std::move(rule));
}

// --- requests ----------------------------------------------------------------------------------------

std::optional<TKBShowAD> TKBVessaAdManager::SearchAdParam(std::string_view key) const {
    // Rules are searched in the order they were added, so the first one wins when two share a key.
    for (const TKBShowAD& rule : showAdList)
        if (rule.key == key) return GetTKBShowAd(rule);
    return std::nullopt;
}

// Takes the game's requests. On channels that place ads the path is ShowAdData (first request,
// interval count), DelayTimeAd (delay), RequestAd (cooldown, pause) and Dispatch (host call). A
// request refused on the way ends without running callBack, and the caller is not told. On other
// channels callBack runs at once, inside this call.
void TKBVessaAdManager::ShowAD(const std::string& key, Callback callBack, Callback /*failCallBack*/) {
    if (PlacesAds(channel)) {
        ShowAdData(key, std::move(callBack));
        return;
    }
    if (callBack) callBack();
}

// Translates the key to its unit number and answers from what RewardIsReady has recorded. An
// unknown key, or a unit the host has not reported yet, gives false.
bool TKBVessaAdManager::IsRewardAdAvaliable(const std::string& key) {
    auto rule = SearchAdParam(key);
    if (!rule) return false;
    auto it = rewardReadyDict.find(rule->param);
    return it != rewardReadyDict.end() && it->second;
}

void TKBVessaAdManager::ShowMoreGame() {
    if (auto* b = tkbBridge.get()) b->MoreGame();
}

void TKBVessaAdManager::StartRequest(float time, const std::shared_ptr<TKBShowAD>& rule, Callback callBack) {
    engine::StartRoutine(this, DelayTimeAd(time, rule, std::move(callBack)));
}

// The arguments are taken by value because the routine outlives the call that started it; the
// shared pointer keeps the rule alive across the wait.
engine::Routine TKBVessaAdManager::DelayTimeAd(float time, std::shared_ptr<TKBShowAD> showAdData, Callback callBack) {
    co_await engine::WaitForSeconds(time);
    RequestAd(showAdData.get(), showAdData ? showAdData->param : 0, std::move(callBack));
}

// Finds the rule for the key and applies the counting rules. The first request puts the rule in
// adParamPool and later ones reuse that same object, so switching isFirst, isInterval or isCD,
// here or in RequestAd, lasts for the requests that follow.
void TKBVessaAdManager::ShowAdData(const std::string& key, Callback callBack) {
    std::shared_ptr<TKBShowAD> rule;
    try {
        if (auto it = adParamPool.find(key); it != adParamPool.end()) {
            rule = it->second;
        } else {
            auto found = SearchAdParam(key);
            if (!found) {
                ShowLog("error!!!!! the key is null");
                return;
            }
            rule = std::make_shared<TKBShowAD>(std::move(*found));
            rule->key = key;
            adParamPool[key] = rule;
        }
    } catch (const std::exception&) {
        ShowLog("error!!!!! advertisement request fail");
        return;
    }

    // Close rules leave here, so the refresh, first-request, interval and delay rules below never
    // hold back a close.
    if (rule->isClose) {
        StartRequest(0, rule, std::move(callBack));
        return;
    }
    // A refresh period of 0 would repeat the request every frame; the loader has warned about it.
    if (rule->isRefresh && rule->refreshTime > 0 && adRefreshPool.count(key) == 0)
        adRefreshPool[key] = static_cast<float>(rule->refreshTime);

    // With isFirst false, the first request only arms the counters and shows nothing. With
    // interval 3 it sets the count to 2, requests 2 and 3 bring it to 0, and request 4 goes
    // through and sets it to 3; requests 5 to 7 are then refused and request 8 goes through.
    if (!rule->isFirst) {
        ShowLog("lock for first");
        rule->isFirst = true;
        if (rule->isInterval) {
            ShowLog("lock!!! , number of intervals - 1.");
            // Never below 0: an interval of 0 means no request is refused, not a count that never ends.
            if (intervalPool.count(key) == 0) intervalPool[key] = std::max(0, rule->interval - 1);
        }
        // The cooldown starts with this unshown request, so RequestAd refuses the key until CDTime
        // has run down.
        if (rule->isCD) {
            ShowLog("lock!!!，open timekeeper");
            CDTimePool[key] = static_cast<float>(rule->CDTime);
        }
        return;
    }

    const float delay = rule->isDealyTime ? static_cast<float>(rule->delayTime) : 0.0f;
    if (rule->isInterval) {
        auto it = intervalPool.find(key);
        if (it != intervalPool.end() && it->second > 0) {
            ShowLog("lock!!! , number of intervals - 1.");
            --it->second;
            return;
        }
        // No entry means nothing has been counted for this key yet, and the request goes straight
        // through. An entry at 0 has served its count; stopInterval then ends the counting for
        // later requests too.
        if (it != intervalPool.end()) {
            ShowLog("unlock!!! , show advertisement.");
            if (rule->stopInterval) rule->isInterval = false;
        }
        StartRequest(delay, rule, std::move(callBack));
        // The count starts again once the request is started, even if RequestAd later refuses it
        // on its cooldown.
        intervalPool[key] = rule->interval;
        return;
    }
    StartRequest(delay, rule, std::move(callBack));
}

// Makes the last checks before the host is called. The cooldown has to come before the pause: a
// refused request returns early, and a pause opened before that would have no close report to end
// it. Close rules skip both checks.
void TKBVessaAdManager::RequestAd(TKBShowAD* adShow, int param, Callback callBack) {
    if (adShow == nullptr) {
        ShowLog("error !!!!!! request losed");
        return;
    }
    ResumeAction resume;
    if (!adShow->isClose) {
        if (adShow->isCD) {
            // With CDTime 30, a request that finds no entry passes and sets 30. Ten seconds later
            // 20 remain and the next is refused; once Subtraction has brought the entry to 0, a
            // request passes and sets 30 again.
            auto it = CDTimePool.find(adShow->key);
            if (it != CDTimePool.end()) {
                if (it->second > 0) {
                    ShowLog(fmt::format("存在间隔剩余间隔{}秒", it->second));
                    return;
                }
                ShowLog("无间隔 ，弹出 ，开始计时");
                it->second = static_cast<float>(adShow->CDTime);
                // The pooled rule loses its cooldown here, so later requests for this key no
                // longer wait.
                if (adShow->stopCDTime) adShow->isCD = false;
            } else {
                ShowLog("无间隔 ，弹出 ，开始计时");
                CDTimePool[adShow->key] = static_cast<float>(adShow->CDTime);
            }
        }
        if (adShow->isPause && TKBType::IsInterstitialKind(adShow->showAdType)) {
            TKBBridge* b = tkbBridge.get();
            if (b == nullptr || !b->HostReports()) {
                // Nobody would ever report the close, and the game would stay frozen.
                if (!warnedNoHostPause_) {
                    warnedNoHostPause_ = true;
                    engine::Log::Warning("ads: no ad host reports closes here, so pausing interstitials do not pause the game");
                }
            } else {
                // Only the first open pause remembers the scale: a second one would remember 0.
                if (openPauses_.empty()) pausedTimeScale_ = engine().timeScale();
                // This only marks the pause; PauseCheck sets the time scale to 0 from Update. The
                // token names this one pause, so ending it twice has no second effect.
                isPause = true;
                ShowLog("game pause");
                resume.token = ++nextPauseToken_;
                openPauses_.insert(resume.token);
            }
        }
    }
    // This is reached only after the checks above, so a refused request leaves the other key's
    // refresh running. Erasing a key that is not in the pool does nothing.
    if (adShow->isRemoveKey) adRefreshPool.erase(adShow->removeKey);
    Dispatch(*adShow, param, callBack, resume);
}

// One callback is kept per unit number, so a second request for the same unit replaces the
// callback of the first.
void TKBVessaAdManager::ShowRewardVideo(int param, Callback callBack, bool isFalls) {
    if (auto* b = tkbBridge.get()) {
        if (isFalls) b->ShowFallsRewardVideo(param);
        else b->ShowRewardVideo(param);
    }
    rewardCompleteDict[param] = std::move(callBack);
}

// Keeps one resume action per unit number. RequestAd has already added the new token to
// openPauses_, so when token 2 replaces token 1 the set goes from {1, 2} to {2} and the game stays
// paused without a break.
void TKBVessaAdManager::RegisterResume(std::map<int, ResumeAction>& dict, int param, ResumeAction resume) {
    // A replaced resume action would never run; its pause ends here so it cannot hold the game.
    if (auto it = dict.find(param); it != dict.end() && it->second) Resume(it->second);
    dict[param] = resume;
}

// Turns the rule's kind into a bridge call and settles who ends the pause. A case that stores the
// resume action for a close report returns; a case that breaks reaches the last line, which ends
// the pause at once. A new kind that waits for a report must therefore return too. callBack is
// kept for interstitial and reward kinds and dropped for the others.
void TKBVessaAdManager::Dispatch(const TKBShowAD& rule, int param, const Callback& callBack, ResumeAction resume) {
    TKBBridge* b = tkbBridge.get();
    const bool close = rule.isClose;
    auto bridge = [b](auto op) {
        if (b != nullptr) op(*b);
    };
    switch (rule.showAdType) {
        case ShowAdType::showBanner: bridge([&](TKBBridge& x) { x.ShowBanner(param); }); break;
        case ShowAdType::closeBanner: bridge([&](TKBBridge& x) { x.CloseBanner(param); }); break;
        case ShowAdType::showNativeBanner:
        case ShowAdType::showNativeBannerTemplate: bridge([&](TKBBridge& x) { x.ShowNativeBanner(param); }); break;
        case ShowAdType::closeNativeBanner:
        case ShowAdType::closeNativeBannerTemplate: bridge([&](TKBBridge& x) { x.CloseNativeBanner(param); }); break;
        case ShowAdType::showInterstitialAd:
        case ShowAdType::showInterstitialVideoAd:
            if (close) break;
            // The callback and the resume action are stored before the host is called, so a close
            // reported during that call already finds them.
            interstitialCloseDict[param] = callBack;
            RegisterResume(interstitialClosePauseDict, param, resume);
            bridge([&](TKBBridge& x) { x.ShowInterstitialAd(param); });
            return;
        case ShowAdType::showRewardVideo:
            if (close) break;
            ShowRewardVideo(param, callBack, false);
            break;
        case ShowAdType::showNativeInterstitialAd:
        case ShowAdType::showNativeInterstitialTemplate:
            if (close) break;
            nativeInterstitialCloseDict[param] = callBack;
            RegisterResume(nativeInterstitialClosePauseDict, param, resume);
            bridge([&](TKBBridge& x) { x.ShowNativeInterstitialAd(param); });
            return;
        case ShowAdType::showSplashAd:
        case ShowAdType::showNativePatch:
        case ShowAdType::closeNativePatch:
        case ShowAdType::showIcon:
        case ShowAdType::closeIcon: break;
        case ShowAdType::showFullVideo:
            if (close) break;
            bridge([&](TKBBridge& x) { x.ShowFullVideo(param); });
            break;
        case ShowAdType::showFallsBanner: bridge([&](TKBBridge& x) { x.ShowFallsBanner(param); }); break;
        case ShowAdType::closeFallsBanner: bridge([&](TKBBridge& x) { x.CloseFallsBanner(param); }); break;
        // This kind shares the native interstitial dictionaries, so its close has to arrive
        // through NativeInterstitialClose; InterstitialClose would not find it.
        case ShowAdType::showFallsInterstitial:
            nativeInterstitialCloseDict[param] = callBack;
            RegisterResume(nativeInterstitialClosePauseDict, param, close ? ResumeAction{} : resume);
            bridge([&](TKBBridge& x) { x.ShowFallsInterstitial(param); });
            return;
        case ShowAdType::showFallsRewardVideo: ShowRewardVideo(param, callBack, true); break;
        case ShowAdType::showFallsFloat: bridge([&](TKBBridge& x) { x.ShowFallsIcon(param); }); break;
        case ShowAdType::closeFallsFloat: bridge([&](TKBBridge& x) { x.CloseFallsIcon(param); }); break;
        case ShowAdType::showFallsPatch: bridge([&](TKBBridge& x) { x.ShowFallsPatch(param); }); break;
        case ShowAdType::closeFallsPatch: bridge([&](TKBBridge& x) { x.CloseFallsPatch(param); }); break;
    }
    // Only the interstitial kinds above keep a resume action; a pause must never outlive its request.
    if (resume) Resume(resume);
}

// --- reports -----------------------------------------------------------------------------------------

std::optional<int> TKBVessaAdManager::Identity(const std::string& param) {
    int value = 0;
    const char* end = param.data() + param.size();
    // The whole string must be a decimal int: "12" gives 12 and "-3" gives -3, while "12a", " 12",
    // "+12", an empty string and a number past int's range are refused. The warning is logged
    // once, so a host repeating a bad report does not fill the log.
    auto [ptr, ec] = std::from_chars(param.data(), end, value);
    if (!param.empty() && ec == std::errc() && ptr == end) return value;
    if (!warnedBadIdentity_) {
        warnedBadIdentity_ = true;
        engine::Log::WarningF("ads: a report named the unit '{}', which is not a number; ignored", param.substr(0, 100));
    }
    return std::nullopt;
}

// Ends one pause. An unknown or already ended token changes nothing, and the game stays paused
// while other tokens are open: with {1, 2}, ending 1 leaves {2}, and only ending 2 restores the
// remembered scale.
void TKBVessaAdManager::Resume(ResumeAction action) {
    if (openPauses_.erase(action.token) == 0 || !openPauses_.empty()) return;
    isPause = false;
    engine().SetTimeScale(pausedTimeScale_);
    ShowLog(fmt::format("game resum : timeScale = {}", pausedTimeScale_));
}

void TKBVessaAdManager::RewardVideo(const std::string& param) {
    auto id = Identity(param);
    if (!id) return;
    auto it = rewardCompleteDict.find(*id);
    if (it == rewardCompleteDict.end() || !it->second) return;
    // The callback is taken out and its entry erased before it runs. A second report for the same
    // request then finds nothing to run, and a callback that asks for another ad cannot have its
    // new entry erased afterwards.
    Callback cb = std::move(it->second);
    rewardCompleteDict.erase(it);
    cb();
}

void TKBVessaAdManager::RewardIsReady(const std::string& param) {
    if (auto id = Identity(param)) rewardReadyDict[*id] = true;
}

void TKBVessaAdManager::RewardFailVideo(const std::string& param) {
    auto id = Identity(param);
    if (!id) return;
    auto it = rewardFailDict.find(*id);
    if (it == rewardFailDict.end() || !it->second) return;
    Callback cb = std::move(it->second);
    rewardFailDict.erase(it);
    rewardReadyDict[*id] = false;
    cb();
}

void TKBVessaAdManager::RunClose(std::map<int, Callback>& closeDict, std::map<int, ResumeAction>& pauseDict,
                                 const std::string& param) {
    auto id = Identity(param);
    if (!id) return;
    // The caller's step first, while the game is still paused; then the game runs again.
    if (auto it = closeDict.find(*id); it != closeDict.end() && it->second) {
        // As with rewards, the entry is gone before the callback runs, so the callback may change
        // the dictionary freely.
        Callback cb = std::move(it->second);
        closeDict.erase(it);
        cb();
    }
    // This lookup waits until the callback has run, so no iterator is held across it. The two
    // entries are independent: a close without a callback still ends its pause.
    if (auto it = pauseDict.find(*id); it != pauseDict.end() && it->second) {
        ResumeAction resume = it->second;
        pauseDict.erase(it);
        Resume(resume);
    }
}

void TKBVessaAdManager::InterstitialClose(const std::string& param) {
    RunClose(interstitialCloseDict, interstitialClosePauseDict, param);
}

void TKBVessaAdManager::NativeInterstitialClose(const std::string& param) {
    RunClose(nativeInterstitialCloseDict, nativeInterstitialClosePauseDict, param);
}

// Dispatch keeps no callback or resume action for banners and patches, so these reports have
// nothing to finish.
void TKBVessaAdManager::NativeBannerClose(const std::string&) {}
void TKBVessaAdManager::NativePatchClose(const std::string&) {}

// --- per frame ---------------------------------------------------------------------------------------

void TKBVessaAdManager::Subtraction() {
    // Unscaled time keeps cooldowns running while an ad holds the time scale at 0. The result
    // stops at 0, which RequestAd reads as ready.
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
    for (auto& [key, remaining] : CDTimePool) remaining = remaining - dt <= 0 ? 0.0f : remaining - dt;
}

void TKBVessaAdManager::PauseCheck() {
    // Checking every frame also undoes a scale set by other code during the pause; Resume later
    // restores the scale remembered when the pause opened.
    if (isPause && engine().timeScale() != 0) engine().SetTimeScale(0);
}

void TKBVessaAdManager::AdRefreshPool() {
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
    // Keys first: a request may change the pool (a close rule's refresh stop runs later, in a routine,
    // but nothing here relies on that).
    std::vector<std::string> due;
    for (auto& [key, remaining] : adRefreshPool) {
        remaining -= dt;
        if (remaining <= 0) due.push_back(key);
    }
    for (const std::string& key : due) {
        // The period is read again from the rule list, so a key whose rule is gone or no longer
        // has a positive period drops out of the pool here.
        auto master = SearchAdParam(key);
        if (!master || master->refreshTime <= 0) {
            adRefreshPool.erase(key);
            continue;
        }
        // The countdown restarts at the full period without carrying the overshoot: with a period
        // of 10 and -0.2 remaining, it becomes 10, not 9.8. The request then passes through
        // ShowAdData like any other, so it can be refused and can use up an interval count.
        adRefreshPool[key] = static_cast<float>(master->refreshTime);
        if (PlacesAds(channel)) ShowAdData(key, {});
    }
}

void TKBVessaAdManager::Update() {
    // Cooldowns are reduced first, so one that ends in this frame no longer blocks a banner
    // request made further down.
    Subtraction();
    PauseCheck();
    AdRefreshPool();
    auto& input = engine().Service<engine::Input>();
    if (input.GetKeyDown(engine::KeyCode::Backspace) || input.GetKeyDown(engine::KeyCode::Escape)) {
        if (auto* b = tkbBridge.get()) b->OnQuitGame();
    }
    // The timer also runs while isRefresh is off, so switching it on after a long time makes a
    // refresh due at once.
    timer += static_cast<float>(engine().time().unscaledDeltaTime);
    if (isRefresh && timer >= setBannerIntervalTime) {
        timer = 0;
        // This goes straight to RequestAd, so the interval and delay rules do not apply, but a
        // cooldown on the banner's rule still does. The timer has restarted even if there is no
        // banner to request.
        if (showBannerAble.second && bannerParam) RequestAd(bannerParam.get(), bannerParam->param, {});
    }
    // These countdowns run in this step, so an idle window is asked to wake when the next one ends.
    for (const auto& [key, remaining] : adRefreshPool) engine().RequestFrameIn(remaining);
    // After a refresh the timer is 0, so a 30 s interval asks for a frame in 30 s; with the timer
    // at 12 it asks for one in 18 s.
    if (isRefresh) engine().RequestFrameIn(static_cast<double>(setBannerIntervalTime) - static_cast<double>(timer));
}

}  // namespace TKBAdManager
