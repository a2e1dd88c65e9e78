/*
 * Checks how walls change the links between neighbouring slots. Walls come from cell codes or from
 * flags set in the map data, and are applied when the board starts. Item(side) then returns the
 * neighbour, or null where the link is cut. An ordinary wall cuts links from both ends, whereas a
 * drop wall keeps the link and only marks the masks.
 */
#include "board/live/Wall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/live/BoardFixture.h"
#include "board/live/Slot.h"

namespace game {
namespace {

using testing::BoardFixture;
using testing::Cells;

class WallTest : public BoardFixture {
 protected:
  Slot& At(int x, int y) { return *bm->GetSlot(x, y); }
};

TEST_F(WallTest, ATopWallInTheFirstColumnCutsTheStraightAndUpRightLinksOnly) {
  Cells c;
  // The wall lies between (0, 3) and (0, 4). It cuts that pair and the diagonal from (0, 3) to (1,
  // 4), but the crossing diagonal from (1, 3) to (0, 4) stays.
  c(0, 3) = "R:WH";
  Build(c.Text());
  EXPECT_EQ(At(0, 3).Item(Side::Top), nullptr);
  EXPECT_EQ(At(0, 4).Item(Side::Bottom), nullptr);
  EXPECT_EQ(At(1, 4).Item(Side::BottomLeft), nullptr);
  EXPECT_EQ(At(0, 3).Item(Side::TopRight), nullptr);
  EXPECT_EQ(At(1, 3).Item(Side::TopLeft), &At(0, 4));
  EXPECT_EQ(At(0, 3).Item(Side::Right), &At(1, 3));
}

TEST_F(WallTest, AWallBesideAMissingCellIsRemovedAndChangesNoLinks) {
  Cells c;
  c(5, 5) = "0";
  c(5, 4) = "R:WH";
  Build(c.Text());
  RunFrames(1);
  // The list keeps its entry although the wall is gone, so code walking listWall has to test each
  // reference before using it.
  ASSERT_EQ(bm->listWall.size(), 1u);
  EXPECT_FALSE(bm->listWall[0]);
  EXPECT_FALSE(At(5, 4).wallMask[Side::Top]);
  EXPECT_EQ(At(6, 5).Item(Side::BottomLeft), &At(5, 4));
  EXPECT_EQ(At(4, 5).Item(Side::BottomRight), &At(5, 4));
}

TEST_F(WallTest, WallsAreCutAgainAfterTheLinksAreRebuilt) {
  Cells c;
  c(3, 3) = "R:WV";
  c(6, 6) = "R:TN2";
  Build(c.Text());
  // Rebuilding restores links from the cells alone, so the cuts have to be applied again
  // afterwards.
  bm->RefreshNearSlots();
  EXPECT_EQ(At(3, 3).Item(Side::Right), nullptr);
  EXPECT_EQ(At(4, 3).Item(Side::Left), nullptr);
  EXPECT_EQ(At(3, 4).Item(Side::BottomRight), nullptr);
  EXPECT_EQ(At(6, 6).Item(Side::Left), nullptr);
  EXPECT_EQ(At(6, 6).Item(Side::Top), &At(6, 7));
  EXPECT_EQ(At(3, 3).Item(Side::Top), &At(3, 4));
}

TEST_F(WallTest, ADropWallKeepsTheLinkAndStopsTheFall) {
  PacketGameMapData record;
  record.board_data = Cells().Text();
  MakeLevel(record);
  // Set after MakeLevel and before StartBoard, which reads the flags. Index [2][2] means the edge
  // above (2, 2): the upper slot gets a Bottom mask and the lower one a Top mask, but only the
  // upper slot reports a drop wall.
  MapData::main->listBoardData[0].dropWallsH[2][2] = true;
  // The top row has no cell above: its flag is cleared.
  MapData::main->listBoardData[0].dropWallsH[2][8] = true;
  bm->StartBoard();
  EXPECT_EQ(At(2, 3).Item(Side::Bottom), &At(2, 2));
  EXPECT_TRUE(At(2, 3).dropWallMask[Side::Bottom]);
  EXPECT_TRUE(At(2, 3).IsExistDropWall());
  EXPECT_TRUE(At(2, 2).dropWallMask[Side::Top]);
  EXPECT_FALSE(At(2, 2).IsExistDropWall());
  EXPECT_FALSE(Data().dropWallsH[2][8]);
}

TEST_F(WallTest, TunnelCodesPickTheirStraightWalls) {
  struct Case {
    int code;
    std::vector<Side> walled;
  } cases[] = {
      {1, {Side::Top, Side::Bottom}}, {2, {Side::Left, Side::Right}}, {3, {Side::Top, Side::Right}},
      {4, {Side::Top, Side::Left}},   {5, {Side::Left, Side::Bottom}}, {6, {Side::Right, Side::Bottom}},
      {7, {}},
  };
  for (const Case& k : cases) {
    Cells c;
    c(4, 4) = "R:TN" + std::to_string(k.code);
    Build(c.Text());
    for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right}) {
      const bool walled = std::find(k.walled.begin(), k.walled.end(), side) != k.walled.end();
      EXPECT_EQ(At(4, 4).Item(side) == nullptr, walled) << k.code << " side " << static_cast<int>(side);
    }
    // All four diagonals are cut for every code, even 7, which has no straight walls.
    for (Side side : {Side::TopLeft, Side::TopRight, Side::BottomLeft, Side::BottomRight}) {
      EXPECT_EQ(At(4, 4).Item(side), nullptr) << k.code;
    }
    RunFrames(1);
  }
}

}  // namespace
}  // namespace game
