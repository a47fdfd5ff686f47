// The multi-step requests of the game's call sites.
#include "ads/TKBPlacements.h"

#include "ads/TKBGlobal.h"

namespace TKBAdManager {

// The game's ad requests are strings of placement keys handed to TKBGlobal; chained CallAds calls
// are issued back to back, while a follow-up passed as a callback is left for CallAds to run.
void RequestStarsAds() {
    TKBGlobal::StartAds().CallAds("ins", [] { TKBGlobal::StartAds().CallAds("sp"); });
}

void RequestLevelCompleteCloseAds() { TKBGlobal::StartAds().CallAds("cp").CallAds("ins"); }

void StartHomeScreenAds() {
    TKBGlobal::StartAds().CallRefreshBanner("b", true);
    TKBGlobal::Schedule("sf", [] { TKBGlobal::StartAds().CallAds("sf"); }, 15, 0);
}

void RequestRewardedVideo(std::function<void()> reward) { TKBGlobal::StartAds().CallAds("video", std::move(reward)); }

void RequestInterstitial() { TKBGlobal::StartAds().CallAds("ins"); }

}  // namespace TKBAdManager
