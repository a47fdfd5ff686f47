// An older single-track level scheme (no modes or worlds), kept enciphered; the game flow never writes it.
#pragma once

class LevelController {
public:
    static int GetCurrentLevel();  // 1 when absent
    static void SetCurrentLevel(int level);
    static int GetUnlockLevel();  // 1 when absent
    static void SetUnlockLevel(int level);
    static int GetMovedLevel();  // 1 when absent
    static void SetMovedLevel(int value);
    static int GetNumStar(int level, int defaultStar);
    // Never lowers a level's stars: keeps the larger of `value` and the stored count.
    static void SetNumStar(int level, int value);
};
