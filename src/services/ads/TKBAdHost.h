// The Android host's advertising methods as the bridge calls them: names and argument lists of the
// host activity, so that a real host, the desktop stand-ins and test recorders are interchangeable.
#pragma once

#include <string>

// The interface between the bridge and whatever shows the ads. A unit is introduced by an init
// call with its identifiers and a number, param; the show and close calls carry only such a
// number, so it is what tells a host which unit is meant. Those calls return nothing, and outcomes
// come back separately as reports. A new method here must also be added to every implementation,
// TKBNoAdHost included, or that class becomes abstract.
class TKBAdHost {
public:
    // Lets a host be deleted through a TKBAdHost pointer.
    virtual ~TKBAdHost() = default;

    // The init methods share one signature, so only the method's name tells the kinds apart. The
    // last two arguments are both int: swapping param and limit, or the two strings, compiles
    // without a warning.
    virtual void initBanner(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    virtual void initInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    virtual void initRewardVideo(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    virtual void initNativeBanner(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    virtual void initNativeInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    virtual void initNativePatch(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    virtual void initSpecAd(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    virtual void initFullVideo(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    // The waterfall kinds repeat the same argument list under their own names, so a caller has to
    // pick the matching family for init, show and close.
    virtual void initWaterFallBannerAd(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    virtual void initWaterFallInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    virtual void initWaterFallFloatIconAd(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    virtual void initWaterFallRewardAd(const std::string& adId, const std::string& openId, int param, int limit) = 0;
    virtual void initWaterFallPatchAd(const std::string& adId, const std::string& openId, int param, int limit) = 0;

    // Not every kind has a close call: interstitials, reward videos, the spec ad and the full
    // video have none, while banners, patches, the float icon and the native interstitial do.
    virtual void showBanner(int param) = 0;
    virtual void closeBanner(int param) = 0;
    virtual void showInterstitialAd(int param) = 0;
    virtual void showRewardVideo(int param) = 0;
    virtual void showNativeBanner(int param) = 0;
    virtual void closeNativeBanner(int param) = 0;
    virtual void showNativePatch(int param) = 0;
    virtual void closeNativePatch(int param) = 0;
    virtual void showNativeInterstitialAd(int param) = 0;
    virtual void closeNativeInterstitialAd(int param) = 0;
    virtual void showSpecAd(int param) = 0;
    virtual void showFullVideo(int param) = 0;
    virtual void showWaterFallBannerAd(int param) = 0;
    virtual void closeWaterFallBannerAd(int param) = 0;
    virtual void showWaterFallInterstitialAd(int param) = 0;
    virtual void showWaterFallRewardAd(int param) = 0;
    virtual void showWaterFallFloatIconAd(int param) = 0;
    virtual void closeWaterFallFloatIconAd(int param) = 0;
    virtual void showWaterFallPatchAd(int param) = 0;
    virtual void closeWaterFallPatchAd(int param) = 0;

    virtual void onQuitGame() = 0;
    virtual void jump(int kind) = 0;
    // The one method with a result, so an implementation has to answer at once instead of through
    // a later report.
    virtual std::string getWaterFallSetting(int which, int type) = 0;
};

// No host at all (the desktop default): every call does nothing and nothing is ever reported.
class TKBNoAdHost final : public TKBAdHost {
public:
    // Each body is empty and its parameters unnamed because nothing is used. The override keyword
    // turns a changed signature in the interface into a compile error here.
    void initBanner(const std::string&, const std::string&, int, int) override {}
    void initInterstitialAd(const std::string&, const std::string&, int, int) override {}
    void initRewardVideo(const std::string&, const std::string&, int, int) override {}
    void initNativeBanner(const std::string&, const std::string&, int, int) override {}
    void initNativeInterstitialAd(const std::string&, const std::string&, int, int) override {}
    void initNativePatch(const std::string&, const std::string&, int, int) override {}
    void initSpecAd(const std::string&, const std::string&, int, int) override {}
    void initFullVideo(const std::string&, const std::string&, int, int) override {}
    void initWaterFallBannerAd(const std::string&, const std::string&, int, int) override {}
    void initWaterFallInterstitialAd(const std::string&, const std::string&, int, int) override {}
    void initWaterFallFloatIconAd(const std::string&, const std::string&, int, int) override {}
    void initWaterFallRewardAd(const std::string&, const std::string&, int, int) override {}
    void initWaterFallPatchAd(const std::string&, const std::string&, int, int) override {}
    // A show call is dropped silently, so code that waits for a close or reward report after it
    // will not get one from this host.
    void showBanner(int) override {}
    void closeBanner(int) override {}
    void showInterstitialAd(int) override {}
    void showRewardVideo(int) override {}
    void showNativeBanner(int) override {}
    void closeNativeBanner(int) override {}
    void showNativePatch(int) override {}
    void closeNativePatch(int) override {}
    void showNativeInterstitialAd(int) override {}
    void closeNativeInterstitialAd(int) override {}
    void showSpecAd(int) override {}
    void showFullVideo(int) override {}
    void showWaterFallBannerAd(int) override {}
    void closeWaterFallBannerAd(int) override {}
    void showWaterFallInterstitialAd(int) override {}
    void showWaterFallRewardAd(int) override {}
    void showWaterFallFloatIconAd(int) override {}
    void closeWaterFallFloatIconAd(int) override {}
    void showWaterFallPatchAd(int) override {}
    void closeWaterFallPatchAd(int) override {}
    void onQuitGame() override {}
    void jump(int) override {}
    // The answer is an empty string, so callers must be able to cope with a setting that has no
    // content.
    std::string getWaterFallSetting(int, int) override { return {}; }
};
