// Finding the guides of a kind and passing requests on to them.
#include "features/play/GuideController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void GuideController::Awake() { instance = this; }

// Runs before each Show and Done, so guides added or enabled since the last request are found.
void GuideController::Refresh() {
    guides.clear();
    std::vector<Guide*> found;
    for (const auto& root : engine().roots())
        if (root->activeSelf()) root->GetComponentsInChildren(found);
    for (Guide* g : found)
        if (g->enabled()) guides.emplace_back(g);
}

void GuideController::Show(Guide::Type kind) {
    Refresh();
    // Guide::Show must not lead back to Refresh, which would clear the list during this walk.
    for (auto guide : guides)
        if (guide && guide->type == kind) guide->Show();
}

void GuideController::Done(Guide::Type kind) {
    Refresh();
    for (auto guide : guides)
        if (guide && guide->type == kind) guide->Done();
}

bool GuideController::IsShowing(Guide::Type kind) const {
    // Without a refresh here, the answer stays false until a Show or Done has filled the list.
    for (const auto& guide : guides) {
        if (!guide || guide->type != kind) continue;
        return guide->content && guide->content->activeSelf();
    }
    return false;
}
