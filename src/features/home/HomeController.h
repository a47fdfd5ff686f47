// The home screen: the two mode buttons, Play at the continue position, the like-page button.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "ui/scenes/BaseController.h"

class HomeController : public BaseController {
public:
    engine::Handle<engine::GameObject> playButton;
    engine::Handle<engine::Image> playIcon;
    engine::SpriteRef starIcon;
    engine::SpriteRef classicIcon;

    // The arguments the scene's buttons pass to OnClick.
    static constexpr int CLASSIC = 1;
    static constexpr int STAR = 2;
    static constexpr int FACEBOOK = 3;

    void OnClick(int index);
    void OnPlayClick();

protected:
    void Start() override;

private:
    // World units the Play button slides in and out by, and the slide's time.
    static constexpr float kPlaySlide = 5;
    static constexpr double kPlaySlideSeconds = 0.4;
};
