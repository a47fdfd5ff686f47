// The progress store: every key of the player's progress through the levels, stored in the clear.
#pragma once

#include <string>
#include <string_view>

// Static, without state of its own: each member reads or writes exactly one key of the engine's stored
// settings. Read/write properties are a pair of overloads, `Prefs::currentLevel()` reads and
// `Prefs::currentLevel(5)` writes. Nothing here flushes the settings to disk.
//
// Every integer is read within its range (current world and level, unlocked level, best move, stars):
// a stored value outside it was not written by the game and reads as the nearest end, with one line.
// The continue position is the exception: it may name the world after the last one, which its
// readers handle.
class Prefs {
public:
    static constexpr int MAX_STARS = 3;

    // The level the game scene loads and that the per-level keys below refer to.
    static std::string currentMode();  // Modes::kDefaultSelectedMode when absent
    static void currentMode(std::string_view mode);
    static int currentWorld();
    static void currentWorld(int world);
    static int currentLevel();
    static void currentLevel(int level);

    // The index of the highest open level of (mode, world); 0 when absent, NUMLEVEL once all passed.
    static int GetUnlockedLevel(std::string_view mode, int world);
    static void SetUnlockedLevel(std::string_view mode, int world, int value);
    // The same key for the current mode and world.
    static int unlockedLevel();
    static void unlockedLevel(int value);

    // The fewest moves the current level was completed with; -1 when none recorded.
    static int bestMove();
    static void bestMove(int moves);

    // The best stars (0 to 3) a level of the current mode was won with; SetNumStar never lowers them.
    static int GetNumStar(int world, int level);
    static void SetNumStar(int world, int level, int numStar);
    // The same keys of any mode, for totals over a mode (read only).
    static int GetNumStar(std::string_view mode, int world, int level);
    static int GetBestMove(std::string_view mode, int world, int level);

    // World 0 of a mode is always open; any other world is open once its flag holds 1.
    static void UnlockWorld(std::string_view mode, int world);
    static bool IsWorldUnlocked(std::string_view mode, int world);

    // The level the home screen's Play button starts; "Star"/0/0 on a fresh install.
    static std::string continuePlayMode();
    static void continuePlayMode(std::string_view mode);
    static int continuePlayWorld();
    static void continuePlayWorld(int world);
    static int continuePlayLevel();
    static void continuePlayLevel(int level);

    // Gem amounts that the return notifications promise and grant.
    static int noti3Ruby();
    static void noti3Ruby(int amount);
    static int noti4Ruby();
    static void noti4Ruby(int amount);
    static int noti5Ruby();
    static void noti5Ruby(int amount);
    static int noti6Ruby();
    static void noti6Ruby(int amount);
    static int noti7Ruby();
    static void noti7Ruby(int amount);
};
