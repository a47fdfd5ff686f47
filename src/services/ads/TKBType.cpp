// Names and value checks of the ad module's enumerations.
#include "services/ads/TKBType.h"

#include "services/ads/ChannelTable.h"

#include <array>

namespace TKBType {
namespace {

// Converts the ad module's enumerations to and from the names used in its records, and checks
// numbers before they are cast. Init, show and align kinds use the name arrays, where a name's
// position is its enumerator's value; channels are looked up through FindChannel instead. A name
// that is not found gives an empty optional, and a number outside a range gives "?".
constexpr std::array<std::string_view, 16> kInitNames{
    "initBanner",        "initInterstitialAd",    "initNativeBanner",  "initNativeInterstitialAd",
    "initRewardVideo",   "initNativePatch",       "initNativeInterstitialTemplate",
    "initNativeBannerTemplate", "initIcon",       "initFullVideo",     "initInterstitialVideoAd",
    "initFallsBanner",   "initFallsInterstitial", "initFallsRewardVideo", "initFallsFloat", "initFallsPatch"};

// The order must follow ShowAdType value by value: closeIcon stands at position 20 because its
// enumerator is 20. If a name is left out while the size stays 25, the array ends in an empty
// view, with no compile error.
constexpr std::array<std::string_view, 25> kShowNames{
    "showBanner",         "closeBanner",          "showNativeBanner",        "showNativeBannerTemplate",
    "closeNativeBanner",  "closeNativeBannerTemplate", "showInterstitialAd", "showRewardVideo",
    "showNativeInterstitialAd", "showInterstitialVideoAd", "showSplashAd",   "showNativePatch",
    "closeNativePatch",   "showNativeInterstitialTemplate", "showIcon",      "showFullVideo",
    "showFallsBanner",    "closeFallsBanner",     "showFallsInterstitial",   "showFallsRewardVideo",
    "closeIcon",          "showFallsFloat",       "closeFallsFloat",         "showFallsPatch",
    "closeFallsPatch"};

constexpr std::array<std::string_view, 6> kAlignNames{"TOP_LEFT", "TOP_RIGHT", "TOP_CENTER", "BOTTOM_LEFT", "BOTTOM_RIGHT",
                                                     "BOTTOM_CENTER"};

template <size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int32_t value) {
    // For kAlignNames, 5 gives "BOTTOM_CENTER", while 6 and -1 give "?".
    return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)] : std::string_view("?");
}

template <class E, size_t N>
std::optional<E> ValueOf(const std::array<std::string_view, N>& names, std::string_view name) {
    // The match is exact, case included, and the index found becomes the value: "initIcon" is at
    // 8, so it gives InitAdType 8.
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view ToString(Channel value) {
    const ChannelRow* row = FindChannel(value);
    return row != nullptr ? row->name : std::string_view("?");
}
std::string_view ToString(InitAdType value) { return NameOf(kInitNames, static_cast<int32_t>(value)); }
std::string_view ToString(ShowAdType value) { return NameOf(kShowNames, static_cast<int32_t>(value)); }
std::string_view ToString(AlignAdType value) { return NameOf(kAlignNames, static_cast<int32_t>(value)); }

std::optional<Channel> ChannelFromString(std::string_view name) {
    const ChannelRow* row = FindChannel(name);
    return row != nullptr ? std::optional(row->channel) : std::nullopt;
}
std::optional<InitAdType> InitAdTypeFromString(std::string_view name) { return ValueOf<InitAdType>(kInitNames, name); }
std::optional<AlignAdType> AlignAdTypeFromString(std::string_view name) { return ValueOf<AlignAdType>(kAlignNames, name); }

// This test holds only while channel numbers run from 0 without gaps.
bool IsChannel(int64_t value) { return value >= 0 && value < static_cast<int64_t>(kChannels.size()); }
// Taking 64 bits lets callers test before narrowing; 4294967296 cast to 32 bits first would pass
// as 0.
bool IsInitAdType(int64_t value) { return value >= 0 && value < static_cast<int64_t>(kInitNames.size()); }
bool IsAlignAdType(int64_t value) { return value >= 0 && value < static_cast<int64_t>(kAlignNames.size()); }

// This list must agree with Dispatch, which keeps a resume action for these same five kinds.
bool IsInterstitialKind(ShowAdType kind) {
    switch (kind) {
        case ShowAdType::showInterstitialAd:
        case ShowAdType::showInterstitialVideoAd:
        case ShowAdType::showNativeInterstitialAd:
        case ShowAdType::showNativeInterstitialTemplate:
        case ShowAdType::showFallsInterstitial: return true;
        default: return false;
    }
}

bool IsRewardKind(ShowAdType kind) { return kind == ShowAdType::showRewardVideo || kind == ShowAdType::showFallsRewardVideo; }

}  // namespace TKBType
