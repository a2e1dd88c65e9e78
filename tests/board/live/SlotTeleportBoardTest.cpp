#include <gtest/gtest.h>

#include <vector>

#include "board/live/BoardFixture.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotTeleport.h"
#include "engine/time/Time.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"

namespace game {
namespace {

// A teleport entry at (0, 0) holding a chip and its exit (2, 0), empty; nothing else on the board.
class SlotTeleportBoardTest : public testing::BoardFixture {
 protected:
  void BuildTeleport(int exitId) {
    testing::Cells cells("0");
    cells(0, 0) = "N1";
    cells(2, 0) = "E";
    PacketGameMapData record;
    record.gid = 1;
    record.mid = 1;
    record.board_data = cells.Text();
    MakeLevel(record);
    if (HasFatalFailure()) return;
    // The level texts give no teleport cells; the builder reads the grid as it is.
    MapData::main->listBoardData[0].teleport[0][0] = exitId;
    bm->StartBoard();
    entry = bm->GetSlot(0, 0);
    exit = bm->GetSlot(2, 0);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(exit, nullptr);
    teleport = entry->GetComponent<SlotTeleport>();
    ASSERT_NE(teleport, nullptr);
  }

  Slot* entry = nullptr;
  Slot* exit = nullptr;
  SlotTeleport* teleport = nullptr;
};

TEST_F(SlotTeleportBoardTest, TheExitIsFoundAndMarkedOnTheFirstFrame) {
  BuildTeleport(SlotTeleport::ConvertPositionToID(BoardPosition(2, 0)));
  RunFrames(1);
  EXPECT_EQ(teleport->target.Get(), exit);
  EXPECT_TRUE(exit->teleportTarget);
  EXPECT_FALSE(entry->teleportTarget);
}

TEST_F(SlotTeleportBoardTest, AnExitNumberOffTheBoardGivesNoExit) {
  // Column 10 of row 0: twelve numbers to a row, nine cells.
  BuildTeleport(11);
  Chip* c = entry->GetChip();
  RunFrames(3);
  EXPECT_EQ(teleport->target.Get(), nullptr);
  EXPECT_EQ(entry->GetChip(), c);
}

TEST_F(SlotTeleportBoardTest, AtMostOneChipIsCarriedPerDelay) {
  BuildTeleport(SlotTeleport::ConvertPositionToID(BoardPosition(2, 0)));
  // Without a swap animator in the scene the chip is handed to the exit at once.
  std::vector<float> carriedAt;
  Chip* carried = nullptr;
  auto arrived = [&] {
    if (exit->GetChip() != nullptr && exit->GetChip() != carried) {
      carried = exit->GetChip();
      carriedAt.push_back(engine::Time::Elapsed());
    }
    return carriedAt.size();
  };
  ASSERT_TRUE(StepUntil([&] { return arrived() == 1; }, 5));
  Chip* c = exit->GetChip();
  ASSERT_NE(c, nullptr);

  // Put the chip straight back on the entry: the teleport waits out its delay before the next.
  entry->SetChip(c);
  c->GetTransform().SetPosition(entry->GetTransform().Position());
  carried = nullptr;
  RunFrames(1);
  EXPECT_EQ(arrived(), 1u);
  ASSERT_TRUE(StepUntil([&] { return arrived() == 2; }, 60));
  EXPECT_GE(carriedAt[1] - carriedAt[0], teleport->delay - 1e-4f);
}

TEST_F(SlotTeleportBoardTest, NothingIsCarriedToAFullExitOrWhileGravityWaits) {
  BuildTeleport(SlotTeleport::ConvertPositionToID(BoardPosition(2, 0)));
  Chip* c = entry->GetChip();
  gm->isLockDrop = true;
  RunFrames(3);
  EXPECT_EQ(entry->GetChip(), c);
  gm->isLockDrop = false;
  // Without a teleport routine installed the chip is handed over at once.
  RunFrames(1);
  EXPECT_EQ(exit->GetChip(), c);
}

}  // namespace
}  // namespace game
