// Checks that level records play as designed: loadable, not complete at the start, winnable with three
// stars, with a hint that shows a track the game can end on.
#pragma once

#include "rules/Level.h"
#include "rules/Solver.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the checks learnt about one level, for summaries.
struct LevelFacts {
    int size = 0;
    int optimum = -1;      // fewest moves to any complete track
    int starOptimum = -1;  // Star levels: fewest moves to an ending with all stars
    int hintMoves = -1;    // fewest moves to an ending on the hinted track (with all stars in Star)
    std::size_t states = 0;
};

struct LevelCheck {
    std::filesystem::path file;
    std::vector<std::string> faults;  // empty when the level passed
    LevelFacts facts;
};

class LevelVerifier {
public:
    explicit LevelVerifier(std::size_t stateBudget = SolveOptions{}.stateBudget) : budget_(stateBudget) {}

    // Every rule a shipped level must meet; faults are short sentences naming what is wrong.
    std::vector<std::string> Check(const Level& level, LevelFacts* facts = nullptr) const;
    // Loads the file first; a record under <Mode>/World_<w>/ must also carry that mode.
    LevelCheck CheckFile(const std::filesystem::path& file) const;
    // Every *.json below dir, in path order, on up to `threads` threads. When dir holds a mode
    // folder (Classic, Star), each of its worlds and levels must be there; a missing one is a fault
    // of a check whose file is the expected path.
    std::vector<LevelCheck> CheckFolder(const std::filesystem::path& dir, int threads = 2) const;

private:
    std::size_t budget_;
};
