// Combining the canvas groups above an object.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

// Merges enabled groups from the object upwards, so alphas 0.5 and 0.5 give 0.25. Disabled groups
// are skipped, ignoreParentGroups included.
GroupState GroupStateAt(const GameObject* object) {
    GroupState s;
    for (const GameObject* o = object; o != nullptr; o = o->parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (g == nullptr || !g->enabled()) continue;
        s.alpha *= g->alpha();
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // Breaking after the merge keeps this group's own values.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace engine
