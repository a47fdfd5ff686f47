// The level of the day: time to make one day's level on one core (goal: median at most 200 ms), over
// a year of dates, and the slowest weekday on its own. Release build.
#include "rules/DailyLevel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// One day per iteration, a year of consecutive dates in turn; the counters give the median and the
// slowest day's milliseconds, which the mean hides.
void BM_DailyLevelYear(benchmark::State& state) {
    const CivilDate first{2027, 1, 1};
    std::vector<double> ms;
    std::int64_t day = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        auto r = DailyLevel::Make(first.Plus(day % 366));
        benchmark::DoNotOptimize(r);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        ++day;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["slowest_ms"] = ms.back();
}
BENCHMARK(BM_DailyLevelYear)->Iterations(366)->Unit(benchmark::kMillisecond);

// Sundays only: the week's hardest plan.
void BM_DailyLevelSundays(benchmark::State& state) {
    const CivilDate sunday{2027, 1, 3};
    std::vector<double> ms;
    std::int64_t week = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        auto r = DailyLevel::Make(sunday.Plus(7 * (week % 52)));
        benchmark::DoNotOptimize(r);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        ++week;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["slowest_ms"] = ms.back();
}
BENCHMARK(BM_DailyLevelSundays)->Iterations(52)->Unit(benchmark::kMillisecond);

}  // namespace
