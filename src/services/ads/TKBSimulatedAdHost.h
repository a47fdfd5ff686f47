// A desktop stand-in for the Android host: it answers the bridge's calls with the reports the host would
// send and fails a chosen share of the shows so failure paths can be seen. With the test display on the
// tools canvas it shows an imitation of each ad and reports when the player closes it (or a rewarded
// video's countdown ends); without one it reports after a delay of real time.
#pragma once

#include "services/ads/TKBAdHost.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

class TKBSimulatedAdHost final : public TKBAdHost {
public:
    struct Options {
        // Real seconds from a show to its close or completion report (real time: a pausing interstitial
        // stops game time, and its close must still come).
        double answerSeconds = 1.0;
        // Real seconds from the initialisation of a rewarded video to its ready report.
        double readySeconds = 0.5;
        // Share of interstitial and rewarded shows answered with a failure, 0 to 1; spread evenly
        // (0.25 fails every fourth show), so runs are repeatable.
        double failShare = 0;
        // Real seconds a rewarded video counts down on the test display before it completes.
        double videoSeconds = 5.0;
    };

    TKBSimulatedAdHost(engine::Engine& engine, Options options);
    ~TKBSimulatedAdHost() override;

    const Options& options() const { return options_; }
    // Reports scheduled and not yet handed to the engine.
    size_t PendingReports() const;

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
    void closeNativeInterstitialAd(int) override {}
    void showSpecAd(int) override {}
    void showFullVideo(int) override {}
    void showWaterFallBannerAd(int param) override;
    void closeWaterFallBannerAd(int param) override;
    void showWaterFallInterstitialAd(int param) override;
    void showWaterFallRewardAd(int param) override;
    void showWaterFallFloatIconAd(int) override {}
    void closeWaterFallFloatIconAd(int) override {}
    void showWaterFallPatchAd(int param) override;
    void closeWaterFallPatchAd(int param) override;

    void onQuitGame() override {}
    void jump(int) override {}
    // Test identifiers, as a waterfall configuration service would hand out: which 0 the ad id, 1 the open id.
    std::string getWaterFallSetting(int which, int type) override;

private:
    struct State;
    enum class Unit { Interstitial, NativeInterstitial, WaterFallInterstitial, Reward, WaterFallReward, Other };

    void Init(Unit unit, int param);
    // A show of an interstitial or rewarded unit: its close (or completion) report, or a failure.
    void Show(Unit unit, int param, const char* code, const char* doneHandler);
    bool NextShowFails();
    // The close or completion report once the display's imitation ends; false without a display.
    bool Present(Unit unit, int param, const char* code, const char* doneHandler);
    void Schedule(double delaySeconds, const char* handler, const char* code, int param, const char* msg);

    Options options_;
    std::shared_ptr<State> state_;
    std::map<int, Unit> units_;
    long shows_ = 0;
};
