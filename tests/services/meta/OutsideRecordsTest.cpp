// Records the meta features read from outside: the desktop notification file (records with values no
// field can hold are skipped with a line, and the ids given out afterwards never run past the int
// range) and achievement texts with numbers past a double's range.
#include "engine/platform/Log.h"
#include "engine/platform/Notifications.h"
#include "services/achievements/Achievements.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

int Warnings(const engine::LogCapture& log) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.level == engine::LogLevel::Warning;
    return n;
}

TEST(NotificationFile, RecordsWithUnusableValuesAreSkippedAndTheRestRead) {
    struct Case {
        const char* record;
        bool read;
    } cases[] = {
        {R"({"id": 4, "delaySeconds": 60, "title": "t", "message": "m", "smallIcon": "Star", "smallIconColor": [1, 0.5, 0, 1]})", true},
        {R"({"id": 4})", true},
        // The highest id read is counted on from: one at the top of the range used to overflow.
        {R"({"id": 2147483647, "title": "t"})", false},
        {R"({"id": -1})", false},
        {R"({"id": 18446744073709551615})", false},
        // A float where an int or a float goes, but past its range.
        {R"({"id": 1e10})", false},
        {R"({"smallIconColor": [1e300, 0, 0, 1]})", false},
        {R"({"title": 5})", false},
        // Written back as a date: a time past time_t's range used to be converted regardless.
        {R"({"delaySeconds": 1e300})", false},
        {R"({"scheduledAt": -1e20})", false},
        {R"({"delaySeconds": "soon"})", false},
        {R"("not a record")", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        engine::LogCapture log;
        const auto records = engine::DesktopNotifications::ParseRecords(std::string("[") + c.record + "]", "n.json");
        ASSERT_TRUE(records.has_value());
        EXPECT_EQ(records->size(), c.read ? 1u : 0u);
        EXPECT_EQ(Warnings(log), c.read ? 0 : 1);
    }
    engine::LogCapture log;
    EXPECT_FALSE(engine::DesktopNotifications::ParseRecords(R"([{"id": 1E400}])", "n.json").has_value());
    EXPECT_EQ(Warnings(log), 1) << "a number past a double's range makes the whole file unreadable";
}

TEST(AchievementTexts, ANumberPastADoublesRangeIsAnUnreadableTextNotACrash) {
    engine::LogCapture log;
    EXPECT_FALSE(Tarnwick::Achievements::ParseAchievement(std::string_view(R"({"id": "a", "currentStep": 1E400})")));
    Tarnwick::Achievements list;
    list.Load(R"([{"id": "a", "totalStep": 3}])");
    list.Load(R"([{"id": "b", "totalStep": 1E400}])");
    ASSERT_EQ(list.achievements.size(), 1u) << "the loaded list is kept";
    EXPECT_EQ(list.achievements[0].id, "a");
    int errors = 0;
    for (const auto& l : log.Lines()) errors += l.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 2);
}

}  // namespace
