// The progress bookkeeping of a played level, shared by the game scene, the skip dialog and the tests.
#pragma once

// Works on Prefs' current mode, world and level. Nothing here flushes.
class ProgressRules {
public:
    // The continue position becomes the current level (the game scene's start).
    static void EnterCurrentLevel();
    // Stores `moves` as the best when none is recorded or it is fewer; true when stored.
    static bool KeepBestMove(int moves);
    // A completed level (won or skipped): when it was the highest open one, the next level opens, and
    // after a world's last level the next world's flag is set too. Then the continue position moves to
    // the following level. After the last world's last level there is no following level, so the
    // continue position stays on that level and Play never opens a board that does not exist.
    static void CompleteCurrentLevel();
};
