// The application facade: frame-rate target, quit, opening addresses, platform, language, and the
// pause / focus / quit notices that the backend raises.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, WindowsPlayer, OSXPlayer, IPhonePlayer };

enum class SystemLanguage {
    English,
    Chinese,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Portuguese,
    Italian,
    Russian,
    Vietnamese,
    Thai,
    Indonesian,
};

// The language's English name as the game compares it ("Chinese", "English", ...).
std::string_view ToString(SystemLanguage language);

// The language of a POSIX locale name such as "zh_CN.UTF-8", "en_US", "C" or "pt-BR". Every Chinese
// locale is Chinese. "C", "POSIX", an empty name and languages the table does not know are English:
// the game shows its English texts to anyone it cannot serve in their own language.
SystemLanguage LanguageFromLocale(std::string_view locale);

// Whether an address may be handed to the desktop's opener: http, https or an app-store scheme
// (market://), no spaces or control characters, bounded length. Anything else is refused, because
// the opener would otherwise also run local files and arbitrary handlers.
bool IsOpenableAddress(std::string_view address);

// Per-engine state behind the facade. The backend raises the notices; game code subscribes.
class ApplicationService : public EngineService {
public:
    explicit ApplicationService(Engine& engine);
    ~ApplicationService() override;

    // Raised with true when the application goes to the background (window minimised) and false when
    // it comes back; raised only on a change.
    Event<bool> onApplicationPause;
    Event<bool> onApplicationFocus;
    // Raised once, before the engine shuts down (window closed, Quit, end of a headless run).
    Event<> onApplicationQuit;

    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }

    // Frames per second the window backend aims at; 0 or less means as fast as the display allows.
    int targetFrameRate = 60;
    // Without a window there is nobody to show a browser to, so addresses are only logged. The window
    // backend clears this when it opens a window.
    bool headless = true;
    // The program that opens addresses, looked up on PATH.
    std::string urlOpener = "xdg-open";

    // Opens the address (see Application::OpenURL); returns whether it was accepted.
    bool OpenURL(std::string_view address);
    // Raised with the address when the opener could not be started or finished without opening it
    // (no browser installed), so the screen that asked can tell the player.
    Event<const std::string&> onOpenURLFailed;
    // The opener processes started and not yet waited for (tests wait for them).
    std::vector<pid_t> runningOpeners() const;
    // Collects openers that finished, logging the ones that failed.
    void ReapOpeners(bool wait = false);

private:
    bool paused_ = false;
    bool focused_ = true;
    bool quitNotified_ = false;
    struct Opener {
        pid_t pid;
        std::string address;
    };
    std::vector<Opener> openers_;
};

// The static facade the game's code calls, over the running engine's ApplicationService.
class Application {
public:
    static ApplicationService& Get();

    static int targetFrameRate() { return Get().targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { Get().targetFrameRate = framesPerSecond; }
    // Asks the engine to stop after the current frame.
    static void Quit();
    // Opens an http(s) or market:// address in the desktop's browser or store handler; refused
    // addresses and headless runs give one log line. Never goes through a shell.
    static bool OpenURL(std::string_view address) { return Get().OpenURL(address); }

    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static std::string_view platformName() { return "Linux"; }
    static bool isAndroid() { return false; }
    static bool isEditor() { return false; }
    static bool isMobilePlatform() { return false; }
    // From LC_ALL, then LC_MESSAGES, then LANG, as the C library chooses the message language.
    static SystemLanguage systemLanguage();
};

}  // namespace engine
