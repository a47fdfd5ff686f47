// The configurable button's channel check, click and hit handling, and its requests.
#include "services/ads/TKBBtn.h"

#include "services/ads/TKBAdPictures.h"
#include "services/ads/TKBGlobal.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/platform/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using TKBAdManager::TKBGlobal;

// Gives a scene object a configurable action: an ad request, a notice or the page of more games.
// Presses arrive in one of two ways set by useType, either through a UI Button that Start hooks up
// or through a collider test that Update makes on each mouse press. Both end in Action, which
// picks the work by btnType. ACCOMPANYING buttons need no press and make their request when
// enabled. Channel NONE fits every build.
bool TKBBtn::ForThisBuild() const {
    return channel == TKBType::Channel::NONE || channel == TKBGlobal::GetChannel();
}

void TKBBtn::Start() {
    if (!ForThisBuild()) {
        // For another channel's button, isActive decides whether the object stays in view; no
        // click listener is added.
        gameObject()->SetActive(isActive);
        return;
    }
    if (useType != UseType::UGUI) return;
    auto* button = GetComponent<engine::Button>();
    // Reuses a Button already on the object, so its setup is kept.
    if (button == nullptr) button = gameObject()->AddComponent<engine::Button>();
    button->onClick.Add(this, [this] { Action(); });
}

// Runs again at each enabling, so every reappearance makes a new request.
void TKBBtn::OnEnable() {
    if (ForThisBuild() && btnType == BtnType::ACCOMPANYING) Request();
}

void TKBBtn::Update() {
    if (useType != UseType::COLLISION) return;
    auto& input = engine().Service<engine::Input>();
    if (!input.GetMouseButtonDown(0)) return;
    const engine::Vec3 world = engine::CameraView::Main(engine()).ScreenToWorldPoint({input.mousePosition().x, input.mousePosition().y, 0});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(engine(), {world.x, world.y});
    // The collider found must sit on this very object; one on a child does not count.
    if (hit != nullptr && hit->gameObject() == gameObject()) Action();
}

void TKBBtn::Request() {
    // Copied, so the follow-up request does not reach back into a button that may be gone by then.
    const std::string second = callBack;
    std::function<void()> then;
    if (!second.empty()) then = [second] { TKBGlobal::StartAds().CallAds(second); };
    TKBGlobal::StartAds().CallAds(key, std::move(then));
}

void TKBBtn::Action() {
    switch (btnType) {
        case BtnType::AGE: engine().SendMessage("TKBTools", "ShowAgeAppropriateTips"); break;
        case BtnType::PRIVACY: engine().SendMessage("TKBTools", "ShowPrivacyPolicy"); break;
        case BtnType::AD_CLICK_EVENT: Request(); break;
        case BtnType::MORE_GAME: TKBGlobal::MoreGame(); break;
        // Its request was made in OnEnable, so a press adds none.
        case BtnType::ACCOMPANYING: break;
    }
}

TKBBtn* TKBBtn::Create(engine::Engine& engine, engine::GameObject* parent, BtnType btnType, std::string_view label,
                       engine::Vec2 anchoredPosition, engine::Vec2 size) {
    engine::Engine::BuildScope scope(engine);
    engine::GameObject* o = engine.CreateObject(btnType == BtnType::PRIVACY ? "PrivacyButton" : "AgeButton", parent);
    o->AddComponent<engine::RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, anchoredPosition, size);
    auto* image = o->AddComponent<engine::Image>();
    // Get answers nullptr for a picture the manifest lacks, leaving the button without a sprite.
    image->SetSprite(engine.Service<TKBAdPictures>().Get("ui/button_grey.png"));
    image->preserveAspect = false;
    engine::GameObject* textObject = engine.CreateObject("Text", o);
    // A little inside the button, so a long label is set smaller rather than touch its edges.
    textObject->AddComponent<engine::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, 0});
    auto* text = textObject->AddComponent<engine::Text>();
    text->SetText(label);
    text->SetFontSize(40);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->color = engine::Color::White();
    auto* button = o->AddComponent<TKBBtn>();
    button->btnType = btnType;
    return button;
}
