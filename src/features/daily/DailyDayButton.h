// One day of the daily calendar: its date, the form of its level, the stars won, and its tap.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "rules/DailyLevel.h"

#include <array>

class DailyDayButton : public engine::Component {
public:
    CivilDate date;
    CivilDate today;

    engine::Handle<engine::Image> background;
    engine::Handle<engine::Text> dayName;   // "1/2"
    engine::Handle<engine::Text> weekday;   // "周六", or "今天"
    engine::SpriteRef won;                  // a day whose level was won
    engine::SpriteRef open;                 // not won yet
    std::array<engine::Handle<engine::GameObject>, 3> stars;

    void OnClick();

protected:
    void Start() override;
};
