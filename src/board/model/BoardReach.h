#pragma once

#include <vector>

#include "board/model/BoardPosition.h"
#include "board/model/MapBoardData.h"

namespace game {

// The cells of a sub-board, as built, that no chip can ever come to once their first chip is
// gone: not fed by a generator, nor by a fall, a diagonal slide or a teleport from a cell that is.
// A block stops chips as its cell's gravity does, so a cell walled in by blocks is among them;
// a cell without a slot (a hole by design) and a cell with a block are never listed. In x, then
// y order. Boards whose cells move (rails, moving or turning regions) are not judged: empty.
std::vector<BoardPosition> CellsNoChipReaches(const MapBoardData& board);

}  // namespace game
