// The clipboard without a window keeps and records what was copied; with a system one, the system's
// answer is the caller's.
#include "engine/platform/Clipboard.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// With no system functions installed, SetText still succeeds, GetText returns the last text set,
// and written() keeps every text in order.
TEST(Clipboard, WithoutAWindowTheTextIsKeptRecordedAndLogged) {
    Engine engine;
    LogCapture log;
    auto& clipboard = engine.Service<Clipboard>();
    // Before the first SetText the answer is nullopt, not an empty text.
    EXPECT_EQ(clipboard.GetText(), std::nullopt);
    EXPECT_TRUE(clipboard.SetText("A4LKS9"));
    EXPECT_TRUE(clipboard.SetText("A5M"));
    EXPECT_EQ(clipboard.GetText(), "A5M");
    EXPECT_EQ(clipboard.written(), (std::vector<std::string>{"A4LKS9", "A5M"}));
    bool logged = false;
    for (const auto& l : log.Lines()) logged = logged || l.text == "clipboard: A4LKS9";
    EXPECT_TRUE(logged);
}

TEST(Clipboard, TheSystemClipboardAnswersOnceInstalled) {
    Engine engine;
    auto& clipboard = engine.Service<Clipboard>();
    std::vector<std::string> system;
    // The writer records the text before it answers, so a refused text still shows in the list
    // while its false has to reach SetText's caller.
    clipboard.SetSystem({[&](const std::string& t) {
                             system.push_back(t);
                             return t != "refused";
                         },
                         [] { return std::optional<std::string>("pasted"); }});
    EXPECT_TRUE(clipboard.SetText("A4L"));
    EXPECT_FALSE(clipboard.SetText("refused"));
    EXPECT_EQ(system, (std::vector<std::string>{"A4L", "refused"}));
    // No test step ever set "pasted", so it can only come from the installed reader.
    EXPECT_EQ(clipboard.GetText(), "pasted");
}

}  // namespace
