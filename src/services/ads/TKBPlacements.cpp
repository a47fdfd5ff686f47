// The multi-step requests of the game's call sites.
#include "services/ads/TKBPlacements.h"

#include "services/ads/TKBGlobal.h"

namespace TKBAdManager {

// Turns moments of the game into key calls on TKBGlobal: a follow-up is passed as a callback or
// chained, and the repeating "sf" is handed to TKBGlobal::Schedule.
void RequestStarsAds() {
    TKBGlobal::StartAds().CallAds("ins", [] { TKBGlobal::StartAds().CallAds("sp"); });
}

// Chained, not nested: "ins" is requested as soon as the "cp" call returns.
void RequestLevelCompleteCloseAds() { TKBGlobal::StartAds().CallAds("cp").CallAds("ins"); }

void StartHomeScreenAds() {
    TKBGlobal::StartAds().CallRefreshBanner("b", true);
    TKBGlobal::Schedule("sf", [] { TKBGlobal::StartAds().CallAds("sf"); }, 15, 0);
}

void RequestRewardedVideo(std::function<void()> reward) { TKBGlobal::StartAds().CallAds("video", std::move(reward)); }

void RequestInterstitial() { TKBGlobal::StartAds().CallAds("ins"); }

}  // namespace TKBAdManager
