// The order of start-up matters: settings before any scene reads them, the backend (and so the
// renderer) before the first scene makes textures, and the backend gone before the engine.
#include "app/GameApp.h"

#include "app/Autoplay.h"
#include "app/KeyPlay.h"
#include "app/InputScript.h"

#include "app/Scenes.h"
#include "features/codes/CodePlay.h"
#include "features/play/LevelLookup.h"
#include "services/ads/AdStartup.h"
#include "ui/lang/Messages.h"
#include "engine/ui/Text.h"
#include "engine/assets/AssetLocation.h"
#include "engine/assets/Resources.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/BrowserBackend.h"
#endif
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/StartTrace.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/DataDirectoryLock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/RaiseRequest.h"
#include "engine/ui/FocusNavigator.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace app {

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    // A run left without Finish (the browser's page closed) still hands the engine back in order.
    if (engine_ != nullptr) Finish();
}

int GameApp::Run() {
    if (auto exitCode = Start()) return *exitCode;
    backend_->Run(Limits());
    return Finish();
}

engine::RunLimits GameApp::Limits() const { return {options_.frames, options_.seconds}; }

std::optional<int> GameApp::Start() {
    engine::StartTrace::Mark("main");
    // Closing the terminal (SIGHUP), Ctrl+C and SIGTERM quit as closing the window does, with the quit
    // save; caught before SDL starts, which then leaves these handlers in place.
    engine::QuitSignals::Catch();
    // Found on a worker thread while the game starts; the renderer waits for it at its first text.
    const auto font = engine::PendingFace::Start(options_.font);
    const auto assets = engine::AssetLocation::Find(engine::AssetSearch::ForThisProcess(options_.assets));
    if (!assets.dir) {
        std::cerr << "glide-marble: " << assets.error << '\n';
        return kMissingAssets;
    }
    const auto dataDirectory = engine::DataDirectory(options_.dataDir);
    // Held until the run ends; a second copy on the same folder would overwrite this one's progress.
    engine::DataDirectoryLock::Result lockResult{};
    std::string lockProblem;
    dataLock_ = engine::DataDirectoryLock::TryAcquire(dataDirectory, lockResult, lockProblem);
    if (lockResult == engine::DataDirectoryLock::Result::InUse) {
        // A desktop user started it again from the menu and sees no terminal: the running window comes
        // to the front. Scripts still get the line and the exit code.
        std::string raiseProblem;
        const bool raised = engine::SendRaiseRequest(dataDirectory, raiseProblem);
        std::cerr << "glide-marble: the game is already running with the data folder '" << dataDirectory.string()
                  << "'" << (raised ? "; its window was asked to come to the front" : "") << "\n";
        return kDataDirectoryInUse;
    }
    // Only where no lock file can be made (a read-only folder), and then no copy can save anything.
    if (lockResult == engine::DataDirectoryLock::Result::Unavailable)
        engine::Log::InfoF("the data folder is not locked against a second copy of the game ({})", lockProblem);
    engine::PlayerPrefs::Open(dataDirectory);
    prefsOpen_ = true;
    engine::StartTrace::Mark("settings open");
    // Before anything is drawn, the window's title included.
    lang::Messages::Install(lang::Messages::Choose(options_.language ? lang::FromCode(*options_.language) : std::nullopt));
    // Tests kill the game right after its Nth completed save, to see what a kill there leaves.
    if (const char* after = std::getenv("GLIDE_MARBLE_KILL_AFTER_SAVE"); after != nullptr && std::atoi(after) > 0)
        engine::SettingsStore::commitObserver = [left = std::atoi(after)](const std::filesystem::path&) mutable {
            if (--left == 0) raise(SIGKILL);
        };
    engine_ = std::make_unique<engine::Engine>();
    engine::Engine& engine = *engine_;
    engine.Service<engine::AssetLoader>().Configure(*assets.dir, dataDirectory, LevelLookup::UserRecords());
    RegisterScenes(engine);
    // Keyboard and controller focus on every screen.
    engine.Service<engine::FocusNavigator>();
    if (!engine.HasScene(options_.scene)) {
        engine::Log::ErrorF("there is no scene with index {}", options_.scene);
        Close();
        return kUsageError;
    }
    engine::StartTrace::Mark("scenes registered");

    if (options_.headless) {
        engine::HeadlessOptions h;
        h.width = options_.width;
        h.height = options_.height;
        h.font = font;
        backend_ = std::make_unique<engine::HeadlessBackend>(engine, h);
    } else {
#ifdef __EMSCRIPTEN__
        engine::BrowserOptions w;
        w.font = font;
        w.keepLastFrame = options_.screenshot.has_value();
        auto window = std::make_unique<engine::BrowserBackend>(engine, w);
#else
        engine::WindowOptions w;
        w.font = font;
        w.title = engine::Text::Translate("滑行弹珠");
        w.keepLastFrame = options_.screenshot.has_value();
        w.icon = *assets.dir / "pictures" / "app" / "icon.png";
        if (lockResult == engine::DataDirectoryLock::Result::Locked) w.raiseRequestsIn = dataDirectory;
        auto window = std::make_unique<engine::SdlWindowBackend>(engine, w);
#endif
        if (!window->ok()) {
            Close();
            return 1;
        }
        backend_ = std::move(window);
    }

    engine::StartTrace::Mark("backend ready");
    // The ad module is made before the first scene, after the backend has set the screen size.
    TKBAdManager::StartAdModule(engine, {.channel = options_.channel,
                                         .adHost = options_.adHost,
                                         .adLog = options_.adLog,
                                         .failShare = options_.adFailShare,
                                         .jniClassPath = options_.jniClassPath});
    engine::StartTrace::Mark("ad module started");
    engine.LoadSceneImmediate(options_.scene);
    engine::StartTrace::Mark("scene built");
    // The command line checked the code; its level follows the first scene, as from home.
    if (options_.code) CodePlay::Play(engine, *options_.code, false);
    if (options_.autoplay) {
        autoplay_ = &engine.Service<Autoplay>();
        autoplay_->Begin({.levels = *options_.autoplay, .mode = options_.mode}, std::cout);
    }
    if (!options_.script.empty()) {
        script_ = &engine.Service<InputScript>();
        script_->Begin(options_.script, std::cout);
    }
    if (options_.keyplay) {
        keyplay_ = &engine.Service<KeyPlay>();
        keyplay_->Begin(*options_.keyplay, std::cout);
    }
    return std::nullopt;
}

int GameApp::Finish() {
    engine::StartTrace::Mark("run ended");
    int exitCode = 0;
    if (engine::QuitSignals::Received() != 0) engine::Log::InfoF("quitting on {}", engine::QuitSignals::ReceivedName());
    if (script_ != nullptr) script_->End();
    if (autoplay_ != nullptr && autoplay_->exitCode() != 0) exitCode = 1;
    if (keyplay_ != nullptr && keyplay_->exitCode() != 0) exitCode = 1;

    if (options_.screenshot) {
        engine::Renderer* renderer = backend_->renderer();
        if (renderer == nullptr) {
            engine::Log::ErrorF("screenshot {} not written: nothing was drawn", options_.screenshot->string());
            exitCode = 1;
        } else if (!renderer->SaveScreenshot(options_.screenshot->string())) {
            exitCode = 1;
        }
    }
    engine_->Service<engine::ApplicationService>().NotifyQuit();
    engine::StartTrace::Mark("quit notice handled");
    Close();
    SDL_Quit();
    engine::StartTrace::Mark("left");
    return exitCode;
}

void GameApp::Close() {
    autoplay_ = nullptr;
    script_ = nullptr;
    keyplay_ = nullptr;
    // The backend goes before the engine, the engine before the settings, the settings before the lock.
    backend_.reset();
    engine_.reset();
    if (prefsOpen_) engine::PlayerPrefs::Close();
    prefsOpen_ = false;
    dataLock_.reset();
}

}  // namespace app
