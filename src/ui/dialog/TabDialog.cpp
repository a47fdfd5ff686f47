// Tab switching.
#include "ui/dialog/TabDialog.h"

#include "ui/audio/Sound.h"

void TabDialog::TabChanged(int index) {
    Sound::PlayButtonClick();
    // Set before the hooks run, so an override that reads currentTab sees the new tab.
    currentTab = index;
    // With three buttons and index 1, panels 0 and 2 go off and 1 goes on; an index that no button
    // has deselects them all.
    for (int i = 0; i < static_cast<int>(tabButtons.size()); ++i) {
        TabVisible(i);
        if (i == index)
            TabSelected(i);
        else
            TabUnselected(i);
    }
}

void TabDialog::SetCurrentTab(int index) {
    // Choosing the current tab again plays no click and touches no panel.
    if (index != currentTab) TabChanged(index);
}

void TabDialog::TabVisible(int /*index*/) {}

void TabDialog::TabSelected(int index) {
    // There may be fewer panels than buttons, or an unset handle.
    if (index >= 0 && index < static_cast<int>(tabContents.size()) && tabContents[static_cast<size_t>(index)])
        tabContents[static_cast<size_t>(index)]->SetActive(true);
}

void TabDialog::TabUnselected(int index) {
    if (index >= 0 && index < static_cast<int>(tabContents.size()) && tabContents[static_cast<size_t>(index)])
        tabContents[static_cast<size_t>(index)]->SetActive(false);
}
