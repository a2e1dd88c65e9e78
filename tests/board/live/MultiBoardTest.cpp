/*
 * Plays the step from one sub-board of a level to the next. A level is built from a road text, the
 * routine GoNextMapOrClear is started and frames are run while the new board appears, the camera
 * pans and the old board goes away. The checks compare positions, handles and pool counts taken
 * before the move with those after it. A second test starts from the last board, where nothing may
 * move.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/live/BoardFixture.h"
#include "board/live/SlotForChip.h"
#include "engine/render/Camera.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceSpawn.h"
#include "data/util/PoolManager.h"

namespace game {
namespace {

using testing::Cells;

// Adds a main camera to the board fixture, since the move to the next board is seen in the
// camera's position.
class MultiBoard : public testing::BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    engine::Entity& root = engine::Entity::Create("Main Camera");
    camera = &root.AddComponent<engine::Camera>();
    camera->isMain = true;
    root.GetTransform().SetPosition({0, 0, -10});
  }
  void BuildPath(const char* road, int subBoards) {
    PacketGameMapData record;
    record.gid = 1;
    record.mid = 1;
    record.board_data = Cells().Text();
    record.road = road;
    MakeLevel(record, GoalTarget::Lurivan, subBoards);
    // A failed ASSERT inside MakeLevel leaves only that function, so the failure must be asked for
    // here, and again by the tests, before the board is used.
    if (HasFatalFailure()) return;
    bm->StartBoard();
  }
  engine::Camera* camera = nullptr;
};

TEST_F(MultiBoard, TheNextBoardIsBuiltBesideTheExitGateAndTheOldOneGoesBackToThePools) {
  struct Case {
    const char* road;
    engine::Vec3 direction;
  } cases[] = {{"03:48", {0, 1, 0}}, {"03:83", {1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    // Both roads run in the same fixture, and the first pan leaves the camera 680 away from the
    // origin.
    camera->GetTransform().SetPosition({0, 0, -10});
    BuildPath(c.road, 2);
    if (HasFatalFailure()) return;
    engine::Ref<engine::Entity> oldGroup = bm->slotGroup;
    engine::Ref<engine::Entity> oldOutline = bm->BoardOutlineGroup;
    // Copied now, because the old group is gone by the time the new position is compared with it.
    const engine::Vec3 oldAt = oldGroup->GetTransform().Position();
    // Lasting handles: a parked piece reads null through ordinary ones.
    std::vector<engine::PersistentRef<engine::Entity>> oldChips;
    for (auto& [key, ref] : bm->slots) {
      if (Chip* chip = ref->GetChip()) oldChips.emplace_back(&chip->GetEntity());
    }
    RunFrames(1);
    engine::Pool& blocks = PoolManager::PoolGameBlocks();
    // The baseline for the end: it holds again only if the old pieces went back while the new ones
    // were taken out.
    const int spawnedBefore = blocks.ActiveCount();
    ASSERT_EQ(oldChips.size(), 81u);
    ASSERT_TRUE(StepUntil([&] { return gm->CanIWait(); }, 300)) << "the gate's milk settles";

    bm->StartRoutine(bm->GoNextMapOrClear());
    EXPECT_EQ(bm->CurrentMapIndex, 1);
    float elapsed = 0;
    bool sawTwoBoards = false;
    // The moving flag is not relied on for the first 0.2 s, while the routine may still be
    // waiting. The 4 s limit ends the loop if the move never finishes.
    while (elapsed < 4 && (elapsed < 0.2f || gm->IsMovingNextMap)) {
      rt.Step();
      elapsed += engine::Time::Delta();
      sawTwoBoards = sawTwoBoards || (bm->oldSlotGroup && bm->slotGroup);
    }
    EXPECT_FALSE(gm->IsMovingNextMap);
    EXPECT_TRUE(sawTwoBoards);
    // 0.1 s of quiet, 0.75 s, a frame and the 1 s pan.
    EXPECT_GT(elapsed, 1.8f);
    EXPECT_LT(elapsed, 2.0f);
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 1);
    ASSERT_TRUE(bm->slotGroup);
    EXPECT_NE(bm->slotGroup.Get(), oldGroup.Get());
    const engine::Vec3 at = bm->slotGroup->GetTransform().Position();
    // The new board lies 680 along the road's direction: upwards for 03:48 and to the right for
    // 03:83.
    EXPECT_FLOAT_EQ(at.x, oldAt.x + 680 * c.direction.x);
    EXPECT_FLOAT_EQ(at.y, oldAt.y + 680 * c.direction.y);
    const engine::Vec3 eye = camera->GetTransform().Position();
    EXPECT_NEAR(eye.x, 680 * c.direction.x, 0.01);
    EXPECT_NEAR(eye.y, 680 * c.direction.y, 0.01);
    EXPECT_EQ(bm->slots.size(), 81u);
    EXPECT_TRUE(bm->BoardOutlineGroup);

    RunFrames(1);
    EXPECT_FALSE(oldGroup) << "the old board is gone";
    EXPECT_FALSE(oldOutline);
    EXPECT_FALSE(bm->oldSlotGroup);
    for (const auto& chip : oldChips) {
      ASSERT_TRUE(chip.Get()) << "a pooled chip is parked, not destroyed";
      EXPECT_EQ(OwningPool(*chip.Get()), nullptr);
      EXPECT_FALSE(chip.Get()->IsActiveInTree());
    }
    EXPECT_EQ(blocks.ActiveCount(), spawnedBefore) << "the new board's pieces only";
    for (auto& [key, ref] : bm->slots) {
      ASSERT_TRUE(ref);
      EXPECT_NE(ref->GetChip(), nullptr) << "the new board is filled";
    }
  }
}

TEST_F(MultiBoard, TheLastBoardDoneMovesNothing) {
  BuildPath("03:48", 2);
  if (HasFatalFailure()) return;
  // Index 1 is the last of two boards, so the routine raises it to 2 and finds no board to go to.
  bm->CurrentMapIndex = 1;
  engine::Ref<engine::Entity> group = bm->slotGroup;
  bm->StartRoutine(bm->GoNextMapOrClear());
  EXPECT_EQ(bm->CurrentMapIndex, 2);
  RunFrames(150);
  EXPECT_EQ(bm->slotGroup.Get(), group.Get());
  EXPECT_FALSE(gm->IsMovingNextMap);
  EXPECT_FLOAT_EQ(camera->GetTransform().Position().y, 0);
}

}  // namespace
}  // namespace game
