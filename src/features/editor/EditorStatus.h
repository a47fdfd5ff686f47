// The editor's message line: a report the designer has to act on goes to the log and onto the screen,
// where it stays until the next one (or, appended, joins it on a line of its own).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>

class EditorStatus : public engine::Component {
public:
    static inline engine::Handle<EditorStatus> instance;

    engine::Handle<engine::Text> text;  // set in the scene

    // Logged as given (in English); the line on screen is the message in the game's language and leaves
    // out a leading "ClassName: ". A message is a catalogue id, or a pattern with its values (the F forms).
    static void Report(engine::LogLevel level, const engine::TextContent& message);
    static void Error(const engine::TextContent& message) { Report(engine::LogLevel::Error, message); }
    static void Warning(const engine::TextContent& message) { Report(engine::LogLevel::Warning, message); }
    static void Info(const engine::TextContent& message) { Report(engine::LogLevel::Info, message); }
    // Logged like Report, but shown under what is on screen: the parts of one verdict stay together.
    // The line takes the colour of the gravest part.
    static void Append(engine::LogLevel level, const engine::TextContent& message);
    template <class... A>
    static void ErrorF(fmt::format_string<A...> f, A&&... a) { Error(Compose(f, std::forward<A>(a)...)); }
    template <class... A>
    static void WarningF(fmt::format_string<A...> f, A&&... a) { Warning(Compose(f, std::forward<A>(a)...)); }
    template <class... A>
    static void InfoF(fmt::format_string<A...> f, A&&... a) { Info(Compose(f, std::forward<A>(a)...)); }
    // The pattern as the message id, each value written out as fmt would.
    template <class... A>
    static engine::TextContent Compose(fmt::format_string<A...> f, A&&... a) {
        const fmt::string_view pattern = f;
        return engine::TextContent::Format(std::string_view(pattern.data(), pattern.size()),
                                           {engine::TextArg(fmt::format("{}", std::forward<A>(a)))...});
    }

    // What the line shows now, and at which level.
    const std::string& shown() const { return shown_; }
    engine::LogLevel shownLevel() const { return shownLevel_; }

protected:
    void Awake() override;

private:
    static void Log(engine::LogLevel level, std::string_view message);
    void Show(engine::LogLevel level, std::string_view line);

    std::string shown_;
    engine::LogLevel shownLevel_ = engine::LogLevel::Info;
};
