// A frame-sequence animation: shows the pictures of a resource folder one after another in an image.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

class PlaybackImageSequence : public engine::Component {
public:
    std::string folderName;  // resource folder of the frames
    float fps = 12;          // read afresh for every frame, so a change takes effect at the next one
    bool loop = true;
    bool playOnStart = true;
    float startDelay = 0;  // seconds
    engine::Handle<engine::Image> image;

    void Play();
    const std::vector<engine::SpriteRef>& pictures() const { return pictures_; }
    int framesShown() const { return framesShown_; }

protected:
    void Start() override;

private:
    engine::Routine FrameRoutine();

    std::vector<engine::SpriteRef> pictures_;
    engine::RoutineHandle routine_;
    int framesShown_ = 0;
};
