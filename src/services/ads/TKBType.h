// The ad module's enumerations and small value records (namespace TKBType), with their names as written
// in the configuration records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TKBType {

// The build's distribution channel; each enumerator has its row (name, record class, ...) in ChannelTable.h.
enum class Channel : int32_t { NONE = 0, OPPO = 1, VIVO = 2, XIAOMI = 3, HUAWEI = 4, TOPON = 5, P_233 = 6, P_4399 = 7 };

enum class InitAdType : int32_t {
    initBanner = 0,
    initInterstitialAd = 1,
    initNativeBanner = 2,
    initNativeInterstitialAd = 3,
    initRewardVideo = 4,
    initNativePatch = 5,
    initNativeInterstitialTemplate = 6,
    initNativeBannerTemplate = 7,
    initIcon = 8,
    initFullVideo = 9,
    initInterstitialVideoAd = 10,
    initFallsBanner = 11,
    initFallsInterstitial = 12,
    initFallsRewardVideo = 13,
    initFallsFloat = 14,
    initFallsPatch = 15,
};

enum class ShowAdType : int32_t {
    showBanner = 0,
    closeBanner = 1,
    showNativeBanner = 2,
    showNativeBannerTemplate = 3,
    closeNativeBanner = 4,
    closeNativeBannerTemplate = 5,
    showInterstitialAd = 6,
    showRewardVideo = 7,
    showNativeInterstitialAd = 8,
    showInterstitialVideoAd = 9,
    showSplashAd = 10,
    showNativePatch = 11,
    closeNativePatch = 12,
    showNativeInterstitialTemplate = 13,
    showIcon = 14,
    showFullVideo = 15,
    showFallsBanner = 16,
    closeFallsBanner = 17,
    showFallsInterstitial = 18,
    showFallsRewardVideo = 19,
    closeIcon = 20,
    showFallsFloat = 21,
    closeFallsFloat = 22,
    showFallsPatch = 23,
    closeFallsPatch = 24,
};

enum class AlignAdType : int32_t { TOP_LEFT = 0, TOP_RIGHT = 1, TOP_CENTER = 2, BOTTOM_LEFT = 3, BOTTOM_RIGHT = 4, BOTTOM_CENTER = 5 };

// Declared for the configuration tools; nothing in the module reads them.
enum class BannerType : int32_t { NORMAL = 0, NATIVE = 1 };
enum class EditorAdType : int32_t { BANNER = 0, NATIVEBANNER = 1, NATIVEPATCH = 2 };

// One initialised ad unit, kept under its ad id so that a unit is initialised once.
struct Ads {
    int param = 0;
    InitAdType adType = InitAdType::initBanner;
    std::string openId;
};

// Pairing record of the configuration tools; nothing in the module reads it.
struct SceneBanner {
    std::string sceneName;
    int bannerId = 0;
    int interval = 0;
};

// The enumerator names, exactly as the records and folder names spell them.
std::string_view ToString(Channel value);
std::string_view ToString(InitAdType value);
std::string_view ToString(ShowAdType value);
std::string_view ToString(AlignAdType value);

std::optional<Channel> ChannelFromString(std::string_view name);
std::optional<InitAdType> InitAdTypeFromString(std::string_view name);
std::optional<AlignAdType> AlignAdTypeFromString(std::string_view name);

// Whether a number is one of the enumeration's values (records may give enumerations as numbers).
bool IsChannel(int64_t value);
bool IsInitAdType(int64_t value);
bool IsAlignAdType(int64_t value);

// The kinds whose close report reaches a callback, and so the only ones a pause applies to.
bool IsInterstitialKind(ShowAdType kind);
bool IsRewardKind(ShowAdType kind);

}  // namespace TKBType
