#pragma once

#include <vector>

#include "data/util/Side.h"

namespace game {

class BoardManager;

// A swap the player could make on the live board: the chip at (x, y) moved toward `side`, and
// what the match it makes is worth (the sum of the potentials at both ends).
struct PossibleSwap {
  int x = 0;
  int y = 0;
  Side side = Side::Null;
  int toX = 0;
  int toY = 0;
  int potential = 0;
};

// Every swap of two neighbouring chips that the swap routine would keep because it makes a
// match at either end, judged on the board as it stands (nothing is moved): right-hand pairs
// column by column, then upper pairs. Cells with a block, a locked or uncontrollable cell, a
// mouse chip or a chip that cannot move take no part.
std::vector<PossibleSwap> FindPossibleSwaps(const BoardManager& board);

}  // namespace game
