// The track chooser.
#include "ui/audio/Utils.h"

#include "engine/core/Engine.h"
#include "ui/audio/Music.h"

#include <random>

namespace Tarnwick {

void Utils::SetMusic() {
    engine::Engine* e = engine::Engine::Current();
    const double now = e != nullptr ? e->time().time : 0;
    if (lastMusicIndex == 0) {
        std::random_device seed;
        std::uniform_int_distribution<int> pick(1, 2);
        lastMusicIndex = pick(seed);
    } else if (now - lastMusicTime > kMinimumTrackSeconds) {
        lastMusicIndex = 3 - lastMusicIndex;
    } else {
        return;
    }
    if (Music* m = Music::instance.get()) m->Play(static_cast<Music::Type>(lastMusicIndex));
    lastMusicTime = static_cast<float>(now);
}

}  // namespace Tarnwick
