// Walks the object tree for the ad module's named objects.
#include "services/ads/TKBAdObjects.h"

namespace TKBAdObjects {
namespace {

// Depth first, parent before children, so the first match in tree order wins.
engine::GameObject* Walk(engine::GameObject* o, std::string_view name, const engine::GameObject* self) {
    // Skips the whole subtree, not just this object.
    if (o->IsDestroying()) return nullptr;
    // self is only passed over as a match; its children are still searched.
    if (o != self && o->name() == name) return o;
    for (const auto& child : o->children())
        if (auto* found = Walk(child.get(), name, self)) return found;
    return nullptr;
}

}  // namespace

engine::GameObject* FindOther(const engine::Engine& engine, std::string_view name, const engine::GameObject* self) {
    for (const auto& root : engine.roots())
        if (auto* found = Walk(root.get(), name, self)) return found;
    return nullptr;
}

}  // namespace TKBAdObjects
