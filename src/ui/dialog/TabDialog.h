// A dialog with tabs: one content panel per tab button, the selected one shown.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Button.h"
#include "ui/dialog/Dialog.h"

#include <vector>

class TabDialog : public Dialog {
public:
    std::vector<engine::Handle<engine::Button>> tabButtons;
    std::vector<engine::Handle<engine::GameObject>> tabContents;
    int currentTab = 0;

    void TabChanged(int index);
    void SetCurrentTab(int index);
    virtual void TabVisible(int index);
    virtual void TabSelected(int index);
    virtual void TabUnselected(int index);
};
