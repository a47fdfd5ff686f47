// Scene loading by index, with or without the screen fade.
#pragma once

// The game's design reaches these as CUtils.LoadScene / CUtils.ReloadScene; CUtils here is the player
// data class of flags and action times, so scene loading keeps a class of its own in the screens.
class SceneLoading {
public:
    // With the fader: fade out, then load. Without it (or when no fader exists): load at the end of
    // this frame, replacing the current scene.
    static void LoadScene(int sceneIndex, bool useScreenFader);
    // Loads the active scene again.
    static void ReloadScene(bool useScreenFader);
};
