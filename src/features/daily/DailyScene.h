// The daily calendar screen: today's level and the days before it, with the streak.
#pragma once

namespace engine {
class Engine;
}

namespace content {

void BuildDailyScene(engine::Engine& engine);
void RegisterDailyScene(engine::Engine& engine);

}  // namespace content
