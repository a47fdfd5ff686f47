// The home screen: the two mode buttons, Play at the continue position, the like-page button.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "screens/scenes/BaseController.h"

class HomeController : public BaseController {
public:
    engine::Handle<engine::GameObject> playButton;
    engine::Handle<engine::Image> playIcon;
    engine::SpriteRef starIcon;
    engine::SpriteRef classicIcon;

    // Scene buttons pass CLASSIC, STAR or FACEBOOK.
    void OnClick(int index);
    void OnPlayClick();

    static constexpr int kClassicForScene = 1;
    static constexpr int kStarForScene = 2;
    static constexpr int kFacebookForScene = 3;

protected:
    void Start() override;

private:
    static constexpr int CLASSIC = kClassicForScene;
    static constexpr int STAR = kStarForScene;
    static constexpr int FACEBOOK = kFacebookForScene;
    // World units the Play button slides in and out by, and the slide's time.
    static constexpr float kPlaySlide = 5;
    static constexpr double kPlaySlideSeconds = 0.4;
};
