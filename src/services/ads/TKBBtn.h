// A button scene authors place without code: it opens a compliance panel, requests an ad when pressed
// or whenever it appears, or opens the host's more-games page; per channel.
#pragma once

#include "services/ads/TKBType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

#include <string>

class TKBBtn : public engine::Component {
public:
    enum class BtnType : int { AGE = 0, PRIVACY = 1, AD_CLICK_EVENT = 2, ACCOMPANYING = 3, MORE_GAME = 4 };
    enum class UseType : int { UGUI = 0, COLLISION = 1 };

    TKBType::Channel channel = TKBType::Channel::NONE;  // NONE: every channel
    bool isActive = true;                               // kept in builds of another channel
    BtnType btnType = BtnType::AGE;
    UseType useType = UseType::UGUI;
    std::string key;
    std::string callBack;  // a second key, requested from the first request's callback

    // What a click or hit does.
    void Action();

    // A labelled UI button of `btnType` under `parent` (a canvas or a panel of one), placed at
    // `anchoredPosition` from the parent's lower-left corner: how scenes put the privacy and
    // age-rating buttons on screen.
    static TKBBtn* Create(engine::Engine& engine, engine::GameObject* parent, BtnType btnType, std::string_view label,
                          engine::Vec2 anchoredPosition, engine::Vec2 size = {300, 110});

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    bool ForThisBuild() const;
    void Request();
};
