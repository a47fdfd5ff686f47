// Layout of the first-move guide: a dark band with one line of text along the board's top edge and a
// pointing hand whose fingertip is its pivot, so it can be placed on a cell centre.
#include "features/play/FirstMoveGuide.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/play/Guide.h"
#include "features/play/GuideController.h"
#include "features/play/GuideFirstMove.h"
#include "features/play/Board.h"

namespace content {

using namespace scenekit;

namespace {
// Placed on the board's top edge by the guide when it shows.
constexpr engine::Vec2 kBandAt{0, 0};
constexpr engine::Vec2 kBandSize{820, 84};
constexpr float kHandSide = 190;
// The fingertip in the hand picture (icons/hand.png, 128 x 128), from its lower-left corner.
constexpr engine::Vec2 kFingertipPivot{51.f / 128, 1 - 18.f / 128};
}  // namespace

void BuildFirstMoveGuide(engine::Engine& e, Pictures& pics, engine::GameObject* canvas, Board& board) {
    e.CreateObject("GuideController")->AddComponent<GuideController>();

    engine::GameObject* root = Fill(e, canvas, "FirstMoveGuide");
    auto* guide = root->AddComponent<Guide>();
    engine::GameObject* content = Fill(e, root, "Content");
    guide->content = content;

    engine::GameObject* band = Box(e, content, "Band", kBandAt, kBandSize);
    auto* shade = band->AddComponent<engine::Image>();
    shade->raycastTarget = false;
    shade->color = engine::Color(0.13f, 0.08f, 0.04f, 0.78f);
    engine::Text* line = TextBox(e, band, "Text", {0, 0}, {kBandSize.x - 40, kBandSize.y - 12}, GuideFirstMove::kText, 46,
                                 kWhite, true);
    line->raycastTarget = false;

    engine::GameObject* ghost = Box(e, content, "Ghost", {0, 0}, {100, 100});
    auto* ghostImage = ghost->AddComponent<engine::Image>();
    ghostImage->raycastTarget = false;

    engine::GameObject* hand = Rect(e, content, "Hand", {0.5f, 0.5f}, kFingertipPivot, {0, 0}, {kHandSide, kHandSide});
    Picture(hand, pics.Get("icons/hand.png"));

    auto* behaviour = root->AddComponent<GuideFirstMove>();
    behaviour->board = &board;
    behaviour->guide = guide;
    behaviour->hand = hand;
    behaviour->band = band;
    behaviour->bandText = line;
    behaviour->ghost = ghostImage;
    content->SetActive(false);
}

}  // namespace content
