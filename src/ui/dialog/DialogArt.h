// The pictures the dialogs, the toast and the praise badges draw, read from the picture manifest with
// their nine-slice borders.
#pragma once

#include "engine/ui/Sprite.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace content {

class DialogArt {
public:
    // The engine's dialog art: the manifest is read and parsed on the first call (and again only when
    // the assets folder changed); every later call shares that reading. Pictures are made on first
    // use and shared.
    static std::shared_ptr<DialogArt> Load(engine::Engine& engine);

    // By manifest file name without extension ("ui/dialog_panel"); nullptr (logged once) when the
    // picture is missing, and the caller draws a plain panel instead.
    engine::SpriteRef Get(std::string_view file);

private:
    static std::shared_ptr<DialogArt> Read();

    struct Entry {
        std::string path;
        float slice[4] = {0, 0, 0, 0};  // left, bottom, right, top
        engine::SpriteRef sprite;
        bool missingReported = false;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace content
