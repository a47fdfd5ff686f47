// The designer's check before a save: whether the game can win the board at all, its optimal move
// count and its target move.
#pragma once

#include "engine/ui/Text.h"
#include "rules/Level.h"

#include <cstddef>
#include <string>
#include <vector>

struct SolutionVerdict {
    enum class Kind {
        Playable,    // the game can win it as designed
        Doubtful,    // the game can win it (or the solver cannot tell), but something asks for a look
        Unwinnable,  // no start or goal, complete before the first move, or no move list ends it
    };
    Kind kind = Kind::Doubtful;
    // One sentence without the "Solver: " of the log line.
    std::string text;
    // The same sentence as catalogue messages, its clauses in order.
    std::vector<engine::TextContent> parts;

    SolutionVerdict() = default;
    SolutionVerdict(Kind kind, engine::TextContent first) : kind(kind) { Add(std::move(first)); }
    // A clause more, after "; ".
    void Add(engine::TextContent part);
    bool Unwinnable() const { return kind == Kind::Unwinnable; }
    std::string Line() const { return "Solver: " + text; }
    // The sentence in the game's language, and as a value for a pattern that also keeps its English.
    std::string Shown() const;
    engine::TextArg Arg() const { return engine::TextArg::Translated(text, Shown()); }
    // The line on screen: "Solver: " and the sentence, in the game's language.
    engine::TextContent ScreenLine() const;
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
