// The real binary's language: the command line's before the one chosen at home, which comes before the
// environment's. Which language a run started in shows in what the home switch stores: the other one.
#include "GameProcess.h"
#include "support/Deciphered.h"
#include "support/SavePoints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kGame = GLIDE_MARBLE_BINARY;

// One run that taps the language switch at home; returns the stored choice afterwards.
std::optional<std::string> TapTheSwitch(const e2e::TempDir& data, const std::string& lang,
                                        const std::vector<std::string>& extra) {
    setenv("LANG", lang.c_str(), 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    std::vector<std::string> argv{kGame, "--headless", "--data-dir", data.path(), "--tap", "20:Language", "--frames", "40"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    const auto run = e2e::RunProcess(argv, 60);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    return savepoints::Deciphered(savepoints::ReadFile(data.File("settings.db")), "language");
}

TEST(Language, TheCommandLineThenTheHomeChoiceThenTheEnvironment) {
    const char* saved = std::getenv("LANG");
    const std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
    {
        e2e::TempDir data;
        EXPECT_EQ(TapTheSwitch(data, "en_US.UTF-8", {}), "zh") << "an English locale starts in English";
    }
    {
        e2e::TempDir data;
        EXPECT_EQ(TapTheSwitch(data, "zh_CN.UTF-8", {}), "en");
        EXPECT_EQ(TapTheSwitch(data, "zh_CN.UTF-8", {"--language", "zh"}), "en") << "the command line first";
        // The choice stored at home ("en") over the Chinese locale: this run starts in English.
        EXPECT_EQ(TapTheSwitch(data, "zh_CN.UTF-8", {}), "zh");
    }
    if (keep) setenv("LANG", keep->c_str(), 1);
    else unsetenv("LANG");
}

}  // namespace
