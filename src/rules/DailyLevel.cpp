// The level of the day: calendar arithmetic in whole numbers, the weekday's plan and the day's streams.
#include "rules/DailyLevel.h"

#include "rules/Modes.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace {

// What a weekday asks of its level, Monday first. Sizes stay at 5x5 and below so that a day's level
// is made in a fraction of a second on a phone; the week rises through the optimum and the tiles that
// never move.
struct DayShape {
    int size;
    int optimum;
    int trackMin;
    int trackMax;
    int fixedTrack;
    int blockers;
    int slack;      // Classic days: target = optimum + slack
    bool detour;    // Star days: prefer boards where the stars cost extra moves
};

constexpr std::array<DayShape, 7> kWeek{{
    {4, 4, 5, 6, 0, 2, 3, false},
    {4, 6, 5, 7, 0, 1, 2, false},
    {4, 8, 5, 8, 1, 1, 2, true},
    {5, 9, 6, 9, 1, 1, 2, true},
    {5, 11, 6, 10, 1, 1, 2, true},
    {5, 13, 6, 11, 2, 1, 1, true},
    {5, 15, 7, 11, 2, 1, 1, true},
}};

// Whole-number floor division, for days before 1970 too.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return (a >= 0 ? a : a - (b - 1)) / b; }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

// Howard Hinnant's days-from-civil: eras of 400 years, March-based years so that the leap day ends one.
std::int64_t CivilDate::DayNumber() const {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilDate::FromDayNumber(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilDate d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

CivilDate CivilDate::FromLocalSeconds(double localSeconds) {
    return FromDayNumber(static_cast<std::int64_t>(std::floor(localSeconds / 86400.0)));
}

int CivilDate::Weekday() const {
    // 1970-01-01 was a Thursday (3 with Monday as 0).
    const std::int64_t w = (DayNumber() + 3) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

std::optional<CivilDate> CivilDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int v = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d || *y < 1970 || *m < 1 || *m > 12 || *d < 1 || *d > DaysInMonth(*y, *m)) return std::nullopt;
    return CivilDate{*y, *m, *d};
}

std::string CivilDate::ToText() const { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

std::optional<CivilDate> CivilDate::FromKey(int key) {
    if (key < 19700101 || key > 99991231) return std::nullopt;
    return Parse(fmt::format("{:04}-{:02}-{:02}", key / 10000, key / 100 % 100, key % 100));
}

Level::LevelMode DailyLevel::ModeOf(CivilDate date) {
    return date.DayNumber() % 2 == 0 ? Level::LevelMode::Classic : Level::LevelMode::Star;
}

LevelPlan DailyLevel::PlanFor(CivilDate date) {
    const DayShape& shape = kWeek[static_cast<std::size_t>(date.Weekday())];
    LevelPlan p;
    p.mode = ModeOf(date);
    const bool star = Modes::CollectsStars(p.mode);
    p.size = shape.size;
    p.optimum = shape.optimum;
    p.tolerance = 1;
    p.trackMin = star ? std::max(shape.trackMin, 5) : shape.trackMin;
    p.trackMax = shape.trackMax;
    p.empties = 1;
    p.fixedTrack = shape.fixedTrack;
    p.blockers = shape.blockers;
    p.slack = shape.slack;
    p.wantStarDetour = star && shape.detour;
    p.stateBudget = 600'000;
    p.attempts = 120;
    p.wholeNumberSteps = true;
    return p;
}

std::uint64_t DailyLevel::SeedOf(CivilDate date, int attempt) {
    return SplitMix(SplitMix(kSeed ^ static_cast<std::uint64_t>(date.DayNumber())) + static_cast<std::uint64_t>(attempt));
}

std::optional<DailyRecord> DailyLevel::Make(CivilDate date) {
    LevelPlan plan = PlanFor(date);
    for (int attempt = 0; attempt < kPlanTries + kFallbackTries; ++attempt) {
        // A day whose own plan found nothing gets Monday's, which every stream meets at once: there
        // is always a level of the day.
        if (attempt == kPlanTries) {
            const Level::LevelMode mode = plan.mode;
            CivilDate monday = date.Plus(-date.Weekday());
            plan = PlanFor(monday);
            plan.mode = mode;
            plan.wantStarDetour = false;
        }
        Generator generator(SeedOf(date, attempt));
        std::optional<GeneratedLevel> made = generator.Make(plan);
        if (!made) continue;
        DailyRecord r;
        r.date = date;
        r.level = std::move(made->level);
        r.optimum = made->optimum;
        r.plainOptimum = made->plainOptimum;
        r.tries = attempt + 1;
        r.states = made->states;
        return r;
    }
    return std::nullopt;
}
