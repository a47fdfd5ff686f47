// The scaler's factor for the current window.
#include "engine/ui/CanvasScaler.h"

#include "engine/platform/Screen.h"

namespace engine {

float CanvasScaler::scaleFactor() const { return ScaleFactorFor(engine().Service<Screen>().size()); }

}  // namespace engine
