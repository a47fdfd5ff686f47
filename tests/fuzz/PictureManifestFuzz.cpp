// Fuzz target: the picture manifest, as the ad module's pictures and the board's catalogue read it,
// and the PNG header the catalogue takes sizes from. Entries are read or left out, never thrown on.
#include "FuzzSupport.h"

#include "services/ads/TKBAdPictures.h"
#include "features/play/Catalogue.h"
#include "features/play/MonoUtils.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "ui/widgets/PictureFolder.h"

#include <cmath>

namespace {

struct World {
    engine::Engine engine;
    MonoUtils* utils = nullptr;
    World() {
        fuzz::QuietLog();
        utils = engine.CreateObject("MonoUtils")->AddComponent<MonoUtils>();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World w;
    const std::string text = fuzz::Text(data, size);
    for (const auto& [file, pixels] : TKBAdPictures::ParseManifest(text, "fuzz.json"))
        if (!std::isnormal(pixels.x) || !std::isnormal(pixels.y) || pixels.x <= 0 || pixels.y <= 0) fuzz::Fault();
    Catalogue::FillFromManifest(*w.utils, text, "fuzz.json");
    if (!std::isfinite(w.utils->starFps) || w.utils->starFps <= 0) fuzz::Fault();
    (void)picturefolder::PngSizeOf(text);
    return 0;
}
