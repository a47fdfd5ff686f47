// The game's tuning record and the inert ad-identifier record it carries.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

// Six ad identifiers of an older ad integration; kept in the record, read by nothing.
struct Admob {
    std::string androidBanner;
    std::string iosBanner;
    std::string androidInterstitial;
    std::string iosInterstitial;
    std::string androidRewarded;
    std::string iosRewarded;
};

// Values come from the game settings file; the record itself holds none (zero and empty until loaded).
struct GameConfig {
    Admob admob;
    int interstitialAdPeriod = 0;
    int rewardedVideoAmount = 0;  // gems one watched rewarded video grants
    std::string iosAppID;
    std::string facebookPageID;  // stored with the page-like flag
    int skipLevelCost = 0;       // gems that skipping a level costs
    int modeCompleteReward = 0;  // gems the last level of a mode pays, once per mode

    // The gem amounts assets/game_settings.json ships with.
    static constexpr int kShippedSkipLevelCost = 20;
    static constexpr int kShippedRewardedVideoAmount = 10;
    static constexpr int kShippedModeCompleteReward = 100;

    // Reads the record from the game settings (GameSettings::Get()): the keys "admob" (an object of the
    // six identifiers), "interstitialAdPeriod", "rewardedVideoAmount", "iosAppID", "facebookPageID",
    // "skipLevelCost", "modeCompleteReward". A missing or malformed gem amount (skipLevelCost,
    // rewardedVideoAmount, modeCompleteReward: no whole
    // number of 0 or more) keeps the shipped amount; other missing keys keep the zero value. Each is
    // said with one error line, since a level skip that costs nothing would go unnoticed.
    static GameConfig FromSettings();
    static GameConfig FromJson(const nlohmann::json& settings);
};
