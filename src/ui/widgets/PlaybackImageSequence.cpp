// The frame routine of a picture sequence.
#include "ui/widgets/PlaybackImageSequence.h"

#include "engine/routine/Timer.h"
#include "ui/widgets/PictureFolder.h"

void PlaybackImageSequence::Start() {
    pictures_ = picturefolder::Load(folderName);
    if (!playOnStart) return;
    if (startDelay > 0)
        engine::Timer::Schedule(this, startDelay, [this] { Play(); });
    else
        Play();
}

void PlaybackImageSequence::Play() {
    engine::StopRoutine(routine_);
    routine_ = engine::StartRoutine(this, FrameRoutine());
}

engine::Routine PlaybackImageSequence::FrameRoutine() {
    if (pictures_.empty()) co_return;
    do {
        for (const auto& picture : pictures_) {
            if (engine::Image* img = image.get()) {
                img->SetSprite(picture);
                img->SetNativeSize();
            }
            ++framesShown_;
            // A rate of zero or below would never advance; hold the frame for a second instead.
            co_await engine::WaitForSeconds(fps > 0 ? 1.0 / fps : 1.0);
        }
    } while (loop);
}
