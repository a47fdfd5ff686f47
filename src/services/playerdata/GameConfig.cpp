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
    ReadInt(s, "rewardedVideoAmount", c.rewardedVideoAmount, true);
    ReadText(s, "iosAppID", c.iosAppID, false);
    ReadText(s, "facebookPageID", c.facebookPageID, true);
    ReadInt(s, "skipLevelCost", c.skipLevelCost, true);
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
