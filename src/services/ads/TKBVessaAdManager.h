// The ad manager: placement rules and their pacing (first-request lock, interval, cool-down, delay,
// refresh), dispatch to the bridge, the callbacks the host's reports release, and the game pause.
#pragma once

#include "services/ads/AdData.h"
#include "services/ads/TKBBridge.h"
#include "services/ads/TKBShowAD.h"
#include "services/ads/TKBType.h"
#include "services/ads/TKBVessaAdEditor.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TKBAdManager {

using Callback = std::function<void()>;

class TKBVessaAdManager : public engine::Component {
public:
    // The action that lets the game run again after a pausing interstitial; empty when the request
    // did not pause. Several pausing requests may be open at once: the game runs again when the last
    // of them is resumed or replaced.
    struct ResumeAction {
        int token = 0;
        explicit operator bool() const { return token != 0; }
    };

    TKBType::Channel channel = TKBType::Channel::NONE;
    bool isLoad = false;
    // Master rules, in creation order; lookups hand out copies.
    std::vector<TKBShowAD> showAdList;
    std::vector<std::unique_ptr<AdData>> adParam;
    std::map<int, Callback> rewardCompleteDict;
    std::map<int, Callback> rewardFailDict;
    std::map<int, bool> rewardReadyDict;
    std::map<int, Callback> nativeInterstitialCloseDict;
    std::map<int, ResumeAction> nativeInterstitialClosePauseDict;
    std::map<int, Callback> interstitialCloseDict;
    std::map<int, ResumeAction> interstitialClosePauseDict;
    bool isTest = false;
    bool isRefresh = false;
    std::pair<std::string, bool> showBannerAble{"", false};
    std::shared_ptr<TKBShowAD> bannerParam;
    float setBannerIntervalTime = TKBVessaAdEditor::kDefaultBannerIntervalTime;
    float timer = 0;  // real seconds since the last banner refresh
    std::map<std::string, int> intervalPool;
    // The working copies: every pacing change of a key happens here, shared with its pending requests.
    std::map<std::string, std::shared_ptr<TKBShowAD>> adParamPool;
    std::map<std::string, float> CDTimePool;     // remaining real seconds; 0 expired; absent never started
    std::map<std::string, float> adRefreshPool;  // real seconds until the key's next automatic request
    std::map<std::string, TKBType::Ads> adInitPool;
    TKBVessaAdEditor adEditor;
    bool testAds = false;
    bool isLog = false;
    std::vector<TKBShowAD> sceneBanners;
    engine::Handle<TKBBridge> tkbBridge;
    bool isPause = false;
    engine::Handle<engine::GameObject> tkbToolsObj;  // the tools canvas, made at start-up
    std::vector<std::string> msgArr;                 // toasts waiting for the tools canvas

    TKBVessaAdManager();

    // --- game requests ----------------------------------------------------------------------------
    // Every request of the game by placement key. With channel NONE the callback runs at once.
    // `failCallBack` is not used: a refused or failed request simply never runs `callBack`.
    void ShowAD(const std::string& key, Callback callBack, Callback failCallBack = {});
    bool IsRewardAdAvaliable(const std::string& key);
    void ShowMoreGame();

    // --- set-up (the start-up sequence calls these; tests call them directly) -----------------------
    // Copies the settings record's channel, switches and log flag.
    void ApplySettings(const TKBVessaAdEditor& settings);
    // Uses this bridge and subscribes the report handlers to its events.
    void AttachBridge(TKBBridge* bridge);
    // Initialises the unit through the bridge and records it under its ad id.
    void InitAd(TKBType::InitAdType adType, const std::string& adId, const std::string& openId, int param, int limit,
                const std::string& style);
    // Initialises the units of the records (merging identical ones) and makes their rules.
    void InitAdParam(std::vector<std::unique_ptr<AdData>> records);
    // `type` 1 the show rule, 0 the close rule.
    void CreateTKBShowAD(const AdData& ad, int type);

    // --- start-up, banner control and toasts -----------------------------------------------------------
    // Set by the template "TKBVessaAdMananger": the manager then starts up when it wakes (settings from
    // `adEditor`, bridge and tools canvas from their templates, the channel's records). Made by hand (as
    // tests do) it waits for the set-up calls above.
    bool startOnAwake = false;
    void StartUp();
    const std::pair<std::string, bool>& ShowBannerAble() const { return showBannerAble; }
    // The banner request: show (or hide) the banner of `key`'s rule.
    void SetShowBannerAble(const std::string& key, bool show);
    // The scene banners of a scene that has loaded.
    void SceneLoaded(const std::string& sceneName);
    // On the tools canvas, or kept in msgArr until it exists.
    void ShowToast(const std::string& msg);

    // --- pipeline ------------------------------------------------------------------------------------
    void ShowAdData(const std::string& key, Callback callBack);
    void RequestAd(TKBShowAD* adShow, int param, Callback callBack);
    void ShowRewardVideo(int param, Callback callBack, bool isFalls);
    std::optional<TKBShowAD> SearchAdParam(std::string_view key) const;
    static TKBShowAD GetTKBShowAd(const TKBShowAD& ad) { return ad; }

    // --- reports (unit identity as decimal text) ----------------------------------------------------
    void RewardVideo(const std::string& param);
    void RewardIsReady(const std::string& param);
    void RewardFailVideo(const std::string& param);
    void InterstitialClose(const std::string& param);
    void NativeInterstitialClose(const std::string& param);
    void NativeBannerClose(const std::string& param);
    void NativePatchClose(const std::string& param);

    // The module's log: "tkb:::" + the message, only while isLog is set.
    void ShowLog(std::string_view msg) const;
    void ShowLog(int value) const;
    void ShowLog(float value) const;

    // Pausing requests carried out and not yet resumed.
    size_t OpenPauses() const { return openPauses_.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine DelayTimeAd(float time, std::shared_ptr<TKBShowAD> showAdData, Callback callBack);
    void StartRequest(float time, const std::shared_ptr<TKBShowAD>& rule, Callback callBack);
    void Dispatch(const TKBShowAD& rule, int param, const Callback& callBack, ResumeAction resume);
    void RegisterResume(std::map<int, ResumeAction>& dict, int param, ResumeAction resume);
    void Resume(ResumeAction action);
    void RunClose(std::map<int, Callback>& closeDict, std::map<int, ResumeAction>& pauseDict, const std::string& param);
    std::optional<int> Identity(const std::string& param);

    void CloseCurrentBanner();

    void Subtraction();
    void PauseCheck();
    void AdRefreshPool();

    std::set<int> openPauses_;
    int nextPauseToken_ = 0;
    double pausedTimeScale_ = 1;
    bool warnedBadIdentity_ = false;
    bool warnedNoHostPause_ = false;
};

}  // namespace TKBAdManager
