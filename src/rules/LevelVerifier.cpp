// The checks every shipped level record passes.
#include "rules/LevelVerifier.h"
#include "rules/Modes.h"

#include "rules/Arrangement.h"
#include "rules/Const.h"
#include "rules/LevelJson.h"
#include "rules/StarRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <tuple>

namespace fs = std::filesystem;

namespace {

std::string CellText(GridPos p) { return fmt::format("({}, {})", p.x, p.y); }

// Returns the matches in index order and skips empty cells. The whole list is kept so that Check
// can tell none from several and then use the one cell's position.
std::vector<GridPos> CellsOfType(const Arrangement& a, TileDefs::Type type) {
    std::vector<GridPos> cells;
    for (int i = 0; i < a.CellCount(); ++i) {
        const GridPos p = GridPos::FromIndex(i, a.Size());
        const TileP* t = a.TileAt(p);
        if (t != nullptr && t->type == type) cells.push_back(p);
    }
    return cells;
}

// The hint path's own shape: ends on the start and goal cells, each step to a neighbour.
std::optional<std::string> HintShapeFault(const Level& level, GridPos start, GridPos goal) {
    const auto& hint = level.hintPath;
    // Must come before front() and back() below, which are undefined on an empty vector.
    if (hint.size() < 2) return fmt::format("hintPath has {} points; it needs the start and goal cells at least", hint.size());
    if (hint.front() != start) return fmt::format("hintPath starts at {}, not at the start cell {}", CellText(hint.front()), CellText(start));
    if (hint.back() != goal) return fmt::format("hintPath ends at {}, not at the goal cell {}", CellText(hint.back()), CellText(goal));
    for (std::size_t i = 1; i < hint.size(); ++i) {
        // The distance is the sum of both axis differences: (1, 0) to (1, 1) gives 0 + 1 = 1 and
        // passes, a repeated cell gives 0 and a diagonal step 2, and both are faults.
        if (std::abs(hint[i].x - hint[i - 1].x) + std::abs(hint[i].y - hint[i - 1].y) != 1) {
            return fmt::format("hintPath points {} and {} are not neighbours", CellText(hint[i - 1]), CellText(hint[i]));
        }
    }
    return std::nullopt;
}

// Mode, world and level from a path ending in <Mode>/World_<w>/Level_<l>.json, when it has that form.
struct RecordPlace {
    std::string mode;
    // CheckFolder sorts files without a place by these defaults, so -1 puts them ahead of index 0.
    int world = -1;
    int level = -1;
};

std::optional<RecordPlace> PlaceOf(const fs::path& file) {
    const std::string name = file.stem().string();
    const std::string worldName = file.parent_path().filename().string();
    const std::string modeName = file.parent_path().parent_path().filename().string();
    // rfind with position 0 can match only at the very beginning, which makes it a prefix test.
    if (name.rfind("Level_", 0) != 0 || worldName.rfind("World_", 0) != 0) return std::nullopt;
    RecordPlace place;
    place.mode = modeName;
    try {
        // Both prefixes are six characters long. std::stoi throws when no number follows or it
        // does not fit an int, and the catch turns that into "no place".
        place.world = std::stoi(worldName.substr(6));
        place.level = std::stoi(name.substr(6));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return place;
}

}  // namespace

// Works in stages: board shape, star count, solving, then the hint. A fault that would leave a
// later stage without its input returns at once; the others are gathered so that one run reports
// them together. Facts are filled in along the way, so after an early return the unreached ones
// keep the values they came with.
std::vector<std::string> LevelVerifier::Check(const Level& level, LevelFacts* facts) const {
    std::vector<std::string> faults;
    LevelFacts local;
    // Binding to a local when the caller passes no facts lets the rest write through f without
    // testing for null.
    LevelFacts& f = facts ? *facts : local;
    f.size = level.size;

    const auto cells = static_cast<std::size_t>(level.size * level.size);
    if (level.maps.size() != cells) {
        faults.push_back(fmt::format("maps has {} entries, a {}x{} board needs {}", level.maps.size(), level.size, level.size, cells));
    }
    const Arrangement a = Arrangement::FromLevel(level);
    const auto starts = CellsOfType(a, TileDefs::Type::Start);
    const auto goals = CellsOfType(a, TileDefs::Type::Goal);
    if (starts.size() != 1) faults.push_back(fmt::format("the board has {} start tiles, it needs one", starts.size()));
    if (goals.size() != 1) faults.push_back(fmt::format("the board has {} goal tiles, it needs one", goals.size()));
    // The hint check reads starts[0] and goals[0], so nothing below may run unless there is
    // exactly one of each.
    if (!faults.empty()) return faults;

    const int stars = a.StarCount();
    const bool star = Modes::CollectsStars(level.mode);
    if (star && stars != StarRules::STAR_LEVEL_STARS) {
        faults.push_back(fmt::format("a Star level needs {} starred tiles, it has {}", StarRules::STAR_LEVEL_STARS, stars));
    }
    if (!star && stars != 0) faults.push_back(fmt::format("a Classic level has no stars, it has {}", stars));

    if (a.IsSolved()) {
        faults.push_back("the level is already complete at the start: the ball runs before the first move");
        return faults;
    }

    // Every search stops where the game stops: a route ends at its first complete track.
    SolveOptions options;
    // The budget holds for each search separately; up to three run for one level, and f.states
    // adds up what they stored.
    options.stateBudget = budget_;
    const SolveResult plain = Solver::Solve(a, options);
    f.states += plain.statesStored;
    if (!plain.Solved()) {
        // The error text is set when the board could not be searched at all. Otherwise the status
        // name tells a proven "no solution" from a search that ran out of budget.
        faults.push_back(fmt::format("the level is not solvable: {}", plain.error.empty() ? Solver::StatusName(plain.status) : plain.error));
        return faults;
    }
    f.optimum = plain.MoveCount();
    // With an optimum of 7, a target of 7 passes and 6 is a fault. Star levels are not rated by
    // moves, so they skip this.
    if (!star && level.targetMove < f.optimum) {
        faults.push_back(fmt::format("targetMove {} is below the optimum {}, so three stars cannot be earned", level.targetMove, f.optimum));
    }
    // The ending the hint must show: any first complete track in Classic, one with every star in Star.
    const bool wantAll = star && stars == StarRules::STAR_LEVEL_STARS;
    // Stays empty unless all stars are wanted, in which case the hint is compared with this result
    // instead of the plain one.
    std::optional<SolveResult> best;
    if (wantAll) {
        options.collectAllStars = true;
        best = Solver::Solve(a, options);
        f.states += best->statesStored;
        if (best->Solved()) {
            f.starOptimum = best->MoveCount();
        } else if (best->status == SolveStatus::Unsolvable) {
            // Unsolvable means the search ran out of positions, so this is a proof; the branch
            // below covers a search that stopped undecided.
            faults.push_back("no sequence of moves ends the level with all three stars: every route completes a track "
                             "with fewer stars first");
        } else {
            faults.push_back(fmt::format("no ending with all three stars found: {}", Solver::StatusName(best->status)));
        }
    }

    if (const auto shape = HintShapeFault(level, starts[0], goals[0])) {
        faults.push_back(*shape);
        return faults;
    }
    // The cheap case first: an optimal route already ends on the hinted track.
    const SolveResult& hintedBy = best ? *best : plain;
    // The search goes layer by layer, so its move count is already the fewest for this track and a
    // further search is saved.
    if (hintedBy.Solved() && hintedBy.track == level.hintPath) {
        f.hintMoves = hintedBy.MoveCount();
    } else {
        options.collectAllStars = wantAll;
        // The hint may show a longer way round than the optimal route, so this search accepts only
        // an ending on that very track; hintMoves can then exceed the optimum.
        options.requiredTrack = level.hintPath;
        const SolveResult hinted = Solver::Solve(a, options);
        f.states += hinted.statesStored;
        if (hinted.Solved()) f.hintMoves = hinted.MoveCount();
        if (!hinted.Solved()) {
            faults.push_back(fmt::format("hintPath is not the track of a first complete track reachable from the start{} ({})",
                                         wantAll ? " with all three stars" : "", Solver::StatusName(hinted.status)));
        }
    }
    return faults;
}

// A record that fails to load yields a single fault and default facts, so a folder run carries on
// past it.
LevelCheck LevelVerifier::CheckFile(const fs::path& file) const {
    LevelCheck check;
    check.file = file;
    std::string error;
    const auto level = LevelJson::TryLoad(file, &error);
    if (!level) {
        check.faults.push_back(fmt::format("does not load: {}", error));
        return check;
    }
    // The folder is compared only when its name is a mode; a record kept elsewhere is checked on
    // its contents alone.
    if (const auto place = PlaceOf(file); place && Level::ParseMode(place->mode)) {
        if (Level::ModeName(level->mode) != place->mode) {
            check.faults.push_back(fmt::format("mode is {} but the record lies in the {} folder", Level::ModeName(level->mode), place->mode));
        }
    }
    auto faults = Check(*level, &check.facts);
    check.faults.insert(check.faults.end(), faults.begin(), faults.end());
    return check;
}

// Lists the files, sorts them, notes absent levels, then checks the files in parallel. Missing
// levels come first in the result, followed by the files in sorted order.
std::vector<LevelCheck> LevelVerifier::CheckFolder(const fs::path& dir, int threads) const {
    std::vector<LevelCheck> checks;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        LevelCheck missing;
        missing.file = dir;
        missing.faults.push_back("is not a folder");
        checks.push_back(std::move(missing));
        return checks;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A link that loops or leads nowhere is no record, and must not end the listing with an exception.
        std::error_code kindError;
        if (it->is_regular_file(kindError) && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Level_10 after Level_9: records sort by their place where they have one.
    const auto key = [](const fs::path& f) {
        const auto place = PlaceOf(f).value_or(RecordPlace{});
        // Indices compare as numbers, so World_2 precedes World_10. The full path comes last to
        // settle ties, which keeps the order the same from run to run.
        return std::make_tuple(f.parent_path().parent_path(), place.mode, place.world, place.level, f);
    };
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) { return key(a) < key(b); });

    for (const Modes::Mode& row : Modes::kModes) {
        const std::string_view mode = row.name;
        // Completeness is asked only of modes whose folder exists, so a single world's folder can
        // be checked by itself.
        if (!fs::is_directory(dir / mode, ec)) continue;
        for (int w = 0; w < Const::NUMWORLD; ++w) {
            for (int l = 0; l < Const::NUMLEVEL; ++l) {
                const fs::path expected = dir / mode / fmt::format("World_{}", w) / fmt::format("Level_{}.json", l);
                if (!fs::exists(expected, ec)) {
                    LevelCheck missing;
                    missing.file = expected;
                    missing.faults.push_back("is missing");
                    checks.push_back(std::move(missing));
                }
            }
        }
    }

    // Sized before the threads start: each worker writes only the elements it claimed and the
    // vector never reallocates, so no lock is needed and the sorted order survives.
    std::vector<LevelCheck> results(files.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands out each index once. With 3 files and 2 threads, both stop on
        // drawing 3 or 4.
        for (std::size_t i = next++; i < files.size(); i = next++) results[i] = CheckFile(files[i]);
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: 2 starts one extra thread, and 0 or less
    // starts none.
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    worker();
    // Results may be moved out only after every worker has finished.
    for (auto& t : pool) t.join();
    checks.insert(checks.end(), std::make_move_iterator(results.begin()), std::make_move_iterator(results.end()));
    return checks;
}
