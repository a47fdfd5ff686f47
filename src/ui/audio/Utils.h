// The background track chooser of the home and game screens: alternates the two tracks, at most
// every 30 seconds of game time.
#pragma once

namespace Tarnwick {

class Utils {
public:
    // Game seconds a track keeps playing across screens before the next screen switches it.
    static constexpr double kMinimumTrackSeconds = 30;

    // 0 until the first choice, then 1 or 2 (a Music::Type).
    static inline int lastMusicIndex = 0;
    static inline float lastMusicTime = 0;

    static void SetMusic();
};

}  // namespace Tarnwick
