// The pacing decision of the windowed loop.
#include "engine/backend/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

FramePacer::Decision FramePacer::Decide(double now, double secondsUntilNeeded, double targetFrameRate,
                                        bool keepStepping) {
    // A rate of 0 or below asks for the display's rate, which is 60 here as on the phones.
    const double interval = 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60.0);
    if (!stepped_) return {true, interval, false, 0};
    double due = lastStep_ + interval;
    if (!keepStepping && secondsUntilNeeded > 0) {
        idle_ = true;
        if (std::isinf(secondsUntilNeeded)) return {false, 0, false, kIdleWait};
        due = std::max(due, lastStep_ + secondsUntilNeeded);
    }
    if (now >= due) return {true, now - lastStep_, idle_, 0};
    return {false, 0, false, due - now};
}

}  // namespace engine
