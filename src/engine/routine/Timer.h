// One-shot timers: a task run once after a delay of game time, as a routine that dies with its owner.
#pragma once

#include "engine/routine/RoutineRunner.h"

#include <functional>

namespace engine {

class GameObject;
class Component;

class Timer {
public:
    // Runs `task` once after `delaySeconds` of game time (standing still at time scale 0); a delay of 0
    // means the next frame. The task never runs once its owner is destroyed or the timer is cancelled,
    // also when that happens in the frame the timer falls due.
    static RoutineHandle Schedule(GameObject* owner, double delaySeconds, std::function<void()> task);
    static RoutineHandle Schedule(Component* owner, double delaySeconds, std::function<void()> task);
    static void Cancel(RoutineHandle timer) { StopRoutine(timer); }
};

}  // namespace engine
