// A test play from the editor: the game scene plays a level on a scratch copy of the player's
// settings, and leaving it brings the editor back with the board as it was.
#pragma once

#include "engine/core/Component.h"
#include "features/editor/EditorSnapshot.h"
#include "ui/scenes/SceneIds.h"

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

// Lives on a root object that survives scene loads. The game scene may load itself again for the same
// level (a replay); any other scene it leaves for (level select, home, the next level) is replaced by
// the editor. From Begin until the editor is back, every setting the game reads is a copy of the
// player's and everything it stores (gems, stars, unlocked levels, guides, achievements, the current
// level the test play points at) stays in that copy, which is dropped when the editor is back: the
// player's settings file is not written in between.
class TestPlaySession : public engine::Component {
public:
    // Points the game's current level at mode/world/level and starts watching scene loads; `board` is
    // handed to the editor when it is back. A session already running is kept, with its scratch copy.
    static TestPlaySession* Begin(engine::Engine& engine, std::string_view mode, int world, int level, int editorScene,
                                  EditorSnapshot board = {});

    int editorScene = content::kEditorScene;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(int index);
    // The player's settings back, and what the game keeps of them in memory read again.
    void EndScratch();

    std::string testedMode_;
    int testedWorld_ = 0;
    int testedLevel_ = 0;
    bool scratch_ = false;
    EditorSnapshot board_;
};
