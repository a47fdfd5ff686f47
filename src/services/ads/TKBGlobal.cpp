// The facade's operations, each finding the manager or the tools canvas of the moment.
#include "services/ads/TKBGlobal.h"

#include "services/ads/TKBAdPlatform.h"
#include "services/ads/TKBTools.h"
#include "services/ads/TKBVessaAdManager.h"
#include "engine/core/Engine.h"
#include "engine/routine/RoutineRunner.h"

namespace TKBAdManager {

// Looks up the running engine on every call and, through it, the ad manager or the tools canvas;
// no pointer is kept between calls. When either is absent, requests are dropped quietly and
// queries answer with nullptr, NONE or false. The manager held by TKBAdPlatform is preferred, and
// a search of the engine is the fallback. The same service carries the flag that limits manager
// creation to once per engine.
TKBVessaAdManager* TKBGlobal::Manager() {
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) return nullptr;
    if (auto* platform = e->FindService<TKBAdPlatform>())
        if (auto* started = dynamic_cast<TKBVessaAdManager*>(platform->manager.get()); started && !started->IsDestroying())
            return started;
    return e->FindComponent<TKBVessaAdManager>(true);
}

TKBTools* TKBGlobal::Tools() {
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) return nullptr;
    // Searched by name with inactive objects included, so a switched-off tools canvas is still
    // found.
    engine::GameObject* o = e->FindIncludingInactive("TKBTools");
    return o ? o->GetComponent<TKBTools>() : nullptr;
}

// Without a manager neither callback runs, yet the chain continues.
TKBResolve& TKBResolve::CallAds(const std::string& key, std::function<void()> callBack, std::function<void()> failCallBack) {
    if (auto* m = TKBGlobal::Manager()) m->ShowAD(key, std::move(callBack), std::move(failCallBack));
    return *this;
}

TKBResolve& TKBResolve::CallRefreshBanner(const std::string& key, bool isShow) {
    if (auto* m = TKBGlobal::Manager()) m->SetShowBannerAble(key, isShow);
    return *this;
}

// NONE is also the answer when there is no manager, so callers cannot tell the two cases apart.
TKBType::Channel TKBGlobal::GetChannel() {
    auto* m = Manager();
    return m ? m->channel : TKBType::Channel::NONE;
}

void TKBGlobal::MoreGame() {
    if (auto* m = Manager()) m->ShowMoreGame();
}

bool TKBGlobal::IsRewardAdAvaliable(const std::string& key) {
    auto* m = Manager();
    return m != nullptr && m->IsRewardAdAvaliable(key);
}

void TKBGlobal::ShowToast(const std::string& msg) {
    if (auto* m = Manager()) m->ShowToast(msg);
}

// AddEvent builds the routine and the tools component runs it. The fourth argument is the only
// difference from ScheduleOnce: false repeats, true fires once.
void TKBGlobal::Schedule(const std::string& key, std::function<void()> action, float intervalTime, float dealyTime) {
    if (auto* tools = Tools()) engine::StartRoutine(tools, tools->AddEvent(std::move(action), intervalTime, key, false, dealyTime));
}

void TKBGlobal::ScheduleOnce(const std::string& key, std::function<void()> action, float intervalTime, float dealyTime) {
    if (auto* tools = Tools()) engine::StartRoutine(tools, tools->AddEvent(std::move(action), intervalTime, key, true, dealyTime));
}

void TKBGlobal::CancelSchedule(const std::string& key) {
    if (auto* tools = Tools()) tools->RemoveKey(key);
}

bool TKBInit::isInit() {
    engine::Engine* e = engine::Engine::Current();
    return e != nullptr && e->Service<TKBAdPlatform>().managerCreated;
}

void TKBInit::AdManageInit() {
    if (engine::Engine* e = engine::Engine::Current()) AdManageInit(*e);
}

void TKBInit::AdManageInit(engine::Engine& engine) {
    auto& platform = engine.Service<TKBAdPlatform>();
    if (platform.managerCreated) return;
    // Raised before Instantiate, so a call arriving while the template is being made returns
    // early.
    platform.managerCreated = true;
    if (engine::GameObject* o = engine.Instantiate("TKBVessaAdMananger")) o->SetName("TKBVessaAdMananger");
}

}  // namespace TKBAdManager

void AdmobController::SetIsBannerVisible(bool value) {
    // Stored before the event fires, so a listener that asks IsBannerVisible() gets the new value.
    // Listeners are also called when the value has not changed.
    isBannerVisible_ = value;
    onBannerChanged.Invoke(value);
}
