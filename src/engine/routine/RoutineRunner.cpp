// Resuming routines when their waits are due, and ending them with their owners.
#include "engine/routine/RoutineRunner.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

// Game time is a running sum of frame times, so 30 frames of 1/60 s may fall a hair short of 0.5 s.
constexpr double kTimeEpsilon = 1e-9;

// Rethrowing is how the exception's type is reached, since an exception_ptr cannot be inspected
// directly. The pointer must not be null; Resume tests it before calling.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace

// The run state of one started routine and the child routines it awaits.
struct RoutineTask {
    RoutineRunner* runner = nullptr;
    uint64_t id = 0;
    Handle<GameObject> object;
    Handle<Component> component;  // set when a component owns the routine; it then ends with either
    bool ownedByComponent = false;
    Routine root;
    coro::coroutine_handle<> leaf;  // the innermost frame, suspended on `wait`
    RoutineWaitKind wait = RoutineWaitKind::None;
    double until = 0;     // game or real seconds, by the wait kind
    int64_t since = 0;    // frame the wait was entered in
    // True only while Resume is inside the coroutine. A frame must not be destroyed while it
    // executes, so End checks this flag first.
    bool running = false;
    bool stopRequested = false;
    bool ended = false;

    bool OwnerAlive() const;
    void Suspend(coro::coroutine_handle<> frame, RoutineWaitKind kind, double seconds);
};

void RoutineWaitAwaiter::await_suspend(coro::coroutine_handle<> frame) const noexcept {
    task->Suspend(frame, kind, seconds);
}

// Asked anew at each use, so a routine counts as ownerless as soon as its object or owning
// component starts being destroyed, even before the sweep ends it.
bool RoutineTask::OwnerAlive() const {
    const GameObject* o = object.get();
    if (o == nullptr || o->IsDestroying()) return false;
    if (!ownedByComponent) return true;
    const Component* c = component.get();
    return c != nullptr && !c->IsDestroying();
}

void RoutineTask::Suspend(coro::coroutine_handle<> frame, RoutineWaitKind kind, double seconds) {
    const Time& t = runner->engine_.time();
    // Written as a negation so that NaN, which fails every comparison, lands here along with
    // negative waits.
    if (!(seconds >= 0)) {
        if (std::isnan(seconds)) Log::Warning("routine wait of NaN seconds; waiting one frame");
        seconds = 0;
    }
    // With nested children this is the child's frame, so the next Resume continues there directly
    // instead of going through the root.
    leaf = frame;
    wait = kind;
    // Due compares this with the current frame. A wait of 0 seconds entered in frame 10 has
    // already reached its time, yet resumes in frame 11 at the earliest.
    since = t.frameCount;
    until = kind == RoutineWaitKind::GameSeconds ? t.time + seconds
            : kind == RoutineWaitKind::RealSeconds ? t.unscaledTime + seconds
                                                   : 0;
}

RoutineRunner::RoutineRunner(Engine& engine) : engine_(engine) {
    engine_.AddPhaseHook(Phase::Routines, [this] { ResumeDue(false); });
    engine_.AddPhaseHook(Phase::EndOfFrame, [this] { ResumeDue(true); });
    engine_.AddWakeQuery([this] { return SecondsUntilDue(); });
}

RoutineRunner::~RoutineRunner() {
    // Frames are destroyed here, oldest first; their locals' destructors may still reach this runner.
    ++sweepDepth_;
    // The size is read again on each pass because a local's destructor may start a routine, which
    // appends a task that must be torn down too.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask* t = tasks_[i].get();
        t->ended = true;
        // Moving the root out leaves the task empty before the frame's locals are destroyed at the
        // end of this pass.
        Routine doomed = std::move(t->root);
    }
    tasks_.clear();
}

RoutineHandle RoutineRunner::Start(GameObject* owner, Routine routine) {
    if (owner == nullptr || !owner->lifetime().Alive()) {
        Log::Error("routine started without a live owner object; it does not run");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->object = Handle<GameObject>(owner);
    task->root = std::move(routine);
    return Launch(std::move(task));
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    if (owner == nullptr || !owner->lifetime().Alive() || owner->gameObject() == nullptr) {
        Log::Error("routine started without a live owner component; it does not run");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->object = Handle<GameObject>(owner->gameObject());
    task->component = Handle<Component>(owner);
    // Kept apart from the handle so that OwnerAlive can tell a component that is gone from a
    // routine that had none.
    task->ownedByComponent = true;
    task->root = std::move(routine);
    return Launch(std::move(task));
}

RoutineHandle RoutineRunner::Launch(std::unique_ptr<RoutineTask> owned) {
    if (!owned->root) return {};
    RoutineTask* task = owned.get();
    task->runner = this;
    // Incremented before use, so the first id is 1 and 0 stays free for the empty handle.
    task->id = ++nextId_;
    // Must be set before the first step, because each co_await in the body passes this pointer to
    // its awaiter. Child routines copy it from their parent.
    task->root.frame_.promise().task = task;
    task->leaf = task->root.frame_;
    // Listed before the first step runs, so a StopAll called from inside the body already finds
    // this task.
    tasks_.push_back(std::move(owned));
    const RoutineHandle handle{task->id};
    Resume(*task);
    return handle;
}

void RoutineRunner::Resume(RoutineTask& task) {
    task.running = true;
    task.wait = RoutineWaitKind::None;
    // Returns when some frame reaches a wait or the root finishes. A child that ends passes
    // control straight to its parent, so one call may run through several frames.
    task.leaf.resume();
    task.running = false;
    if (task.root.done()) {
        // A child's exception is rethrown in its parent by the co_await, so only one that escaped
        // the root body is left to log.
        if (auto error = task.root.frame_.promise().error) {
            const GameObject* o = task.object.get();
            Log::ErrorF("routine on {} ended by an exception: {}", o ? o->Path() : std::string("a destroyed object"),
                        Describe(error));
        }
        End(task);
        return;
    }
    // Carries out a stop that End put off during the step, and ends a routine whose step destroyed
    // its own owner.
    if (task.stopRequested || !task.OwnerAlive()) End(task);
}

void RoutineRunner::End(RoutineTask& task) {
    if (task.ended) return;
    if (task.running) {
        task.stopRequested = true;
        return;
    }
    // Marked before the frame is destroyed, so a destructor that calls back into Stop or StopAll
    // finds the task ended and returns early.
    task.ended = true;
    task.leaf = {};
    // The frame and any child it awaits are destroyed when this goes out of scope. The task itself
    // stays listed until a sweep erases it.
    Routine doomed = std::move(task.root);
}

bool RoutineRunner::Due(const RoutineTask& task, bool endOfFrame) const {
    if (task.ended || task.running) return false;
    // The frame number is not compared here, so a wait entered earlier in this frame resumes at
    // this frame's end.
    if (endOfFrame) return task.wait == RoutineWaitKind::EndOfFrame;
    const Time& t = engine_.time();
    if (t.frameCount <= task.since) return false;
    switch (task.wait) {
        case RoutineWaitKind::NextFrame: return true;
        case RoutineWaitKind::GameSeconds: return t.time + kTimeEpsilon >= task.until;
        case RoutineWaitKind::RealSeconds: return t.unscaledTime + kTimeEpsilon >= task.until;
        case RoutineWaitKind::EndOfFrame:
        case RoutineWaitKind::None: return false;
    }
    return false;
}

void RoutineRunner::ResumeDue(bool endOfFrame) {
    ++sweepDepth_;
    // Routines started during the sweep have already run their first step; they wait for later frames
    // (or, for end-of-frame waits entered now, for the next frame's end).
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.ended) continue;
        // Checked before the wait, so a routine with a long wait ends in the next sweep after its
        // owner goes.
        if (!task.OwnerAlive()) {
            End(task);
            continue;
        }
        if (!Due(task, endOfFrame)) continue;
        Resume(task);
        // After the frame's drawing: whatever the routine changed (a colour written straight into a
        // field, say) is drawn by the next frame.
        if (endOfFrame) engine_.MarkDirty();
    }
    // Only the outermost sweep erases, since removing tasks inside a nested one would shift the
    // indices the outer loop is using.
    if (--sweepDepth_ == 0) std::erase_if(tasks_, [](const auto& t) { return t->ended; });
}

RoutineTask* RoutineRunner::Find(RoutineHandle handle) const {
    if (!handle) return nullptr;
    for (const auto& t : tasks_)
        if (t->id == handle.id) return t->ended ? nullptr : t.get();
    return nullptr;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (RoutineTask* t = Find(handle)) End(*t);
}

void RoutineRunner::StopAll(GameObject* owner) {
    if (owner == nullptr) return;
    // Indexed rather than iterated, because End runs destructors that may start routines and make
    // the list reallocate.
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->object == owner) End(*tasks_[i]);
}

void RoutineRunner::StopAll(Component* owner) {
    if (owner == nullptr) return;
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->ownedByComponent && tasks_[i]->component == owner) End(*tasks_[i]);
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    const RoutineTask* t = Find(handle);
    // A routine stopped during its own step reports false at once, although its frame runs on to
    // the next wait.
    return t != nullptr && !t->stopRequested && t->OwnerAlive();
}

int RoutineRunner::RunningCount() const {
    return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) {
        return !t->ended && !t->stopRequested && t->OwnerAlive();
    }));
}

double RoutineRunner::SecondsUntilDue() const {
    const Time& t = engine_.time();
    double best = std::numeric_limits<double>::infinity();
    for (const auto& task : tasks_) {
        if (task->ended || task->stopRequested || !task->OwnerAlive()) continue;
        switch (task->wait) {
            case RoutineWaitKind::GameSeconds:
                // Converts game time to real time: 2 game seconds left at scale 0.5 are 4 real
                // seconds. At scale 0 the wait cannot come due, so it adds no limit.
                if (t.timeScale > 0) best = std::min(best, (task->until - t.time) / t.timeScale);
                break;
            case RoutineWaitKind::RealSeconds: best = std::min(best, task->until - t.unscaledTime); break;
            case RoutineWaitKind::NextFrame:
            case RoutineWaitKind::EndOfFrame:
            case RoutineWaitKind::None: return 0;
        }
    }
    // An overdue wait gives a negative remainder, which becomes 0; infinity passes through
    // unchanged.
    return std::max(best, 0.0);
}

// --- helpers through the owner's engine -------------------------------------------------------------------

RoutineHandle StartRoutine(GameObject* owner, Routine routine) {
    if (owner == nullptr) {
        Log::Error("routine started without an owner object; it does not run");
        return {};
    }
    return owner->engine().Service<RoutineRunner>().Start(owner, std::move(routine));
}

RoutineHandle StartRoutine(Component* owner, Routine routine) {
    if (owner == nullptr || owner->gameObject() == nullptr) {
        Log::Error("routine started without an owner component; it does not run");
        return {};
    }
    return owner->engine().Service<RoutineRunner>().Start(owner, std::move(routine));
}

void StopRoutine(RoutineHandle handle) {
    // A handle carries only an id, so the runner is reached through the current engine.
    if (Engine* e = Engine::Current())
        if (auto* r = e->FindService<RoutineRunner>()) r->Stop(handle);
}

bool IsRoutineRunning(RoutineHandle handle) {
    Engine* e = Engine::Current();
    auto* r = e ? e->FindService<RoutineRunner>() : nullptr;
    return r != nullptr && r->IsRunning(handle);
}

void StopAllRoutines(GameObject* owner) {
    if (owner == nullptr) return;
    if (auto* r = owner->engine().FindService<RoutineRunner>()) r->StopAll(owner);
}

void StopAllRoutines(Component* owner) {
    // An owner without a game object is turned away before its engine is asked for.
    if (owner == nullptr || owner->gameObject() == nullptr) return;
    if (auto* r = owner->engine().FindService<RoutineRunner>()) r->StopAll(owner);
}

}  // namespace engine
