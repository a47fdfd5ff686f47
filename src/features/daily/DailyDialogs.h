// The daily feature's dialog templates: the celebration after a mode's last level.
#pragma once

namespace engine {
class Engine;
}

namespace content {

void RegisterDailyDialogTemplates(engine::Engine& engine);

}  // namespace content
