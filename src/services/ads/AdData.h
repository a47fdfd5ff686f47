// The ad-unit record of the configuration and the folder loader (the per-channel record classes are
// in ChannelTable.h).
#pragma once

#include "services/ads/TKBType.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One ad unit of a native SDK with its two placement keys and the pacing of those keys. Field names are
// the names the JSON records use.
struct AdData {
    virtual ~AdData() = default;
    AdData() = default;
    AdData(const AdData&) = default;
    AdData& operator=(const AdData&) = default;

    TKBType::Channel channel = TKBType::Channel::NONE;
    TKBType::InitAdType adType = TKBType::InitAdType::initNativeBanner;
    std::string showKey;
    std::string closeKey;
    std::string openId;
    int param = 0;
    int limit = -1;
    std::string style;
    std::string adId;
    std::string testAdId;
    bool isFirst = true;
    bool isInterval = false;
    int interval = 0;
    bool stopInterval = false;
    bool isPause = false;
    bool isCD = false;
    int CDTime = 0;
    bool stopCDTime = false;
    bool isDealyTime = false;
    int delayTime = 0;
    bool isRefresh = false;
    int refreshTime = 0;
    bool isRemoveKey = false;
    std::string removeKey;
    bool isBannerRefreshForScene = false;
    std::string sceneName;
    std::string height;
    std::string width;
    TKBType::AlignAdType alignAdType = TKBType::AlignAdType::TOP_LEFT;
    std::string top;
    std::string left;
    std::string bottom;
    std::string right;

    // Per-channel set-up after loading: the record's channel, and an identity when the asset gave none.
    // `identity` is a non-negative number that no other record of the load uses.
    virtual void OnLoaded(int identity);

protected:
    explicit AdData(TKBType::Channel c) : channel(c) {}
};

// A fresh record of the channel's class (ChannelTable.h; channel NONE has none: a plain AdData).
std::unique_ptr<AdData> MakeChannelRecord(TKBType::Channel channel);

// Reads one record from JSON text. A text that is not a JSON object, or a field of the wrong type or an
// unknown enumerator, gives one error line naming `fileName` and the field, and no record. Missing fields
// keep their defaults; negative counts and times are taken as 0 with a warning.
std::unique_ptr<AdData> ParseAdData(std::string_view text, std::string_view fileName, TKBType::Channel channel);

// The folder of ad-unit records of a channel: "Ad/Init/" + the channel's name.
std::string AdFolder(TKBType::Channel channel);

// Every record of the channel's folder in file-name order, each set up for its channel; records that
// cannot be read are skipped with their log line.
std::vector<std::unique_ptr<AdData>> LoadAdRecords(TKBType::Channel channel);

// The records parsed from (file name, text) pairs in the given order, with identities assigned: a record
// with `param` 0 gets a stable number derived from its file name, never one another record of the set
// uses, so two units can never answer to the same reports.
std::vector<std::unique_ptr<AdData>> BuildAdRecords(TKBType::Channel channel,
                                                    const std::vector<std::pair<std::string, std::string>>& files);
