#include <gtest/gtest.h>

#include "board/live/BoardFixture.h"
#include "board/live/SlotForChip.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"

namespace game {
namespace {

// The live board's match analysis: the holder's chip and its neighbours read through the board.
class SlotForChipMatchTest : public testing::BoardFixture {
 protected:
  // Row 0 holds `row0` (nine cell codes), everything else is no cell; chips are left to land.
  void BuildRow(const std::vector<std::string>& row0) {
    testing::Cells cells("0");
    for (int x = 0; x < 9; ++x) cells(x, 0) = row0[static_cast<std::size_t>(x)];
    Build(cells.Text());
    gm->isPlaying = true;
    ASSERT_TRUE(StepUntil([&] { return gm->gravity.Value() == 0; }, 30));
  }
  std::optional<GameMain::Solution> At(int x, bool cpuAI = false) {
    return bm->GetSlot(x, 0)->slotForChip->MatchAnaliz(cpuAI);
  }
};

TEST_F(SlotForChipMatchTest, AThreeInARowOnTheBoard) {
  BuildRow({"N4", "N4", "N4", "N2", "0", "N4", "N4", "0", "0"});
  const auto middle = At(1);
  ASSERT_TRUE(middle.has_value());
  EXPECT_TRUE(middle->h);
  EXPECT_EQ(middle->count, 3);
  EXPECT_EQ(middle->color, 3);
  EXPECT_EQ(middle->x, 1);
  EXPECT_EQ(middle->y, 0);
  // Beyond a cell without a slot chips of the colour do not join.
  EXPECT_FALSE(At(5).has_value());
  EXPECT_FALSE(At(3).has_value());
}

TEST_F(SlotForChipMatchTest, AnInvulnerableChipIsNoMatchButCountsForItsNeighbours) {
  BuildRow({"N1", "N1", "N1", "0", "0", "0", "0", "0", "0"});
  bm->GetSlot(2, 0)->GetChip()->SetMutekiTime(5);
  EXPECT_FALSE(At(2).has_value());
  ASSERT_TRUE(At(0).has_value());
  EXPECT_EQ(At(0)->count, 3);
}

TEST_F(SlotForChipMatchTest, TheComputerCountsRockCandyAndRescueAreas) {
  BuildRow({"N5:B1", "N5", "N5:RB12", "0", "0", "0", "0", "0", "0"});
  const auto got = At(1, true);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->aiBackStoneCount, 1);
  EXPECT_EQ(got->aiBackStoneNullCount, 2);
  EXPECT_EQ(got->aiBackStoneIncludeRescueGingerManCount, 1);
}

TEST_F(SlotForChipMatchTest, AnEmptyHolderIsNoMatch) {
  BuildRow({"E", "N1", "N1", "0", "0", "0", "0", "0", "0"});
  EXPECT_FALSE(At(0).has_value());
}

}  // namespace
}  // namespace game
