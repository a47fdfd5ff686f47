// Writing an editor report to the log and to the message line.
#include "features/editor/EditorStatus.h"

#include <algorithm>

namespace {

// "BoardEditor: level written to ..." reads on screen as "level written to ...". Only a class name
// (letters, at least two capitals) is left out: "Solver: ..." names what the line is, and stays.
std::string_view WithoutSource(std::string_view message) {
    const size_t colon = message.find(": ");
    if (colon == std::string_view::npos || colon == 0) return message;
    int capitals = 0;
    for (char c : message.substr(0, colon)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return message;
        capitals += c >= 'A' && c <= 'Z' ? 1 : 0;
    }
    return capitals >= 2 ? message.substr(colon + 2) : message;
}

engine::Color ColourOf(engine::LogLevel level) {
    switch (level) {
    case engine::LogLevel::Error: return engine::Color::Hex(0xc62828);
    case engine::LogLevel::Warning: return engine::Color::Hex(0xb85c00);
    case engine::LogLevel::Info: break;
    }
    return engine::Color::Hex(0x2e7d32);
}

}  // namespace

void EditorStatus::Awake() { instance = this; }

void EditorStatus::Log(engine::LogLevel level, std::string_view message) {
    switch (level) {
    case engine::LogLevel::Error: engine::Log::Error(message); break;
    case engine::LogLevel::Warning: engine::Log::Warning(message); break;
    case engine::LogLevel::Info: engine::Log::Info(message); break;
    }
}

void EditorStatus::Report(engine::LogLevel level, const engine::TextContent& message) {
    Log(level, message.Original());
    if (EditorStatus* status = instance.get()) status->Show(level, WithoutSource(message.Shown()));
}

void EditorStatus::Append(engine::LogLevel level, const engine::TextContent& message) {
    Log(level, message.Original());
    EditorStatus* status = instance.get();
    if (status == nullptr) return;
    const std::string line = message.Shown();
    if (status->shown_.empty()) {
        status->Show(level, WithoutSource(line));
        return;
    }
    const std::string joined = status->shown_ + "\n" + std::string(WithoutSource(line));
    status->Show(std::max(level, status->shownLevel_), joined);
}

void EditorStatus::Show(engine::LogLevel level, std::string_view line) {
    shown_ = std::string(line);
    shownLevel_ = level;
    if (engine::Text* t = text.get()) {
        // Translated already, line by line; the editor is built again when the language changes.
        t->SetVerbatim(shown_);
        t->color = ColourOf(level);
    }
}
