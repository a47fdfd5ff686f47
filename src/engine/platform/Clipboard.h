// The system clipboard: text put there for the player to paste elsewhere, and text read back.
#pragma once

#include "engine/core/Engine.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Without a window (headless runs, tests) there is no system clipboard: the text is kept here, so a
// copy can be pasted back in the same run, and recorded with a log line that tests and scripts read.
// The window backend installs the system's own reader and writer when it opens its window.
class Clipboard : public EngineService {
public:
    explicit Clipboard(Engine&) {}

    struct System {
        std::function<bool(const std::string&)> write;
        std::function<std::optional<std::string>()> read;
    };
    void SetSystem(System system) { system_ = std::move(system); }

    // Whether the text reached the clipboard (the system's may refuse it; the reason is logged).
    bool SetText(std::string_view text);
    // The clipboard's text; none when it holds no text or cannot be read.
    std::optional<std::string> GetText() const;

    // Every text put on the clipboard in this run, oldest first.
    const std::vector<std::string>& written() const { return written_; }

private:
    System system_;
    std::vector<std::string> written_;
    std::optional<std::string> kept_;
};

}  // namespace engine
