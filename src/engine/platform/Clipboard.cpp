// The clipboard: the system's when a window backend gave one, else kept in the run.
#include "engine/platform/Clipboard.h"

#include "engine/platform/Log.h"

namespace engine {

bool Clipboard::SetText(std::string_view text) {
    std::string value(text);
    written_.push_back(value);
    if (system_.write) return system_.write(value);
    Log::InfoF("clipboard: {}", value);
    kept_ = std::move(value);
    return true;
}

std::optional<std::string> Clipboard::GetText() const {
    if (system_.read) return system_.read();
    return kept_;
}

}  // namespace engine
