// The --autoplay and --mode options of the command line: accepted forms and refused ones.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs a table of argument lists through the command line parser. An accepted list must give no
// exit code and fill in the options; a refused one must give the usage error and a message on the
// error stream. The levels and mode of a row count only when it is accepted, and a null mode means
// that the option must stay unset.
struct Case {
    std::vector<std::string> args;
    bool accepted;
    int levels;
    const char* mode;
};

TEST(AutoplayOptions, AreParsedOrRefusedAsAUsageError) {
    // Refused are counts that are zero, negative or not a number, a mode name in the wrong case,
    // and a mode without --autoplay.
    const std::vector<Case> cases = {
        {{"--autoplay", "3"}, true, 3, nullptr},
        {{"--autoplay", "5", "--mode", "Star"}, true, 5, "Star"},
        {{"--headless", "--autoplay", "1", "--mode", "Classic"}, true, 1, "Classic"},
        {{"--autoplay", "0"}, false, 0, nullptr},
        {{"--autoplay", "-2"}, false, 0, nullptr},
        {{"--autoplay", "two"}, false, 0, nullptr},
        {{"--autoplay", "2", "--mode", "classic"}, false, 0, nullptr},
        {{"--mode", "Star"}, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The program name fills index 0, as in a real argv, so the options start at index 1.
        std::vector<const char*> argv = {"glide-marble"};
        for (const auto& a : c.args) argv.push_back(a.c_str());
        app::AppOptions options;
        std::ostringstream out, err;
        const auto exit = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err);
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        if (!c.accepted) {
            EXPECT_EQ(exit, app::kUsageError) << line;
            EXPECT_FALSE(err.str().empty()) << line;
            continue;
        }
        EXPECT_FALSE(exit) << line << err.str();
        EXPECT_EQ(options.autoplay, c.levels) << line;
        if (c.mode != nullptr)
            EXPECT_EQ(options.mode, std::string(c.mode)) << line;
        else
            EXPECT_FALSE(options.mode) << line;
    }
}

}  // namespace
