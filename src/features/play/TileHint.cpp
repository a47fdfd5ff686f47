// Hint overlay drawing.
#include "features/play/TileHint.h"

#include "features/play/MonoUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"

// Turns a route of cells into overlay pieces, each drawn by the hint picture whose directions
// match its links to the neighbouring cells. BuildRoute creates the pieces and fills in cell,
// width and directions, then calls UpdateUI, which finds the picture through MonoUtils::FindHint.
// Start sizes the image from the width.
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
    // The sprite and colour lists may be shorter than hintPaths, so the index is checked against
    // each.
    const auto i = static_cast<size_t>(index);
    img->SetSprite(i < utils->hintSprites.size() ? utils->hintSprites[i] : nullptr);
    img->color = img->sprite() ? engine::Color::White()
                               : (i < utils->hintColors.size() ? utils->hintColors[i] : engine::Color::Hex(0xffe082, 0.5f));
}

std::vector<TileHint*> TileHint::BuildRoute(engine::Engine& eng, std::string_view prefab, engine::GameObject* parent,
                                            const std::vector<GridPos>& route, float cellWidth,
                                            std::string_view who) {
    std::vector<TileHint*> made;
    const size_t n = route.size();
    // A single cell has no neighbour to point at, and dir(0, 1) would read past the end.
    if (n < 2) return made;
    for (size_t k = 0; k < n; ++k) {
        auto dir = [&](size_t from, size_t to) {
            return engine::Vec3(static_cast<float>(route[to].x - route[from].x),
                                static_cast<float>(route[to].y - route[from].y), 0);
        };
        std::vector<engine::Vec3> paths;
        if (k == 0) {
            paths = {dir(0, 1)};
        } else if (k == n - 1) {
            paths = {dir(n - 1, n - 2)};
        } else {
            // Back to the previous cell, then on to the next. For the route (0,0), (1,0), (1,1),
            // the middle piece gets (-1,0) and (0,1), a corner.
            paths = {dir(k, k - 1), dir(k, k + 1)};
        }
        engine::GameObject* object = eng.Instantiate(prefab, parent);
        TileHint* hint = object != nullptr ? object->GetComponent<TileHint>() : nullptr;
        if (hint == nullptr) {
            engine::Log::ErrorF("{}: template \"{}\" gave no TileHint", who, prefab);
            if (object != nullptr) eng.Destroy(object);
            // Pieces already made are still returned, so the result can be shorter than the route.
            break;
        }
        object->SetLocalScale({1, 1, 1});
        hint->position = route[k];
        hint->width = cellWidth;
        object->SetLocalPosition(hint->localPosition());
        // Must precede UpdateUI, which picks the picture by these directions.
        hint->paths = std::move(paths);
        hint->UpdateUI();
        made.push_back(hint);
    }
    return made;
}
