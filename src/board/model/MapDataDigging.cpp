/*
 * Lays the sub-boards after the first end to end in one set of digging grids and converts
 * coordinates between those grids and single boards. InitForDiggingMode sizes the grids and then
 * fills them; the transforms rely on the sizes it leaves. Every function switches on
 * diggingScrollDirection and must agree on its meaning: 1 and 2 stack along y, 3 and 4 along x,
 * and sub-board 1 is always the first to be reached.
 */
#include "board/model/MapData.h"

#include <algorithm>

namespace game {

void MapData::SetWidthDigAndHeightDig() {
  // The first sub-board is the starting board and adds no digging space, so one sub-board gives a
  // length of 0 along the scroll axis.
  const std::int32_t further = std::max(0, SubMapCount() - 1);
  switch (diggingScrollDirection) {
    case 1:
    case 2:
      widthDig = MaxWidth;
      heightDig = MaxHeight * further;
      break;
    case 3:
    case 4:
      widthDig = MaxWidth * further;
      heightDig = MaxHeight;
      break;
    default:
      break;
  }
}

void MapData::InitForDiggingMode() {
  SetWidthDigAndHeightDig();
  blocksDig = MakeDynamicGrid(widthDig, heightDig, IBlockType::None);
  chipsDig = MakeDynamicGrid(widthDig, heightDig, 0);
  tunnelDig = MakeDynamicGrid(widthDig, heightDig, 0);
  dropDirectionDig = MakeDynamicGrid(widthDig, heightDig, DropDirection::Down);
  dropLockDig = MakeDynamicGrid(widthDig, heightDig, false);
  rockCandyTileDig = MakeDynamicGrid(widthDig, heightDig, 0);
  powerUpsDig = MakeDynamicGrid(widthDig, heightDig, 0);
  param1Dig = MakeDynamicGrid(widthDig, heightDig, 0);
  param2Dig = MakeDynamicGrid(widthDig, heightDig, 0);

  const std::int32_t count = SubMapCount();
  // Directions 1 and 3 stack in reverse, 2 and 4 in order. With three sub-boards and direction 1,
  // sub-board 1 starts at row MaxHeight and sub-board 2 at row 0; direction 2 swaps them.
  for (std::int32_t s = 1; s < count; ++s) {
    const MapBoardData& board = listBoardData[static_cast<std::size_t>(s)];
    for (std::int32_t x = 0; x < MaxWidth; ++x) {
      for (std::int32_t y = 0; y < MaxHeight; ++y) {
        std::int32_t f = x;
        std::int32_t g = y;
        switch (diggingScrollDirection) {
          case 1:
            g = y + MaxHeight * (count - 1 - s);
            break;
          case 2:
            g = y + MaxHeight * (s - 1);
            break;
          case 3:
            f = x + MaxWidth * (count - 1 - s);
            break;
          case 4:
            f = x + MaxWidth * (s - 1);
            break;
          default:
            // No stacking rule: the grids keep their earlier sizes, which need not hold the cell.
            continue;
        }
        if (f < 0 || g < 0 || f >= widthDig || g >= heightDig) continue;
        const auto uf = static_cast<std::size_t>(f);
        const auto ug = static_cast<std::size_t>(g);
        // A cell without a slot becomes DiggingBlank, which keeps a hole in the board distinct
        // from a slot whose block is None.
        blocksDig[uf][ug] = board.slots[x][y] ? board.blocks[x][y] : IBlockType::DiggingBlank;
        chipsDig[uf][ug] = board.chips[x][y];
        tunnelDig[uf][ug] = board.tunnel[x][y];
        dropDirectionDig[uf][ug] = board.dropDirection[x][y];
        dropLockDig[uf][ug] = board.dropLock[x][y];
        rockCandyTileDig[uf][ug] = board.rockCandyTile[x][y];
        powerUpsDig[uf][ug] = board.powerUps[x][y];
        param1Dig[uf][ug] = board.param1[x][y];
        param2Dig[uf][ug] = board.param2[x][y];
      }
    }
  }
}

// True on the board edge that GetDiggingDirectionXYDelta points away from: for direction 1 the
// delta is +y and the edge is row 0.
bool MapData::DigCheckLastLine(std::int32_t x, std::int32_t y) const {
  switch (diggingScrollDirection) {
    case 1:
      return y == 0;
    case 2:
      return y == MaxHeight - 1;
    case 3:
      return x == 0;
    case 4:
      return x == MaxWidth - 1;
    default:
      return false;
  }
}

IntVector2 MapData::GetDiggingDirectionXYDelta() const {
  switch (diggingScrollDirection) {
    case 1:
      return {0, 1};
    case 2:
      return {0, -1};
    case 3:
      return {1, 0};
    case 4:
      return {-1, 0};
    default:
      return {0, 0};
  }
}

// The line index counts from 1 and replaces the coordinate along the scroll axis. With direction 1
// and heightDig 18, index 1 gives row 17 and index 18 gives row 0, so sub-board 1 is read first.
BoardPosition MapData::TransformXYConsiderCurrentLineDataIndex(std::int32_t x, std::int32_t y) const {
  const std::int32_t i = currentLineDataIndex;
  switch (diggingScrollDirection) {
    case 1:
      return {x, heightDig - i};
    case 2:
      return {x, i - 1};
    case 3:
      return {widthDig - i, y};
    case 4:
      return {i - 1, y};
    default:
      return {x, y};
  }
}

// The remainder removes the stacking offset: row MaxHeight + 2 becomes row 2. Which sub-board the
// cell came from is not returned.
BoardPosition MapData::TransformXYToBoardDataXY(std::int32_t digX, std::int32_t digY) const {
  switch (diggingScrollDirection) {
    case 1:
    case 2:
      return {digX, digY % MaxHeight};
    case 3:
    case 4:
      return {digX % MaxWidth, digY};
    default:
      return {digX, digY};
  }
}

}  // namespace game
