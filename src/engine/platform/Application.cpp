// The application facade: addresses opened through posix_spawnp (in the browser: window.open), the
// locale's (the browser's) language, the notices.
#include "engine/platform/Application.h"

#include "engine/platform/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#endif
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// Hands addresses to an outside program or the browser, works out the player's language, and
// passes pause, focus and quit notices to subscribers. On the desktop OpenURL checks an address,
// starts a child process for it and records the pid in openers_; the end-of-frame hook later
// collects finished children and reports failures through onOpenURLFailed. A true result therefore
// means the address was accepted, not that a page was shown. The notices compare against stored
// state, so a repeated one raises nothing.
extern char** environ;

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// A new tab or window, never this one: the game keeps running. False when the browser blocked it.
// With noopener the browser hands back null even when it opened the address, so only an exception
// (a pop-up blocked by some browsers) tells of a failure.
EM_JS(int, OpenInBrowser, (const char* address), {
    try {
        window.open(UTF8ToString(address), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});

// The browser's first language (BCP 47, "zh-CN"); empty when it names none.
EM_JS(char*, BrowserLanguage, (), {
    const lang = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    const size = lengthBytesUTF8(lang) + 1;
    const out = _malloc(size);
    stringToUTF8(lang, out, size);
    return out;
});
#endif

constexpr size_t kMaxAddressLength = 2048;

std::string Lower(std::string_view text) {
    std::string out(text);
    // Folds only A to Z by hand, so the result does not depend on the C locale and bytes above
    // 0x7f pass through unchanged.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return out;
}

}  // namespace

std::string_view ToString(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English: return "English";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::French: return "French";
        case SystemLanguage::German: return "German";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Vietnamese: return "Vietnamese";
        case SystemLanguage::Thai: return "Thai";
        case SystemLanguage::Indonesian: return "Indonesian";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. With no
    // default case, compilers can warn when a new language is not handled above.
    return "English";
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; some systems write the BCP 47 form with '-'.
    const size_t end = locale.find_first_of("_-.@");
    // Without a separator, end is npos and substr keeps the whole text. "zh_CN.UTF-8" gives "zh",
    // "pt-BR" gives "pt", and "C.UTF-8" gives "c", which the next line catches.
    const std::string code = Lower(locale.substr(0, end));
    if (code.empty() || code == "c" || code == "posix") return SystemLanguage::English;
    struct Entry {
        std::string_view code;
        SystemLanguage language;
    };
    static constexpr std::array<Entry, 14> kTable{{
        {"en", SystemLanguage::English},    {"zh", SystemLanguage::Chinese},
        {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
        {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
        {"es", SystemLanguage::Spanish},    {"pt", SystemLanguage::Portuguese},
        {"it", SystemLanguage::Italian},    {"ru", SystemLanguage::Russian},
        {"vi", SystemLanguage::Vietnamese}, {"th", SystemLanguage::Thai},
        {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},  // "in": the old code
    }};
    // The whole code must match, not a prefix, so "fil" falls through to English.
    for (const Entry& e : kTable)
        if (e.code == code) return e.language;
    return SystemLanguage::English;
}

bool IsOpenableAddress(std::string_view address) {
    if (address.empty() || address.size() > kMaxAddressLength) return false;
    // Only 0x21 to 0x7e passes, so non-ASCII text must arrive already encoded. This also rules out
    // an embedded NUL, so c_str() in OpenURL carries the complete address.
    for (unsigned char c : address)
        if (c <= 0x20 || c >= 0x7f) return false;
    const size_t sep = address.find("://");
    if (sep == std::string_view::npos) return false;
    const std::string scheme = Lower(address.substr(0, sep));
    const std::string_view rest = address.substr(sep + 3);
    if (scheme == "http" || scheme == "https") return !rest.empty() && rest.front() != '/';
    if (scheme == "market") return !rest.empty();
    return false;
}

ApplicationService::ApplicationService(Engine& engine) {
    // Polls without blocking, and only while an opener is outstanding, so finished children do not
    // linger as zombies.
    engine.AddPhaseHook(Phase::EndOfFrame, [this] {
        if (!openers_.empty()) ReapOpeners();
    });
}

// Does not wait: an opener still running is left to itself instead of delaying shutdown. The
// members still exist here, so failures found now can still be raised.
ApplicationService::~ApplicationService() { ReapOpeners(); }

void ApplicationService::NotifyPause(bool paused) {
    if (paused == paused_) return;
    // Stored before the event, so a handler that reads paused() sees the new value and a nested
    // call with the same value stops at the check.
    paused_ = paused;
    onApplicationPause.Invoke(paused);
}

void ApplicationService::NotifyFocus(bool focused) {
    // focused_ starts true, so a first notice of gained focus raises nothing.
    if (focused == focused_) return;
    focused_ = focused;
    onApplicationFocus.Invoke(focused);
}

void ApplicationService::NotifyQuit() {
    if (quitNotified_) return;
    // Set before the handlers run, so one that leads to another quit notice cannot raise the event
    // twice.
    quitNotified_ = true;
    onApplicationQuit.Invoke();
}

bool ApplicationService::OpenURL(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        Log::WarningF("OpenURL refused '{}': only http://, https:// and market:// addresses without spaces are opened",
                      address.substr(0, 200));
        return false;
    }
    const std::string url(address);
    // Counts as accepted: the caller gets true, no process starts and no failure event follows.
    if (headless) {
        Log::InfoF("OpenURL (headless, not opened): {}", url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    if (OpenInBrowser(url.c_str()) == 0) {
        Log::ErrorF("OpenURL: the browser did not open {}", url);
        onOpenURLFailed.Invoke(url);
        return false;
    }
    Log::InfoF("OpenURL: {}", url);
    return true;
#else
    // An argument vector, never a shell: the address reaches the opener as one argument whatever it holds.
    std::string program = urlOpener;
    std::array<char*, 3> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno. Depending on
    // the C library, a missing program shows up here or later as exit status 127, which
    // ReapOpeners handles.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::ErrorF("OpenURL could not start '{}' for {}: {}", program, url, std::strerror(rc));
        onOpenURLFailed.Invoke(url);
        return false;
    }
    openers_.push_back({pid, url});
    Log::InfoF("OpenURL: {}", url);
    return true;
#endif
}

void ApplicationService::ReapOpeners(bool wait) {
    // Collected first and reported after, so a handler that opens another address cannot disturb the walk.
    std::vector<std::string> failed;
    // Returning true from the predicate drops the entry, so each child is reported at most once.
    std::erase_if(openers_, [&](const Opener& opener) {
        int status = 0;
        // With WNOHANG a child still running gives 0 and its entry stays; with wait set, this
        // blocks on each child in turn.
        const pid_t done = waitpid(opener.pid, &status, wait ? 0 : WNOHANG);
        if (done == 0) return false;
        // An interrupted call keeps the entry for a later pass. Other errors, such as ECHILD, mean
        // there is nothing left to collect, so the entry goes without a report.
        if (done < 0) return errno != EINTR;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            Log::ErrorF("OpenURL: '{}' could not be run (is it installed?)", urlOpener);
            failed.push_back(opener.address);
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // This logs the raw wait status, not the exit code: on Linux, exit code 3 appears as
            // 768.
            Log::WarningF("OpenURL: '{}' could not open the address (status {})", urlOpener, status);
            failed.push_back(opener.address);
        }
        return true;
    });
    for (const std::string& address : failed) onOpenURLFailed.Invoke(address);
}

std::vector<pid_t> ApplicationService::runningOpeners() const {
    std::vector<pid_t> pids;
    for (const Opener& o : openers_) pids.push_back(o.pid);
    return pids;
}

ApplicationService& Application::Get() { return Engine::Get().Service<ApplicationService>(); }

void Application::Quit() { Engine::Get().Quit(); }

SystemLanguage Application::systemLanguage() {
#ifdef __EMSCRIPTEN__
    // The page's language is the browser's: the player chose it there, and the process has no locale.
    char* lang = BrowserLanguage();
    // The result is a plain enum that keeps no pointer into lang, so the buffer allocated on the
    // JavaScript side can be freed right after.
    const SystemLanguage language = LanguageFromLocale(lang);
    std::free(lang);
    return language;
#else
    // An empty variable counts as unset. The first non-empty one decides even if its language is
    // unknown: LC_ALL=C with LANG=fr_FR gives English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && value[0] != '\0') return LanguageFromLocale(value);
    return SystemLanguage::English;
#endif
}

}  // namespace engine
