// The home screen: the two mode buttons, Play at the continue position, the like-page button.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "ui/scenes/BaseController.h"
#include "rules/Level.h"

#include <vector>

class HomeController : public BaseController {
public:
    engine::Handle<engine::GameObject> playButton;
    engine::Handle<engine::Image> playIcon;
    // Each mode's icon, in the order of the modes table: Play shows the continue position's.
    std::vector<engine::SpriteRef> modeIcons;

    // The arguments OnClick takes: the two modes' buttons and the like-page button.
    static constexpr int CLASSIC = 1;
    static constexpr int STAR = 2;
    static constexpr int FACEBOOK = 3;

    void OnClick(int index);
    // A mode button: that mode's world select.
    void SelectMode(Level::LevelMode mode);
    void OnPlayClick();
    // Once the continue position's mode has been played to its last level, Play offers today's daily
    // level instead of that last level again.
    static bool PlayOffersDaily();

protected:
    void Start() override;

private:
    // World units the Play button slides in and out by, and the slide's time.
    static constexpr float kPlaySlide = 5;
    static constexpr double kPlaySlideSeconds = 0.4;
};
