// A scratch copy of the settings: it reads like the player's store, keeps every write to itself, and
// leaves the player's file and pending changes exactly as they were.
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

using engine::PlayerPrefs;
using engine::SettingsStore;

class ScratchStore : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Open(dir.path());
        PlayerPrefs::SetInt("coins", 20);
        PlayerPrefs::SetString("currentMode", "Classic");
        ASSERT_TRUE(PlayerPrefs::Save());
        // Written but not saved yet when the scratch copy starts: it is the player's, and stays pending.
        PlayerPrefs::SetInt("level_editor_level_index", 7);
        before = ReadBytes(dir / SettingsStore::kFileName);
    }
    void TearDown() override { PlayerPrefs::UseInMemory(); }

    TempDir dir;
    std::string before;
};

TEST_F(ScratchStore, ReadsTheStoredValuesAndKeepsEveryWriteAndSaveToItself) {
    PlayerPrefs::BeginScratch();
    EXPECT_TRUE(PlayerPrefs::InScratch());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20);
    EXPECT_EQ(PlayerPrefs::GetString("currentMode"), "Classic");
    EXPECT_EQ(PlayerPrefs::GetInt("level_editor_level_index"), 7);

    PlayerPrefs::SetInt("coins", 30);
    PlayerPrefs::SetInt("num_star_Classic_0_0", 3);
    PlayerPrefs::DeleteKey("currentMode");
    EXPECT_TRUE(PlayerPrefs::Save());
    {
        PlayerPrefs::SavePoint payment;
        PlayerPrefs::SetInt("coins", 40);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 40);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadBytes(dir / SettingsStore::kFileName), before);

    PlayerPrefs::EndScratch();
    EXPECT_FALSE(PlayerPrefs::InScratch());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 20);
    EXPECT_EQ(PlayerPrefs::GetString("currentMode"), "Classic");
    EXPECT_FALSE(PlayerPrefs::HasKey("num_star_Classic_0_0"));
    EXPECT_EQ(ReadBytes(dir / SettingsStore::kFileName), before);
    // The player's own pending change reaches the file with the next save, and nothing of the copy.
    EXPECT_TRUE(PlayerPrefs::Store().HasUnsavedChanges());
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    auto reopened = SettingsStore::Open(dir.path());
    EXPECT_EQ(reopened->GetInt("level_editor_level_index"), 7);
    EXPECT_EQ(reopened->GetInt("coins"), 20);
    EXPECT_FALSE(reopened->HasKey("num_star_Classic_0_0"));
}

TEST_F(ScratchStore, ClosingOrReopeningDuringAScratchRunSavesOnlyThePlayersStore) {
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "reopen" : "close");
        PlayerPrefs::Open(dir.path());
        PlayerPrefs::SetInt("level_editor_level_index", 7);
        PlayerPrefs::BeginScratch();
        // A second begin keeps the copy and what was written to it.
        PlayerPrefs::SetInt("coins", 99);
        PlayerPrefs::BeginScratch();
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 99);
        // The quit at the end of a run while a test play is on.
        if (reopen) {
            PlayerPrefs::Open(dir.path());
        } else {
            PlayerPrefs::Close();
        }
        EXPECT_FALSE(PlayerPrefs::InScratch());
        auto stored = SettingsStore::Open(dir.path());
        EXPECT_EQ(stored->GetInt("coins"), 20);
        EXPECT_EQ(stored->GetInt("level_editor_level_index"), 7);
        stored.reset();
    }
}

}  // namespace
