// Builds the tuning record from the game settings file.
#include "services/playerdata/GameConfig.h"

#include "engine/platform/Log.h"
#include "services/playerdata/GameSettings.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

void ReadInt(const nlohmann::json& s, const char* key, int& out, bool required) {
    auto it = s.find(key);
    if (it != s.end())
        if (const auto v = GameSettings::AsInt(*it)) {
            out = *v;
            return;
        }
    if (required || it != s.end())
        engine::Log::ErrorF("Game setting \"{}\" is missing or not a whole number in the int range; it stays {}", key, out);
}

// A gem amount: a whole number of 0 or more. Anything else (a text such as "20", 20.5, a negative
// number, no value) keeps the amount the game ships with, never 0: a malformed price must not make
// skips free, nor a malformed reward make videos pay nothing.
void ReadGems(const nlohmann::json& s, const char* key, int& out, int shipped) {
    out = shipped;
    auto it = s.find(key);
    if (it != s.end())
        if (const auto v = GameSettings::AsInt(*it); v && *v >= 0) {
            out = *v;
            return;
        }
    engine::Log::ErrorF("Game setting \"{}\" is {}, not a whole number of gems of 0 or more; the shipped {} is kept",
                        key, it != s.end() ? it->dump() : std::string("missing"), shipped);
}

void ReadText(const nlohmann::json& s, const char* key, std::string& out, bool required) {
    auto it = s.find(key);
    if (it != s.end() && it->is_string()) {
        out = it->get<std::string>();
        return;
    }
    if (required || it != s.end()) engine::Log::ErrorF("Game setting \"{}\" is missing or not a text; it stays empty", key);
}

}  // namespace

GameConfig GameConfig::FromSettings() { return FromJson(GameSettings::Get()); }

GameConfig GameConfig::FromJson(const nlohmann::json& s) {
    GameConfig c;
    ReadInt(s, "interstitialAdPeriod", c.interstitialAdPeriod, false);
    ReadGems(s, "rewardedVideoAmount", c.rewardedVideoAmount, kShippedRewardedVideoAmount);
    ReadText(s, "iosAppID", c.iosAppID, false);
    ReadText(s, "facebookPageID", c.facebookPageID, true);
    ReadGems(s, "skipLevelCost", c.skipLevelCost, kShippedSkipLevelCost);
    ReadGems(s, "modeCompleteReward", c.modeCompleteReward, kShippedModeCompleteReward);
    // Nothing reads the ad identifiers, so a missing record is not worth a complaint.
    if (auto a = s.find("admob"); a != s.end() && a->is_object()) {
        ReadText(*a, "androidBanner", c.admob.androidBanner, false);
        ReadText(*a, "iosBanner", c.admob.iosBanner, false);
        ReadText(*a, "androidInterstitial", c.admob.androidInterstitial, false);
        ReadText(*a, "iosInterstitial", c.admob.iosInterstitial, false);
        ReadText(*a, "androidRewarded", c.admob.androidRewarded, false);
        ReadText(*a, "iosRewarded", c.admob.iosRewarded, false);
    }
    return c;
}
