// The application facade: language from the locale, which addresses may open, launching, notices.
#include "support/TempDir.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

using engine::Application;
using engine::ApplicationService;
using engine::LogCapture;
using engine::SystemLanguage;
namespace fs = std::filesystem;

// Only the language part decides, whatever its case: region, encoding and @modifier change
// nothing, so "ZH_cn" and "zh-Hans" both give Chinese. English is the fallback for "C", "POSIX",
// an empty name and languages without a value of their own, such as "sw_KE". "in" is the old code
// for Indonesian, and "zu" checks that a shared first letter is not taken for "zh".
TEST(SystemLanguage, FromLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    const std::vector<Case> cases = {
        {"zh_CN.UTF-8", SystemLanguage::Chinese}, {"zh_TW.Big5", SystemLanguage::Chinese},
        {"zh", SystemLanguage::Chinese},          {"zh-Hans", SystemLanguage::Chinese},
        {"ZH_cn", SystemLanguage::Chinese},       {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},       {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},     {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::English},            {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"de_DE@euro", SystemLanguage::German},   {"pt_BR", SystemLanguage::Portuguese},
        {"in_ID", SystemLanguage::Indonesian},    {"sw_KE", SystemLanguage::English},
        {"zu", SystemLanguage::English},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::LanguageFromLocale(c.locale), c.language) << c.locale;
    EXPECT_EQ(engine::ToString(SystemLanguage::Chinese), "Chinese");
    EXPECT_EQ(engine::ToString(SystemLanguage::English), "English");
}

namespace {

// Sets (or clears, with nullptr) a group of environment variables for one scope.
class Environment {
public:
    // The old value is copied into a std::string before the change, because setenv may invalidate
    // the pointer getenv returned. nullopt records that the variable was unset, which is kept
    // apart from set but empty.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        // Undone newest first, so a name set several times ends at its oldest value. LANG, cleared
        // and then set to zh_CN.UTF-8 below, is first unset again and then given what it held
        // before the test.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first, it->second->c_str(), 1);
            else
                unsetenv(it->first);
        }
    }

private:
    // The names are kept as bare pointers, so they must outlive this object; string literals do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(SystemLanguage, LcAllThenLcMessagesThenLang) {
    Environment env;
    // All three are cleared first, or the locale of the machine running the test would decide the
    // results. Each later step leaves the weaker variables set, so a changed answer shows which
    // one wins.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", nullptr);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    env.Set("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Chinese);
    env.Set("LC_MESSAGES", "fr_FR.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::French);
    env.Set("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    env.Set("LC_ALL", "");  // empty counts as unset
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::French);
}

TEST(OpenURL, OnlyWebAndStoreAddressesAreOpenable) {
    struct Case {
        std::string address;
        bool openable;
    };
    // The scheme matches in any case and something must follow its "//" before a path. Spaces,
    // control characters and raw non-ASCII bytes are refused anywhere in the address. The last row
    // is 20 + 3000 = 3020 characters long and is refused for its length alone.
    const std::vector<Case> cases = {
        {"https://play.google.com/store/apps/dev?id=123", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"market://details?id=com.example.game", true},
        {"market://search?q=pub:Maker", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"-e xterm", false},
        {"https://", false},
        {"https:///path-only", false},
        {"market://", false},
        {"ftp://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nsecond line", false},
        {"https://example.com/\x7f", false},
        {"https://例子.com", false},  // must arrive percent-encoded
        {"", false},
        {"https://example.com/" + std::string(3000, 'a'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::IsOpenableAddress(c.address), c.openable) << c.address;
}

TEST(OpenURL, HeadlessRunsLogTheAddressInsteadOfOpeningIt) {
    engine::Engine engine;
    LogCapture log;
    EXPECT_TRUE(Application::OpenURL("https://example.com/dev"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "OpenURL (headless, not opened): https://example.com/dev"));
    // OpenURL answered true although nothing was launched: when headless, an accepted address
    // counts as handled once it is logged.
    EXPECT_TRUE(Application::Get().runningOpeners().empty());

    // Cleared so that the count below covers the refusal alone.
    log.Clear();
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
}

// The opener gets the address as one argument, untouched by any shell.
TEST(OpenURL, TheOpenerReceivesTheAddressAsOneArgument) {
    TempDir dir;
    const fs::path opener = dir / "opener.sh";
    const fs::path received = dir / "received";
    {
        // The stream has its own scope so that the script is flushed and closed before it is run;
        // Linux refuses to execute a file still open for writing.
        std::ofstream script(opener);
        // printf repeats its format for each argument, giving the argument count on one line and
        // the first argument on the next.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << received.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);

    engine::Engine engine;
    auto& app = Application::Get();
    app.headless = false;
    app.urlOpener = opener.string();
    // Characters a shell would act on, and a %20 that must arrive still encoded.
    const std::string address = "https://example.com/a;touch%20x$(id)&b=`id`|c";
    LogCapture log;
    ASSERT_TRUE(Application::OpenURL(address));
    ASSERT_EQ(app.runningOpeners().size(), 1u);
    // With true this has to wait for the script to end, since its output file is read straight
    // afterwards.
    app.ReapOpeners(true);
    EXPECT_TRUE(app.runningOpeners().empty());

    std::ifstream in(received);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "1\n" + address + "\n");
    EXPECT_FALSE(fs::exists(dir / "x"));

    // An opener that is not installed is one error line, not a crash or a silent success.
    app.urlOpener = "glide-marble-no-such-opener";
    log.Clear();
    EXPECT_FALSE(Application::OpenURL(address));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(ApplicationFacade, FrameRatePlatformAndQuit) {
    engine::Engine engine;
    EXPECT_EQ(Application::targetFrameRate(), 60);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_FALSE(Application::isAndroid());
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::platform(), engine::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Application::platformName(), "Linux");

    EXPECT_FALSE(engine.QuitRequested());
    // Quit only raises a request on the engine and returns; ending the run is left to whoever
    // reads the flag.
    Application::Quit();
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(ApplicationFacade, NoticesAreRaisedOnChangesOnlyAndQuitOnce) {
    engine::Engine engine;
    auto& app = Application::Get();
    std::vector<bool> pauses, focus;
    int quits = 0;
    app.onApplicationPause.Add([&](bool p) { pauses.push_back(p); });
    app.onApplicationFocus.Add([&](bool f) { focus.push_back(f); });
    app.onApplicationQuit.Add([&] { ++quits; });

    // The application starts out running, so false, true, true, false raises just two notices:
    // true, then false.
    app.NotifyPause(false);  // already running: no notice
    app.NotifyPause(true);
    app.NotifyPause(true);
    app.NotifyPause(false);
    app.NotifyFocus(false);
    app.NotifyFocus(true);
    app.NotifyQuit();
    app.NotifyQuit();  // the window's close after Quit()
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(quits, 1);

    // A subscriber that dies stops hearing the notices.
    auto* holder = engine.CreateObject("Notifications");
    int heard = 0;
    app.onApplicationPause.Add(holder, [&](bool) { ++heard; });
    app.NotifyPause(true);
    engine.Destroy(holder);
    // A frame passes between Destroy and the next notice, so the test does not require the
    // subscription to end inside Destroy itself.
    engine.Step(1.0 / 60);
    // This must be a real change from paused to running: a repeated state raises no notice, and
    // heard would stay 1 even with the subscriber alive.
    app.NotifyPause(false);
    EXPECT_EQ(heard, 1);
}
