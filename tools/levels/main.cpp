// glide-levels: the level tool — generate the shipped records, solve one, verify a folder, level codes,
// the daily level.
#include "CodeCommands.h"
#include "Daily.h"
#include "engine/assets/AssetLocation.h"
#include "rules/Arrangement.h"
#include "rules/Const.h"
#include "rules/Generator.h"
#include "rules/LevelJson.h"
#include "rules/LevelVerifier.h"
#include "rules/Solver.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>
#include <tuple>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time cannot distort a duration.
double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// One line per world: sizes and the spread of optima, the figures a designer reads the curve by.
void PrintWorldSummary(const std::string& label, const std::vector<int>& sizes, const std::vector<int>& optima) {
    // An ordered map, so the sizes print in ascending order: 4, 5, 4 becomes "4x4:2 5x5:1". The
    // optima keep the caller's order in the bracketed list.
    std::map<int, int> sizeCount;
    for (int s : sizes) ++sizeCount[s];
    std::string sizeText;
    for (const auto& [s, c] : sizeCount) sizeText += fmt::format("{}{}x{}:{}", sizeText.empty() ? "" : " ", s, s, c);
    // With no optima there is no minimum to dereference and the mean would divide by zero.
    if (optima.empty()) return;
    const auto [lo, hi] = std::minmax_element(optima.begin(), optima.end());
    double mean = 0;
    for (int o : optima) mean += o;
    mean /= static_cast<double>(optima.size());
    std::string curve;
    for (int o : optima) curve += fmt::format("{}{}", curve.empty() ? "" : ",", o);
    fmt::print("{}: sizes {}; optimum {}..{} mean {:.1f}; [{}]\n", label, sizeText, *lo, *hi, mean, curve);
}

// "Star/2/11" -> the job key; nullopt for anything else.
std::optional<std::tuple<Level::LevelMode, int, int>> ParsePlace(const std::string& text) {
    // The first and last slash bound the world part. In "Star/2/11" they are at 4 and 6, which
    // leaves "2" between them and "11" behind; a text with a single slash has a equal to b. A
    // surplus slash ends up in the world part, so "Star/2/3/11" yields "2/3", which the length
    // check refuses.
    const auto a = text.find('/'), b = text.rfind('/');
    if (a == std::string::npos || a == b) return std::nullopt;
    const auto mode = Level::ParseMode(text.substr(0, a));
    int world = -1, level = -1;
    try {
        std::size_t used = 0;
        world = std::stoi(text.substr(a + 1, b - a - 1), &used);
        // stoi stops at the first character that is no digit and reports success, so "2x" would
        // pass as 2 without comparing the characters used. Empty or overflowing numbers throw and
        // end in the handler below.
        if (used != b - a - 1) return std::nullopt;
        level = std::stoi(text.substr(b + 1), &used);
        if (used != text.size() - b - 1) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!mode || world < 0 || world >= Const::NUMWORLD || level < 0 || level >= Const::NUMLEVEL) return std::nullopt;
    return std::make_tuple(*mode, world, level);
}

// `only` empty: every level; else just those places, so that repairing a few levels leaves every
// other record as it is (each level draws from its own seeded stream, so the result is the same).
int Generate(const fs::path& out, std::uint64_t seed, int threads, const std::vector<std::string>& only) {
    // All places are parsed before any level is made, so a mistyped one costs no generating time
    // and writes nothing.
    std::vector<std::tuple<Level::LevelMode, int, int>> wanted;
    for (const std::string& place : only) {
        const auto p = ParsePlace(place);
        if (!p) {
            std::fprintf(stderr, "--only %s: expected <Mode>/<world>/<level>, e.g. Star/2/11\n", place.c_str());
            return 2;
        }
        wanted.push_back(*p);
    }
    const auto began = Clock::now();
    // One level to make. Only the worker that claimed the job writes result and seconds; result
    // stays empty when no level met the plan.
    struct Job {
        Level::LevelMode mode;
        int world;
        int level;
        std::optional<GeneratedLevel> result;
        double seconds = 0;
    };
    std::vector<Job> jobs;
    for (const auto mode : {Level::LevelMode::Classic, Level::LevelMode::Star}) {
        for (int w = 0; w < Const::NUMWORLD; ++w) {
            for (int l = 0; l < Const::NUMLEVEL; ++l) {
                // Walking all places and filtering, and not looping over wanted, keeps the jobs in
                // mode, world and level order and turns a place named twice into one job.
                if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), std::make_tuple(mode, w, l)) == wanted.end())
                    continue;
                jobs.push_back({mode, w, l, std::nullopt, 0});
            }
        }
    }
    // Hard levels first, so that the slowest jobs do not start last and leave the other threads idle.
    std::vector<std::size_t> order(jobs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices and not the jobs, so the reports below still run in level order. Jobs of
    // worlds 0, 0, 1 are worked on in the order 2, 0, 1; the stable sort keeps levels of one world
    // in sequence.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return jobs[a].world > jobs[b].world; });
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // Each index goes to exactly one worker, and a worker ends when the counter has passed the
        // last job.
        for (std::size_t i = next++; i < order.size(); i = next++) {
            Job& job = jobs[order[i]];
            const auto jobBegan = Clock::now();
            // A new generator for every job, seeded from its place. One shared by a worker's jobs
            // would let the outcome depend on which thread took which level.
            Generator generator(Generator::LevelSeed(seed, job.mode, job.world, job.level));
            job.result = generator.Make(Generator::PlanFor(job.mode, job.world, job.level));
            job.seconds = SecondsSince(jobBegan);
        }
    };
    std::vector<std::thread> pool;
    // The calling thread is one of the workers, so 4 threads start three more. More threads than
    // jobs do no harm, as the extra ones find the counter past the end.
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    worker();
    // Results are read without a lock from here on, which needs all workers to be done.
    for (auto& t : pool) t.join();

    int failed = 0;
    for (const Job& job : jobs) {
        const std::string mode(Level::ModeName(job.mode));
        const fs::path file = out / mode / fmt::format("World_{}", job.world) / fmt::format("Level_{}.json", job.level);
        if (!job.result) {
            std::fprintf(stderr, "%s: no level met the plan\n", file.string().c_str());
            // The run goes on, so one unmet plan does not cost the other levels. Nothing is saved
            // for this place, and the count decides the exit code.
            ++failed;
            continue;
        }
        if (!wanted.empty()) {
            fmt::print("{}: optimum {}, shortest complete track {}\n", file.string(), job.result->optimum,
                       job.result->plainOptimum);
        }
        try {
            LevelJson::Save(file, job.result->level);
        } catch (const std::exception& e) {
            // Unlike an unmet plan, a failed write stops the run, before any summary is printed.
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    for (const auto mode : {Level::LevelMode::Classic, Level::LevelMode::Star}) {
        for (int w = 0; w < Const::NUMWORLD; ++w) {
            std::vector<int> sizes, optima, plainOptima;
            int detours = 0;
            int attempts = 0;
            for (const Job& job : jobs) {
                if (job.mode != mode || job.world != w || !job.result) continue;
                attempts += job.result->attempts;
                sizes.push_back(job.result->level.size);
                optima.push_back(job.result->optimum);
                // Collecting the stars takes more moves than the shortest complete track, for
                // example 11 against 9.
                if (job.result->plainOptimum < job.result->optimum) ++detours;
            }
            // With --only most worlds may have no job at all; these get no line.
            if (sizes.empty()) continue;
            PrintWorldSummary(fmt::format("{} world {}", Level::ModeName(mode), w), sizes, optima);
            fmt::print("  scrambles tried: {}", attempts);
            if (mode == Level::LevelMode::Star) fmt::print("; levels where the stars cost extra moves: {}", detours);
            fmt::print("\n");
        }
    }
    // Includes jobs that produced no level, since their time counts as well. The result is
    // dereferenced, so there has to be at least one job.
    const auto slowest = std::max_element(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.seconds < b.seconds; });
    fmt::print("slowest: {}/{}/{} {:.1f} s\n", Level::ModeName(slowest->mode), slowest->world, slowest->level, slowest->seconds);
    fmt::print("{} levels written to {} in {:.1f} s\n", jobs.size() - static_cast<std::size_t>(failed), out.string(),
               SecondsSince(began));
    return failed == 0 ? 0 : 1;
}

void PrintMoves(const std::vector<GridMove>& moves) {
    for (const GridMove& m : moves) fmt::print("{}\n", m.ToText());
}

// Prints the moves on standard output and returns 0, or explains on standard error and returns 1
// when the record does not load or the search ends without a solution.
int Solve(const fs::path& file, std::size_t budget) {
    std::string error;
    const auto level = LevelJson::TryLoad(file, &error);
    if (!level) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const Arrangement start = Arrangement::FromLevel(*level);
    SolveOptions options;
    options.stateBudget = budget;
    // For a Star level the search accepts only a route that picks up every star; otherwise a
    // complete track is enough.
    options.collectAllStars = level->mode == Level::LevelMode::Star;
    const auto began = Clock::now();
    const SolveResult result = Solver::Solve(start, options);
    const double seconds = SecondsSince(began);
    if (!result.Solved()) {
        // The solver's own text is preferred, and the status name stands in when that is empty.
        // The state count helps to tell whether a larger --budget is worth trying.
        std::fprintf(stderr, "%s: %s (%zu states)\n", file.string().c_str(),
                     result.error.empty() ? std::string(Solver::StatusName(result.status)).c_str() : result.error.c_str(),
                     result.statesStored);
        return 1;
    }
    PrintMoves(result.moves);
    const std::string what = fmt::format("{}{}", result.MoveCount() == 1 ? "move" : "moves",
                                         options.collectAllStars ? " collecting all stars" : "");
    fmt::print("optimal: {} {} ({} states, {:.1f} MB, {:.3f} s)\n", result.MoveCount(), what, result.statesStored,
               static_cast<double>(result.peakBytes) / (1024.0 * 1024.0), seconds);
    if (options.collectAllStars) {
        // Searches again from the same start and with the same budget, without the stars, to show
        // what they cost. If this search finds nothing the line is left out and the exit code
        // stays 0.
        options.collectAllStars = false;
        const SolveResult plain = Solver::Solve(start, options);
        if (plain.Solved()) fmt::print("shortest complete track, stars or not: {} moves\n", plain.MoveCount());
    }
    return 0;
}

// Checks a folder or a single record, lists the faults on standard error and returns 1 if any
// level has one. The statistics change only what is printed, not the exit code.
int Verify(const fs::path& dir, int threads, std::size_t budget, bool stats) {
    const auto began = Clock::now();
    const LevelVerifier verifier(budget);
    std::error_code ec;
    // The error_code form returns false for a path that cannot be examined and does not throw, so
    // such a path goes to CheckFile like a single record.
    const std::vector<LevelCheck> checks =
        fs::is_directory(dir, ec) ? verifier.CheckFolder(dir, threads) : std::vector<LevelCheck>{verifier.CheckFile(dir)};
    int faulty = 0;
    for (const LevelCheck& c : checks) {
        if (c.faults.empty()) continue;
        // Counts levels and not messages: a level with three faults adds one.
        ++faulty;
        for (const std::string& f : c.faults) std::fprintf(stderr, "%s: %s\n", c.file.string().c_str(), f.c_str());
    }
    if (stats) {
        // World label to its sizes and optima, the two lists PrintWorldSummary takes.
        std::map<std::string, std::pair<std::vector<int>, std::vector<int>>> worlds;
        std::size_t hardest = 0;
        for (std::size_t i = 0; i < checks.size(); ++i) {
            const LevelCheck& c = checks[i];
            // Faulty levels stay out of the summary, so their figures do not distort a world's
            // spread.
            if (!c.faults.empty()) continue;
            auto& [sizes, optima] = worlds[c.file.parent_path().parent_path().filename().string() + " " +
                                           c.file.parent_path().filename().string()];
            sizes.push_back(c.facts.size);
            // The larger of the two is what the level really asks for: 9 moves for the track but
            // 11 with the stars is listed as 11.
            optima.push_back(std::max(c.facts.optimum, c.facts.starOptimum));
            if (c.facts.states > checks[hardest].facts.states) hardest = i;
            // A hint that shows a longer route than the best one still works, but it was not made
            // from the level's optimum.
            const int best = std::max(c.facts.optimum, c.facts.starOptimum);
            // Printed as a remark only; it adds no fault.
            if (c.facts.hintMoves > best) {
                fmt::print("{}: the hinted track takes {} moves, the optimum {}\n", c.file.string(), c.facts.hintMoves, best);
            }
        }
        for (const auto& [label, data] : worlds) PrintWorldSummary(label, data.first, data.second);
        if (!checks.empty()) fmt::print("most states: {} ({})\n", checks[hardest].file.string(), checks[hardest].facts.states);
    }
    if (faulty > 0) {
        fmt::print("{} of {} levels have faults\n", faulty, checks.size());
        return 1;
    }
    fmt::print("{} levels verified\n", checks.size());
    if (stats) fmt::print("in {:.1f} s\n", SecondsSince(began));
    return 0;
}

}  // namespace

// Declares the variables, binds them to the options of each subcommand, parses, and then runs the
// one command that was given. The bound variables have to live until the command has run, which is
// why they all sit here and not in helper scopes.
int main(int argc, char** argv) {
    CLI::App app{"Glide Marble level tool: generate, solve and verify level records, write and read level codes"};
    // Exactly one subcommand is required, so the last line of main can take verify for granted
    // once the others are ruled out.
    app.require_subcommand(1);

    std::optional<fs::path> assets;
    app.add_option("--assets", assets, "asset folder whose levels are the default of generate and verify");
    app.set_version_flag("--version", std::string("glide-levels ") + GM_VERSION);
    fs::path out;
    std::uint64_t seed = 20261223;
    // hardware_concurrency may return 0 when the count is unknown. The clamp turns 0 into 1 and 16
    // into 4; --threads can still ask for more. generate and verify share this variable, while
    // daily has its own.
    int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    auto* generate = app.add_subcommand("generate", "write all level records");
    generate->add_option("--out", out, "folder that receives <Mode>/World_<w>/Level_<l>.json");
    generate->add_option("--seed", seed, "seed of the generator; the same seed writes the same records");
    generate->add_option("--threads", threads, "worker threads")->check(CLI::Range(1, 64));
    std::vector<std::string> only;
    generate->add_option("--only", only, "write just these levels, e.g. --only Star/2/11 Star/3/6");

    fs::path file;
    // Taken from a default SolveOptions, so the tool follows the solver's own limit when that
    // changes. solve and verify share it.
    std::size_t budget = SolveOptions{}.stateBudget;
    auto* solve = app.add_subcommand("solve", "print the optimal moves of a level, one per line");
    solve->add_option("FILE", file, "level record")->required();
    solve->add_option("--budget", budget, "most states to search");

    fs::path dir;
    bool stats = false;
    auto* verify = app.add_subcommand("verify", "check every level record below a folder");
    verify->add_option("DIR", dir, "folder of level records, or one record (default: the assets' levels)");
    verify->add_option("--threads", threads, "worker threads")->check(CLI::Range(1, 64));
    verify->add_option("--budget", budget, "most states to search per level");
    verify->add_flag("--stats", stats, "print sizes and optima per world");
    DailyOptions daily;
    AddDailyCommand(app, daily);

    const CodeCommands codes(app);

    // The macro returns from main itself after help, the version or a usage error, so the code
    // below sees only a valid command line.
    CLI11_PARSE(app, argc, argv);
    // The code commands need no asset folder, so they finish before the search for one.
    if (const auto done = codes.Run()) return *done;
    // The levels of the asset folder the game itself would use, found only when a default is needed.
    const bool wantsDefault = (*generate && out.empty()) || (*verify && dir.empty());
    if (wantsDefault) {
        const auto found = engine::AssetLocation::Find(engine::AssetSearch::ForThisProcess(assets));
        if (!found.dir) {
            std::fprintf(stderr, "glide-levels: %s\n", found.error.c_str());
            return 2;
        }
        // Only empty paths are filled, so a folder given by the user stays. Both may be set here,
        // but the chosen command reads just its own.
        if (out.empty()) out = *found.dir / "levels";
        if (dir.empty()) dir = *found.dir / "levels";
    }
    if (*generate) return Generate(out, seed, threads, only);
    if (*solve) return Solve(file, budget);
    if (*daily.command) return RunDaily(daily);
    return Verify(dir, threads, budget, stats);
}
