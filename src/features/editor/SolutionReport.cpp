// Runs the solver over a saved level and words its verdict for the designer.
#include "features/editor/SolutionReport.h"
#include "rules/Modes.h"

#include "engine/platform/Log.h"
#include "rules/Arrangement.h"
#include "rules/EndRule.h"
#include "rules/Solver.h"

#include <fmt/format.h>

namespace {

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

}  // namespace

std::string SolutionReport::Describe(const Level& level, std::size_t stateBudget) {
    const bool star = Modes::CollectsStars(level.mode);
    const Arrangement start = Arrangement::FromLevel(level);
    const LevelEnd atStart = start.End();
    if (star && atStart.Ended() && atStart.stars != start.StarCount()) {
        return fmt::format("Solver: the saved board is already complete with {} of {} stars, scramble it by dragging tiles",
                           atStart.stars, start.StarCount());
    }
    SolveOptions options;
    options.stateBudget = stateBudget;
    options.collectAllStars = star;
    const SolveResult result = Solver::Solve(start, options);
    const char* goal = star ? " collecting every star" : "";
    switch (result.status) {
        case SolveStatus::Solved: {
            const int best = result.MoveCount();
            std::string line = fmt::format("Solver: optimal solution {} moves{}", best, goal);
            if (best == 0) {
                return line + "; the saved board is already solved, scramble it by dragging tiles";
            } else if (level.targetMove <= 0) {
                line += star ? "" : "; no target move is set";
            } else if (best <= level.targetMove) {
                line += fmt::format("; the target move {} can be reached", level.targetMove);
            } else {
                line += fmt::format("; the target move {} cannot be reached", level.targetMove);
            }
            return line + HintVerdict(level, start, result, stateBudget);
        }
        case SolveStatus::Unsolvable:
            if (star) {
                // Play stops at the first complete track, so stars off it are lost for good.
                return "Solver: no route ends the level collecting every star; each completes a track with fewer stars "
                       "first";
            }
            return "Solver: the level has no solution from its scrambled arrangement";
        case SolveStatus::BudgetExceeded:
            return fmt::format("Solver: no solution{} within {} states; the optimal move count is unknown", goal,
                               result.statesStored);
        case SolveStatus::Invalid:
            return fmt::format("Solver: the board cannot be searched: {}", result.error);
    }
    return "Solver: no verdict";
}

void SolutionReport::Log(const Level& level) { engine::Log::Info(Describe(level)); }
