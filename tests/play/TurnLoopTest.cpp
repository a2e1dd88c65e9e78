#include <gtest/gtest.h>

#include <memory>

#include "board/model/CollectBlockType.h"
#include "play/AnimationAssistant.h"
#include "play/PlayFixture.h"

namespace game {
namespace {

// The quiet fixture board with one matching swap in row 0 (N4 N4 N5 N4: move the N5 right) and a
// goal of three N4 chips, or of more than the board can give.
class TurnLoopTest : public testing::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    assistant = &engine::Entity::Create("AnimationAssistant").AddComponent<AnimationAssistant>();
  }
  void StartLevel(int moves, int goal) {
    Start(testing::OneSwapCells(), moves, GoalTarget::Score, [&](MapData& level) {
      level.scorePoint = {1, 2, 3};
      level.collectBlocks[0].blockType = "N4";
      level.collectBlocks[0].count = goal;
      N4 = static_cast<std::size_t>(level.collectBlocks[0].GetCollectBlockType());
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait(); }, 300));
  }
  void SwapTheMatch() { assistant->SwapTwoItem(ChipAt(2, 0), ChipAt(3, 0), Side::Right); }
  // The goal kind of N4 chips.
  std::size_t N4 = 0;

  AnimationAssistant* assistant = nullptr;
};

TEST_F(TurnLoopTest, GoalCountersReachZeroAtTheLastLandingAndTheLevelIsWonOnce) {
  StartLevel(5, 3);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(gm->isCollectMode);
  SwapTheMatch();
  ASSERT_TRUE(StepUntil([this] { return gm->countOfEachTargetCountPreValue[N4] == 0; }, 60));
  EXPECT_EQ(gm->countOfEachTargetCount[N4], 3) << "launched, not landed";
  EXPECT_FALSE(gm->isGameResult);
  ASSERT_TRUE(StepUntil([this] { return gm->isGameResult; }, 300));
  EXPECT_EQ(gm->countOfEachTargetCount[N4], 0);
  EXPECT_EQ(gm->failReason, static_cast<int>(GameFailResultReason::Clear));
  EXPECT_FALSE(gm->isPlaying);
  EXPECT_EQ(gm->MoveCount(), 4);
}

TEST_F(TurnLoopTest, TheLevelIsLostAfterTheLastTurnEndAtZeroMoves) {
  StartLevel(1, 30);
  if (HasFatalFailure()) return;
  SwapTheMatch();
  ASSERT_TRUE(StepUntil([this] { return gm->MoveCount() == 0; }, 60));
  EXPECT_FALSE(gm->isGameResult) << "not while the move's cascade runs";
  ASSERT_TRUE(StepUntil([this] { return gm->isGameResult; }, 600));
  EXPECT_TRUE(gm->isTurnResultEnd);
  EXPECT_EQ(gm->failReason, static_cast<int>(GameFailResultReason::MissionFailed));
  EXPECT_TRUE(gm->waitContinue);
  // A continue resumes the same level with its counters.
  const int left = gm->countOfEachTargetCount[N4];
  gm->MoveCount(3);
  gm->DoGameContinue();
  RunFrames(10);
  EXPECT_FALSE(gm->isGameResult);
  EXPECT_EQ(gm->countOfEachTargetCount[N4], left);
}

TEST_F(TurnLoopTest, TheFiveMovesNoticeShowsOnceWhenExactlyFiveMovesAreLeft) {
  for (const int moves : {6, 7}) {
    SCOPED_TRACE(moves);
    StartLevel(moves, 30);
    if (HasFatalFailure()) return;
    SwapTheMatch();
    ASSERT_TRUE(StepUntil([this] { return !assistant->Swaping(); }, 60));
    // Only a text notice raises the animation counter once the swap is over.
    int notices = 0;
    bool showing = false;
    for (int frame = 0; frame < 600 && !(gm->isTurnResultEnd && gm->CanIWait() && frame > 120); ++frame) {
      const bool now = gm->animate.Value() > 0;
      notices += now && !showing ? 1 : 0;
      showing = now;
      rt.Step();
    }
    EXPECT_EQ(notices, moves == 6 ? 1 : 0);
  }
}

TEST_F(TurnLoopTest, FlightsTakeHalfASecondPerSlotAndOneSecondForEight) {
  struct Case {
    float slots;
    float seconds;
  };
  for (const Case c : {Case{1, 0.5f}, Case{8, 1.0f}, Case{27, 1.5f}}) {
    EXPECT_NEAR(GameMain::CalculateThrowingTime({0, 0, 0}, {0, c.slots * GameMain::SLOT_OFFSET, 0}), c.seconds, 1e-5f)
        << c.slots;
  }
}

}  // namespace
}  // namespace game
