// The game's ad requests that are more than one facade call, so each call site stays one line.
#pragma once

#include <functional>

namespace TKBAdManager {

// Level-complete dialog, as it starts showing its stars: "ins", and "sp" once that ad has done its job.
void RequestStarsAds();
// Level-complete dialog, after it closes: "cp", then "ins".
void RequestLevelCompleteCloseAds();
// Home screen start: the banner "b", and "sf" every 15 s of real time (one schedule however often the
// home screen starts).
void StartHomeScreenAds();
// A rewarded video: `reward` runs only when the video has been watched (at once on channel NONE).
void RequestRewardedVideo(std::function<void()> reward);
// The plain "ins" of buttons and transitions.
void RequestInterstitial();

}  // namespace TKBAdManager
