// The pictures of the ad module's panels and test display, taken from the game's picture folder with
// their sizes from its manifest, so that images can be sized to their pictures before anything draws.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"

#include <map>
#include <string>
#include <string_view>

class TKBAdPictures : public engine::EngineService {
public:
    explicit TKBAdPictures(engine::Engine& engine) : engine_(engine) {}

    // `file` as the manifest writes it ("ui/dialog_panel.png"); nullptr (one log line per file) when
    // the manifest does not list it.
    engine::SpriteRef Get(std::string_view file);

private:
    void ReadManifest();

    engine::Engine& engine_;
    bool manifestRead_ = false;
    std::map<std::string, engine::Vec2, std::less<>> sizes_;
    std::map<std::string, engine::SpriteRef, std::less<>> sprites_;
};
