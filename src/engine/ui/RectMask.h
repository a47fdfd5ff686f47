// Clips the drawing and the hit tests of its object's descendants to its rectangle (scroll views).
#pragma once

#include "engine/core/Component.h"

namespace engine {

// The clip is the rectangle's upright bounds on screen; masks nest by intersection.
class RectMask : public Component {};

}  // namespace engine
