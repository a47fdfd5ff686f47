// The tools canvas's start, panels, toasts and timed events.
#include "services/ads/TKBTools.h"

#include "services/ads/TKBAdObjects.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

// Runs the tools canvas: it opens panels on request, shows toasts and fires keyed timed events.
// Panels are created on first use and then reused through their stored handles, while each toast
// is a new object that destroys itself. Execute starts a routine that waits out the delay and puts
// the event into eventPool, and Update advances the pool and runs what is due. The pool holds one
// event per key, and RemoveKey takes it out.
TKBTools::TKBTools() {
    AnswerMessage("ShowPrivacyPolicy", [this](const std::string&) { ShowPrivacyPolicy(); });
    AnswerMessage("ShowAgeAppropriateTips", [this](const std::string&) { ShowAgeAppropriateTips(); });
}

// Grows with the longer side: 3840 gives 1 - 1920 / 3840 = 0.5, 1920 gives 0 and 1280 gives -0.5.
// A screen without a size gives 0 instead of a division by zero.
float TKBTools::MatchFactorFor(int screenWidth, int screenHeight) {
    const int longer = std::max(screenWidth, screenHeight);
    // The scaler clamps the factor to 0..1, so smaller screens simply match the width.
    return longer > 0 ? 1.0f - 1920.0f / static_cast<float>(longer) : 0.0f;
}

void TKBTools::Awake() {
    if (TKBAdObjects::FindOther(engine(), "TKBTools", gameObject()) != nullptr) engine().Destroy(gameObject());
    gameObject()->SetName("TKBTools");
    if (auto* scaler = GetComponent<engine::CanvasScaler>()) {
        auto& screen = engine().Service<engine::Screen>();
        scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
        scaler->matchWidthOrHeight = MatchFactorFor(screen.width(), screen.height());
    }
    if (gameObject()->parent() == nullptr) gameObject()->DontDestroyOnLoad();
}

// Reuses the panel behind obj, or creates it and stores it in the caller's handle. If creation
// fails, the handle stays empty and the next request tries again.
void TKBTools::OpenPanel(const std::string& templateName, engine::Handle<engine::GameObject>& obj) {
    engine::GameObject* panel = obj.get();
    if (panel == nullptr) {
        panel = engine().Instantiate(templateName);
        if (panel == nullptr) return;
        panel->SetParent(gameObject(), true);
        if (auto* rt = panel->GetComponent<engine::RectTransform>()) {
            rt->SetOffsetMin({0, 0});
            rt->SetOffsetMax({0, 0});
        }
        obj = panel;
    }
    // Done on each opening, not just the first, so a reused panel comes back at full scale and in
    // front of its siblings.
    panel->SetLocalScale({1, 1, 1});
    panel->SetActive(true);
    panel->SetAsLastSibling();
}

void TKBTools::ShowPrivacyPolicy() { OpenPanel(privacyPolicy, privacyPolicyObj); }
void TKBTools::ShowAgeAppropriateTips() { OpenPanel(AgeAppropriateTips, AgeAppropriateTipsObj); }

void TKBTools::ShowToast(const std::string& msg, int fontSize) {
    engine::GameObject* toast = engine().Instantiate(Toast, gameObject());
    if (toast == nullptr) return;
    if (auto* text = toast->GetComponentInChildren<engine::Text>(true)) {
        text->SetText(msg);
        text->SetFontSize(static_cast<float>(fontSize));
        text->SetLineSpacing(static_cast<float>(fontSize));
        // Fit the backing to the message.
        if (auto* background = toast->GetComponent<engine::RectTransform>()) {
            // Needs the text and font size set above. At font size 30, a preferred width of 980
            // gives 1040 and is cut to 1000, while 100 gives 160 and is raised to 300.
            const float width = std::min(text->preferredWidth() + 2.0f * static_cast<float>(fontSize), 1000.0f);
            background->SetSizeDelta({std::max(width, 300.0f), background->sizeDelta().y});
        }
    }
}

void TKBTools::Execute(std::function<void()> action, float intervalTime, const std::string& key, bool isOnce, float dealyTime) {
    engine::StartRoutine(this, AddEvent(std::move(action), intervalTime, key, isOnce, dealyTime));
}

// Takes its arguments by value because the routine resumes after the caller's own strings may be
// gone.
engine::Routine TKBTools::AddEvent(std::function<void()> action, float intervalTime, std::string key, bool isOnce,
                                   float dealyTime) {
    co_await engine::WaitForSeconds(dealyTime);
    // Tested after the delay, so of several requests with one key the first to finish waiting is
    // kept and the others are dropped.
    if (eventPool.count(key) != 0) co_return;
    // Time starts at 0, so the first run comes one full interval after the delay.
    eventPool[key] = TKBEventPool{0, intervalTime, isOnce, std::move(action)};
}

// Affects only events already in the pool; one still waiting out its delay is added afterwards.
void TKBTools::RemoveKey(const std::string& key) { eventPool.erase(key); }

void TKBTools::Update() {
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
    // The keys are copied first because an action may add or remove events, which could invalidate
    // a running iteration. Events added by an action are first advanced in the next frame.
    std::vector<std::string> keys;
    keys.reserve(eventPool.size());
    for (const auto& [key, event] : eventPool) keys.push_back(key);
    for (const std::string& key : keys) {
        auto it = eventPool.find(key);
        if (it == eventPool.end()) continue;
        it->second.time += dt;
        if (it->second.time < it->second.intervalTime) continue;
        // A copy: the action may remove or replace its own entry.
        std::function<void()> action = it->second.action;
        if (action) action();
        it = eventPool.find(key);
        if (it == eventPool.end()) continue;
        // The overshoot is dropped: an event of 15 s that fires at 15.02 counts from 0 again, so a
        // long frame never causes several runs in a row.
        it->second.time = 0;
        if (it->second.isOnce) eventPool.erase(it);
    }
    // The pool counts its own time, so an idle window is asked to wake when the next event is due.
    for (const auto& [key, event] : eventPool)
        engine().RequestFrameIn(static_cast<double>(event.intervalTime) - static_cast<double>(event.time));
}

// --- toast -----------------------------------------------------------------------------------------------

void TKBToast::Start() { engine::StartRoutine(this, Display()); }

engine::Routine TKBToast::Display() {
    // Real time, so a toast also disappears while the game is paused.
    co_await engine::WaitForSecondsRealtime(kShowSeconds);
    DestroySelf();
}

void TKBToast::DestroySelf() { engine().Destroy(gameObject()); }
