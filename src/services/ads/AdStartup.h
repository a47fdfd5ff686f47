// The app's entry to the ad module: the run's ad options, the module's templates, and the manager's
// creation before the first scene loads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace TKBAdManager {

struct AdStartOptions {
    std::optional<std::string> channel;           // --channel NAME: replaces the settings record's channel
    std::string adHost = "none";                  // --ad-host none|simulated|jni|js
    std::optional<std::filesystem::path> adLog;   // --ad-log FILE: one line per host call and report
    std::optional<double> failShare;              // --ad-fail-share X: share of simulated shows that fail
    std::optional<std::filesystem::path> jniClassPath;  // --jni-classpath DIR: the Java host's classes
};

// The templates "TKBVessaAdMananger", "TKBAdBridge", "TKBTools" and the panels', toast's and test
// display's templates. Registering again replaces them.
void RegisterAdTemplates(engine::Engine& engine);

// Sets up the run's host and call log, registers the templates and makes the manager (TKBInit), which
// loads the channel's records, initialises the units and creates the tools canvas. A bad option gives
// one log line and its default.
void StartAdModule(engine::Engine& engine, const AdStartOptions& options);

}  // namespace TKBAdManager
