// One-shot timers as routines.
#include "engine/routine/Timer.h"

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Suspends for the delay and then calls the task; both Schedule overloads start this coroutine
// under their owner. The task is taken by value because the coroutine frame must still hold it
// after Schedule has returned.
Routine RunAfter(double delaySeconds, std::function<void()> task) {
    co_await WaitForSeconds(delaySeconds);
    task();
}

}  // namespace

RoutineHandle Timer::Schedule(GameObject* owner, double delaySeconds, std::function<void()> task) {
    // Calling an empty std::function would throw std::bad_function_call once the wait was over.
    if (!task) {
        Log::Warning("timer scheduled without a task; nothing will run");
        return {};
    }
    return StartRoutine(owner, RunAfter(delaySeconds, std::move(task)));
}

RoutineHandle Timer::Schedule(Component* owner, double delaySeconds, std::function<void()> task) {
    if (!task) {
        Log::Warning("timer scheduled without a task; nothing will run");
        return {};
    }
    return StartRoutine(owner, RunAfter(delaySeconds, std::move(task)));
}

}  // namespace engine
