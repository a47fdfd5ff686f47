// The board's sound effects, raised as an event that the game's sound player answers.
#pragma once

#include "engine/core/Event.h"

// The tiles and the board name an effect and a volume; the audio part subscribes its player to
// `played` (a subscription with an owner ends with it), so puzzle code never depends on audio code
// and a scene without a sound player stays silent.
enum class BoardSound { Slide, GetStar, BallEnd };

class BoardSounds {
public:
    static inline engine::Event<BoardSound, float> played;

    static void Play(BoardSound effect, float volume = 1.0f) { played.Invoke(effect, volume); }
};
