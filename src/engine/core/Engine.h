// The engine: owns the object tree, runs the frame in a fixed order, loads scenes, builds templates,
// delivers messages by name, and hosts the services (routines, tweens, input, rendering, audio).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

#include <array>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// The steps of one frame that services hook into, in the order they run. The engine itself runs the
// host messages, pending starts, per-frame steps, deferred destroys and the pending scene load.
enum class Phase {
    Input,       // after host messages: pointer and key events routed
    Routines,    // after the per-frame steps: timed routines resumed
    Tweens,      // tweens stepped and completed
    LateUpdate,  // layout and anything that must see this frame's motion
    Render,      // draw submission
    EndOfFrame,  // routines waiting for the end of the frame
};
inline constexpr int kPhaseCount = static_cast<int>(Phase::EndOfFrame) + 1;

// A subsystem that lives as long as the engine (created on first use through Engine::Service).
class EngineService {
public:
    virtual ~EngineService() = default;
};

using TemplateFactory = std::function<GameObject*(Engine&, GameObject* parent)>;
using SceneBuilder = std::function<void(Engine&)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. Game code reaches the engine through its objects; this is for the static
    // facades the game's design names (Time, scene loading, settings) and is null when none runs.
    // With several alive (tests), the newest.
    static Engine* Current();
    static Engine& Get();

    // --- time ---------------------------------------------------------------------------------------
    const Time& time() const { return time_; }
    void SetTimeScale(double scale);
    double timeScale() const { return time_.timeScale; }
    // The longest real frame that game time follows (default a third of a second).
    void SetMaximumDeltaTime(double seconds);
    // Runs one frame that lasted `unscaledSeconds` of real time.
    void Step(double unscaledSeconds);
    // One frame after the window waited because no frame was needed (SecondsUntilNextFrameNeeded):
    // nothing stalled, so game time follows the whole wait instead of stopping at maximumDeltaTime.
    void StepAfterIdle(double unscaledSeconds);
    bool InFrame() const { return inFrame_; }

    // --- objects --------------------------------------------------------------------------------------
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroys at the end of the frame with its subtree as it stands now (a child moved away later still
    // dies, one moved under it dies too); handles read absent from then on.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // The first active object with this name (roots first, then depth first), or nullptr.
    GameObject* Find(std::string_view name) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& r : roots_)
            if (includeInactive || r->activeSelf())
                if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    int ObjectCount() const;

    // Until the outermost scope closes, new components wait with their creation hooks, so that a
    // template or scene builder can finish the whole tree (and set fields) before anything wakes.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }
        ~BuildScope() { engine_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    // --- templates ------------------------------------------------------------------------------------
    void RegisterTemplate(std::string name, TemplateFactory factory);
    bool HasTemplate(std::string_view name) const;
    // Builds a named template under `parent`; nullptr (and one log line) when the name is unknown.
    GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);

    // --- scenes ---------------------------------------------------------------------------------------
    void RegisterScene(int index, std::string name, SceneBuilder builder);
    bool HasScene(int index) const { return scenes_.count(index) != 0; }
    // Loads at the end of this frame (or at the next frame's end when called outside a frame). Asked
    // again before then, the last request wins: the scene the player tapped last is the one shown.
    void LoadScene(int index);
    // Loads now; for start-up and tests outside a frame. Inside a frame (or from a hook of a load or a
    // destroy pass) objects still being stepped would vanish under the loop, so it is deferred to the
    // frame's end like LoadScene, with a warning.
    void LoadSceneImmediate(int index);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;
    bool SceneLoadPending() const { return pendingScene_ >= 0; }
    Event<int> sceneLoaded;  // raised after the new scene's creation hooks, before its start steps

    // --- messages -------------------------------------------------------------------------------------
    // Delivers now to every component of the first active object with this name that answers `method`.
    bool SendMessage(std::string_view objectName, std::string_view method, const std::string& argument = {});
    // Thread-safe: queued and delivered at the start of the next frame.
    void PostMessage(std::string objectName, std::string method, std::string argument);

    // --- services and phase hooks ------------------------------------------------------------------------
    template <class S>
    S& Service() {
        auto key = std::type_index(typeid(S));
        auto it = services_.find(key);
        if (it == services_.end()) {
            auto owned = std::make_unique<S>(*this);
            S* raw = owned.get();
            serviceOrder_.push_back(key);
            services_.emplace(key, std::move(owned));
            return *raw;
        }
        return static_cast<S&>(*it->second);
    }
    template <class S>
    S* FindService() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    // A hook added while its phase runs joins that same run.
    void AddPhaseHook(Phase phase, std::function<void()> hook);

    // Idle support for windowed play: seconds until some service needs a frame (0: now, a large value:
    // nothing pending until input). Services register a query each.
    void AddWakeQuery(std::function<double()> secondsUntilNeeded);
    double SecondsUntilNextFrameNeeded() const;
    // Asks for at least one more frame (something changed that must be drawn).
    void RequestFrame() { frameRequested_ = true; }
    // Asks that the next frame come no later than `seconds` of real time from the current one: for a
    // per-frame step that counts time down itself instead of waiting in a routine or a Timer, which
    // asks again in every frame it still counts. The soonest request of a frame wins.
    void RequestFrameIn(double seconds);
    // Something drawn changed (the setters of pictures, texts, colours, rectangles, transforms and
    // activity say so). Before this frame's drawing it is drawn with the frame; after it (end-of-frame
    // work, destroys, a scene load) or between frames, another frame is needed to show it.
    void MarkDirty() { dirty_ = true; }

    // --- application ------------------------------------------------------------------------------------
    void Quit() { quitRequested_ = true; }
    // Also after a quit signal (QuitSignals), once they are caught.
    bool QuitRequested() const;

private:
    friend class GameObject;
    friend class Component;

    void EndBuild();
    void QueueAwake(Component* c);
    void QueueStart(Component* c);
    void RegisterComponent(Component* c) { components_.push_back(c); }
    void RunStarts();
    void RunUpdates();
    void DeliverMessages();
    void RunDeferredDestroys();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void RunPendingSceneLoad();
    void DoLoadScene(int index);
    void RunHooks(Phase phase);
    static void CollectSubtree(GameObject* root, std::vector<GameObject*>& out);

    Time time_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool frameRequested_ = true;
    bool dirty_ = false;
    double wakeAt_ = std::numeric_limits<double>::infinity();  // real time of the soonest RequestFrameIn
    int buildDepth_ = 0;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // every live component, for the per-frame step
    std::vector<Handle<Component>> awakeQueue_;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    // The frame's working lists, kept between frames so a steady frame allocates nothing.
    std::vector<Handle<Component>> startBatch_;
    std::vector<Handle<GameObject>> destroyBatch_;
    std::vector<Handle<Component>> componentDestroyBatch_;
    std::vector<GameObject*> subtree_;
    // Destroyed this pass; freed once components_ no longer lists them.
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    bool componentsDirty_ = false;
    bool inDestroyPass_ = false;
    bool loadingScene_ = false;

    struct SceneEntry {
        std::string name;
        SceneBuilder build;
    };
    std::map<int, SceneEntry> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::map<std::string, TemplateFactory, std::less<>> templates_;

    struct Message {
        std::string object, method, argument;
    };
    mutable std::mutex messageMutex_;
    std::vector<Message> messages_;
    std::vector<Message> messageBatch_;
    std::set<std::pair<std::string, std::string>, std::less<>> unreceivedReported_;  // logged once each

    std::map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<std::type_index> serviceOrder_;
    // Deques: a hook that creates a service adds hooks while its own list runs, and must not move.
    std::array<std::deque<std::function<void()>>, kPhaseCount> hooks_;
    std::vector<std::function<double()>> wakeQueries_;
};

}  // namespace engine
