// The persistent tools canvas: it hosts the privacy and age-rating panels, shows the module's toasts
// and runs the named repeating or one-shot events of TKBGlobal::Schedule.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <map>
#include <string>

class TKBTools : public engine::Component {
public:
    struct TKBEventPool {
        float time = 0;  // real seconds since the event last ran or was entered
        float intervalTime = 0;
        bool isOnce = false;
        std::function<void()> action;
    };

    // Template names of the panels and of one toast.
    std::string privacyPolicy = "TKBPrivacyPolicy";
    engine::Handle<engine::GameObject> privacyPolicyObj;
    std::string AgeAppropriateTips = "TKBAgeAppropriate";
    engine::Handle<engine::GameObject> AgeAppropriateTipsObj;
    std::map<std::string, TKBEventPool> eventPool;
    std::string Toast = "TKBToast";

    TKBTools();

    void ShowPrivacyPolicy();
    void ShowAgeAppropriateTips();
    void ShowToast(const std::string& msg, int fontSize);
    void Execute(std::function<void()> action, float intervalTime, const std::string& key, bool isOnce, float dealyTime);
    engine::Routine AddEvent(std::function<void()> action, float intervalTime, std::string key, bool isOnce, float dealyTime);
    void RemoveKey(const std::string& key);

    // The screen-size rule of the canvas's match factor: 0 matches the reference width, 1 the height.
    static float MatchFactorFor(int screenWidth, int screenHeight);

protected:
    void Awake() override;
    void Update() override;

private:
    void OpenPanel(const std::string& templateName, engine::Handle<engine::GameObject>& obj);
};

// One toast of the tools canvas: it stays a moment and then removes itself.
class TKBToast : public engine::Component {
public:
    static constexpr double kShowSeconds = 2.0;  // real time, so toasts also leave a paused game

    void DestroySelf();

protected:
    void Start() override;

private:
    engine::Routine Display();
};
