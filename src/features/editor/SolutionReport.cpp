// Runs the solver over the board about to be saved and words its verdict for the designer.
#include "features/editor/SolutionReport.h"
#include "rules/Modes.h"

#include "rules/Arrangement.h"
#include "rules/EndRule.h"
#include "rules/Solver.h"
#include "ui/lang/Messages.h"

#include <fmt/format.h>

namespace {

using Kind = SolutionVerdict::Kind;
using engine::TextContent;

// The saved hint must show a track the level can end on, as a player gets there (with every star in
// a Star level); empty when it does or when there is no hint to judge.
TextContent HintVerdict(const Level& level, const Arrangement& start, const SolveResult& best, std::size_t budget) {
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
            return options.collectAllStars ? N_("the hint path is not a track the level can end on with every star")
                                           : N_("the hint path is not a track the level can end on");
        default: return N_("the hint path could not be checked");
    }
}

// The board's start or goal tiles when there is not exactly one: the game has nothing to walk then.
TextContent RoleFault(int count, bool start) {
    if (count == 0) return start ? N_("the board has no start tile") : N_("the board has no goal tile");
    return TextContent::Format(start ? N_("the board has {} start tiles; the game needs one")
                                     : N_("the board has {} goal tiles; the game needs one"),
                               {count});
}

constexpr const char* kNoSolution = N_("the level has no solution from its scrambled arrangement");

}  // namespace

SolutionVerdict SolutionReport::Judge(const Level& level, std::size_t stateBudget) {
    const bool star = Modes::CollectsStars(level.mode);
    const Arrangement start = Arrangement::FromLevel(level);
    if (const int n = start.CountType(TileDefs::Type::Start); n != 1) return {Kind::Unwinnable, RoleFault(n, true)};
    if (const int n = start.CountType(TileDefs::Type::Goal); n != 1) return {Kind::Unwinnable, RoleFault(n, false)};

    // The game ends a level at its first complete track: one there already ends it before any move.
    if (const LevelEnd atStart = start.End(); atStart.Ended()) {
        if (star && atStart.stars != start.StarCount()) {
            return {Kind::Unwinnable,
                    TextContent::Format(N_("the board is already complete with {} of {} stars, scramble it by dragging tiles"),
                                        {atStart.stars, start.StarCount()})};
        }
        return {Kind::Unwinnable, N_("the board is already solved, scramble it by dragging tiles")};
    }

    SolveOptions options;
    options.stateBudget = stateBudget;
    options.collectAllStars = star;
    const SolveResult result = Solver::Solve(start, options);
    switch (result.status) {
        case SolveStatus::Solved: {
            const int best = result.MoveCount();
            SolutionVerdict v{Kind::Playable,
                              TextContent::Format(star ? N_("optimal solution {} moves collecting every star")
                                                       : N_("optimal solution {} moves"),
                                                  {best})};
            if (level.targetMove <= 0) {
                if (!star) {
                    v.Add(N_("no target move is set"));
                    v.kind = Kind::Doubtful;
                }
            } else if (best <= level.targetMove) {
                v.Add(TextContent::Format(N_("the target move {} can be reached"), {level.targetMove}));
            } else {
                v.Add(TextContent::Format(N_("the target move {} cannot be reached"), {level.targetMove}));
                v.kind = Kind::Doubtful;
            }
            if (TextContent hint = HintVerdict(level, start, result, stateBudget); !hint.empty()) {
                v.Add(std::move(hint));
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
                        N_("no route ends the level collecting every star; each completes a track with fewer stars first")};
            }
            return {Kind::Unwinnable, kNoSolution};
        case SolveStatus::BudgetExceeded:
            return {Kind::Doubtful,
                    TextContent::Format(star ? N_("no solution collecting every star within {} states; the optimal move "
                                                  "count is unknown")
                                             : N_("no solution within {} states; the optimal move count is unknown"),
                                        {result.statesStored})};
        case SolveStatus::Invalid:
            // The solver's own limits (kinds of tiles, cells): the game may still play it.
            return {Kind::Doubtful, TextContent::Format(N_("the board cannot be searched: {}"), {result.error})};
    }
    return {Kind::Doubtful, N_("no verdict")};
}

void SolutionVerdict::Add(engine::TextContent part) {
    if (!text.empty()) text += "; ";
    text += part.Original();
    parts.push_back(std::move(part));
}

std::string SolutionVerdict::Shown() const {
    std::string out;
    for (const engine::TextContent& p : parts) {
        if (!out.empty()) out += engine::Text::Translate(N_("; "));
        out += p.Shown();
    }
    return out;
}

engine::TextContent SolutionVerdict::ScreenLine() const {
    return engine::TextContent::Format(N_("Solver: {}"), {Arg()});
}

std::string SolutionReport::Describe(const Level& level, std::size_t stateBudget) {
    return Judge(level, stateBudget).Line();
}
