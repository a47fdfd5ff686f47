// The frame loop, object creation and destruction, templates, scenes and messages by name.
#include "engine/core/Engine.h"

#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <limits>
#include <set>

namespace engine {
namespace {
Engine* g_current = nullptr;
// A destroy hook may destroy more objects; these passes bound the chain within one frame.
constexpr int kMaxDestroyPasses = 16;
}  // namespace

Engine::Engine() { g_current = this; }

Engine::~Engine() {
    // Objects go first (their destruction hooks may still use services), then services, newest first.
    for (auto& r : roots_) Destroy(r.get());
    RunDeferredDestroys();
    roots_.clear();
    components_.clear();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

Engine& Engine::Get() { return *g_current; }

void Engine::SetTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }

void Engine::Step(double unscaledSeconds) {
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    inFrame_ = true;
    time_.unscaledDeltaTime = unscaledSeconds;
    time_.unscaledTime += unscaledSeconds;
    time_.deltaTime = std::min(unscaledSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    frameRequested_ = false;

    DeliverMessages();
    RunHooks(Phase::Input);
    RunStarts();
    RunUpdates();
    RunHooks(Phase::Routines);
    RunHooks(Phase::Tweens);
    RunHooks(Phase::LateUpdate);
    RunHooks(Phase::Render);
    RunHooks(Phase::EndOfFrame);
    RunDeferredDestroys();
    RunPendingSceneLoad();
    inFrame_ = false;
}

void Engine::RunHooks(Phase phase) {
    auto it = hooks_.find(phase);
    if (it == hooks_.end()) return;
    for (size_t i = 0; i < it->second.size(); ++i) it->second[i]();
}

void Engine::AddPhaseHook(Phase phase, std::function<void()> hook) { hooks_[phase].push_back(std::move(hook)); }

void Engine::AddWakeQuery(std::function<double()> q) { wakeQueries_.push_back(std::move(q)); }

double Engine::SecondsUntilNextFrameNeeded() const {
    if (frameRequested_ || pendingScene_ >= 0 || !startQueue_.empty() || !destroyQueue_.empty()) return 0;
    {
        std::lock_guard lock(const_cast<std::mutex&>(messageMutex_));
        if (!messages_.empty()) return 0;
    }
    double best = std::numeric_limits<double>::infinity();
    for (const auto& q : wakeQueries_) best = std::min(best, q());
    return best < 0 ? 0 : best;
}

// --- objects -------------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = owned.get();
    if (parent != nullptr) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    RequestFrame();
    return raw;
}

void Engine::Destroy(GameObject* object) {
    if (object == nullptr || object->destroying_ || !object->lifetime_.Alive()) return;
    object->MarkDestroying();
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->destroying_ || !component->lifetime_.Alive()) return;
    component->destroying_ = true;
    componentDestroyQueue_.emplace_back(component);
}

GameObject* Engine::Find(std::string_view name) const {
    for (const auto& r : roots_) {
        if (!r->activeSelf_ || r->destroying_) continue;
        if (r->name_ == name) return r.get();
    }
    // Depth first below the roots, skipping inactive branches.
    std::vector<const GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if ((*it)->activeSelf_ && !(*it)->destroying_) stack.push_back(it->get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (o->parent_ != nullptr && o->name_ == name) return const_cast<GameObject*>(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if ((*it)->activeSelf_ && !(*it)->destroying_) stack.push_back(it->get());
    }
    return nullptr;
}

GameObject* Engine::FindIncludingInactive(std::string_view name) const {
    for (const auto& r : roots_) {
        if (r->destroying_) continue;
        if (r->name_ == name) return r.get();
        if (auto* f = r->FindInDescendants(name)) return f;
    }
    return nullptr;
}

int Engine::ObjectCount() const {
    int n = 0;
    std::vector<const GameObject*> stack;
    for (const auto& r : roots_) stack.push_back(r.get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        ++n;
        for (const auto& c : o->children_) stack.push_back(c.get());
    }
    return n;
}

void Engine::QueueAwake(Component* c) { awakeQueue_.emplace_back(c); }

void Engine::QueueStart(Component* c) {
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
}

void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Hooks may create more objects; those join the queue and wake in the same pass.
    for (size_t i = 0; i < awakeQueue_.size(); ++i) {
        Component* c = awakeQueue_[i].get();
        if (c == nullptr || c->awoken_ || c->destroying_) continue;
        GameObject* o = c->gameObject_;
        if (!o->activeInHierarchy()) continue;  // wakes when its object is first activated
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !c->destroying_ && o->activeInHierarchy()) {
            c->OnEnable();
            if (!c->started_) QueueStart(c);
        }
    }
    awakeQueue_.clear();
}

void Engine::RunStarts() {
    std::vector<Handle<Component>> queue;
    queue.swap(startQueue_);
    for (auto& h : queue) {
        Component* c = h.get();
        if (c == nullptr) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when enabled
        c->started_ = true;
        c->Start();
    }
}

void Engine::RunUpdates() {
    // Components made during this loop wait for their start step; destroyed ones are skipped but stay
    // allocated until the end of the frame, so the raw pointers here stay valid.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->enabled_ && !c->destroying_ && c->gameObject_->activeInHierarchy()) c->Update();
    }
}

void Engine::DeliverMessages() {
    std::vector<Message> batch;
    {
        std::lock_guard lock(messageMutex_);
        batch.swap(messages_);
    }
    static std::set<std::pair<std::string, std::string>> reported;
    for (const auto& m : batch) {
        if (SendMessage(m.object, m.method, m.argument)) continue;
        if (reported.emplace(m.object, m.method).second)
            Log::WarningF("message {} for object {} has no receiver", m.method, m.object);
    }
}

bool Engine::SendMessage(std::string_view objectName, std::string_view method, const std::string& argument) {
    GameObject* o = Find(objectName);
    if (o == nullptr) return false;
    Handle<GameObject> guard(o);
    bool handled = false;
    for (size_t i = 0; guard && i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroying_) continue;
        handled = c->ReceiveMessage(method, argument) || handled;
    }
    return handled;
}

void Engine::PostMessage(std::string objectName, std::string method, std::string argument) {
    std::lock_guard lock(messageMutex_);
    messages_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

void Engine::RunDeferredDestroys() {
    for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
        std::vector<Handle<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& h : comps)
            if (Component* c = h.get()) DestroyComponentNow(c);
        std::vector<Handle<GameObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& h : objs)
            if (GameObject* o = h.get()) DestroyNow(o);
    }
    if (!destroyQueue_.empty() || !componentDestroyQueue_.empty())
        Log::Warning("destroy hooks keep destroying objects; the rest waits for the next frame");
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* o = c->gameObject_;
    if (c->awoken_) {
        if (c->enabled_ && o->activeInHierarchy()) c->OnDisable();
        c->OnDestroy();
    }
    c->lifetime_.End();
    std::erase(components_, c);
    auto& list = o->components_;
    list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
}

void Engine::DestroyNow(GameObject* object) {
    // Hooks first, for the whole subtree, while every object is still in place.
    std::vector<GameObject*> subtree;
    subtree.push_back(object);
    for (size_t i = 0; i < subtree.size(); ++i)
        for (auto& child : subtree[i]->children_) subtree.push_back(child.get());
    for (GameObject* o : subtree) {
        const bool active = o->activeInHierarchy();
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->awoken_ || !c->lifetime_.Alive()) continue;
            if (active && c->enabled_) c->OnDisable();
            c->OnDestroy();
        }
    }
    for (GameObject* o : subtree) {
        o->lifetime_.End();
        for (auto& c : o->components_) c->lifetime_.End();
    }
    std::erase_if(components_, [](Component* c) { return !c->lifetime_.Alive(); });

    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
    if (it != list.end()) {
        std::unique_ptr<GameObject> doomed = std::move(*it);
        list.erase(it);
    }
    RequestFrame();
}

// --- templates ----------------------------------------------------------------------------------------

void Engine::RegisterTemplate(std::string name, TemplateFactory factory) { templates_[std::move(name)] = std::move(factory); }

bool Engine::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject* Engine::Instantiate(std::string_view name, GameObject* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::ErrorF("no template named {}", name);
        return nullptr;
    }
    auto factory = it->second;
    BuildScope scope(*this);
    return factory(*this, parent);
}

// --- scenes -------------------------------------------------------------------------------------------

void Engine::RegisterScene(int index, std::string name, SceneBuilder builder) {
    scenes_[index] = {std::move(name), std::move(builder)};
}

std::string Engine::activeSceneName() const {
    auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? std::string{} : it->second.name;
}

void Engine::LoadScene(int index) {
    if (!HasScene(index)) {
        Log::ErrorF("no scene with index {}", index);
        return;
    }
    pendingScene_ = index;
}

void Engine::RunPendingSceneLoad() {
    if (pendingScene_ < 0) return;
    const int index = pendingScene_;
    pendingScene_ = -1;
    LoadSceneImmediate(index);
}

void Engine::LoadSceneImmediate(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        Log::ErrorF("no scene with index {}", index);
        return;
    }
    for (auto& r : roots_)
        if (!r->dontDestroyOnLoad_) Destroy(r.get());
    RunDeferredDestroys();
    activeScene_ = index;
    auto build = it->second.build;
    {
        BuildScope scope(*this);
        build(*this);
    }
    sceneLoaded.Invoke(index);
    RequestFrame();
}

// --- manual clock -------------------------------------------------------------------------------------

void ManualClock::Step() { engine_.Step(frame_); }
void ManualClock::Step(double seconds) { engine_.Step(seconds); }
void ManualClock::Advance(double seconds) {
    // Whole frames; a tiny epsilon keeps 0.5 s at 60 Hz from needing a 31st frame.
    const int frames = static_cast<int>(std::ceil(seconds / frame_ - 1e-9));
    Frames(frames);
}
void ManualClock::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(frame_);
}

}  // namespace engine
