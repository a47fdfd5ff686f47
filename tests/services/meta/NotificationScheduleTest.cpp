// The desktop stand-in's schedule file: one write per batch of changes and none without a change, a
// kill at any step of a write leaving a whole schedule, a read-only folder said once, and what may
// stand in the file's place.
#include "support/ChildProcess.h"
#include "support/FileKinds.h"
#include "support/TempDir.h"

#include "engine/platform/Log.h"
#include "engine/platform/Notifications.h"
#include "engine/prefs/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::DesktopNotifications;
using engine::NotificationBatch;
using engine::NotificationIcon;
using Step = DesktopNotifications::WriteStep;

// Counts the finished writes (and removals) of the schedule file while it lives.
class WriteCount {
public:
    WriteCount() {
        DesktopNotifications::writeObserver = [this](Step step) { writes += step == Step::Replaced ? 1 : 0; };
    }
    ~WriteCount() { DesktopNotifications::writeObserver = nullptr; }
    WriteCount(const WriteCount&) = delete;
    WriteCount& operator=(const WriteCount&) = delete;
    int writes = 0;
};

void Send(DesktopNotifications& n, const std::string& title) {
    n.SendNotification(3600, title, "m", {0, 0.6f, 1, 1}, NotificationIcon::Message);
}

// "t0", "t1", ...
std::string Numbered(const char* prefix, int i) {
    std::string title = prefix;
    title += std::to_string(i);
    return title;
}

std::vector<std::string> Titles(const std::vector<engine::LocalNotification>& records) {
    std::vector<std::string> titles;
    for (const auto& r : records) titles.push_back(r.title);
    return titles;
}

// What a later run reads back from the file.
std::vector<std::string> TitlesOnDisk(const fs::path& file) { return Titles(DesktopNotifications(file).scheduled()); }

// Lines holding `part`, at `level` when one is given.
int LinesWith(const engine::LogCapture& log, std::string_view part, const engine::LogLevel* level = nullptr) {
    int n = 0;
    for (const auto& line : log.Lines())
        if (line.text.find(part) != std::string::npos && (level == nullptr || line.level == *level)) ++n;
    return n;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(NotificationSchedule, EachBatchIsOneWriteAndAChangeOfNothingIsNone) {
    struct Case {
        const char* name;
        int scheduledBefore;  // written before the count starts
        std::function<void(DesktopNotifications&, const WriteCount&)> changes;
        int writes;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a leave's six in one batch", 0,
         [](DesktopNotifications& n, const WriteCount& count) {
             NotificationBatch batch(n);
             for (int i = 0; i < 6; ++i) Send(n, Numbered("t", i));
             EXPECT_EQ(count.writes, 0) << "written before the batch ended";
         },
         1, {"t0", "t1", "t2", "t3", "t4", "t5"}},
        {"each change outside a batch", 0,
         [](DesktopNotifications& n, const WriteCount&) {
             Send(n, "a");
             Send(n, "b");
             Send(n, "c");
         },
         3, {"a", "b", "c"}},
        {"nested batches, written at the outer end", 0,
         [](DesktopNotifications& n, const WriteCount& count) {
             NotificationBatch outer(n);
             Send(n, "a");
             {
                 NotificationBatch inner(n);
                 Send(n, "b");
             }
             EXPECT_EQ(count.writes, 0) << "an inner batch's end wrote";
             Send(n, "c");
         },
         1, {"a", "b", "c"}},
        {"cancel and schedule anew in one batch", 2,
         [](DesktopNotifications& n, const WriteCount&) {
             NotificationBatch batch(n);
             n.CancelAllNotifications();
             Send(n, "new");
         },
         1, {"new"}},
        {"a cancel removes the file, a second cancel does nothing", 2,
         [](DesktopNotifications& n, const WriteCount&) {
             n.CancelAllNotifications();
             n.CancelAllNotifications();
         },
         1, {}},
        {"an empty batch", 2, [](DesktopNotifications& n, const WriteCount&) { NotificationBatch batch(n); }, 0,
         {"old0", "old1"}},
        {"a cancel of nothing, with no file", 0,
         [](DesktopNotifications& n, const WriteCount&) { n.CancelAllNotifications(); }, 0, {}},
        {"scheduled and cancelled in one batch, with no file", 0,
         [](DesktopNotifications& n, const WriteCount&) {
             NotificationBatch batch(n);
             Send(n, "gone");
             n.CancelAllNotifications();
         },
         0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / DesktopNotifications::kFileName;
        {
            DesktopNotifications earlier(file);
            for (int i = 0; i < c.scheduledBefore; ++i) Send(earlier, Numbered("old", i));
        }
        DesktopNotifications n(file);
        {
            WriteCount count;
            c.changes(n, count);
            EXPECT_EQ(count.writes, c.writes);
        }
        EXPECT_EQ(Titles(n.scheduled()), c.after);
        EXPECT_EQ(TitlesOnDisk(file), c.after) << "the file is not what is scheduled";
        EXPECT_EQ(fs::exists(file), !c.after.empty());
    }
}

// The game killed at each step of a write: the file the next run reads is the old schedule or the
// new one, each whole, and the next write replaces whatever the kill left beside it.
TEST(NotificationSchedule, AKillAtAnyStepOfAWriteLeavesTheOldOrTheNewScheduleWhole) {
    struct Case {
        const char* name;
        bool cancelOnly;  // the batch only cancels (the file is removed) rather than scheduling anew
        Step killAt;
        std::vector<std::string> left;
    };
    const std::vector<std::string> oldSchedule = {"old0", "old1"};
    const std::vector<std::string> newSchedule = {"new0", "new1", "new2", "new3", "new4", "new5"};
    const Case cases[] = {
        {"new schedule beside the file", false, Step::TempWritten, oldSchedule},
        {"new schedule in place", false, Step::Replaced, newSchedule},
        {"a cancel done", true, Step::Replaced, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / DesktopNotifications::kFileName;
        {
            DesktopNotifications earlier(file);
            NotificationBatch batch(earlier);
            for (const auto& t : oldSchedule) Send(earlier, t);
        }
        const childprocess::Ending end = childprocess::Run([&] {
            DesktopNotifications n(file);
            DesktopNotifications::writeObserver = [&](Step step) {
                if (step == c.killAt) raise(SIGKILL);
            };
            NotificationBatch batch(n);
            n.CancelAllNotifications();
            if (!c.cancelOnly)
                for (const auto& t : newSchedule) Send(n, t);
            return 0;
        });
        ASSERT_EQ(end.signal, SIGKILL) << "the child was not killed at its step";

        EXPECT_EQ(TitlesOnDisk(file), c.left);
        if (!c.left.empty()) {
            EXPECT_TRUE(DesktopNotifications::ParseRecords(Bytes(file), "schedule").has_value());
        }
        DesktopNotifications next(file);
        Send(next, "later");
        std::vector<std::string> expected = c.left;
        expected.push_back("later");
        EXPECT_EQ(TitlesOnDisk(file), expected);
        EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "the kill's leftover is still beside the file";
    }
}

// A data folder the game may not write to: the stand-in says so once, as the settings do at their
// start, then keeps the schedule in memory through every leave and return without another line.
TEST(NotificationSchedule, AReadOnlyFolderIsSaidOnceLikeTheSettingsAndTheScheduleKeptInMemory) {
    struct Case {
        const char* name;
        bool withFiles;  // a settings file and a schedule from an earlier run are there
    };
    const Case cases[] = {{"with an earlier run's files", true}, {"empty", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        chmod(root.path().c_str(), 0755);
        const fs::path dir = root / "data";
        fs::create_directory(dir);
        const fs::path file = dir / DesktopNotifications::kFileName;
        if (c.withFiles) {
            auto settings = engine::SettingsStore::Open(dir);
            settings->SetInt("noti3Ruby", 10);
            ASSERT_TRUE(settings->Save());
            DesktopNotifications earlier(file);
            Send(earlier, "old");
        }
        const std::string before = Bytes(file);
        chmod(dir.c_str(), 0555);
        const int status = childprocess::ExitStatus(
            [&] {
                const engine::LogLevel warning = engine::LogLevel::Warning;
                engine::LogCapture log;
                auto settings = engine::SettingsStore::Open(dir);
                DesktopNotifications n(file);
                if (n.scheduled().size() != (c.withFiles ? 1u : 0u)) return 1;
                for (int leave = 0; leave < 3; ++leave) {
                    n.CancelAllNotifications();  // the return
                    {
                        NotificationBatch batch(n);
                        for (int i = 0; i < 6; ++i) Send(n, "t");
                    }
                    settings->SetInt("noti3Ruby", leave);
                    settings->Save();
                    if (n.scheduled().size() != 6u) return 2;
                }
                int code = 0;
                if (!n.IsReadOnly()) code = 3;
                else if (log.Lines().size() != 2) code = 4;
                else if (LinesWith(log, "progress will not be saved: ") != 1) code = 5;
                else if (LinesWith(log, "notifications will not be saved: the data folder") != 1) code = 6;
                else if (LinesWith(log, "notifications will not be saved", &warning) != 1) code = 7;
                if (code != 0)
                    for (const auto& line : log.Lines()) fprintf(stderr, "child: %s\n", line.text.c_str());
                return code;
            },
            true);
        EXPECT_EQ(status, 0) << "1 not read back, 2 not kept in memory, 3 not read-only, 4 not one line each, "
                                "5/6 the wrong lines, 7 not a warning";
        chmod(dir.c_str(), 0755);
        EXPECT_EQ(Bytes(file), before) << "the schedule file was changed";
    }
}

namespace {

// The stand-in over `file` through a return and a leave; 0 when all went as it should (see the codes
// in the test below).
int WithOddFile(testsupport::FileKind kind, const fs::path& file) {
    using testsupport::FileKind;
    engine::LogCapture log;
    DesktopNotifications n(file);
    if (!n.scheduled().empty()) return 1;
    {
        NotificationBatch batch(n);
        for (int i = 0; i < 6; ++i) Send(n, Numbered("t", i));
    }
    n.CancelAllNotifications();
    Send(n, "after");
    if (n.scheduled().size() != 1u) return 2;
    const size_t lines = kind == FileKind::DanglingLink ? 0 : 1;
    if (log.Lines().size() != lines) {
        for (const auto& line : log.Lines()) fprintf(stderr, "child: %s\n", line.text.c_str());
        return 3;
    }
    if (lines == 1 && LinesWith(log, file.string()) != 1) return 4;
    if (fs::exists(file.string() + ".tmp")) return 5;
    return 0;
}

}  // namespace

// Something other than a schedule file under its name. A directory or a FIFO (which an ordinary open
// would wait on for ever) is left where it is and the schedule kept for this run; a file that cannot be
// read is replaced by the next schedule; a link to nothing is no file. Each is one line at most, and
// none stops the game.
TEST(NotificationSchedule, WhatStandsInTheFilesPlaceIsOneLineAndNeverStopsTheGame) {
    using testsupport::FileKind;
    for (FileKind kind : testsupport::AllFileKinds()) {
        SCOPED_TRACE(testsupport::Name(kind));
        TempDir root;
        chmod(root.path().c_str(), 0755);
        const fs::path dir = root / "data";
        fs::create_directory(dir);
        // The unprivileged reader must be able to write the folder, or it would be a read-only one.
        if (testsupport::NeedsUnprivilegedReader(kind)) {
            ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
        }
        const fs::path file = dir / DesktopNotifications::kFileName;
        if (const std::string skip = testsupport::MakeFileKind(kind, file); !skip.empty()) {
            ADD_FAILURE() << skip;
            continue;
        }
        const auto typeBefore = fs::symlink_status(file).type();
        const int status = childprocess::ExitStatus(
            [&] {
                alarm(10);  // a reader waiting on the FIFO ends here instead of holding the test
                return WithOddFile(kind, file);
            },
            testsupport::NeedsUnprivilegedReader(kind));
        EXPECT_EQ(status, 0) << "1 records read, 2 not kept in memory, 3 not the lines expected, 4 the line does not "
                                "name the file, 5 a leftover beside the file, 101 an exception, 200 stopped or blocked";
        if (testsupport::IsNotAFile(kind)) {
            EXPECT_EQ(fs::symlink_status(file).type(), typeBefore) << "it was replaced";
        } else {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "the next schedule did not replace it";
            EXPECT_EQ(TitlesOnDisk(file), std::vector<std::string>{"after"});
        }
    }
}
