// The level codes' results: their keys in the clear, a win never made worse, values no game writes.
#include "PlayerDataFixture.h"

#include "services/playerdata/CodeProgress.h"
#include "services/playerdata/Prefs.h"

using engine::PlayerPrefs;

namespace {

class CodeProgressTest : public PlayerDataTest {};

TEST_F(CodeProgressTest, WinsKeepTheFewestMovesAndTheMostStarsUnderTheCodesKeys) {
    const std::string code = "A3D525H2QTHSJ4W9Y";
    EXPECT_EQ(CodeProgress::bestMove(code), -1);
    EXPECT_EQ(CodeProgress::stars(code), 0);
    const struct {
        int moves, stars, best, kept;
    } wins[] = {{9, 2, 9, 2}, {12, 1, 9, 2}, {7, 1, 7, 2}, {8, 3, 7, 3}};
    for (const auto& w : wins) {
        CodeProgress::KeepWin(code, w.moves, w.stars);
        EXPECT_EQ(CodeProgress::bestMove(code), w.best) << w.moves;
        EXPECT_EQ(CodeProgress::stars(code), w.kept) << w.moves;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("code_best_move_A3D525H2QTHSJ4W9Y", -9), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("code_stars_A3D525H2QTHSJ4W9Y", -9), 3);
    // Another code, and the shipped levels, keep nothing of it.
    EXPECT_EQ(CodeProgress::bestMove("A3D525H2QTHSJ4W9Z"), -1);
    EXPECT_EQ(Prefs::bestMove(), -1);
    EXPECT_EQ(Prefs::GetNumStar(0, 0), 0);
}

TEST_F(CodeProgressTest, StoredValuesNoGameWritesReadAsTheNearestEnd) {
    PlayerPrefs::SetInt("code_stars_A4L", 9);
    PlayerPrefs::SetInt("code_best_move_A4L", -5);
    EXPECT_EQ(CodeProgress::stars("A4L"), 3);
    EXPECT_EQ(CodeProgress::bestMove("A4L"), -1);
}

}  // namespace
