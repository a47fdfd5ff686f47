// The level generator: builds a solved board, scrambles it and keeps it when its optimum fits.
#pragma once

#include "rules/Arrangement.h"
#include "rules/Level.h"
#include "rules/Solver.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>

// What one level should look like. The optimum is the solver's fewest moves; for Star levels the
// fewest moves to a track through all three stars.
struct LevelPlan {
    Level::LevelMode mode = Level::LevelMode::Classic;
    int size = 4;
    int optimum = 3;         // wanted optimum
    int tolerance = 1;       // accepted distance from it once exact tries have run out
    int trackMin = 4;        // cells of the solved track, start and goal included
    int trackMax = 6;
    int empties = 1;         // empty cells
    int fixedTrack = 0;      // track tiles that never move
    int blockers = 0;        // fixed tiles without track, off the track
    int slack = 1;           // Classic: targetMove = optimum + slack
    bool wantStarDetour = false;  // Star: prefer boards where collecting the stars costs extra moves
    std::size_t stateBudget = 2'000'000;
    int attempts = 400;      // scrambles tried before giving up
    // The scramble length is steered in whole hundredths of a move instead of doubles: a record that
    // must come out byte for byte the same on every compiler and machine (a daily level made on the
    // player's device) may not depend on how a compiler contracts or rounds floating-point sums.
    bool wholeNumberSteps = false;
};

struct GeneratedLevel {
    Level level;
    int optimum = 0;       // moves of the shipped solution (all stars in a Star level)
    int plainOptimum = 0;  // fewest moves to any complete track
    std::size_t states = 0;
    int attempts = 0;
};

class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}

    // nullopt when no scramble within plan.attempts met the wanted optimum.
    std::optional<GeneratedLevel> Make(const LevelPlan& plan);

    // The shipped difficulty curve: the plan for a level of a mode, world and index.
    static LevelPlan PlanFor(Level::LevelMode mode, int world, int level);
    // Every level draws from its own stream, so levels can be made in any order or in parallel
    // and one level's retries never shift another's.
    static std::uint64_t LevelSeed(std::uint64_t seed, Level::LevelMode mode, int world, int level);

private:
    // Implementation-defined distributions would make the records depend on the standard
    // library; plain modulo keeps them identical everywhere for a seed.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

    std::optional<Arrangement> BuildSolved(const LevelPlan& plan);
    bool BuildTrack(int size, int length, std::vector<GridPos>& track);
    Arrangement Scramble(const Arrangement& solved, int steps);

    std::mt19937_64 rng_;
};
