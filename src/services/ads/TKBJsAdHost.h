// The page's own ad host in a browser: window.GlideMarbleHost, the object an H5 portal's ad SDK adapter
// defines, takes the same calls as the Java host and answers through GlideMarble.sendMessage.
#pragma once

#include "services/ads/TKBAdHost.h"

#include <string>

namespace engine {
class Engine;
}

// Every host method is called by name on window.GlideMarbleHost with the Java host's arguments. Its
// reports come back as GlideMarble.sendMessage("SDKManager", "onAdClose", json), which may be called
// at any time from the page; they reach "SDKManager" between frames, as the Java host's do.
class TKBJsAdHost final : public TKBAdHost {
public:
    explicit TKBJsAdHost(engine::Engine& engine);
    ~TKBJsAdHost() override;

    // Whether the page defines window.GlideMarbleHost.
    bool Connected() const { return connected_; }

    void initBanner(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initRewardVideo(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initNativeBanner(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initNativeInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initNativePatch(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initSpecAd(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initFullVideo(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initWaterFallBannerAd(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initWaterFallInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initWaterFallFloatIconAd(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initWaterFallRewardAd(const std::string& adId, const std::string& openId, int param, int limit) override;
    void initWaterFallPatchAd(const std::string& adId, const std::string& openId, int param, int limit) override;

    void showBanner(int param) override;
    void closeBanner(int param) override;
    void showInterstitialAd(int param) override;
    void showRewardVideo(int param) override;
    void showNativeBanner(int param) override;
    void closeNativeBanner(int param) override;
    void showNativePatch(int param) override;
    void closeNativePatch(int param) override;
    void showNativeInterstitialAd(int param) override;
    void closeNativeInterstitialAd(int param) override;
    void showSpecAd(int param) override;
    void showFullVideo(int param) override;
    void showWaterFallBannerAd(int param) override;
    void closeWaterFallBannerAd(int param) override;
    void showWaterFallInterstitialAd(int param) override;
    void showWaterFallRewardAd(int param) override;
    void showWaterFallFloatIconAd(int param) override;
    void closeWaterFallFloatIconAd(int param) override;
    void showWaterFallPatchAd(int param) override;
    void closeWaterFallPatchAd(int param) override;

    void onQuitGame() override;
    void jump(int kind) override;
    std::string getWaterFallSetting(int which, int type) override;

private:
    void Init(const char* method, const std::string& adId, const std::string& openId, int param, int limit);
    bool Show(const char* method, int param);
    // A show the game waits for: when the host could not take it, its failure report is made here.
    void AnsweredShow(const char* method, int param, const char* code);

    engine::Engine& engine_;
    bool connected_ = false;
};
