// The pictures the dialogs, the toast and the praise badges draw, read from the picture manifest with
// their nine-slice borders.
#pragma once

#include "engine/ui/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace content {

class DialogArt {
public:
    // Reads the manifest once; pictures are made on first use and shared.
    static std::shared_ptr<DialogArt> Load();

    // By manifest file name without extension ("ui/dialog_panel"); nullptr (logged once) when the
    // picture is missing, and the caller draws a plain panel instead.
    engine::SpriteRef Get(std::string_view file);

private:
    struct Entry {
        std::string path;
        float slice[4] = {0, 0, 0, 0};  // left, bottom, right, top
        engine::SpriteRef sprite;
        bool missingReported = false;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace content
