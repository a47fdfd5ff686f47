// Stored settings survive a process killed at any moment: the file always holds one whole flush.
#include "support/TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

// Forks a writer that saves one numbered generation after another, kills it with SIGKILL after a
// random delay, and reopens the store to check what is on disk, 200 times over the same folder.
// The writer puts the same number under all its numbered keys before each save, so two different
// numbers would betray a torn flush. Each new writer continues from the number on disk, which lets
// the parent require that it never falls.
constexpr int kKeys = 50;

std::string KeyName(int i) { return "gen_" + std::to_string(i); }

// The child: continues from the generation on disk and flushes one generation after another, every
// key of a generation in the same flush, until it is killed.
[[noreturn]] void WriteGenerationsForever(const fs::path& dir) {
    auto store = SettingsStore::Open(dir);
    // An empty store reads 0, so the first generation is 1, and 0 is left to mean that no flush
    // has completed.
    for (int generation = store->GetInt(KeyName(0), 0) + 1;; ++generation) {
        for (int i = 0; i < kKeys; ++i) store->SetInt(KeyName(i), generation);
        store->SetString("gen_text", std::to_string(generation));
        // A deletion has to land with its flush too: the key is absent after generation 14 and
        // back after 15.
        if (generation % 7 == 0) store->DeleteKey("gen_odd");
        else store->SetInt("gen_odd", generation);
        if (!store->Save()) _exit(3);
    }
}

}  // namespace

TEST(SettingsDurability, AKilledWriterLeavesTheLastCompletedFlush) {
    TempDir dir;
    std::mt19937 random(20261223);
    // Up to a few flushes' worth of time, so kills land before, inside and between transactions.
    std::uniform_int_distribution<int> delayMicros(0, 12000);

    int previous = 0;
    int kills = 0, hotJournals = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteGenerationsForever(dir.path());

        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with status " << WEXITSTATUS(status);
        ++kills;
        // Looked for before the store opens, because opening rolls the journal back and removes
        // it.
        if (fs::exists(dir / "settings.db-journal")) ++hotJournals;

        engine::LogCapture log;
        auto store = SettingsStore::Open(dir.path());
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        ASSERT_TRUE(store->IsPersistent());

        const int generation = store->GetInt(KeyName(0), 0);
        // The fallback of -1 tells a missing key from a stored number: before the first completed
        // flush, all of them must be missing.
        for (int i = 0; i < kKeys; ++i) ASSERT_EQ(store->GetInt(KeyName(i), -1), generation == 0 ? -1 : generation) << KeyName(i);
        if (generation > 0) {
            ASSERT_EQ(store->GetString("gen_text", ""), std::to_string(generation));
            ASSERT_EQ(store->HasKey("gen_odd"), generation % 7 != 0);
        }
        // Equal is allowed, since a writer killed before its first flush completes leaves the
        // number as it found it.
        ASSERT_GE(generation, previous);
        previous = generation;
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("settings.db.damaged")) << e.path();
    EXPECT_GT(previous, 0) << "no flush ever completed; the kills came too early to test anything";

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("kills", kills);
    RecordProperty("killsDuringAFlush", hotJournals);
    RecordProperty("lastGeneration", previous);
    RecordProperty("seconds", std::to_string(seconds));
}
