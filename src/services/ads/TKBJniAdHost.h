// The Android host reached through JNI: the host SDK object is read from a static field of the game's
// Java player class, every host method is called by name with its Java signature, and the host's
// reports arrive through the native message method and reach "SDKManager" between frames.
#pragma once

#include "services/ads/TKBAdHost.h"
#include "engine/platform/java/JavaMessages.h"
#include "engine/platform/java/JavaObject.h"

#include <string>

namespace engine {
class Engine;
}

class TKBJniAdHost final : public TKBAdHost {
public:
    // Where the Java side keeps things. On Android the player class is the game's activity class and
    // the field type "Landroid/app/Activity;"; the defaults name the desktop Java test host.
    struct Options {
        std::string playerClass = "com/glidemarble/player/GamePlayer";
        std::string activityField = "currentActivity";
        std::string activityType = "Ljava/lang/Object;";
        // The class declaring `static native void <messageMethod>(String, String, String)`.
        std::string messageClass = "com/glidemarble/player/GamePlayer";
        std::string messageMethod = "sendMessage";
    };

    // Desktop runs: starts the JDK's virtual machine (the one found at configure time) with the Java
    // host's classes on its class path; true when a machine runs (an already started one counts).
    static bool StartDesktopVm(const std::string& classPath);

    // Needs a running Java virtual machine (engine::java::SetVm / StartVm). Without one, or without
    // the host object, every call does nothing (one log line says why).
    TKBJniAdHost(engine::Engine& engine, Options options);
    ~TKBJniAdHost() override;

    // The host object was found and its reports can come back: only then may the game wait for them.
    bool Connected() const { return static_cast<bool>(activity_) && reportsBound_; }
    engine::java::JavaObject& activity() { return activity_; }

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
    void Show(const char* method, int param);
    // A show the game waits for: when the host could not take it, its failure report is made here,
    // so a pausing interstitial cannot hold the game still for a close that will never come.
    void AnsweredShow(const char* method, int param, const char* code);

    engine::Engine& engine_;
    engine::java::JavaObject activity_;
    engine::java::JavaMessageReceiver receiver_;
    bool reportsBound_ = false;
};
