// The channels table against what reads it: names both ways, the record class of each channel, and the
// panel looks every row relies on (its records are checked with the shipped configuration).
#include "services/ads/ChannelTable.h"
#include "services/ads/TKBPanel.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <typeinfo>

namespace {

using TKBType::Channel;
using TKBType::ChannelRow;
using TKBType::kChannels;

// A channel's number is its position in the table, so a row inserted out of the enumeration's
// order fails here, as does a name that does not lead back to its own row.
TEST(ChannelTable, EveryRowIsItsEnumeratorAndItsNameReadsBackExactly) {
    for (size_t i = 0; i < kChannels.size(); ++i) {
        const ChannelRow& row = kChannels[i];
        EXPECT_EQ(static_cast<size_t>(row.channel), i) << row.name;
        EXPECT_TRUE(TKBType::IsChannel(static_cast<int64_t>(i)));
        EXPECT_EQ(TKBType::ToString(row.channel), row.name);
        EXPECT_EQ(TKBType::ChannelFromString(row.name), row.channel);
        EXPECT_EQ(AdFolder(row.channel), "Ad/Init/" + std::string(row.name));
        std::string lower(row.name);
        // std::tolower is undefined for a negative char, hence the step through unsigned char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower != row.name) {
            EXPECT_FALSE(TKBType::ChannelFromString(lower)) << "names are exact: " << lower;
        }
    }
    // The row count is the first number past the table: with n rows the valid ones run from 0 to n
    // - 1.
    const auto past = static_cast<int64_t>(kChannels.size());
    EXPECT_FALSE(TKBType::IsChannel(past));
    EXPECT_FALSE(TKBType::IsChannel(-1));
    EXPECT_EQ(TKBType::FindChannel(static_cast<Channel>(past)), nullptr);
    EXPECT_FALSE(TKBType::ChannelFromString(""));
}

TEST(ChannelTable, EachChannelLoadsItsRecordsAsItsOwnClass) {
    for (const ChannelRow& row : kChannels) {
        // Stops the test here, because calling a null makeRecord further down would crash.
        ASSERT_NE(row.makeRecord, nullptr) << row.name << " has no record class";
        auto fresh = MakeChannelRecord(row.channel);
        // The text names NONE on purpose, so a parser that believed the field would be caught on
        // the rows of the other channels.
        auto parsed = ParseAdData(R"({"channel":"NONE"})", "r", row.channel);
        ASSERT_NE(fresh, nullptr);
        ASSERT_NE(parsed, nullptr);
        EXPECT_EQ(fresh->channel, row.channel) << row.name;
        EXPECT_EQ(parsed->channel, row.channel) << row.name << ": the class decides, not the record's field";
        // typeid reports the object's own class only through a reference to a polymorphic type;
        // applied to the pointer it would give the same type for each row.
        const AdData& f = *fresh;
        const auto again = row.makeRecord();
        const AdData& g = *again;
        EXPECT_EQ(typeid(f), typeid(g)) << row.name;
    }
    // Distinct classes: a record of one channel is never taken for another's.
    for (const ChannelRow& a : kChannels)
        for (const ChannelRow& b : kChannels)
            if (a.channel != b.channel) {
                const auto ra = a.makeRecord();
                const auto rb = b.makeRecord();
                const AdData& x = *ra;
                const AdData& y = *rb;
                EXPECT_NE(typeid(x), typeid(y)) << a.name << " and " << b.name;
            }
}

TEST(ChannelTable, EveryChannelsPanelLookIsShippedInBothPanels) {
    engine::Engine e;
    e.Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, std::nullopt);
    engine::LogCapture log;
    const auto privacy = LoadPanelConfigs("Ad/Panels/PrivacyPolicy");
    const auto age = LoadPanelConfigs("Ad/Panels/AgeAppropriate");
    for (const ChannelRow& row : kChannels) {
        // panelLook is an index into the list, so look 2 needs at least three configurations.
        EXPECT_LT(row.panelLook, privacy.size()) << row.name << " has no privacy panel look";
        EXPECT_LT(row.panelLook, age.size()) << row.name << " has no age panel look";
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

}  // namespace
