// The ad module's settings record: the build's channel, banner control and the log switch.
#pragma once

#include "services/ads/TKBType.h"

#include <optional>
#include <string_view>

struct TKBVessaAdEditor {
    TKBType::Channel channel = TKBType::Channel::NONE;
    bool isTest = false;
    bool isRefresh = false;
    // Seconds between periodic banner refreshes; a record without a usable value keeps the default.
    static constexpr float kDefaultBannerIntervalTime = 30;
    static constexpr double kMaxBannerIntervalTime = 86400;
    float setBannerIntervalTime = kDefaultBannerIntervalTime;
    bool testAds = false;
    bool isLog = false;

    // Reads the record from JSON text; a text that cannot be read gives one error line naming
    // `fileName` and no record (the caller keeps the defaults: channel NONE, no ads).
    static std::optional<TKBVessaAdEditor> Parse(std::string_view text, std::string_view fileName);
    // The shipped record "Ad/settings", or the defaults when it is missing or unreadable.
    static TKBVessaAdEditor Load();
};
