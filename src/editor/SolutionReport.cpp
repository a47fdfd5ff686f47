// Runs the solver over a saved level and words its verdict for the designer.
#include "editor/SolutionReport.h"

#include "engine/platform/Log.h"
#include "puzzle/Arrangement.h"
#include "puzzle/Solver.h"

#include <fmt/format.h>

// Turns one solver run into a single line of text for the designer. The level becomes an
// arrangement, the solver searches it within the state budget, and the result's status picks the
// wording. Only a solved level is also compared with its target move count. Log sends the same
// line to the info log.
std::string SolutionReport::Describe(const Level& level, std::size_t stateBudget) {
    const bool star = level.mode == Level::LevelMode::Star;
    SolveOptions options;
    options.stateBudget = stateBudget;
    options.collectAllStars = star;
    const SolveResult result = Solver::Solve(Arrangement::FromLevel(level), options);
    const char* goal = star ? " collecting every star" : "";
    switch (result.status) {
        case SolveStatus::Solved: {
            const int best = result.MoveCount();
            std::string line = fmt::format("Solver: optimal solution {} moves{}", best, goal);
            // Tested before the target, since 0 moves would otherwise pass as reaching any
            // positive target.
            if (best == 0) {
                line += "; the saved board is already solved, scramble it by dragging tiles";
            } else if (level.targetMove <= 0) {
                // A star level without a target gets no remark.
                line += star ? "" : "; no target move is set";
            } else if (best <= level.targetMove) {
                // Equality counts as reached: best 7 meets target 7 but not 6.
                line += fmt::format("; the target move {} can be reached", level.targetMove);
            } else {
                line += fmt::format("; the target move {} cannot be reached", level.targetMove);
            }
            return line;
        }
        case SolveStatus::Unsolvable:
            return fmt::format("Solver: the level has no solution{} from its scrambled arrangement", goal);
        case SolveStatus::BudgetExceeded:
            return fmt::format("Solver: no solution{} within {} states; the optimal move count is unknown", goal,
                               result.statesStored);
        case SolveStatus::Invalid:
            return fmt::format("Solver: the board cannot be searched: {}", result.error);
    }
    // Reached only if the status matches none of the cases above.
    return "Solver: no verdict";
}

void SolutionReport::Log(const Level& level) { engine::Log::Info(Describe(level)); }
