// One level entry of the level select screen: passed, current or locked, with its stars.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class LevelButton : public engine::Component {
public:
    engine::Handle<engine::Text> levelName;
    engine::Handle<engine::Image> background;
    engine::SpriteRef passed;
    engine::SpriteRef current;
    engine::SpriteRef locked;
    engine::SpriteRef button;  // the authored look before the state is known
    engine::Handle<engine::GameObject> star1, star2, star3, starsBack, stars;

    // Plays this level.
    void OnClick();
    int Level() const { return level; }

protected:
    void Start() override;

private:
    int level = 0;  // the button's index among its siblings
};
