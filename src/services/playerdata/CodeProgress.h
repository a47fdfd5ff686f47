// What the player achieved on levels played from a level code, apart from the shipped levels' progress.
#pragma once

#include <string>
#include <string_view>

// Static, without state of its own, over the engine's stored settings in the clear, as the shipped
// levels' progress is: "code_best_move_<CODE>" (fewest moves of a win, absent until one) and
// "code_stars_<CODE>" (best stars, 0 to 3), with the code as LevelCode::Normalise gives it. A code
// names its record exactly, so one level shared by two players keeps one pair of keys each. Nothing
// here flushes.
class CodeProgress {
public:
    static constexpr const char* kBestMovePrefix = "code_best_move_";
    static constexpr const char* kStarsPrefix = "code_stars_";

    // -1 when the code was never won.
    static int bestMove(std::string_view code);
    // 0 when the code was never won.
    static int stars(std::string_view code);
    // A win: fewer moves and more stars than stored replace them; neither is ever made worse.
    static void KeepWin(std::string_view code, int moves, int stars);
};
