// glide-levels daily: the records of the level of the day for a run of dates, each checked by the verifier.
#include "Daily.h"

#include "rules/DailyLevel.h"
#include "rules/LevelJson.h"
#include "rules/LevelVerifier.h"
#include "rules/Modes.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Each date gets one DayJob, which carries a day through the whole command: RunDaily sets the
// date, a worker thread makes the record and its time, Check adds the faults, and after the join
// the calling thread alone prints and saves. An empty faults list implies that record is set,
// because Check reports a missing record as a fault; the saving loop relies on this when it
// dereferences record.
struct DayJob {
    CivilDate date;
    std::optional<DailyRecord> record;
    std::vector<std::string> faults;
    double makeMs = 0;
};

constexpr const char* kWeekdays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// The optimum the verifier's own searches find must be the one the record was made with: the level's
// difficulty is what the day's plan promised, not a longer route the generator happened to take.
void Check(DayJob& job, const LevelVerifier& verifier) {
    if (!job.record) {
        job.faults.push_back("no level met the day's plan");
        return;
    }
    LevelFacts facts;
    job.faults = verifier.Check(job.record->level, &facts);
    // A level the verifier already faults is not compared any further, so the two messages below
    // appear only for levels it accepts.
    if (!job.faults.empty()) return;
    // In a mode that collects stars the route that picks them up is the measure, otherwise the
    // plain one. A record made with optimum 14 where the verifier proves 12 becomes a fault.
    const bool star = Modes::CollectsStars(job.record->level.mode);
    const int proven = star ? facts.starOptimum : facts.optimum;
    if (proven != job.record->optimum)
        job.faults.push_back(fmt::format("the generator's optimum {} is not the solver's {}", job.record->optimum, proven));
    if (facts.hintMoves != proven)
        job.faults.push_back(fmt::format("the hinted track takes {} moves, the optimum {}", facts.hintMoves, proven));
}

// Takes a copy because it sorts. An odd count gives the middle value, an even one the mean of the
// middle two: 3, 8, 5, 4 sorts to 3, 4, 5, 8 and gives 4.5. An empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Groups the days by weekday and prints a row for each, then totals over all days. Needs at least
// one job, since the slowest one is dereferenced at the end; the range check on --days sees to
// that.
void PrintCurve(const std::vector<DayJob>& jobs) {
    struct Row {
        std::vector<int> optima;
        std::map<int, int> sizes;
        int classic = 0, star = 0, detours = 0;
        std::vector<double> ms;
    };
    // Indexed by Weekday(), just as kWeekdays is, so the value has to lie in 0..6 with 0 printed
    // as Mon.
    std::array<Row, 7> rows;
    for (const DayJob& j : jobs) {
        if (!j.record) continue;
        Row& r = rows[static_cast<std::size_t>(j.date.Weekday())];
        r.optima.push_back(j.record->optimum);
        ++r.sizes[j.record->level.size];
        (Modes::CollectsStars(j.record->level.mode) ? r.star : r.classic)++;
        // Counts the days where collecting the stars costs moves, such as a plain optimum of 9
        // against 11 with stars.
        if (j.record->plainOptimum < j.record->optimum) ++r.detours;
        r.ms.push_back(j.makeMs);
    }
    fmt::print("weekday  days  size       optimum min..max mean  Classic/Star  star detours  make ms (median)\n");
    for (std::size_t d = 0; d < rows.size(); ++d) {
        const Row& r = rows[d];
        // A short run need not reach every weekday. Skipping the empty rows also keeps the
        // minimum, the maximum and the division by the count valid.
        if (r.optima.empty()) continue;
        std::string sizes;
        for (const auto& [s, c] : r.sizes) sizes += fmt::format("{}{}x{}:{}", sizes.empty() ? "" : " ", s, s, c);
        const auto [lo, hi] = std::minmax_element(r.optima.begin(), r.optima.end());
        double mean = 0;
        for (int o : r.optima) mean += o;
        mean /= static_cast<double>(r.optima.size());
        fmt::print("{:<8} {:>4}  {:<9}  {:>3}..{:<3} {:>5.1f}      {:>3}/{:<3}      {:>3}          {:>6.1f}\n", kWeekdays[d],
                   r.optima.size(), sizes, *lo, *hi, mean, r.classic, r.star, r.detours, Median(r.ms));
    }
    std::vector<double> all;
    // Days without a record count here, though the table leaves them out, because the time spent
    // on them was real.
    for (const DayJob& j : jobs) all.push_back(j.makeMs);
    const auto slowest = std::max_element(jobs.begin(), jobs.end(), [](const DayJob& a, const DayJob& b) { return a.makeMs < b.makeMs; });
    int fallbacks = 0;
    for (const DayJob& j : jobs)
        if (j.record && j.record->tries > DailyLevel::kPlanTries) ++fallbacks;
    fmt::print("make ms: median {:.1f}, slowest {:.1f} ({}); days on the easy fallback plan: {}\n", Median(all),
               slowest->makeMs, slowest->date.ToText(), fallbacks);
}

}  // namespace

// The options are bound by reference, so the caller's DailyOptions must outlive the parse. The
// stored command pointer is how main later sees that daily was chosen.
void AddDailyCommand(CLI::App& app, DailyOptions& options) {
    auto* daily = app.add_subcommand("daily", "write the level of the day for a date (and the days after it)");
    daily->add_option("DATE", options.date, "the first date, YYYY-MM-DD (the player's local date)")->required();
    daily->add_option("--days", options.days, "consecutive dates from DATE on")->check(CLI::Range(1, 36600));
    daily->add_option("--out", options.out,
                      "folder that receives <date>.json; without it a single day's record goes to the standard output");
    daily->add_option("--threads", options.threads, "worker threads")->check(CLI::Range(1, 64));
    daily->add_flag("--stats", options.stats, "print the weekday curve: sizes, optima and the time to make a day");
    options.command = daily;
}

int RunDaily(const DailyOptions& options) {
    const auto first = CivilDate::Parse(options.date);
    if (!first) {
        std::fprintf(stderr, "daily: '%s' is not a date of the form YYYY-MM-DD (from 1970-01-01 on)\n", options.date.c_str());
        return 2;
    }
    const bool toStdout = options.out.empty();
    // Standard output then carries a single record and nothing else, so it can be redirected into
    // a file as it is.
    if (toStdout && (options.days > 1 || options.stats)) {
        std::fprintf(stderr, "daily: --days above 1 and --stats need --out DIR\n");
        return 2;
    }
    // The last date is days - 1 after the first, so one day stays on the first date itself.
    // 9999-12-31 with two days would reach the year 10000 and is refused before any work starts.
    if (first->Plus(options.days - 1).year > 9999) {
        std::fprintf(stderr, "daily: the days run past the year 9999\n");
        return 2;
    }
    // Sized once before the threads start and not resized afterwards, so the references the
    // workers hold into it stay valid.
    std::vector<DayJob> jobs(static_cast<std::size_t>(options.days));
    for (int i = 0; i < options.days; ++i) jobs[static_cast<std::size_t>(i)].date = first->Plus(i);

    const LevelVerifier verifier;
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands each index to one worker only. With 3 jobs and 2 threads the
        // indices 0, 1 and 2 are work, and 3 and 4 end the two loops.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            DayJob& job = jobs[i];
            const auto began = Clock::now();
            job.record = DailyLevel::Make(job.date);
            // Taken before Check, so the figure covers making the level and not verifying it.
            job.makeMs = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
            Check(job, verifier);
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too. 4 threads for 3 days start two more, as
    // a further one would find no job.
    for (int t = 1; t < std::min<int>(options.threads, options.days); ++t) pool.emplace_back(worker);
    worker();
    // The job fields have no lock; they may be read only once every worker has finished.
    for (auto& t : pool) t.join();

    int faulty = 0;
    for (const DayJob& job : jobs) {
        for (const std::string& f : job.faults) std::fprintf(stderr, "%s: %s\n", job.date.ToText().c_str(), f.c_str());
        if (!job.faults.empty()) {
            ++faulty;
            // A faulty day is not written, but the days after it still are.
            continue;
        }
        if (toStdout) {
            fmt::print("{}", LevelJson::Format(job.record->level));
            continue;
        }
        try {
            LevelJson::Save(fs::path(options.out) / (job.date.ToText() + ".json"), job.record->level);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            // A failed write ends the run at once; files of earlier dates stay in the folder.
            return 1;
        }
    }
    if (toStdout) return faulty == 0 ? 0 : 1;
    if (options.stats) PrintCurve(jobs);
    if (faulty > 0) {
        fmt::print("{} of {} days have faults\n", faulty, jobs.size());
        return 1;
    }
    fmt::print("{} daily levels verified, written to {}\n", jobs.size(), options.out);
    return 0;
}
