// A test play from the editor: the game scene plays a level, and leaving it brings the editor back.
#pragma once

#include "engine/core/Component.h"
#include "ui/scenes/SceneIds.h"

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

// Lives on a root object that survives scene loads. The game scene may load itself again for the same
// level (a replay); any other scene it leaves for (level select, home, the next level) is replaced by
// the editor, and the game's current level, which the test play pointed at the edited level, is put back.
class TestPlaySession : public engine::Component {
public:

    // Points the game's current level at mode/world/level and starts watching scene loads. A session
    // already running is replaced (its saved current level is kept).
    static TestPlaySession* Begin(engine::Engine& engine, std::string_view mode, int world, int level, int editorScene);

    int editorScene = content::kEditorScene;

protected:
    void Awake() override;

private:
    void OnSceneLoaded(int index);
    void Restore();

    std::string testedMode_;
    int testedWorld_ = 0;
    int testedLevel_ = 0;
    std::string savedMode_;
    int savedWorld_ = 0;
    int savedLevel_ = 0;
};
