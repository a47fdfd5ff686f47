// The centre line of a track through a square cell, shared by tile grooves and hint overlays.
#pragma once

#include "Art.h"

#include <vector>

namespace art {

// One side: from the centre out through that side; two sides: straight or quarter-circle bend.
// The ends run on past the cell edge by ext so strokes with butt caps reach the edge cleanly.
PathFn TrackPath(double size, const std::vector<Side>& sides, double ext);

}  // namespace art
