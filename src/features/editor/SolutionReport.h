// The designer's check after a save: the optimal move count of the saved level and its target move.
#pragma once

#include "rules/Level.h"

#include <cstddef>
#include <string>

class SolutionReport {
public:
    // The search stays well inside a designer's patience and memory (under 32 bytes a state).
    static constexpr std::size_t kStateBudget = 2'000'000;

    // The line for a level, from the solver run over its (scrambled) arrangement.
    static std::string Describe(const Level& level, std::size_t stateBudget = kStateBudget);
    // Describe, written to the engine log at information level.
    static void Log(const Level& level);
};
