// Runs the solver over the board about to be saved and words its verdict for the designer.
#include "features/editor/SolutionReport.h"
#include "rules/Modes.h"

#include "rules/Arrangement.h"
#include "rules/EndRule.h"
#include "rules/Solver.h"

#include <fmt/format.h>

namespace {

using Kind = SolutionVerdict::Kind;

// The saved hint must show a track the level can end on, as a player gets there (with every star in
// a Star level); empty when it does or when there is no hint to judge.
std::string HintVerdict(const Level& level, const Arrangement& start, const SolveResult& best, std::size_t budget) {
    if (level.hintPath.size() < 2) return {};
    if (best.Solved() && best.track == level.hintPath) return {};
    SolveOptions options;
    options.stateBudget = budget;
    options.collectAllStars = Modes::CollectsStars(level.mode);
    options.requiredTrack = level.hintPath;
    const SolveResult hinted = Solver::Solve(start, options);
    switch (hinted.status) {
        case SolveStatus::Solved: return {};
        case SolveStatus::Unsolvable:
            return options.collectAllStars ? "; the hint path is not a track the level can end on with every star"
                                           : "; the hint path is not a track the level can end on";
        default: return "; the hint path could not be checked";
    }
}

// The board's start or goal tiles when there is not exactly one: the game has nothing to walk then.
std::string RoleFault(int count, const char* role) {
    if (count == 0) return fmt::format("the board has no {} tile", role);
    return fmt::format("the board has {} {} tiles; the game needs one", count, role);
}

constexpr const char* kNoSolution = "the level has no solution from its scrambled arrangement";

}  // namespace

SolutionVerdict SolutionReport::Judge(const Level& level, std::size_t stateBudget) {
    const bool star = Modes::CollectsStars(level.mode);
    const Arrangement start = Arrangement::FromLevel(level);
    if (const int n = start.CountType(TileDefs::Type::Start); n != 1) return {Kind::Unwinnable, RoleFault(n, "start")};
    if (const int n = start.CountType(TileDefs::Type::Goal); n != 1) return {Kind::Unwinnable, RoleFault(n, "goal")};

    // The game ends a level at its first complete track: one there already ends it before any move.
    if (const LevelEnd atStart = start.End(); atStart.Ended()) {
        if (star && atStart.stars != start.StarCount()) {
            return {Kind::Unwinnable,
                    fmt::format("the board is already complete with {} of {} stars, scramble it by dragging tiles",
                                atStart.stars, start.StarCount())};
        }
        return {Kind::Unwinnable, "the board is already solved, scramble it by dragging tiles"};
    }

    SolveOptions options;
    options.stateBudget = stateBudget;
    options.collectAllStars = star;
    const SolveResult result = Solver::Solve(start, options);
    const char* goal = star ? " collecting every star" : "";
    switch (result.status) {
        case SolveStatus::Solved: {
            const int best = result.MoveCount();
            SolutionVerdict v{Kind::Playable, fmt::format("optimal solution {} moves{}", best, goal)};
            if (level.targetMove <= 0) {
                if (!star) {
                    v.text += "; no target move is set";
                    v.kind = Kind::Doubtful;
                }
            } else if (best <= level.targetMove) {
                v.text += fmt::format("; the target move {} can be reached", level.targetMove);
            } else {
                v.text += fmt::format("; the target move {} cannot be reached", level.targetMove);
                v.kind = Kind::Doubtful;
            }
            if (const std::string hint = HintVerdict(level, start, result, stateBudget); !hint.empty()) {
                v.text += hint;
                v.kind = Kind::Doubtful;
            }
            return v;
        }
        case SolveStatus::Unsolvable:
            if (star) {
                // Play stops at the first complete track, so stars off it are lost for good; the level
                // can still be won with fewer, unless no track can be completed at all.
                SolveOptions plain;
                plain.stateBudget = stateBudget;
                if (Solver::Solve(start, plain).status == SolveStatus::Unsolvable) return {Kind::Unwinnable, kNoSolution};
                return {Kind::Doubtful,
                        "no route ends the level collecting every star; each completes a track with fewer stars first"};
            }
            return {Kind::Unwinnable, kNoSolution};
        case SolveStatus::BudgetExceeded:
            return {Kind::Doubtful, fmt::format("no solution{} within {} states; the optimal move count is unknown", goal,
                                                result.statesStored)};
        case SolveStatus::Invalid:
            // The solver's own limits (kinds of tiles, cells): the game may still play it.
            return {Kind::Doubtful, fmt::format("the board cannot be searched: {}", result.error)};
    }
    return {Kind::Doubtful, "no verdict"};
}

std::string SolutionReport::Describe(const Level& level, std::size_t stateBudget) {
    return Judge(level, stateBudget).Line();
}
