// The ad module's panel records and picture manifest with numbers no field can hold: the entry is
// refused with a line instead of cut down to some other number (or, for a float, undefined).
#include "services/ads/TKBAdPictures.h"
#include "services/ads/TKBPanel.h"
#include "engine/platform/Log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

TEST(PanelRecords, AMarginPastTheIntRangeSkipsTheEntry) {
    for (const char* top : {"4294967396", "18446744073709551615", "-9223372036854775808", "1e3"}) {
        engine::LogCapture log;
        const auto configs = ParsePanelConfigs(
            fmt::format(R"({{"configs": [{{"content": "a", "top": {}}}, {{"content": "b", "top": 100}}]}})", top), "p.json");
        ASSERT_EQ(configs.size(), 1u) << top;  // 4294967396 used to be read as a margin of 100
        EXPECT_EQ(configs[0].content, "b");
        EXPECT_EQ(configs[0].top, 100);
        EXPECT_TRUE(log.Contains("ad panel p.json: entry 0: a field has the wrong type or value; skipped")) << top;
    }
}

TEST(PictureManifest, SizesThatAreNoPixelCountLeaveTheEntryOut) {
    engine::LogCapture log;
    const auto sizes = TKBAdPictures::ParseManifest(R"({"pictures": [
        {"file": "a.png", "width": 1e300, "height": 10},
        {"file": "b.png", "width": -4, "height": 10},
        {"file": "c.png", "width": "9", "height": 10},
        {"file": "d.png", "width": 128, "height": 64.5},
        {"file": "e.png", "width": 128, "height": 0},
        {"file": "f.png", "width": 1e-300, "height": 10},
        {"file": "g.png", "width": 1e-40, "height": 10}]})", "m.json");
    // e to g: no size as a float, or a denormal one, that a panel could scale a picture to (1 / size).
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes.at("d.png"), (engine::Vec2{128, 64.5f}));
    EXPECT_EQ(log.Lines().size(), 6u);
    EXPECT_TRUE(log.Contains("ads: picture manifest m.json: a.png has no usable width and height; left out"));
}

}  // namespace
