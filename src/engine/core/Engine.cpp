// The frame loop, object creation and destruction, templates, scenes and messages by name.
#include "engine/core/Engine.h"

#include "engine/platform/Log.h"
#include "engine/platform/QuitSignals.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Live engines, newest last: the newest is the current one, and an older one is current again once
// the newer is gone (a test making a second engine must not leave the first without Current()).
std::vector<Engine*>& LiveEngines() {
    // Built on first use, so an engine constructed during static initialisation still finds the
    // list ready.
    static std::vector<Engine*> engines;
    return engines;
}
// A destroy hook may destroy more objects; these passes bound the chain within one frame.
constexpr int kMaxDestroyPasses = 16;
}  // namespace

Engine::Engine() { LiveEngines().push_back(this); }

Engine::~Engine() {
    // Objects go first (their destruction hooks may still use services), then services, newest first.
    for (auto& r : roots_) Destroy(r.get());
    // Runs the hooks while the services still exist. Whatever the bounded passes leave over is
    // freed by the clear below without hooks.
    RunDeferredDestroys();
    roots_.clear();
    components_.clear();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    // Erased by value, not popped, because engines may be destroyed in an order other than the
    // reverse of their making.
    std::erase(LiveEngines(), this);
}

Engine* Engine::Current() { return LiveEngines().empty() ? nullptr : LiveEngines().back(); }

// Needs a live engine: with none, Current() is null and must not be dereferenced. Callers that may
// run without an engine test Current() instead.
Engine& Engine::Get() { return *Current(); }

void Engine::SetTimeScale(double scale) { time_.timeScale = std::isfinite(scale) && scale > 0 ? scale : 0; }

void Engine::SetMaximumDeltaTime(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        Log::ErrorF("maximum frame time must be a positive number of seconds, not {}", seconds);
        return;
    }
    time_.maximumDeltaTime = seconds;
}

bool Engine::QuitRequested() const { return quitRequested_ || QuitSignals::Received() != 0; }

void Engine::StepAfterIdle(double unscaledSeconds) {
    const double cap = time_.maximumDeltaTime;
    // Lifts the cap for this one step so that the idle time counts in full. With a cap of 0.1 and
    // 2 s of idling, deltaTime becomes 2 times the scale, where a plain Step would give 0.1 times
    // the scale.
    time_.maximumDeltaTime = std::max(cap, unscaledSeconds);
    Step(unscaledSeconds);
    time_.maximumDeltaTime = cap;
}

void Engine::Step(double unscaledSeconds) {
    // The phases share member batches such as startBatch_ and messageBatch_; a nested step would
    // swap them while the outer one is still walking them.
    if (inFrame_) {
        Log::Error("a frame was stepped from inside a frame; ignored");
        return;
    }
    // A bad duration becomes a frame of zero length: every phase still runs and frameCount still
    // rises, but no time passes.
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
    inFrame_ = true;
    time_.unscaledDeltaTime = unscaledSeconds;
    time_.unscaledTime += unscaledSeconds;
    // The cap applies before the scale: 0.5 s with a cap of 0.1 and a scale of 2 gives a deltaTime
    // of 0.2, while unscaledTime moves by the whole 0.5.
    time_.deltaTime = std::min(unscaledSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    // Cleared before the phases run, so a request made during this frame survives and asks for
    // another one.
    frameRequested_ = false;
    wakeAt_ = std::numeric_limits<double>::infinity();  // asked again by whatever still counts down

    // Messages come before the starts, so a component that a handler creates and enables can start
    // and update in this same frame.
    DeliverMessages();
    RunHooks(Phase::Input);
    RunStarts();
    RunUpdates();
    RunHooks(Phase::Routines);
    RunHooks(Phase::Tweens);
    RunHooks(Phase::LateUpdate);
    RunHooks(Phase::Render);
    dirty_ = false;  // drawn as it stands; what changes from here on waits for the next frame
    RunHooks(Phase::EndOfFrame);
    // Destroys come before the scene load and after the last hooks, so pointers taken during the
    // phases stay valid until here.
    RunDeferredDestroys();
    RunPendingSceneLoad();
    inFrame_ = false;
}

void Engine::RunHooks(Phase phase) {
    auto& list = hooks_[static_cast<size_t>(phase)];
    for (size_t i = 0; i < list.size(); ++i) list[i]();
}

void Engine::AddPhaseHook(Phase phase, std::function<void()> hook) {
    // Hooks of one phase run in the order they were added.
    hooks_[static_cast<size_t>(phase)].push_back(std::move(hook));
}

void Engine::AddWakeQuery(std::function<double()> q) { wakeQueries_.push_back(std::move(q)); }

void Engine::RequestFrameIn(double seconds) {
    if (std::isnan(seconds)) return;
    // Keeps the earliest request, as a moment on the unscaled clock so that the time scale cannot
    // delay it. At 10 s, requests for 3 and then 0.5 leave wakeAt_ at 10.5; a negative delay
    // counts as now.
    wakeAt_ = std::min(wakeAt_, time_.unscaledTime + std::max(seconds, 0.0));
}

double Engine::SecondsUntilNextFrameNeeded() const {
    // This work is only picked up inside a step, so waiting for input or a timer would leave it
    // undone.
    if (frameRequested_ || dirty_ || pendingScene_ >= 0 || !startQueue_.empty() || !destroyQueue_.empty() ||
        !componentDestroyQueue_.empty())
        return 0;
    {
        std::lock_guard lock(messageMutex_);
        if (!messages_.empty()) return 0;
    }
    // Counted from the last step, since unscaledTime moves only there; the caller has to subtract
    // the time passed since. Without requests this is infinity, and the queries below may still
    // shorten it.
    double best = wakeAt_ - time_.unscaledTime;
    for (const auto& q : wakeQueries_) best = std::min(best, q());
    return best < 0 ? 0 : best;
}

// --- objects -------------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    // The parent's child list or roots_ takes ownership; the pointer returned is only a view of
    // the object.
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = owned.get();
    if (parent != nullptr) {
        raw->parent_ = parent;
        if (parent->destroying_) raw->destroying_ = true;  // made under a dying parent: dies with it
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    RequestFrame();
    return raw;
}

void Engine::Destroy(GameObject* object) {
    // Destroying twice is harmless: the second call finds the mark, or the ended lifetime, and
    // queues nothing.
    if (object == nullptr || object->destroying_ || !object->lifetime_.Alive()) return;
    object->MarkDestroying();
    // Only queued here. Hooks and freeing wait for RunDeferredDestroys, so code further up the
    // call stack can go on using the object.
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->destroying_ || !component->lifetime_.Alive()) return;
    component->destroying_ = true;
    if (component->gameObject_ != nullptr) component->gameObject_->ForgetFound();
    componentDestroyQueue_.emplace_back(component);
}

namespace {
// Depth first in child order; destroyed objects are absent, inactive branches only when asked for.
GameObject* FindBelow(const GameObject& o, std::string_view name, bool includeInactive) {
    for (const auto& child : o.children()) {
        // Skipping a child skips its whole branch, so an active object under an inactive one is
        // not found by the plain search.
        if (child->IsDestroying() || (!includeInactive && !child->activeSelf())) continue;
        if (child->name() == name) return child.get();
        if (auto* found = FindBelow(*child, name, includeInactive)) return found;
    }
    return nullptr;
}

GameObject* FindInTree(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view name,
                       bool includeInactive) {
    // All roots are compared before any branch is entered: a later root named A wins over a child
    // named A under the first root.
    for (const auto& r : roots)
        if (!r->IsDestroying() && (includeInactive || r->activeSelf()) && r->name() == name) return r.get();
    for (const auto& r : roots) {
        if (r->IsDestroying() || (!includeInactive && !r->activeSelf())) continue;
        if (auto* found = FindBelow(*r, name, includeInactive)) return found;
    }
    return nullptr;
}

int CountTree(const GameObject& o) {
    // Inactive objects count, and so do those marked for destruction but not yet removed.
    int n = 1;
    for (const auto& c : o.children()) n += CountTree(*c);
    return n;
}
}  // namespace

GameObject* Engine::Find(std::string_view name) const { return FindInTree(roots_, name, false); }

GameObject* Engine::FindIncludingInactive(std::string_view name) const { return FindInTree(roots_, name, true); }

int Engine::ObjectCount() const {
    int n = 0;
    for (const auto& r : roots_) n += CountTree(*r);
    return n;
}

void Engine::QueueAwake(Component* c) { awakeQueue_.emplace_back(c); }

void Engine::QueueStart(Component* c) {
    // One entry per component, however often it is disabled and enabled before its start comes
    // round.
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
}

void Engine::EndBuild() {
    // Only the outermost scope wakes the batch; an inner one closing at depth 2 just leaves 1 and
    // returns, so Awake sees the finished tree.
    if (--buildDepth_ > 0) return;
    // Take the whole batch: a hook that builds another tree wakes that tree when its own scope closes,
    // so Instantiate returns an awake tree even when called from Awake.
    std::vector<Handle<Component>> batch;
    batch.swap(awakeQueue_);
    for (auto& h : batch) {
        Component* c = h.get();
        if (c == nullptr || c->awoken_ || c->destroying_) continue;
        GameObject* o = c->gameObject_;
        if (!o->activeInHierarchy()) continue;  // wakes when its object is first activated
        // Set before the call so that nothing Awake does, such as activating objects, can wake
        // this component again.
        c->awoken_ = true;
        c->Awake();
        // Checked afresh, since Awake may have disabled or destroyed the component or deactivated
        // its object. If Awake already caused OnEnable, DeliverEnable does nothing.
        if (c->enabled_ && !c->destroying_ && o->activeInHierarchy()) c->DeliverEnable();
    }
}

void Engine::RunStarts() {
    // Starts queued by a Start hook go into the emptied queue and run in the next frame, so this
    // loop always ends.
    startBatch_.swap(startQueue_);
    for (auto& h : startBatch_) {
        Component* c = h.get();
        if (c == nullptr) continue;
        // Cleared before the test below; otherwise a component skipped while disabled would be
        // refused by QueueStart when it is enabled later.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when enabled
        // Set before the call, so a component that switches itself off and on inside Start is not
        // queued for a second one.
        c->started_ = true;
        c->Start();
    }
    startBatch_.clear();
}

void Engine::RunUpdates() {
    // Components made during this loop wait for their start step; destroyed ones are skipped but stay
    // allocated until the end of the frame, so the raw pointers here stay valid.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Tested at each component's turn, so one that an earlier Update disabled in this frame is
        // already skipped.
        if (c->started_ && c->enabled_ && !c->destroying_ && c->gameObject_->activeInHierarchy()) c->Update();
    }
}

void Engine::DeliverMessages() {
    {
        // The lock covers only the swap. Handlers run without it, so they may call PostMessage;
        // what they post arrives in the next frame.
        std::lock_guard lock(messageMutex_);
        if (messages_.empty()) return;
        messageBatch_.swap(messages_);
    }
    for (const auto& m : messageBatch_) {
        if (SendMessage(m.object, m.method, m.argument)) continue;
        // The insertion succeeds once for each pair of object and method, so a message repeated
        // every frame warns a single time.
        if (unreceivedReported_.emplace(m.object, m.method).second)
            Log::WarningF("message {} for object {} has no receiver", m.method, m.object);
    }
    messageBatch_.clear();
}

bool Engine::SendMessage(std::string_view objectName, std::string_view method, const std::string& argument) {
    // Find sees active objects only, so a message to an inactive one counts as not received.
    GameObject* o = Find(objectName);
    if (o == nullptr) return false;
    Handle<GameObject> guard(o);
    bool handled = false;
    // Size and guard are read again each round, because a handler may add components or bring
    // about the object's end.
    for (size_t i = 0; guard && i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroying_) continue;
        // The call stands left of the ||, so every component gets the message even after one has
        // handled it. Disabled components are asked too.
        handled = c->ReceiveMessage(method, argument) || handled;
    }
    return handled;
}

void Engine::PostMessage(std::string objectName, std::string method, std::string argument) {
    // Guards against posts from other threads. No frame is requested here;
    // SecondsUntilNextFrameNeeded looks at the queue itself.
    std::lock_guard lock(messageMutex_);
    messages_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

void Engine::RunDeferredDestroys() {
    // A nested call would swap the batches being walked; what it would have handled is taken up by
    // the outer loop's next pass.
    if (inDestroyPass_) return;
    inDestroyPass_ = true;
    for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) break;
        // Swapped out first: destroys asked for by hooks land in the live queues and wait for the
        // next pass, or for the object half of this one.
        componentDestroyBatch_.swap(componentDestroyQueue_);
        for (auto& h : componentDestroyBatch_)
            if (Component* c = h.get()) DestroyComponentNow(c);
        componentDestroyBatch_.clear();
        destroyBatch_.swap(destroyQueue_);
        for (auto& h : destroyBatch_)
            if (GameObject* o = h.get()) DestroyNow(o);
        destroyBatch_.clear();
        // One sweep per pass; the dead stay allocated until here so the sweep can read their tokens.
        if (componentsDirty_) {
            std::erase_if(components_, [](Component* c) { return !c->lifetime_.Alive(); });
            componentsDirty_ = false;
        }
        componentGraveyard_.clear();
        graveyard_.clear();
    }
    inDestroyPass_ = false;
    if (!destroyQueue_.empty() || !componentDestroyQueue_.empty())
        Log::Warning("destroy hooks keep destroying objects; the rest waits for the next frame");
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* o = c->gameObject_;
    c->DeliverDisable();
    // A component that never woke gets no OnDestroy, so the hook can rely on Awake having run.
    if (c->awoken_ && !c->destroyDelivered_) {
        c->destroyDelivered_ = true;
        c->OnDestroy();
    }
    c->lifetime_.End();
    componentsDirty_ = true;
    auto& list = o->components_;
    o->ForgetFound();
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Kept, not freed: components_ still holds the raw pointer, and the sweep reads its
        // lifetime before the graveyard is emptied.
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Engine::CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    out.clear();
    out.push_back(root);
    // Breadth first, parents before children; the list grows while it is walked, hence the index.
    // A root R with children A and B, and C under A, gives R, A, B, C.
    for (size_t i = 0; i < out.size(); ++i)
        for (auto& child : out[i]->children_) out.push_back(child.get());
}

void Engine::DestroyNow(GameObject* object) {
    // Hooks first, for the whole subtree while every object is still in place: every disable hook,
    // then every destroy hook, as the tree leaves together.
    CollectSubtree(object, subtree_);
    for (size_t k = 0; k < subtree_.size(); ++k) {
        GameObject* o = subtree_[k];
        // Indexed with the size read each round, because a disable hook may add components to this
        // object.
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (Component* c = o->components_[i].get(); c->lifetime_.Alive()) c->DeliverDisable();
    }
    for (size_t k = 0; k < subtree_.size(); ++k) {
        GameObject* o = subtree_[k];
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (Component* c = o->components_[i].get(); c->awoken_ && c->lifetime_.Alive() && !c->destroyDelivered_) {
                c->destroyDelivered_ = true;
                c->OnDestroy();
            }
    }
    // Again: the hooks may have hung new children or components on the dying tree.
    CollectSubtree(object, subtree_);
    for (GameObject* o : subtree_) {
        o->destroying_ = true;
        // Ending every lifetime before anything is unlinked makes the sweep drop the whole
        // subtree. Children hung on by the hooks end here too, without hooks of their own.
        o->lifetime_.End();
        o->ForgetFound();
        for (auto& c : o->components_) {
            c->destroying_ = true;
            c->lifetime_.End();
        }
    }
    componentsDirty_ = true;

    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
    if (it != list.end()) {
        // One move is enough: the object owns its children, so the whole subtree goes with it.
        graveyard_.push_back(std::move(*it));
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
    // A copy, so the factory may register its own name again while it runs.
    auto factory = it->second;
    // Closes after the factory returns, so as the outermost scope it wakes the tree before the
    // caller gets the pointer.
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
    // A later request replaces an earlier one; the load happens at the end of a frame.
    pendingScene_ = index;
}

void Engine::RunPendingSceneLoad() {
    if (pendingScene_ < 0) return;
    const int index = pendingScene_;
    // Cleared before loading, so a LoadScene call made by the scene's own builder stays pending
    // for the next frame.
    pendingScene_ = -1;
    DoLoadScene(index);
}

void Engine::LoadSceneImmediate(int index) {
    if (!HasScene(index)) {
        Log::ErrorF("no scene with index {}", index);
        return;
    }
    // Loading here would destroy objects that running phases or hooks still use, or start a second
    // load inside the first.
    if (inFrame_ || inDestroyPass_ || loadingScene_) {
        Log::WarningF("scene {} asked to load immediately during a frame; it loads at the frame's end", index);
        pendingScene_ = index;
        return;
    }
    pendingScene_ = -1;  // this load is the newer request
    DoLoadScene(index);
}

void Engine::DoLoadScene(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) return;
    loadingScene_ = true;
    // Only the roots' flags are read: a child marked to stay still goes when its root does.
    for (auto& r : roots_)
        if (!r->dontDestroyOnLoad_) Destroy(r.get());
    // The old scene is torn down before the new one is built, and its destroy hooks still see the
    // old scene as active.
    RunDeferredDestroys();
    activeScene_ = index;
    auto build = it->second.build;
    {
        BuildScope scope(*this);
        build(*this);
    }
    // Invoked after the build scope has closed, so listeners find the scene's active objects
    // awake; their Start waits for a step.
    sceneLoaded.Invoke(index);
    loadingScene_ = false;
    RequestFrame();
}

// --- manual clock -------------------------------------------------------------------------------------

void ManualClock::Step() { engine_.Step(frame_); }
void ManualClock::Step(double seconds) { engine_.Step(seconds); }
void ManualClock::Advance(double seconds) {
    // Written as a negation so that a NaN frame length is refused along with zero and negative
    // ones.
    if (!(frame_ > 0) || !std::isfinite(seconds)) {
        Log::ErrorF("cannot advance {} s in frames of {} s", seconds, frame_);
        return;
    }
    // Whole frames; a tiny epsilon keeps 0.5 s at 60 Hz from needing a 31st frame.
    const int frames = static_cast<int>(std::ceil(seconds / frame_ - 1e-9));
    // Time is rounded up to whole frames: 0.51 s at 60 Hz is 30.6 frames and runs 31. Zero or
    // negative seconds run none.
    Frames(frames);
}
void ManualClock::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(frame_);
}

}  // namespace engine
