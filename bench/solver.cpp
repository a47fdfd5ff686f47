// Solver benchmarks: the hardest shipped level (states, time and the search's own peak memory, goal
// under 64 MB), all shipped levels on one core, a plain search for comparison, and the peak resident
// memory of the game autoplaying all 240 levels of a mode (one level's search at a time). Release build.
#include "GameRun.h"

#include "rules/Arrangement.h"
#include "rules/Const.h"
#include "rules/LevelJson.h"
#include "rules/Solver.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Shipped {
    fs::path file;
    Level level;
};

const std::vector<Shipped>& ShippedLevels() {
    static const std::vector<Shipped> levels = [] {
        std::vector<Shipped> out;
        for (const char* mode : {"Classic", "Star"}) {
            for (int w = 0; w < Const::NUMWORLD; ++w) {
                for (int l = 0; l < Const::NUMLEVEL; ++l) {
                    const fs::path file = fs::path(GM_ASSET_DIR) / "levels" / mode / fmt::format("World_{}", w) /
                                          fmt::format("Level_{}.json", l);
                    if (auto level = LevelJson::TryLoad(file)) out.push_back({file, std::move(*level)});
                }
            }
        }
        return out;
    }();
    return levels;
}

SolveOptions OptionsFor(const Level& level) {
    SolveOptions o;
    o.collectAllStars = level.mode == Level::LevelMode::Star;
    return o;
}

// The level whose search stores the most states.
const Shipped* Hardest() {
    static const Shipped* hardest = [] {
        const Shipped* best = nullptr;
        std::size_t most = 0;
        for (const Shipped& s : ShippedLevels()) {
            const auto r = Solver::Solve(Arrangement::FromLevel(s.level), OptionsFor(s.level));
            if (r.statesStored > most) {
                most = r.statesStored;
                best = &s;
            }
        }
        return best;
    }();
    return hardest;
}

// A plain breadth-first search over tile identities: every tile is itself, a state is the text
// of which tile lies where, and known states sit in a standard hash map. What the packed search
// of kinds is measured against.
int PlainBfs(const Arrangement& start, bool collectAllStars, std::size_t budget) {
    const int cells = start.CellCount();
    std::vector<TileP> tiles;
    std::string first(static_cast<std::size_t>(cells), '\0');
    for (int i = 0; i < cells; ++i) {
        if (const TileP* t = start.TileAt(GridPos::FromIndex(i, start.Size()))) {
            tiles.push_back(*t);
            first[static_cast<std::size_t>(i)] = static_cast<char>(tiles.size());
        }
    }
    const auto toArrangement = [&](const std::string& s) {
        Arrangement a(start.Size());
        for (int i = 0; i < cells; ++i) {
            if (s[static_cast<std::size_t>(i)] != 0) a.Set(GridPos::FromIndex(i, start.Size()), tiles[static_cast<std::size_t>(s[static_cast<std::size_t>(i)] - 1)]);
        }
        return a;
    };
    // A complete track ends the level: a goal when it carries what is wished for, else no further
    // moves are made from it.
    const auto isGoal = [&](const Arrangement& a) {
        const LevelEnd end = a.End();
        return end.Ended() && (!collectAllStars || end.stars == a.StarCount());
    };
    std::unordered_map<std::string, int> depth{{first, 0}};
    std::deque<std::string> queue{first};
    if (isGoal(start)) return 0;
    while (!queue.empty() && depth.size() < budget) {
        const std::string s = queue.front();
        queue.pop_front();
        const Arrangement a = toArrangement(s);
        for (const GridMove& m : a.LegalMoves()) {
            std::string next = s;
            std::swap(next[static_cast<std::size_t>(m.from.Index(a.Size()))], next[static_cast<std::size_t>(m.To().Index(a.Size()))]);
            if (!depth.emplace(next, depth[s] + 1).second) continue;
            Arrangement b = a;
            b.Apply(m);
            if (isGoal(b)) return depth[next];
            if (!b.End().Ended()) queue.push_back(std::move(next));
        }
    }
    return -1;
}

void BM_SolveHardestShipped(benchmark::State& state) {
    const Shipped* h = Hardest();
    if (h == nullptr) {
        state.SkipWithError("no shipped levels");
        return;
    }
    const Arrangement start = Arrangement::FromLevel(h->level);
    std::size_t states = 0, peak = 0;
    int moves = 0;
    for (auto _ : state) {
        const auto r = Solver::Solve(start, OptionsFor(h->level));
        states = r.statesStored;
        peak = r.peakBytes;
        moves = r.MoveCount();
    }
    state.SetLabel(h->file.parent_path().parent_path().filename().string() + "/" + h->file.parent_path().filename().string() +
                   "/" + h->file.stem().string());
    state.counters["moves"] = moves;
    state.counters["states"] = static_cast<double>(states);
    state.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SolveHardestShipped)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every shipped level once, with the goal the game plays it for (all stars in Star levels).
void BM_SolveAllShipped(benchmark::State& state) {
    const auto& levels = ShippedLevels();
    int solved = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        solved = 0;
        for (const Shipped& s : levels) {
            const auto r = Solver::Solve(Arrangement::FromLevel(s.level), OptionsFor(s.level));
            solved += r.Solved();
            peak = std::max(peak, r.peakBytes);
        }
        benchmark::DoNotOptimize(solved);
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["solved"] = solved;
    state.counters["largest_peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SolveAllShipped)->Unit(benchmark::kMillisecond)->Iterations(1);

// Side by side on the same levels: world 1 of Classic, packed kinds against plain identities.
std::vector<const Shipped*> ComparisonSet() {
    std::vector<const Shipped*> set;
    for (const Shipped& s : ShippedLevels()) {
        if (s.file.parent_path().filename() == "World_1" && s.level.mode == Level::LevelMode::Classic) set.push_back(&s);
    }
    return set;
}

void BM_CompareKinds(benchmark::State& state) {
    const auto set = ComparisonSet();
    for (auto _ : state) {
        int total = 0;
        for (const Shipped* s : set) total += Solver::Solve(Arrangement::FromLevel(s->level)).MoveCount();
        benchmark::DoNotOptimize(total);
    }
    state.counters["levels"] = static_cast<double>(set.size());
}
BENCHMARK(BM_CompareKinds)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ComparePlainIdentities(benchmark::State& state) {
    const auto set = ComparisonSet();
    int unsolved = 0;
    for (auto _ : state) {
        int total = 0;
        for (const Shipped* s : set) {
            const int moves = PlainBfs(Arrangement::FromLevel(s->level), false, 4'000'000);
            unsolved += moves < 0;
            total += moves;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["levels"] = static_cast<double>(set.size());
    state.counters["over_budget"] = unsolved;
}
BENCHMARK(BM_ComparePlainIdentities)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game's own process playing every level of a mode from a fresh data folder: its peak resident
// memory (the game's scenes plus the largest single search; about 80 MB is the game alone).
long AutoplayPeakKb(const char* mode) {
    char pattern[] = "/tmp/gm_bench_autoplay_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return -1;
    const long kb = bench::RunGamePeakKb({"--headless", "--data-dir", pattern, "--autoplay", "240", "--mode", mode});
    std::error_code ec;
    fs::remove_all(pattern, ec);
    return kb;
}

void BM_AutoplayAllLevelsPeakMemory(benchmark::State& state, const char* mode) {
    long kb = -1;
    for (auto _ : state) kb = AutoplayPeakKb(mode);
    if (kb < 0) {
        state.SkipWithError("the autoplay run failed");
        return;
    }
    state.counters["peak_MB"] = static_cast<double>(kb) / 1024.0;
}
BENCHMARK_CAPTURE(BM_AutoplayAllLevelsPeakMemory, Classic, "Classic")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoplayAllLevelsPeakMemory, Star, "Star")->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
