// The star's frame sequence and the tile's use of the editor board when no game board exists.
#include "BoardFixture.h"

#include "features/play/Catalogue.h"
#include "features/play/EditorTileHost.h"
#include "ui/widgets/PlaybackImageSequence.h"

namespace boardtest {
namespace {

// Drives one star sequence by hand-stepped time. Each wait is fixed when its frame appears, so a
// new fps takes effect only from the following frame, and with loop off the sequence stops on its
// last picture.
TEST(PlaybackImageSequence, ShowsTheFolderFramesInNameOrderAtARateReadAfreshEachFrame) {
    Engine engine;
    ManualClock clock(engine);
    GameObject* o = engine.CreateObject("Star");
    o->AddComponent<RectTransform>();
    auto* img = o->AddComponent<Image>();
    auto* seq = o->AddComponent<PlaybackImageSequence>();
    seq->folderName = std::string(Catalogue::kStarFrames);
    seq->fps = 10;
    seq->loop = false;
    seq->image = img;
    clock.Step(0.01);  // start: the pictures load and the first frame shows
    ASSERT_EQ(seq->pictures().size(), 12u);
    EXPECT_EQ(img->sprite()->name, "star_00");
    EXPECT_EQ(o->GetComponent<RectTransform>()->sizeDelta(), (Vec2{160, 160}));
    clock.Step(0.1);
    EXPECT_EQ(img->sprite()->name, "star_01");
    seq->fps = 50;
    clock.Step(0.1);  // the wait of frame 1 was still 1/10 s
    EXPECT_EQ(img->sprite()->name, "star_02");
    // Frame 2 appeared after fps became 50, so its wait is 1/50 s and this short step is enough.
    clock.Step(0.02);
    EXPECT_EQ(img->sprite()->name, "star_03");
    // The eight frames left need 8 x 0.02 = 0.16 s. The rest of the second shows that nothing
    // wraps round, which would also push framesShown past 12.
    clock.Advance(1);
    EXPECT_EQ(img->sprite()->name, "star_11");
    EXPECT_EQ(seq->framesShown(), 12);
}

TEST(PlaybackImageSequence, AMissingFolderShowsNothingWithOneLogLine) {
    Engine engine;
    ManualClock clock(engine);
    LogCapture log;
    GameObject* o = engine.CreateObject("Star");
    auto* seq = o->AddComponent<PlaybackImageSequence>();
    seq->folderName = "pictures/no_such_frames";
    // Several frames pass so that a load retried on each frame would log more than once.
    clock.Frames(3);
    EXPECT_TRUE(seq->pictures().empty());
    EXPECT_EQ(LinesWith(log, "no_such_frames"), 1);
}

// The editor board's side of a tile's moves.
class FakeEditor : public Component, public EditorTileHost {
public:
    // Records the direction before answering, so a refused request is counted too. Only x is
    // limited: from x = 0 a step right gives 1 and is allowed, from x = 1 it gives 2 and is
    // refused.
    bool CanMove(Tile& tile, Vec3 direction) override {
        asked.push_back(direction);
        return tile.position.x + static_cast<int>(direction.x) < 2;
    }
    bool HintShowing() const override { return hint; }
    void HideHint() override { hint = false; }
    std::vector<Vec3> asked;
    bool hint = true;

protected:
    // Registers this object as the current host when it wakes, which has to happen before a tile
    // asks for a move.
    void Awake() override { SetAsCurrent(lifetime()); }
};

TEST(EditorTiles, WithoutAGameBoardATileTakesTheEditorsRuleAndHidesItsHint) {
    Engine engine;
    ManualClock clock(engine);
    Catalogue::Install(engine);
    auto* editor = engine.CreateObject("BoardEditor")->AddComponent<FakeEditor>();
    GameObject* o = engine.Instantiate("Tile");
    Tile* tile = o->GetComponent<Tile>();
    // The tile keeps a pointer to this local, so it must outlive the tile's use, and changing its
    // type later changes the tile.
    TileP normal{TileDefs::Type::Normal, {TileDefs::Path::Left, TileDefs::Path::Right}, false};
    tile->p = &normal;
    tile->width = 200;
    tile->position = {0, 0};
    // Starts off the grid, so a callback that never fires cannot pass for a landing.
    GridPos landed{-1, -1};
    tile->onTileMoveComplete.Add([&](Tile*, GridPos to) { landed = to; });
    clock.Step();
    ASSERT_EQ(Board::instance.get(), nullptr);

    PointerEventData begin;
    tile->OnBeginDrag(begin);
    EXPECT_FALSE(editor->hint);
    PointerEventData e;
    // At 100 local units per world unit, as in the drag tests, this is 50 units, past a fifth of
    // the 200 width (40). The move therefore commits during the drag, without OnEndDrag.
    e.worldPosition = {0.5f, 0, 0};
    tile->OnDrag(e);
    ASSERT_FALSE(editor->asked.empty());
    EXPECT_EQ(editor->asked.back(), (Vec3{1, 0, 0}));
    clock.Advance(0.05);
    EXPECT_EQ(landed, (GridPos{1, 0}));
    // The editor moves only Normal tiles too.
    normal.type = TileDefs::Type::Fixed;
    editor->asked.clear();
    EXPECT_FALSE(tile->CanMove({1, 0}));
    // The fake might refuse this step by its own x limit, so the false result alone proves little.
    // The empty list shows that the tile's type was checked before the host was asked.
    EXPECT_TRUE(editor->asked.empty());
}

}  // namespace
}  // namespace boardtest
