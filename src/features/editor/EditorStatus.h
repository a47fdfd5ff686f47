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

    // Logged as given; the line on screen leaves out a leading "ClassName: ".
    static void Report(engine::LogLevel level, std::string_view message);
    static void Error(std::string_view message) { Report(engine::LogLevel::Error, message); }
    static void Warning(std::string_view message) { Report(engine::LogLevel::Warning, message); }
    static void Info(std::string_view message) { Report(engine::LogLevel::Info, message); }
    // Logged like Report, but shown under what is on screen: the parts of one verdict stay together.
    // The line takes the colour of the gravest part.
    static void Append(engine::LogLevel level, std::string_view message);
    template <class... A>
    static void ErrorF(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void WarningF(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void InfoF(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }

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
