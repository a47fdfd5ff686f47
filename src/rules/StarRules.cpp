// The Classic move-count rating.
#include "rules/StarRules.h"

int StarRules::ClassicStars(int targetMove, int moves) {
    // Division by zero is spelled out rather than left to IEEE rules: target / 0 is +inf
    // (3 stars) and 0 / 0 is not a number (1 star).
    if (moves == 0) return targetMove > 0 ? 3 : 1;
    const float r = static_cast<float>(targetMove) / static_cast<float>(moves);
    if (r >= 1.0f) return 3;
    if (r >= 0.75f) return 2;
    return 1;
}

int StarRules::ClassicMostMoves(int targetMove, int stars) {
    if (targetMove <= 0 || stars < 2 || stars > 3) return -1;
    // Read off the rating itself, so the two never disagree on a rounding of the ratio.
    int moves = targetMove;
    while (ClassicStars(targetMove, moves + 1) >= stars) ++moves;
    return moves;
}
