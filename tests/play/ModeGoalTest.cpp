#include <gtest/gtest.h>

#include <string>

#include "board/model/CollectBlockType.h"
#include "play/PlayFixture.h"

namespace game {
namespace {

using testing::Cells;
using testing::OneSwapCells;

class ModeGoalTest : public testing::PlayFixture {
 protected:
  // Starts a level of two such sub-boards (the last board of a level has no exit) with the
  // path's gates given as "xy:xy" (entry, exit).
  void StartWithRoad(const Cells& cells, const std::string& road, GoalTarget goal,
                     const std::function<void(MapData&)>& level = {}) {
    PacketGameMapData record;
    record.gid = 1;
    record.mid = 1;
    record.board_data = cells.Text();
    record.road = road;
    MakeLevel(record, goal, 2);
    if (HasFatalFailure()) return;
    MapData::main->gid = 1;
    MapData::main->moveCount = 20;
    if (level) level(*MapData::main);
    gm->StartProto(MapData::main);
    engine::Time::SetTargetFrameRate(60);
  }
  static std::size_t Kind(CollectBlockType type) { return static_cast<std::size_t>(type); }
};

TEST_F(ModeGoalTest, TheExitReachedWithAFriendLeftConnectsOnlyOnceTheFriendIsRescued) {
  Cells cells = OneSwapCells();
  // The friend waits in the far corner; the exit is two cells from the entry.
  cells(5, 5) = "O5";
  // The friend counts toward its goal; a goal of more chips than the board holds keeps the level
  // from being won meanwhile.
  StartWithRoad(cells, "00:20", GoalTarget::Lurivan, [](MapData& level) {
    level.collectBlocks[0].blockType = "O5";
    level.collectBlocks[0].count = 1;
    level.collectBlocks[1].blockType = "N4";
    level.collectBlocks[1].count = 99;
  });
  if (HasFatalFailure()) return;
  ASSERT_EQ(bm->remainRescueFriendInBoard, 1);
  ASSERT_TRUE(StepUntil([this] { return gm->isConnectedOnlyLurivan; }, 1200));
  EXPECT_FALSE(gm->isConnectedLurivan) << "a friend is still on the board";
  EXPECT_EQ(bm->remainRescueFriendInBoard, 1);
  EXPECT_FALSE(bm->GetSlot(5, 5)->isFillSweet) << "the milk is still on its way";
  // The milk floods the board, reaches the friend, and the friend flies off.
  ASSERT_TRUE(StepUntil([this] { return bm->remainRescueFriendInBoard == 0; }, 1800));
  ASSERT_TRUE(StepUntil([this] { return gm->isConnectedLurivan; }, 120));
  for (int x = 0; x < testing::PLAY_SIZE; ++x) {
    for (int y = 0; y < testing::PLAY_SIZE; ++y) EXPECT_TRUE(bm->GetSlot(x, y)->isFillSweet) << x << "," << y;
  }
  // With the board quiet the sub-board is finished and the level goes on to its next one.
  ASSERT_TRUE(StepUntil([this] { return !gm->isConnectedLurivan; }, 900));
  EXPECT_FALSE(gm->isConnectedOnlyLurivan);
  EXPECT_EQ(bm->CurrentMapIndex, 1);
  ASSERT_TRUE(StepUntil([this] { return !gm->IsMovingNextMap; }, 900));
  EXPECT_EQ(MapData::main->currentBoardDataIndex, 1);
}

TEST_F(ModeGoalTest, RockCandyStopsTheMilk) {
  Cells cells = OneSwapCells();
  // A column of rock candy at x = 2 cuts the entry's side from the exit's.
  for (int y = 0; y < testing::PLAY_SIZE; ++y) cells(2, y) += ":B1";
  StartWithRoad(cells, "00:50", GoalTarget::Lurivan);
  if (HasFatalFailure()) return;
  RunFrames(600);
  EXPECT_TRUE(bm->GetSlot(1, 0)->IsFilledSweet);
  EXPECT_FALSE(bm->GetSlot(2, 0)->IsFilledSweet);
  EXPECT_FALSE(bm->GetSlot(3, 0)->isFillSweet);
  EXPECT_FALSE(gm->isConnectedOnlyLurivan);
  EXPECT_FALSE(gm->isConnectedLurivan);
}

TEST_F(ModeGoalTest, AGingerManIsFreedWhenItsLastCoverGoes) {
  Cells cells = OneSwapCells();
  // A 2 x 1 figure at (1, 3) and (2, 3), under one chocolate jail.
  cells(1, 3) = "O1:RB21";
  Start(cells, 20, GoalTarget::Score, [](MapData& level) {
    level.collectBlocks[0].blockType = "RB";
    level.collectBlocks[0].count = 1;
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait(); }, 600));
  ASSERT_EQ(bm->ObjRescueGingerMan.count("1x3"), 1u);
  const std::size_t goal = Kind(CollectBlockType::RescueGingerMan);
  gm->CheckRescueGingerMan(2, 3);
  EXPECT_EQ(bm->ObjRescueGingerMan.count("1x3"), 1u) << "the jail still covers it";
  EXPECT_EQ(gm->countOfEachTargetCountPreValue[goal], 1);

  ASSERT_NE(bm->GetBlock(1, 3), nullptr);
  bm->BlockCrush(1, 3, false, gm->GetMovementID(), -1);
  ASSERT_TRUE(StepUntil([this] { return bm->ObjRescueGingerMan.count("1x3") == 0; }, 300));
  EXPECT_EQ(gm->countOfEachTargetCountPreValue[goal], 0) << "reserved when it is freed";
  ASSERT_TRUE(StepUntil([&] { return gm->countOfEachTargetCount[goal] == 0; }, 300)) << "counted on landing";
  // Freed once: a later check finds nothing more to free.
  gm->CheckRescueGingerMan(1, 3);
  EXPECT_TRUE(StepUntil([this] { return gm->isGameResult; }, 600));
  EXPECT_EQ(gm->failReason, static_cast<int>(GameFailResultReason::Clear));
}

TEST_F(ModeGoalTest, FindPowerupsListsRainbowBombsBeforeSimpleBombs) {
  Cells cells = OneSwapCells();
  cells(0, 5) = "N5B";
  cells(5, 5) = "N0W";
  cells(3, 3) = "N6B";
  Start(cells);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->CanIWait(); }, 600));
  const std::vector<Chip*> found = gm->FindPowerups();
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], ChipAt(5, 5));
  EXPECT_EQ(found[1]->chipType, ChipType::SimpleBomb);
  EXPECT_EQ(found[2]->chipType, ChipType::SimpleBomb);
}

}  // namespace
}  // namespace game
