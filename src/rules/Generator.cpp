// Level generation: a random solved board, scrambled by random moves, kept when the solver agrees.
#include "rules/Generator.h"
#include "rules/Modes.h"

#include "rules/StarRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Path = TileDefs::Path;
using Type = TileDefs::Type;

Path StepPath(GridPos from, GridPos to) { return *TileDefs::PathFromStep(to.x - from.x, to.y - from.y); }

constexpr const auto& SHAPES = TileDefs::TRACK_SHAPES;

// Paths of a track tile in enumeration order, so that a shape is one tile kind however it was built.
std::vector<Path> Shape(Path a, Path b) {
    if (static_cast<int>(b) < static_cast<int>(a)) std::swap(a, b);
    return {a, b};
}

// The scramble's length in moves, following the optima found. The shipped records were made with
// doubles and keep that arithmetic exactly; the whole-number form steers the same way in hundredths of
// a move, without floating point.
class ScrambleLength {
public:
    ScrambleLength(int optimum, bool whole)
        : whole_(whole), hundredths_(std::max(100, optimum * 150)), value_(std::max(1.0, optimum * 1.5)) {}

    int Moves() const {
        if (whole_) return std::max(1, (hundredths_ + 50) / 100);
        return std::max(1, static_cast<int>(std::lround(value_)));
    }
    // The scramble came back to the solved board.
    void WasSolved() {
        if (whole_) hundredths_ += 50;
        else value_ += 0.5;
    }
    // The solver found nothing within its budget.
    void WasUnsolvable() {
        if (whole_) hundredths_ = std::max(100, hundredths_ * 85 / 100);
        else value_ = std::max(1.0, value_ * 0.85);
    }
    void Found(int optimum, int wanted) {
        if (optimum < wanted) {
            if (whole_) hundredths_ += 40 + 15 * (wanted - optimum);
            else value_ += 0.4 + 0.15 * (wanted - optimum);
        }
        if (optimum > wanted) {
            if (whole_) hundredths_ = std::max(100, hundredths_ - 30 * (optimum - wanted));
            else value_ = std::max(1.0, value_ - 0.3 * (optimum - wanted));
        }
    }

private:
    bool whole_;
    int hundredths_;
    double value_;
};

}  // namespace

std::uint64_t Generator::LevelSeed(std::uint64_t seed, Level::LevelMode mode, int world, int level) {
    std::uint64_t x = seed ^ (0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(1 + static_cast<int>(mode) * 1000 +
                                                                                 world * 100 + level));
    x ^= x >> 31;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 29;
    return x;
}

bool Generator::BuildTrack(int size, int length, std::vector<GridPos>& track) {
    // Depth-first search for a self-avoiding route of exactly `length` cells, with a cap on the
    // work so that an unlucky start gives up rather than searches the whole board.
    std::vector<char> used(static_cast<std::size_t>(size * size), 0);
    track.assign(1, GridPos::FromIndex(Below(size * size), size));
    used[static_cast<std::size_t>(track[0].Index(size))] = 1;
    std::vector<std::array<Path, 4>> choices(1);
    std::vector<int> tried(1, 0);
    auto shuffled = [this] {
        std::array<Path, 4> d = {Path::Up, Path::Down, Path::Left, Path::Right};
        for (int i = 3; i > 0; --i) std::swap(d[static_cast<std::size_t>(i)], d[static_cast<std::size_t>(Below(i + 1))]);
        return d;
    };
    choices[0] = shuffled();
    int work = 0;
    while (!track.empty() && static_cast<int>(track.size()) < length && ++work < 4000) {
        const std::size_t top = track.size() - 1;
        if (tried[top] == 4) {
            used[static_cast<std::size_t>(track.back().Index(size))] = 0;
            track.pop_back();
            choices.pop_back();
            tried.pop_back();
            continue;
        }
        const GridPos next = track.back().Step(choices[top][static_cast<std::size_t>(tried[top]++)]);
        if (!next.InBoard(size) || used[static_cast<std::size_t>(next.Index(size))]) continue;
        used[static_cast<std::size_t>(next.Index(size))] = 1;
        track.push_back(next);
        choices.push_back(shuffled());
        tried.push_back(0);
    }
    return static_cast<int>(track.size()) == length;
}

std::optional<Arrangement> Generator::BuildSolved(const LevelPlan& plan) {
    const int n = plan.size;
    std::vector<GridPos> track;
    if (!BuildTrack(n, Between(plan.trackMin, plan.trackMax), track)) return std::nullopt;
    const int length = static_cast<int>(track.size());

    Arrangement a(n);
    a.Set(track.front(), TileP{Type::Start, {StepPath(track[0], track[1])}, false});
    a.Set(track.back(), TileP{Type::Goal, {StepPath(track[static_cast<std::size_t>(length - 1)],
                                                    track[static_cast<std::size_t>(length - 2)])},
                              false});
    std::vector<int> middles;
    for (int i = 1; i + 1 < length; ++i) {
        const auto k = static_cast<std::size_t>(i);
        a.Set(track[k], TileP{Type::Normal, Shape(StepPath(track[k], track[k - 1]), StepPath(track[k], track[k + 1])), false});
        middles.push_back(i);
    }
    for (int i = static_cast<int>(middles.size()) - 1; i > 0; --i) {
        std::swap(middles[static_cast<std::size_t>(i)], middles[static_cast<std::size_t>(Below(i + 1))]);
    }
    const int fixedCount = std::min<int>(plan.fixedTrack, static_cast<int>(middles.size()));
    for (int i = 0; i < fixedCount; ++i) {
        TileP t = *a.TileAt(track[static_cast<std::size_t>(middles[static_cast<std::size_t>(i)])]);
        t.type = Type::Fixed;
        a.Set(track[static_cast<std::size_t>(middles[static_cast<std::size_t>(i)])], t);
    }
    // Stars are taken from the other end of the shuffled list, so they land on moving tiles when
    // there are enough: a star that travels with its tile is what makes a detour worth moves.
    if (Modes::CollectsStars(plan.mode)) {
        if (static_cast<int>(middles.size()) < StarRules::STAR_LEVEL_STARS) return std::nullopt;
        for (int i = 0; i < StarRules::STAR_LEVEL_STARS; ++i) {
            const std::size_t m = middles.size() - 1 - static_cast<std::size_t>(i);
            TileP t = *a.TileAt(track[static_cast<std::size_t>(middles[m])]);
            t.hasStar = true;
            a.Set(track[static_cast<std::size_t>(middles[m])], t);
        }
    }

    std::vector<GridPos> free;
    for (int i = 0; i < n * n; ++i) {
        if (!a.HasTile(GridPos::FromIndex(i, n))) free.push_back(GridPos::FromIndex(i, n));
    }
    if (static_cast<int>(free.size()) < plan.empties) return std::nullopt;
    for (int i = static_cast<int>(free.size()) - 1; i > 0; --i) {
        std::swap(free[static_cast<std::size_t>(i)], free[static_cast<std::size_t>(Below(i + 1))]);
    }
    const int blockers = std::min<int>(plan.blockers, static_cast<int>(free.size()) - plan.empties);
    for (std::size_t i = static_cast<std::size_t>(plan.empties); i < free.size(); ++i) {
        if (static_cast<int>(i) < plan.empties + blockers) {
            a.Set(free[i], TileP{Type::Fixed, {}, false});
        } else {
            const auto& s = SHAPES[static_cast<std::size_t>(Below(static_cast<int>(SHAPES.size())))];
            a.Set(free[i], TileP{Type::Normal, Shape(s[0], s[1]), false});
        }
    }
    return a;
}

Arrangement Generator::Scramble(const Arrangement& solved, int steps) {
    Arrangement a = solved;
    std::optional<GridMove> last;
    for (int i = 0; i < steps; ++i) {
        std::vector<GridMove> moves = a.LegalMoves();
        // Sliding the last tile straight back would waste the step.
        if (last && moves.size() > 1) {
            std::erase_if(moves, [&](const GridMove& m) {
                return m.from == last->To() && m.direction == TileDefs::Opposite(last->direction);
            });
        }
        if (moves.empty()) break;
        last = moves[static_cast<std::size_t>(Below(static_cast<int>(moves.size())))];
        a.Apply(*last);
    }
    return a;
}

std::optional<GeneratedLevel> Generator::Make(const LevelPlan& plan) {
    const bool star = Modes::CollectsStars(plan.mode);
    // Random walks undo themselves often, so the scramble is longer than the optimum wanted; the
    // length follows the optima found.
    ScrambleLength steps(plan.optimum, plan.wholeNumberSteps);
    std::optional<GeneratedLevel> nearest;
    int nearestScore = 0;
    for (int attempt = 1; attempt <= plan.attempts; ++attempt) {
        const auto solved = BuildSolved(plan);
        if (!solved) continue;
        const Arrangement start = Scramble(*solved, steps.Moves());
        if (start.IsSolved()) {
            steps.WasSolved();
            continue;
        }
        SolveOptions options;
        options.stateBudget = plan.stateBudget;
        options.collectAllStars = star;
        const SolveResult best = Solver::Solve(start, options);
        if (!best.Solved()) {
            steps.WasUnsolvable();
            continue;
        }
        const int optimum = best.MoveCount();
        steps.Found(optimum, plan.optimum);
        const int miss = std::abs(optimum - plan.optimum);
        if (miss > plan.tolerance) continue;

        GeneratedLevel g;
        g.optimum = optimum;
        g.plainOptimum = optimum;
        g.states = best.statesStored;
        g.attempts = attempt;
        if (star) {
            options.collectAllStars = false;
            const SolveResult plain = Solver::Solve(start, options);
            g.plainOptimum = plain.Solved() ? plain.MoveCount() : optimum;
            g.states += plain.statesStored;
        }
        g.level.mode = plan.mode;
        g.level.size = plan.size;
        g.level.targetMove = star ? 0 : optimum + plan.slack;
        g.level.maps = start.ToMaps();
        g.level.hintPath = best.track;

        const bool detourOk = !star || !plan.wantStarDetour || g.plainOptimum < g.optimum;
        if (miss == 0 && detourOk) return g;
        // Keep the best near miss (the optimum counts more than the detour), and take it once
        // half the tries have gone by without a perfect candidate.
        const int score = 2 * miss + (detourOk ? 0 : 1);
        if (!nearest || score < nearestScore) {
            nearest = std::move(g);
            nearestScore = score;
        }
        if (attempt * 2 > plan.attempts) return nearest;
    }
    return nearest;
}

LevelPlan Generator::PlanFor(Level::LevelMode mode, int world, int level) {
    LevelPlan s;
    s.mode = mode;
    const bool star = Modes::CollectsStars(mode);
    const double p = level / 59.0;
    // A gentle saw-tooth on top of the rise, so that neighbouring levels differ, and every eighth
    // level a breather well below its neighbours.
    static constexpr int WIGGLE[5] = {0, 1, -1, 1, 0};
    const int wiggle = WIGGLE[level % 5];
    const bool breather = level % 8 == 7;
    int optimum = 1;
    switch (world) {
        case 0:
            s.size = 4;
            // The first levels teach the single move, then two; the rise starts after that.
            if (level < 12) {
                static constexpr int OPENING[12] = {1, 1, 1, 2, 2, 2, 3, 2, 3, 4, 3, 4};
                optimum = OPENING[level];
            } else {
                optimum = static_cast<int>(std::lround(4 + 6 * (level - 12) / 47.0)) + wiggle;
            }
            // Few tiles on the first boards, so that the one tile that matters stands out.
            s.empties = level < 6 ? 4 : level < 12 ? 2 : 1;
            s.trackMin = star ? 5 : 4;
            s.trackMax = level < 20 ? 6 : 8;
            s.fixedTrack = level < 20 ? 0 : 1;
            s.blockers = level < 30 ? 2 : 1;
            s.slack = 3;
            break;
        case 1:
            s.size = level < 24 ? 4 : 5;
            optimum = static_cast<int>(std::lround(6 + 6 * p)) + wiggle;
            s.empties = 1 + (level % 3 == 0 ? 1 : 0);
            s.trackMin = 5;
            s.trackMax = s.size == 4 ? 8 : 10;
            s.fixedTrack = 1;
            s.blockers = s.size == 4 ? 1 : 2;
            s.slack = 2;
            break;
        case 2:
            s.size = 5;
            optimum = static_cast<int>(std::lround(9 + 7 * p)) + wiggle;
            s.empties = 1 + (level % 4 == 0 ? 1 : 0);
            s.trackMin = 6;
            s.trackMax = 11;
            s.fixedTrack = 1 + level % 2;
            s.blockers = 1;
            s.slack = level < 30 ? 2 : 1;
            break;
        default:
            s.size = level < 15 ? 5 : 6;
            optimum = static_cast<int>(std::lround(12 + 8 * p)) + wiggle;
            s.empties = 1 + (level % 5 == 0 ? 1 : 0);
            s.trackMin = 7;
            s.trackMax = s.size == 5 ? 11 : 14;
            s.fixedTrack = 2;
            s.blockers = s.size == 5 ? 1 : 2;
            s.slack = 1;
            break;
    }
    if (breather && (world > 0 || level > 12)) optimum = std::max(2, optimum * 3 / 5);
    s.optimum = std::max(1, optimum);
    // A second gap multiplies the arrangements a long solution has to be searched among; keep it
    // for the boards and optima where it stays cheap.
    if (s.size * s.size * s.optimum > 5 * 5 * 12) s.empties = 1;
    s.tolerance = world == 0 && level < 6 ? 0 : 1;
    s.wantStarDetour = star && level % 3 == 2 && !(world == 0 && level < 6);
    s.stateBudget = 1'500'000;
    return s;
}
