// The level of the day: calendar arithmetic, the weekly rise, and records that are the same bytes everywhere.
#include "rules/DailyLevel.h"
#include "rules/LevelJson.h"
#include "rules/LevelVerifier.h"
#include "rules/Modes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(CivilDate, KnownDaysHaveTheirNumbersAndWeekdays) {
    struct Case {
        const char* text;
        std::int64_t number;
        int weekday;  // 0 Monday
    };
    const Case cases[] = {
        {"1970-01-01", 0, 3},      {"1970-03-01", 59, 6},    {"2000-02-29", 11016, 1}, {"2000-03-01", 11017, 2},
        {"2024-12-31", 20088, 1},  {"2027-01-03", 20821, 6}, {"2027-01-04", 20822, 0}, {"2100-03-01", 47541, 0},
        {"9999-12-31", 2932896, 4},
    };
    for (const Case& c : cases) {
        const auto d = CivilDate::Parse(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->DayNumber(), c.number) << c.text;
        EXPECT_EQ(d->Weekday(), c.weekday) << c.text;
        EXPECT_EQ(d->ToText(), c.text);
        EXPECT_EQ(CivilDate::FromKey(d->Key()), d) << c.text;
    }
}

TEST(CivilDate, EveryDayRoundTripsAndFollowsTheDayBefore) {
    CivilDate before = CivilDate::FromDayNumber(-1);
    EXPECT_EQ(before, (CivilDate{1969, 12, 31}));
    for (std::int64_t n = 0; n < 200 * 366; ++n) {
        const CivilDate d = CivilDate::FromDayNumber(n);
        ASSERT_EQ(d.DayNumber(), n) << d.ToText();
        ASSERT_LT(before, d) << d.ToText();
        ASSERT_EQ(CivilDate::Parse(d.ToText()), d) << d.ToText();
        before = d;
    }
    // The local day of a moment: midnight starts it, the last second before belongs to the day before.
    EXPECT_EQ(CivilDate::FromLocalSeconds(20822.0 * 86400), (CivilDate{2027, 1, 4}));
    EXPECT_EQ(CivilDate::FromLocalSeconds(20822.0 * 86400 - 0.5), (CivilDate{2027, 1, 3}));
}

TEST(CivilDate, RefusesWhatIsNoDate) {
    for (const char* text : {"2027-02-29", "2100-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "1969-12-31",
                             "2027-1-02", "20270102", " 2027-01-02", "2027-01-02 ", "2027/01/02", "２027-01-02", ""}) {
        EXPECT_FALSE(CivilDate::Parse(text)) << text;
    }
    EXPECT_TRUE(CivilDate::Parse("2028-02-29"));
    EXPECT_TRUE(CivilDate::Parse("2000-02-29"));
    EXPECT_FALSE(CivilDate::FromKey(20270229));
    EXPECT_FALSE(CivilDate::FromKey(-1));
}

TEST(DailyLevel, ModesAlternateAndTheWeekRisesTowardsSunday) {
    const CivilDate monday{2027, 1, 4};
    int lastOptimum = 0, lastSize = 0;
    for (int i = 0; i < 14; ++i) {
        const CivilDate d = monday.Plus(i);
        EXPECT_NE(DailyLevel::ModeOf(d), DailyLevel::ModeOf(d.Plus(1))) << d.ToText();
        const LevelPlan p = DailyLevel::PlanFor(d);
        if (d.Weekday() > 0) {
            EXPECT_GT(p.optimum, lastOptimum) << d.ToText();
            EXPECT_GE(p.size, lastSize) << d.ToText();
        }
        EXPECT_TRUE(p.wholeNumberSteps);
        lastOptimum = p.optimum;
        lastSize = p.size;
    }
    EXPECT_NE(DailyLevel::SeedOf(monday, 0), DailyLevel::SeedOf(monday.Plus(1), 0));
    EXPECT_NE(DailyLevel::SeedOf(monday, 0), DailyLevel::SeedOf(monday, 1));
}

// A week of days: each record passes the shipped levels' checks, and the optimum it was made with is
// the one the verifier's own exhaustive search finds.
TEST(DailyLevel, AWeekOfDaysVerifiesWithTheirProvenOptimum) {
    const LevelVerifier verifier;
    for (int i = 0; i < 7; ++i) {
        const CivilDate d = CivilDate{2027, 3, 1}.Plus(i);
        const auto r = DailyLevel::Make(d);
        ASSERT_TRUE(r) << d.ToText();
        EXPECT_EQ(r->level.mode, DailyLevel::ModeOf(d));
        LevelFacts facts;
        const auto faults = verifier.Check(r->level, &facts);
        EXPECT_TRUE(faults.empty()) << d.ToText() << ": " << (faults.empty() ? "" : faults[0]);
        const bool star = Modes::CollectsStars(r->level.mode);
        EXPECT_EQ(star ? facts.starOptimum : facts.optimum, r->optimum) << d.ToText();
        EXPECT_LE(std::abs(r->optimum - DailyLevel::PlanFor(d).optimum), 1) << d.ToText();
        if (!star) {
            EXPECT_GT(r->level.targetMove, r->optimum) << d.ToText();
        }
    }
}

// Stored records of two days: a standard library, compiler or machine whose generator or solver gave
// other bytes would give another player another level that day.
TEST(DailyLevel, RecordsAreTheStoredBytes) {
    for (const char* day : {"2027-01-03", "2027-01-06"}) {
        std::ifstream in(std::string(GM_PUZZLE_FIXTURES) + "/daily/" + day + ".json", std::ios::binary);
        ASSERT_TRUE(in) << day;
        std::stringstream stored;
        stored << in.rdbuf();
        const auto r = DailyLevel::Make(*CivilDate::Parse(day));
        ASSERT_TRUE(r) << day;
        EXPECT_EQ(LevelJson::Format(r->level), stored.str()) << day;
    }
}

}  // namespace
