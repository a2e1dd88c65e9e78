/*
 * Plays a prepared board through pointer input and direct calls to check when a swap starts, when
 * it is undone and when it is refused. Input reaches the control assistant, which remembers a
 * pressed chip and turns a drag or a second tap into a swap. The animation assistant carries the
 * swap out, and the game object counts moves and turns. Tests wait for the board to rest before
 * acting, because input during setup or a running turn would not show the rule under test. The
 * same resting check marks the end of a swap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "play/AnimationAssistant.h"
#include "play/ControlAssistant.h"
#include "play/PlayFixture.h"
#include "board/model/CollectBlockType.h"
#include "data/util/Utils.h"

namespace game {
namespace {

// The fixture board with one swap that matches (the N5 at (2, 0) moved right).
class BoardInputTest : public testing::PointerPlayFixture {
 protected:
  // The goal counters are indexed by block type, so the enum value serves as the array index.
  static constexpr std::size_t JELLY = static_cast<std::size_t>(CollectBlockType::Jelly);
  // The ASSERT here only leaves this helper, not the test that called it. Callers therefore check
  // HasFatalFailure before they go on.
  void StartLevel(int moves = 20) {
    Start(testing::OneSwapCells(), moves);
    ASSERT_TRUE(StepUntil([this] { return ReadyForInput(); }, 300));
  }
  // The board is at rest only when setup, the last turn, waiting, the opening camera move and any
  // swap are all over. Leaving one out would let a test act too early.
  bool ReadyForInput() const {
    return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait() && !gm->doingStartCameraTween &&
           !assistant->Swaping();
  }
  // A possible move may be listed from either of its two cells, so both directions are compared.
  // For (2, 0) and Right, a move listed from (3, 0) to (2, 0) counts as well.
  bool Matches(int x, int y, Side side) const {
    const int nx = x + Utils::SideOffsetX(side);
    const int ny = y + Utils::SideOffsetY(side);
    for (const GameMain::Move& m : gm->FindMoves(false)) {
      if ((m.fromX == x && m.fromY == y && m.toX == nx && m.toY == ny) ||
          (m.fromX == nx && m.fromY == ny && m.toX == x && m.toY == y)) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(BoardInputTest, ADragSwapsFromThirtyUnitsTowardTheSideWithinFortyFiveDegrees) {
  StartLevel();
  if (HasFatalFailure()) return;
  struct Case {
    engine::Vec2 move;
    bool swaps;
    // The first side asked: where the pressed chip heads.
    int dx;
    int dy;
  };
  // 30 units start a swap and 29.9 do not. At exactly 45 degrees the vertical side wins: (30, 30)
  // heads up and (30, -30) down. Off the diagonal the larger part decides, so (40, 38) goes right
  // and (38, 40) up.
  const Case cases[] = {
      {{30.0f, 0}, true, 1, 0},  {{29.9f, 0}, false, 0, 0}, {{0, -30.0f}, true, 0, -1},
      {{30, 30}, true, 0, 1},    {{-30, 30}, true, 0, 1},   {{30, -30}, true, 0, -1},
      {{40, 38}, true, 1, 0},    {{38, 40}, true, 0, 1},    {{-40, -1}, true, -1, 0},
  };
  for (const Case& c : cases) {
    Chip* chip = ChipAt(3, 3);
    ASSERT_NE(chip, nullptr);
    // The chip must match toward none of its sides. Each swap is then undone, and the same chip on
    // the same cell can serve the next case.
    for (Side side : {Side::Top, Side::Bottom, Side::Right, Side::Left}) ASSERT_FALSE(Matches(3, 3, side));
    const engine::Vec3 start = chip->GetTransform().Position();
    const int moves = gm->MoveCount();
    control->pressedChip = chip;
    control->CheckSwap(c.move);
    EXPECT_EQ(assistant->Swaping(), c.swaps) << c.move.x << "," << c.move.y;
    if (c.swaps) {
      EXPECT_EQ(control->pressedChip.Get(), nullptr) << "a drag forgets the chip";
      // A few frames are enough to see where the chip heads, before the swap turns back.
      RunFrames(4);
      const engine::Vec3 now = chip->GetTransform().Position();
      // Gives the sign of the movement with a dead band of one unit: a shift of 5 gives 1, a shift
      // of -5 gives -1 and a shift of 0.4 gives 0.
      EXPECT_EQ((now.x > start.x + 1) - (now.x < start.x - 1), c.dx) << c.move.x << "," << c.move.y;
      EXPECT_EQ((now.y > start.y + 1) - (now.y < start.y - 1), c.dy) << c.move.x << "," << c.move.y;
    } else {
      EXPECT_EQ(control->pressedChip.Get(), chip) << "a click keeps the chip";
    }
    ASSERT_TRUE(StepUntil([this] { return ReadyForInput(); }, 120));
    EXPECT_EQ(ChipAt(3, 3), chip) << "no match: back on its cell";
    EXPECT_EQ(gm->MoveCount(), moves) << "no match spends no move";
    // The case that starts no swap leaves its chip remembered, so it is dropped before the next
    // one.
    control->ReleasePressedChip();
  }
}

TEST_F(BoardInputTest, ASwapWithoutAMatchGoesBackWithoutSpendingAMove) {
  StartLevel();
  if (HasFatalFailure()) return;
  ASSERT_FALSE(Matches(3, 3, Side::Right));
  Chip* a = ChipAt(3, 3);
  Chip* b = ChipAt(4, 3);
  const int events = gm->eventCount;
  input->Drag(Point(3, 3), Point(4, 3), 3);
  // The swap must be seen to start; otherwise the unchanged board below would also pass if the
  // drag had done nothing.
  ASSERT_TRUE(StepUntil([this] { return assistant->Swaping(); }, 10));
  ASSERT_TRUE(StepUntil([this] { return ReadyForInput(); }, 120));
  EXPECT_EQ(ChipAt(3, 3), a);
  EXPECT_EQ(ChipAt(4, 3), b);
  EXPECT_EQ(gm->MoveCount(), 20);
  EXPECT_EQ(gm->usedMoveCount, 0);
  EXPECT_GT(gm->eventCount, events) << "the swap still started a turn";
  // The swap's hold on the animation counter has been given back.
  EXPECT_EQ(gm->animate.Value(), 0);
}

TEST_F(BoardInputTest, ASecondTapOnANeighbourSwapsTowardIt) {
  StartLevel();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Matches(2, 0, Side::Right));
  input->Tap(Point(2, 0));
  RunFrames(3);
  // The first tap only remembers the chip.
  EXPECT_FALSE(assistant->Swaping());
  input->Tap(Point(3, 0));
  ASSERT_TRUE(StepUntil([this] { return assistant->Swaping(); }, 10));
  ASSERT_TRUE(StepUntil([this] { return gm->usedMoveCount == 1; }, 60)) << "the match keeps the swap";
  // One move of the 20 is spent, as the swap is kept.
  EXPECT_EQ(gm->MoveCount(), 19);
}

TEST_F(BoardInputTest, ATapOnANonNeighbourRemembersThatChipInstead) {
  StartLevel();
  if (HasFatalFailure()) return;
  input->Tap(Point(2, 0));
  RunFrames(3);
  input->Tap(Point(5, 5));
  RunFrames(3);
  EXPECT_FALSE(assistant->Swaping());
  // The chip tapped last replaces the remembered one, so a third tap would be judged from (5, 5).
  EXPECT_EQ(control->pressedChip.Get(), ChipAt(5, 5));
}

TEST_F(BoardInputTest, ARememberedChipIsForgottenAfterASecondOfPlay) {
  StartLevel();
  if (HasFatalFailure()) return;
  input->Tap(Point(2, 0));
  RunFrames(3);
  ASSERT_NE(control->pressedChip.Get(), nullptr);
  // At 60 frames to the second this is about 1.17 s, just past the second for which a chip is
  // remembered.
  RunFrames(70);
  EXPECT_EQ(control->pressedChip.Get(), nullptr);
  // This pair would match, so if the first chip were still remembered the tap would start a swap.
  input->Tap(Point(3, 0));
  RunFrames(3);
  EXPECT_FALSE(assistant->Swaping()) << "the second tap now only remembers its own chip";
  EXPECT_EQ(gm->usedMoveCount, 0);
}

TEST_F(BoardInputTest, AChipThatVanishesMidSwapStillLetsTheNextSwapIn) {
  StartLevel();
  if (HasFatalFailure()) return;
  Chip* a = ChipAt(3, 3);
  Chip* b = ChipAt(4, 3);
  assistant->SwapTwoItem(a, b, Side::Right);
  ASSERT_TRUE(assistant->Swaping());
  // Taken off the board in the middle of its swap.
  engine::Object::Destroy(&a->GetEntity());
  RunFrames(3);
  EXPECT_FALSE(assistant->Swaping());
  // A swap that ended without giving back its hold would leave this count at 1 and the board
  // looking busy.
  EXPECT_EQ(gm->animate.Value(), 0);
  ASSERT_TRUE(StepUntil([this] { return ReadyForInput(); }, 120));
  control->pressedChip = ChipAt(2, 0);
  control->CheckSwap({40, 0});
  EXPECT_TRUE(assistant->Swaping()) << "play goes on";
}

TEST_F(BoardInputTest, SwapsAreRefusedWithoutMovesOrWhileChipsFall) {
  StartLevel();
  if (HasFatalFailure()) return;
  gm->MoveCount(0);
  // The pair matches, so the lack of moves is the only thing left to refuse it.
  assistant->SwapTwoItem(ChipAt(2, 0), ChipAt(3, 0), Side::Right);
  EXPECT_FALSE(assistant->Swaping());
  gm->MoveCount(5);
  {
    // The token counts as falling chips for as long as it lives, and the closing brace gives it
    // back. The same swap is then accepted.
    engine::BusyCounter::Token falling = gm->gravity.Hold();
    assistant->SwapTwoItem(ChipAt(2, 0), ChipAt(3, 0), Side::Right);
    EXPECT_FALSE(assistant->Swaping());
  }
  assistant->SwapTwoItem(ChipAt(2, 0), ChipAt(3, 0), Side::Right);
  EXPECT_TRUE(assistant->Swaping());
  assistant->SwapTwoItem(ChipAt(4, 3), ChipAt(5, 3), Side::Right);
  // One running swap holds the counter once; an accepted second swap would have raised it to 2.
  EXPECT_EQ(gm->animate.Value(), 1) << "a second swap while one runs changes nothing";
}

TEST_F(BoardInputTest, OnceTheLastJellyIsPaintedNoFurtherSwapIsTakenAndTheLevelIsWon) {
  // The match of the N4 row starts on the painted cell (0, 0) and paints the two cells beside it.
  testing::Cells cells = testing::OneSwapCells();
  cells(0, 0) = "N4:J";
  Start(cells, 20, GoalTarget::Jelly, [](MapData& level) {
    level.collectBlocks[0].blockType = "J";
    // The match covers three cells and one is painted already, so a goal of 2 is met by this
    // single swap.
    level.collectBlocks[0].count = 2;
  });
  if (HasFatalFailure()) return;
  // Besides a resting board, the first marking of jelly has to be done before the swap is made.
  ASSERT_TRUE(StepUntil([this] { return ReadyForInput() && Slot::isFirstJellyComplete; }, 600));
  input->Drag(Point(2, 0), Point(3, 0), 3);
  ASSERT_TRUE(StepUntil([this] { return gm->countOfEachTargetCount[JELLY] == 0; }, 300));
  EXPECT_EQ(gm->countOfEachTargetCountPreValue[JELLY], 0) << "painted jelly is reserved as it is counted";
  // A player who swaps the moment the board rests, as the autoplayer does, gets no further move.
  bool refused = false;
  // Keeps stepping until the result is set. On the way it tries one further swap, at the first
  // frame on which the board is ready.
  ASSERT_TRUE(StepUntil(
      [&] {
        if (gm->isGameResult) return true;
        if (ReadyForInput() && !refused) {
          control->pressedChip = ChipAt(3, 3);
          // The same pull of 30 units to the right starts a swap in the drag test, so a refusal
          // here is not due to a short drag.
          control->CheckSwap({30.0f, 0});
          EXPECT_FALSE(assistant->Swaping()) << "a swap after the goal is met";
          refused = true;
        }
        return false;
      },
      600));
  // Without this check the test could pass although no further swap had been tried.
  EXPECT_TRUE(refused);
  EXPECT_EQ(gm->failReason, static_cast<int>(GameFailResultReason::Clear));
  // Only the winning swap was paid for, 20 - 1 = 19.
  EXPECT_EQ(gm->MoveCount(), 19);
}

}  // namespace
}  // namespace game
