// The designer's check before a save: whether the game can win the board at all, its optimal move
// count and its target move.
#pragma once

#include "rules/Level.h"

#include <cstddef>
#include <string>

struct SolutionVerdict {
    enum class Kind {
        Playable,    // the game can win it as designed
        Doubtful,    // the game can win it (or the solver cannot tell), but something asks for a look
        Unwinnable,  // no start or goal, complete before the first move, or no move list ends it
    };
    Kind kind = Kind::Doubtful;
    // One sentence without the "Solver: " of the log line.
    std::string text;

    bool Unwinnable() const { return kind == Kind::Unwinnable; }
    std::string Line() const { return "Solver: " + text; }
};

class SolutionReport {
public:
    // The search stays well inside a designer's patience and memory (under 32 bytes a state).
    static constexpr std::size_t kStateBudget = 2'000'000;

    // The solver run over the board's (scrambled) arrangement. Only what is known is Unwinnable: a
    // search that ran out of states, or a board too large for the solver, is Doubtful.
    static SolutionVerdict Judge(const Level& level, std::size_t stateBudget = kStateBudget);
    // Judge's log line.
    static std::string Describe(const Level& level, std::size_t stateBudget = kStateBudget);
};
