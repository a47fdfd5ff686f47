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

    // The pixel sizes of the manifest's text by file; entries without a file name and a usable size
    // are left out (one warning each), a text that is no manifest gives none (one error line).
    static std::map<std::string, engine::Vec2, std::less<>> ParseManifest(std::string_view text, std::string_view fileName);

private:
    void ReadManifest();

    engine::Engine& engine_;
    bool manifestRead_ = false;
    std::map<std::string, engine::Vec2, std::less<>> sizes_;
    std::map<std::string, engine::SpriteRef, std::less<>> sprites_;
};
