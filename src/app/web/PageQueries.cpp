// What the page's tests ask the running game, as the desktop's end-to-end tests ask its probe lines:
// where a move's tile and its target cell are on the canvas, the marble's state, the gems.
#include "engine/core/Engine.h"
#include "engine/platform/Camera.h"
#include "features/play/Board.h"
#include "features/play/Tile.h"
#include "rules/GridMove.h"
#include "services/playerdata/CurrencyController.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// Canvas pixels (y down) of a world point, as the pointer events give them.
nlohmann::json CanvasPoint(engine::Engine& engine, engine::Vec3 world) {
    const engine::CameraView view = engine::CameraView::Main(engine);
    const engine::Vec3 screen = view.WorldToScreenPoint(world);
    return {screen.x, view.screenSize.y - screen.y};
}

}  // namespace

// "move:C,R>Dir": {"tile":..., "from":[x,y], "to":[x,y]}; "ball": {"board":..., "ball":"waiting|rolling|arrived"};
// "gems": {"gems": the player's balance}.
// The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glide_marble_query(const char* question) {
    static std::string answer;
    const std::string q = question != nullptr ? question : "";
    nlohmann::json out = nlohmann::json::object();
    const Board* board = Board::instance.get();
    out["board"] = board != nullptr;
    if (q == "gems") {
        out["gems"] = CurrencyController::GetBalance();
    } else if (q == "ball" && board != nullptr) {
        out["ball"] = board->ballArrived() ? "arrived" : board->ballRunStarted() ? "rolling" : "waiting";
    } else if (q.rfind("move:", 0) == 0 && board != nullptr) {
        const auto move = GridMove::Parse(std::string_view(q).substr(5));
        const auto it = move ? board->tiles.find(move->from) : board->tiles.end();
        const Tile* found = it != board->tiles.end() ? it->second.get() : nullptr;
        out["tile"] = found != nullptr;
        if (found != nullptr) {
            engine::Engine& engine = engine::Engine::Get();
            const Tile& tile = *found;
            out["from"] = CanvasPoint(engine, tile.gameObject()->position());
            out["to"] = CanvasPoint(engine, board->gameObject()->TransformPoint(tile.GetLocalPosition(move->To())));
        }
    }
    answer = out.dump();
    return answer.c_str();
}
