#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "pieces/combinations/BombLineMixEffects.h"
#include "pieces/combinations/BombMixEffect.h"
#include "play/AnimationAssistant.h"
#include "play/ControlAssistant.h"
#include "play/PlayFixture.h"

namespace game {
namespace {

// Two specials side by side on the quiet fixture board, swapped with the mouse.
class CombinationSwapTest : public testing::PointerPlayFixture {};

TEST_F(CombinationSwapTest, SwappingTwoSpecialsStartsTheirCombinationAndSpendsAMove) {
  testing::Cells cells = testing::QuietCells();
  cells(2, 3) = "N5B";
  cells(3, 3) = "N6H";
  Start(cells, 20);
  ASSERT_TRUE(StepUntil(
      [this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait() && !assistant->Swaping(); },
      300));
  ASSERT_EQ(TypeAt(2, 3), ChipType::SimpleBomb);
  ASSERT_EQ(TypeAt(3, 3), ChipType::HBomb);
  const int blueBomb = ChipAt(2, 3)->id;
  input->Drag(Point(2, 3), Point(3, 3), 3);
  SimpleHBombMixEffect* piece = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    piece = dynamic_cast<SimpleHBombMixEffect*>(ChipAt(3, 3));
    return piece != nullptr;
  }, 120)) << "the piece stands where the moved bomb arrived";
  EXPECT_EQ(piece->targetId, blueBomb) << "the moved chip's colour";
  EXPECT_EQ(ChipAt(2, 3), nullptr) << "both specials went";
  EXPECT_EQ(gm->MoveCount(), 19);
  ASSERT_TRUE(SettleBoard(900));
  EXPECT_EQ(gm->matching.Value(), 0);
  // The band three rows high took 18 cells; with no generators the top row fell into it (a chip
  // falling into the moved bomb's cell once it refills, 0.24 s in, may meet the sweep too).
  int chips = 0;
  for (int x = 0; x < testing::PLAY_SIZE; ++x) {
    for (int y = 0; y < testing::PLAY_SIZE; ++y) chips += ChipAt(x, y) != nullptr ? 1 : 0;
    EXPECT_EQ(ChipAt(x, 5), nullptr) << x;
  }
  EXPECT_LE(chips, testing::PLAY_SIZE * testing::PLAY_SIZE - 18);
  EXPECT_GE(chips, testing::PLAY_SIZE * testing::PLAY_SIZE - 18 - testing::PLAY_SIZE);
}

}  // namespace
}  // namespace game
