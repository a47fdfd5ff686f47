// The game scene's first-move guide: its controller, the hand and the line of text over the board.
#pragma once

#include "ui/widgets/SceneKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

class Board;

namespace content {

// Built hidden; it shows itself on the first level of a mode until the player's first move.
void BuildFirstMoveGuide(engine::Engine& e, scenekit::Pictures& pics, engine::GameObject* canvas, Board& board);

}  // namespace content
