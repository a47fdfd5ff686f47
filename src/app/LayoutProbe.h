// What the layout probe reports: the controls of the screen or dialog on top, where they are in the
// window, and whether each can be reached by a tap.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace app {

struct ProbedControl {
    std::string path;     // from the scene root, e.g. "Canvas/Controls/Replay"
    engine::Rect window;  // window pixels, origin top left; clipped by the masks (scroll views) around it
    bool offscreen = false;
    bool covered = false;
};

// The controls of the top layer: the modal panel the window's centre meets (a picture over the whole
// window that takes hits and holds controls: a compliance panel, an ad's imitation, the editor's tile
// palette), else an open compliance panel, else the top dialog, else the screen (everything outside
// dialogs and the ad module's canvas). A control is an active, interactable
// Selectable (button, toggle, input field, dropdown) with a graphic that takes hits, not wholly
// scrolled out of its view.
//
// Offscreen: its rectangle is not wholly inside the window. Covered: at one of five points of its
// centre region (the centre and the corners of the middle half, 25 % to 75 % of its width and of its
// height) that lie in the window, the event system's hit test serves another control or none (a
// control above it, a dialog that is not its own, a backdrop), or the point lies in the banner's area
// while the banner shows.
std::vector<ProbedControl> ProbeControls(engine::Engine& engine);

}  // namespace app
