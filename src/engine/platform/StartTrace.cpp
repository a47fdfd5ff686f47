// The trace reads the variable once; marks are made on the main thread.
#include "engine/platform/StartTrace.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine::StartTrace {
namespace {

// Writes timed step lines to stderr from a monotonic clock, so setting the wall clock does not
// disturb them. Both marking functions share one state, which reads the environment on first use
// and holds the origin that times are measured from.
int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Trace {
    bool on = false;
    int64_t originNs = 0;  // 0: the first mark's time
    bool firstFrameMarked = false;

    Trace() {
        const char* value = std::getenv("GLIDE_MARBLE_START_TRACE");
        if (value == nullptr || *value == '\0') return;
        on = true;
        char* end = nullptr;
        errno = 0;
        const long long ns = std::strtoll(value, &end, 10);
        // Only a complete, in-range number above 1 becomes the origin; "1" or "yes" just turns
        // tracing on and leaves the first mark to set it.
        if (errno == 0 && end != value && *end == '\0' && ns > 1) originNs = ns;
    }
};

Trace& State() {
    static Trace trace;
    return trace;
}

}  // namespace

void Mark(std::string_view step) {
    Trace& t = State();
    if (!t.on) return;
    const int64_t now = NowNs();
    if (t.originNs == 0) t.originNs = now;
    const std::string line = fmt::format("start-trace {:.1f} ms {}\n", static_cast<double>(now - t.originNs) / 1e6, step);
    std::fputs(line.c_str(), stderr);
}

void MarkFirstFrame() {
    Trace& t = State();
    if (!t.on || t.firstFrameMarked) return;
    t.firstFrameMarked = true;
    Mark("first frame");
}

}  // namespace engine::StartTrace
