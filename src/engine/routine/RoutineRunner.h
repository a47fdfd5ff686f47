// The routine service: starts routines on owner objects, resumes them when their waits are due, and
// ends them with their owners.
#pragma once

#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Component;
class RoutineRunner;
struct RoutineTask;  // the run state of one started routine, private to the runner

// Names one started routine for StopRoutine; stays valid (and harmless) after the routine ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A routine ends when its owner object, or the component that owns it, is destroyed (from the moment
// Destroy is called); hiding the owner does not pause it.
class RoutineRunner : public EngineService {
public:
    explicit RoutineRunner(Engine& engine);
    ~RoutineRunner() override;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait, as the engines this design follows do. A routine
    // that ends there still gets a handle. A missing owner is logged and the routine is dropped unrun.
    RoutineHandle Start(GameObject* owner, Routine routine);
    RoutineHandle Start(Component* owner, Routine routine);

    // A routine stopped from inside its own step ends when that step reaches its next wait.
    void Stop(RoutineHandle handle);
    // Every routine on this object, including those owned by its components.
    void StopAll(GameObject* owner);
    void StopAll(Component* owner);

    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const;
    // Seconds until a routine is due: 0 while one waits on frames, infinity when none waits.
    double SecondsUntilDue() const;

    Engine& engine() const { return engine_; }

private:
    friend struct RoutineTask;

    RoutineHandle Launch(std::unique_ptr<RoutineTask> task);
    void ResumeDue(bool endOfFrame);
    void Resume(RoutineTask& task);
    void End(RoutineTask& task);
    bool Due(const RoutineTask& task, bool endOfFrame) const;
    RoutineTask* Find(RoutineHandle handle) const;

    Engine& engine_;
    // Tasks keep their address while the list grows, since routines start routines in mid-sweep.
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    uint64_t nextId_ = 0;
    int sweepDepth_ = 0;
};

RoutineHandle StartRoutine(GameObject* owner, Routine routine);
RoutineHandle StartRoutine(Component* owner, Routine routine);
// Through the running engine; nothing happens when there is none.
void StopRoutine(RoutineHandle handle);
bool IsRoutineRunning(RoutineHandle handle);
void StopAllRoutines(GameObject* owner);
void StopAllRoutines(Component* owner);

}  // namespace engine
