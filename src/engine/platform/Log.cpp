// The engine log's sinks and the test capture.
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Routes each log line to one place: the active capture, else the installed sink, else stderr. All
// of them, and the minimum level, are shared state behind one mutex. They live in function-local
// statics, built on first use, so logging works even while other globals are still being
// initialised.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
LogCapture*& ActiveCapture() {
    static LogCapture* capture = nullptr;
    return capture;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

// The mutex stays locked while the sink runs, so a sink must not call Log itself.
void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    // Captures come before the level test, so they also receive lines below the minimum level.
    if (ActiveCapture() != nullptr) {
        ActiveCapture()->lines_.push_back({level, std::string(text)});
        return;
    }
    if (level < MinLevel()) return;
    if (CurrentSink()) {
        CurrentSink()(level, text);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    CurrentSink() = std::move(sink);
}

void Log::SetMinLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinLevel() = level;
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    // Captures nest: the innermost takes the lines, and they must end in reverse order.
    previous_ = ActiveCapture();
    ActiveCapture() = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    ActiveCapture() = previous_;
}

// Matches a whole line, not part of one.
bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text == text) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text == text) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace engine
