// The ad distribution channels, one row each: name (also the records folder), record class, panel look,
// template-unit id rule, and whether game requests reach the channel's rules.
#pragma once

#include "services/ads/AdData.h"
#include "services/ads/TKBType.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// The per-channel record classes: the same fields as AdData, loaded with their channel.
struct HWData : AdData {
    HWData() : AdData(TKBType::Channel::HUAWEI) {}
};
struct OPPOData : AdData {
    OPPOData() : AdData(TKBType::Channel::OPPO) {}
};
struct P_233Data : AdData {
    P_233Data() : AdData(TKBType::Channel::P_233) {}
};
struct P_4399Data : AdData {
    P_4399Data() : AdData(TKBType::Channel::P_4399) {}
};
struct TOPONData : AdData {
    TOPONData() : AdData(TKBType::Channel::TOPON) {}
};
struct VIVOData : AdData {
    VIVOData() : AdData(TKBType::Channel::VIVO) {}
};
struct XMData : AdData {
    XMData() : AdData(TKBType::Channel::XIAOMI) {}
};

namespace TKBType {

// How a channel's SDK names the template units (native banner and native interstitial templates).
enum class TemplateIds {
    Prefixed,  // "templet_" + the ad id
    Bare,      // the ad id alone
};

struct ChannelRow {
    Channel channel = Channel::NONE;
    // The enumerator's name as the settings record, the ad records and the command line spell it. The
    // channel's ad-unit records are the folder "Ad/Init/" + name.
    std::string_view name;
    // A fresh ad-unit record of the channel's class.
    std::unique_ptr<AdData> (*makeRecord)() = nullptr;
    // The entry of the compliance panels' looks ("configs" of Ad/Panels/*.json). A channel without a
    // look of its own shares entry 0, so that the panels can be shown in every build.
    size_t panelLook = 0;
    TemplateIds templateIds = TemplateIds::Prefixed;
    // Whether a game request goes through the channel's rules to the host. A build without ads runs the
    // request's callback at once instead.
    bool placesAds = true;
};

template <class Record>
std::unique_ptr<AdData> MakeRecord() {
    return std::make_unique<Record>();
}

// The table. It is a switch without a default, and a missing case is an error here, so that an
// enumerator without its row does not compile.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
constexpr std::optional<ChannelRow> ChannelRowOf(Channel c) {
    using enum TemplateIds;
    switch (c) {
        //                                      name      record class             look  template ids  ads
        case Channel::NONE:   return ChannelRow{c, "NONE",   MakeRecord<AdData>,     0,    Prefixed,     false};
        case Channel::OPPO:   return ChannelRow{c, "OPPO",   MakeRecord<OPPOData>,   3,    Prefixed,     true};
        case Channel::VIVO:   return ChannelRow{c, "VIVO",   MakeRecord<VIVOData>,   2,    Prefixed,     true};
        case Channel::XIAOMI: return ChannelRow{c, "XIAOMI", MakeRecord<XMData>,     1,    Prefixed,     true};
        case Channel::HUAWEI: return ChannelRow{c, "HUAWEI", MakeRecord<HWData>,     0,    Prefixed,     true};
        case Channel::TOPON:  return ChannelRow{c, "TOPON",  MakeRecord<TOPONData>,  0,    Prefixed,     true};
        case Channel::P_233:  return ChannelRow{c, "P_233",  MakeRecord<P_233Data>,  0,    Prefixed,     true};
        case Channel::P_4399: return ChannelRow{c, "P_4399", MakeRecord<P_4399Data>, 4,    Bare,         true};
    }
    return std::nullopt;  // a number outside the enumeration
}
#pragma GCC diagnostic pop

namespace detail {

// The enumerators run from 0 without a gap (checked below), so the rows are those up to the first
// value without one.
constexpr size_t CountChannelRows() {
    int32_t n = 0;
    while (ChannelRowOf(static_cast<Channel>(n))) ++n;
    return static_cast<size_t>(n);
}

}  // namespace detail

// Every channel, in enumerator order.
inline constexpr auto kChannels = [] {
    std::array<ChannelRow, detail::CountChannelRows()> rows{};
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = *ChannelRowOf(static_cast<Channel>(i));
    return rows;
}();

static_assert(
    [] {
        for (int32_t v = static_cast<int32_t>(kChannels.size()); v < 256; ++v)
            if (ChannelRowOf(static_cast<Channel>(v))) return false;
        return true;
    }(),
    "the channel enumerators run from 0 without a gap");
static_assert(
    [] {
        for (size_t i = 0; i < kChannels.size(); ++i) {
            if (kChannels[i].name.empty()) return false;
            for (size_t j = 0; j < i; ++j)
                if (kChannels[i].name == kChannels[j].name) return false;
        }
        return true;
    }(),
    "every channel has a name of its own");

// The row of a channel; none for a number outside the enumeration.
constexpr const ChannelRow* FindChannel(Channel channel) {
    const int32_t v = static_cast<int32_t>(channel);
    return v >= 0 && static_cast<size_t>(v) < kChannels.size() ? &kChannels[static_cast<size_t>(v)] : nullptr;
}

// The row of a channel name, spelled exactly as the enumerator.
constexpr const ChannelRow* FindChannel(std::string_view name) {
    for (const ChannelRow& row : kChannels)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace TKBType
