#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "board/model/BoardReach.h"
#include "board/model/IBlockType.h"
#include "board/model/MapBoardData.h"

namespace game {

void PrintTo(const BoardPosition& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

// A full 9 x 9 board falling down, fed by generators along its top row, with one change.
MapBoardData FedBoard(const std::function<void(MapBoardData&)>& change) {
  MapBoardData b;
  for (int x = 0; x < b.width; ++x) b.AddGeneratorDropList(BoardPosition(x, b.height - 1));
  change(b);
  return b;
}

void Hole(MapBoardData& b, int x, int y, bool rockCandy = false) {
  b.slots[x][y] = false;
  if (rockCandy) b.rockCandyTile[x][y] = 1;
}

// The teleport number of a cell, as the live teleport reads it back.
int TeleportTo(int x, int y) { return y * 12 + x + 1; }

struct ReachCase {
  const char* name;
  std::function<void(MapBoardData&)> change;
  std::vector<BoardPosition> unreached;
};

TEST(BoardReach, NamesTheCellsNoChipCanComeTo) {
  const ReachCase cases[] = {
      {"plain board", [](MapBoardData&) {}, {}},
      {"a cell walled in by crackers",
       [](MapBoardData& b) {
         for (int x = 3; x <= 5; ++x) {
           for (int y = 3; y <= 5; ++y) {
             if (x != 4 || y != 4) b.blocks[x][y] = IBlockType::Crunky_HP1;
           }
         }
       },
       // The cell under the ring is fed by nothing either: its diagonals above are crackers.
       {BoardPosition(4, 2), BoardPosition(4, 4)}},
      {"a pocket under a rock-candy ceiling with no way in",
       [](MapBoardData& b) {
         for (int x = 3; x <= 5; ++x) Hole(b, x, 5, true);
         Hole(b, 3, 4, true);
         Hole(b, 5, 4, true);
       },
       {BoardPosition(4, 3), BoardPosition(4, 4)}},
      {"the same pocket fed by a teleport from the side",
       [](MapBoardData& b) {
         for (int x = 3; x <= 5; ++x) Hole(b, x, 5, true);
         Hole(b, 3, 4, true);
         Hole(b, 5, 4, true);
         b.teleport[0][6] = TeleportTo(4, 4);
       },
       {}},
      {"a hole by design: the cells below it are fed from the sides", [](MapBoardData& b) { Hole(b, 4, 4); }, {}},
      {"a column of holes down to a cell fed only by its diagonals",
       [](MapBoardData& b) {
         for (int y = 1; y < b.height; ++y) Hole(b, 4, y);
       },
       {}},
      {"a drop wall cuts the only way in",
       [](MapBoardData& b) {
         // Column 0 walled off from column 1 by holes; its top generator feeds it alone.
         for (int y = 0; y < b.height; ++y) Hole(b, 1, y);
         b.dropWallsH[0][3] = true;  // between (0, 3) and (0, 4)
       },
       {BoardPosition(0, 0), BoardPosition(0, 1), BoardPosition(0, 2), BoardPosition(0, 3)}},
      {"cells moving on a rail are not judged",
       [](MapBoardData& b) {
         for (int x = 3; x <= 5; ++x) {
           for (int y = 3; y <= 5; ++y) {
             if (x != 4 || y != 4) b.blocks[x][y] = IBlockType::Crunky_HP1;
           }
         }
         b.SetRailNextPosition(0, 0, 1, 0);
       },
       {}},
  };
  for (const ReachCase& c : cases) {
    EXPECT_EQ(CellsNoChipReaches(FedBoard(c.change)), c.unreached) << c.name;
  }
}

}  // namespace
}  // namespace game
