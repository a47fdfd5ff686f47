// Hint overlay drawing.
#include "puzzle/scene/TileHint.h"

#include "content/MonoUtils.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

// Sizes and fills the picture of one hint cell. Start reads width once, so width must be set
// before it runs; it does not call UpdateUI, which has to be called separately whenever paths
// changes.
void TileHint::Start() {
    // One unit larger than the cell, so neighbouring pieces of the route overlap without a seam.
    if (engine::Image* img = image.get())
        if (auto* rt = img->gameObject()->GetComponent<engine::RectTransform>()) rt->SetSizeDelta({width + 1, width + 1});
}

void TileHint::UpdateUI() {
    engine::Image* img = image.get();
    MonoUtils* utils = MonoUtils::instance.get();
    if (img == nullptr || utils == nullptr) return;
    const int index = utils->FindHint(paths);
    if (index < 0) {
        img->SetSprite(nullptr);
        img->color = engine::Color::Hex(0xffe082, 0.5f);
        return;
    }
    const auto i = static_cast<size_t>(index);
    // The sprite list may be shorter than the index; without a sprite, the colour below draws the
    // cell.
    img->SetSprite(i < utils->hintSprites.size() ? utils->hintSprites[i] : nullptr);
    img->color = img->sprite() ? engine::Color::White()
                               : (i < utils->hintColors.size() ? utils->hintColors[i] : engine::Color::Hex(0xffe082, 0.5f));
}
