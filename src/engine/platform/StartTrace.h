// Where a slow start goes: with GLIDE_MARBLE_START_TRACE set, each step of the start-up and of the
// first frame is one line on stderr, "start-trace 41.7 ms first frame", timed from the moment given
// in the variable (CLOCK_MONOTONIC nanoseconds, as a benchmark that starts the process reads them
// just before it does) or, for any other value, from the first step marked.
#pragma once

#include <string_view>

namespace engine::StartTrace {

// Writes the step's line when tracing; does nothing otherwise. Steps named more than once are
// written each time.
void Mark(std::string_view step);
// Marks "first frame" the first time it is called and never again.
void MarkFirstFrame();

}  // namespace engine::StartTrace
