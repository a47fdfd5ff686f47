// The short effects of the game, each a finished (normalised, faded) mono buffer.
#pragma once

#include "Audio.h"

namespace snd {

Buffer ButtonClick();
Buffer Slide();
Buffer GetStar();
Buffer BallEnd();
Buffer WinStar(int index);  // 0, 1, 2 for the first, second and third star
Buffer Win();

}  // namespace snd
