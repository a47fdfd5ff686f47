// The engine side of the Android host boundary: ad operations become host method calls with fixed
// argument lists, and the host's JSON reports to "SDKManager" become events the manager subscribes to.
#pragma once

#include "services/ads/TKBAdHost.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class TKBAdCallLog;

// One host report: the type code, the unit identity and a message, all as texts.
struct CallBackInfo {
    std::string type;
    std::string param;
    std::string msg;
};

class TKBBridge : public engine::Component {
public:
    // The pair getWaterFallSetting answers.
    struct param {
        std::string adid;
        std::string openid;
    };

    TKBBridge();
    ~TKBBridge() override;

    // Replaces the host (the platform's choice is taken when the bridge wakes). `reports` says whether
    // the host ever answers; the manager relies on that before holding the game paused.
    void SetHost(std::unique_ptr<TKBAdHost> host, bool reports);
    bool HostReports() const { return host_ != nullptr && hostReports_; }
    TKBAdHost* host() const { return host_.get(); }

    bool isLoad = false;
    bool isRequestReward = false;
    bool isComplete = false;

    // Each raised with the unit identity as decimal text, ShowToast with the message.
    engine::Event<const std::string&> RewardCompleteCallBack;
    engine::Event<const std::string&> RewardFailCallBack;
    engine::Event<const std::string&> IsRewardAdAvaliable;
    engine::Event<const std::string&> NativeBannerCloseCallBack;
    engine::Event<const std::string&> NativeInterstitialCloseCallBack;
    engine::Event<const std::string&> NativePatchCloseCallBack;
    engine::Event<const std::string&> InterstitialCloseCallBack;
    engine::Event<const std::string&> ShowToast;

    // --- calls to the host ------------------------------------------------------------------------
    void InitBanner(const std::string& adId, const std::string& openId, int param, int limit);
    void InitInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitRewardVideo(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativeBanner(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativeInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativePatch(const std::string& adId, const std::string& openId, int param, int limit);
    void InitSpecAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitFullVideo(const std::string& adId, const std::string& openId, int param, int limit);
    void InitFallsBanner(const std::string& adId, int param, int limit);
    void InitFallsInterstitial(const std::string& adId, int param, int limit);
    void InitFallsFloatIconAd(const std::string& adId, int param, int limit);
    void InitFallsRewardVideo(const std::string& adId, int param, int limit);
    void InitFallsPatch(const std::string& adId, int param, int limit);
    void ShowBanner(int param);
    void CloseBanner(int param);
    void ShowInterstitialAd(int param);
    void ShowRewardVideo(int param);
    void ShowNativeBanner(int param);
    void CloseNativeBanner(int param);
    void ShowNativePatch(int param);
    void CloseNativePatch(int param);
    void ShowNativeInterstitialAd(int param);
    void CloseNativeInterstitialAd(int param);
    void ShowSpecAd(int param);
    void ShowFullVideo(int param);
    void ShowFallsBanner(int param);
    void CloseFallsBanner(int param);
    void ShowFallsInterstitial(int param);
    void ShowFallsRewardVideo(int param);
    void ShowFallsIcon(int param);
    void CloseFallsIcon(int param);
    void ShowFallsPatch(int param);
    void CloseFallsPatch(int param);
    void OnQuitGame();
    void MoreGame();
    param getWaterFallSetting(int type);

    // --- reports from the host (also reached by name as messages to "SDKManager") -------------------
    void onAdReady(const std::string& message);
    void onAdClose(const std::string& message);
    void onAdFailed(const std::string& message);
    void onAdComplete(const std::string& message);
    void onAdShow(const std::string& message);
    void onAdClick(const std::string& message);

    // Reads a report. nullopt when it is not a JSON object or lacks a text `type` or `param`; `problem`
    // then names what was wrong (a member that is not a text counts as missing).
    static std::optional<CallBackInfo> ParseCallBackInfo(std::string_view message, std::string* problem = nullptr);

    // The toast for a failed rewarded video in the device's language.
    static std::string_view RewardFailText();

protected:
    void Awake() override;

private:
    TKBAdCallLog* CallLog() const;
    double Now() const;
    void LogCall(std::string_view method, int param);
    void LogInit(std::string_view method, const std::string& adId, const std::string& openId, int param, int limit);
    // The report, when it can be read and names a unit this bridge has passed to the host; otherwise
    // nothing, with one warning per kind of fault.
    std::optional<CallBackInfo> Read(std::string_view handler, const std::string& message);
    void DispatchClose(const std::string& type, const std::string& param);
    // Writes the banner's visibility (AdmobController) when it changes.
    void SetBannerShown(bool shown);
    void WarnOnce(const std::string& kind, std::string_view detail);

    std::unique_ptr<TKBAdHost> host_;
    bool hostReports_ = false;
    bool hostChosen_ = false;
    std::set<int> knownUnits_;
    std::set<std::string> warned_;
};
