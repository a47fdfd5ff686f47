// Catalogue lookups: which picture draws a tile description or a hint direction set.
#include "features/play/MonoUtils.h"

#include <algorithm>

// Both lookups scan their list from the front and return the first matching index, which callers
// use on the parallel sprite and colour lists. Equal sizes plus containment make the order of the
// paths irrelevant.
int MonoUtils::FindTile(const TileP& p) const {
    for (size_t i = 0; i < tilePs.size(); ++i) {
        const TileP& entry = tilePs[i];
        if (entry.type != p.type || entry.paths.size() != p.paths.size()) continue;
        const bool all = std::all_of(p.paths.begin(), p.paths.end(), [&](TileDefs::Path path) {
            return std::find(entry.paths.begin(), entry.paths.end(), path) != entry.paths.end();
        });
        if (all) return static_cast<int>(i);
    }
    return -1;
}

int MonoUtils::FindHint(const std::vector<engine::Vec3>& paths) const {
    for (size_t i = 0; i < hintPaths.size(); ++i) {
        const auto& entry = hintPaths[i].array;
        // Without the size check, a lone (1,0,0) would also match a corner entry holding (1,0,0)
        // and (0,1,0).
        if (entry.size() != paths.size()) continue;
        const bool all = std::all_of(paths.begin(), paths.end(), [&](engine::Vec3 v) {
            return std::find(entry.begin(), entry.end(), v) != entry.end();
        });
        if (all) return static_cast<int>(i);
    }
    return -1;
}
