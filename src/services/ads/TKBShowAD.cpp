// The kind mapping and the making of placement rules from ad-unit records.
#include "services/ads/TKBShowAD.h"

using TKBType::InitAdType;
using TKBType::ShowAdType;

// Makes placement rules out of ad-unit records. FromRecord copies a record's pacing fields into a
// fresh rule, picks the key by whether a show or a close rule is wanted, and asks GetTyep for the
// matching operation. GetTyep is a plain switch from record kind to operation. Neither method
// keeps state or changes the record, so the two rules of a record can be made in either order.
ShowAdType TKBEditorTools::GetTyep(InitAdType initType, int type) {
    // Kinds without a close operation ignore this flag: initRewardVideo with type 0 still gives
    // showRewardVideo.
    const bool show = type == 1;
    switch (initType) {
        case InitAdType::initBanner: return show ? ShowAdType::showBanner : ShowAdType::closeBanner;
        case InitAdType::initInterstitialAd: return ShowAdType::showInterstitialAd;
        case InitAdType::initNativeBanner: return show ? ShowAdType::showNativeBanner : ShowAdType::closeNativeBanner;
        case InitAdType::initNativeInterstitialAd: return ShowAdType::showNativeInterstitialAd;
        case InitAdType::initRewardVideo: return ShowAdType::showRewardVideo;
        case InitAdType::initNativePatch: return show ? ShowAdType::showNativePatch : ShowAdType::closeNativePatch;
        case InitAdType::initNativeInterstitialTemplate: return ShowAdType::showNativeInterstitialTemplate;
        case InitAdType::initNativeBannerTemplate:
            return show ? ShowAdType::showNativeBannerTemplate : ShowAdType::closeNativeBannerTemplate;
        case InitAdType::initIcon: return show ? ShowAdType::showIcon : ShowAdType::closeIcon;
        case InitAdType::initFullVideo: return ShowAdType::showFullVideo;
        case InitAdType::initInterstitialVideoAd: return ShowAdType::showInterstitialVideoAd;
        case InitAdType::initFallsBanner: return show ? ShowAdType::showFallsBanner : ShowAdType::closeFallsBanner;
        case InitAdType::initFallsInterstitial: return ShowAdType::showFallsInterstitial;
        case InitAdType::initFallsRewardVideo: return ShowAdType::showFallsRewardVideo;
        case InitAdType::initFallsFloat: return show ? ShowAdType::showFallsFloat : ShowAdType::closeFallsFloat;
        case InitAdType::initFallsPatch: return show ? ShowAdType::showFallsPatch : ShowAdType::closeFallsPatch;
    }
    // Reached only by a value that matches no case; with no default label, compilers can warn when
    // a new kind is left out above.
    return ShowAdType::showBanner;
}

TKBShowAD TKBShowAD::FromRecord(const AdData& ad, bool isClose) {
    TKBShowAD rule;
    rule.isFirst = true;
    rule.isClose = isClose;
    rule.key = isClose ? ad.closeKey : ad.showKey;
    rule.showAdType = TKBEditorTools::GetTyep(ad.adType, isClose ? 0 : 1);
    rule.param = ad.param;
    rule.isFirst = ad.isFirst;
    rule.isInterval = ad.isInterval;
    rule.interval = ad.interval;
    rule.stopInterval = ad.stopInterval;
    rule.isPause = ad.isPause;
    rule.isCD = ad.isCD;
    rule.CDTime = ad.CDTime;
    rule.stopCDTime = ad.stopCDTime;
    rule.isDealyTime = ad.isDealyTime;
    rule.delayTime = ad.delayTime;
    rule.isRefresh = ad.isRefresh;
    rule.refreshTime = ad.refreshTime;
    rule.isRemoveKey = ad.isRemoveKey;
    rule.removeKey = ad.removeKey;
    rule.isBannerRefreshForScene = ad.isBannerRefreshForScene;
    rule.sceneName = ad.sceneName;
    // Must follow the copies above, because it replaces the record's own removeKey. A refreshing
    // record with showKey "b" and closeKey "bc" gives a close rule whose key is "bc" and whose
    // removeKey is "b".
    if (isClose && ad.isRefresh) {
        rule.isRemoveKey = true;
        rule.removeKey = ad.showKey;
    }
    return rule;
}
