// The picture manifest as a hand edit may leave it: a field of the wrong type or a number no float
// holds falls back for that field; it never stops the catalogue (the scene) from being built.
#include "BoardFixture.h"

#include "features/play/Catalogue.h"
#include "features/play/MonoUtils.h"

namespace boardtest {
namespace {

TEST(CatalogueManifest, FieldsOfTheWrongTypeFallBackAndTheOtherEntriesAreRead) {
    Engine engine;
    MonoUtils* utils = engine.CreateObject("MonoUtils")->AddComponent<MonoUtils>();
    // Each of these used to throw the JSON library's type error out of the catalogue.
    const char* manifest = R"({"pictures": [
      {"file": "tiles/normal_up_down.png", "group": "tiles", "tileType": "Normal", "paths": ["Up", "Down"],
       "width": "wide", "height": 1e300},
      {"file": "pieces/ball.png", "group": 5, "tileType": 3},
      {"file": "hints/odd.png", "group": "hints", "hintPath": "up"},
      {"file": "board/board_frame.png", "width": 1040, "height": 1040, "inner": ["40", 38, 960, 960]},
      {"file": "pieces/star_anim/star_00.png", "fps": "fast"}
    ]})";
    LogCapture log;
    ASSERT_NO_THROW(Catalogue::FillFromManifest(*utils, manifest, "manifest.json"));
    EXPECT_NE(utils->tileSprites[8], nullptr) << "the movable straight keeps its picture";
    EXPECT_NE(utils->ballSprite, nullptr);
    EXPECT_NE(utils->boardFrameSprite, nullptr);
    EXPECT_EQ(utils->boardFrameInner.width, 0) << "an unreadable inner box is ignored";
    EXPECT_EQ(LinesWith(log, "\"inner\" is not four pixel counts"), 1);
    EXPECT_FLOAT_EQ(utils->starFps, 12);
}

}  // namespace
}  // namespace boardtest
