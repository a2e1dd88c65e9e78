#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/model/CollectBlockType.h"
#include "pieces/boosters/CellBoosters.h"
#include "play/AnimationAssistant.h"
#include "play/PlayFixture.h"

namespace game {
namespace {

using testing::Cells;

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

// One row and nothing that refills: N4 N4 N5 N4 and then `rest`. Moving the N5 right crushes
// the three N4 and leaves only `rest` and the N5 on the board.
Cells LastSwapRow(const std::vector<std::string>& rest) {
  Cells cells("0");
  const std::vector<std::string> head = {"N4", "N4", "N5", "N4"};
  for (std::size_t x = 0; x < head.size(); ++x) cells(static_cast<int>(x), 0) = head[x];
  for (std::size_t x = 0; x < rest.size(); ++x) cells(static_cast<int>(x + head.size()), 0) = rest[x];
  return cells;
}

TEST_F(TurnLoopTest, ALevelStartsAlikeWhateverTheLevelBeforeLeftInTheController) {
  // What a level cut off mid-motion, mid-hammer or after its verdict leaves behind.
  gm->isLockDrop = true;
  BoosterMagicHammer::isMagicHammerUsing = true;
  gm->shuffleOrder = 500;
  gm->failReason = static_cast<int>(GameFailResultReason::ShuffleLimit);
  gm->waitContinue = true;
  gm->usedMoveCount = 7;
  Start(LastSwapRow({"N1", "N1", "N2", "N2", "N1"}), 4, GoalTarget::Score, [](MapData& level) {
    level.collectBlocks[0].blockType = "N4";
    level.collectBlocks[0].count = 4;
  });
  if (HasFatalFailure()) return;
  EXPECT_FALSE(gm->isLockDrop);
  EXPECT_FALSE(BoosterMagicHammer::isMagicHammerUsing);
  EXPECT_EQ(gm->failReason, static_cast<int>(GameFailResultReason::None));
  EXPECT_FALSE(gm->waitContinue);
  EXPECT_EQ(gm->usedMoveCount, 0);
  ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait(); }, 300));
  SwapTheMatch();
  EXPECT_TRUE(StepUntil([this] { return gm->shuffleOccurredCount == 1; }, 900)) << "the board without a swap reshuffles";
}

struct LastSwapCase {
  std::string name;
  std::vector<std::string> rest;  // the row after the match
  int moves;
  int goal;  // N4 chips wanted
  int oneStar;  // the first star's score
  GameFailResultReason reason;  // None: play goes on after a shuffle
  // Frames between the quiet board and the swap: the level loop is somewhere else in its round
  // for each, and the verdict must not depend on where.
  int delay;
};

void PrintTo(const LastSwapCase& c, std::ostream* os) { *os << c.name << " after " << c.delay << " frames"; }

class LastSwapTest : public TurnLoopTest, public ::testing::WithParamInterface<LastSwapCase> {};

TEST_P(LastSwapTest, ABoardLeftWithoutASwapIsDecidedByItsGoalsAndMovesBeforeAnyShuffle) {
  const LastSwapCase& c = GetParam();
  Start(LastSwapRow(c.rest), c.moves, GoalTarget::Score, [&](MapData& level) {
    level.scorePoint = {c.oneStar, c.oneStar + 1, c.oneStar + 2};
    level.collectBlocks[0].blockType = "N4";
    level.collectBlocks[0].count = c.goal;
    N4 = static_cast<std::size_t>(level.collectBlocks[0].GetCollectBlockType());
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait(); }, 300));
  RunFrames(c.delay);
  SwapTheMatch();
  if (c.reason == GameFailResultReason::None) {
    ASSERT_TRUE(StepUntil([this] { return gm->shuffleOccurredCount == 1; }, 900));
    ASSERT_TRUE(SettleBoard());
    EXPECT_FALSE(gm->isGameResult);
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_FALSE(gm->FindMoves(false).empty());
    return;
  }
  ASSERT_TRUE(StepUntil([this] { return gm->isGameResult; }, 900));
  EXPECT_EQ(gm->failReason, static_cast<int>(c.reason));
  EXPECT_EQ(gm->shuffleOccurredCount, 0);
  if (c.reason == GameFailResultReason::Clear) {
    EXPECT_EQ(gm->countOfEachTargetCount[N4], 0);
    // The three N4 crushed, and each move left turned into score.
    EXPECT_GT(gm->Score(), 0);
  }
}

std::vector<LastSwapCase> LastSwapCases() {
  std::vector<LastSwapCase> cases;
  for (int delay = 0; delay <= 12; ++delay) {
    // The N5 and two lone colours are left: nothing can ever match again.
    cases.push_back({"WonOnTheLastMove", {"N1", "N2"}, 1, 3, 1, GameFailResultReason::Clear, delay});
    cases.push_back({"WonWithMovesLeft", {"N1", "N2"}, 4, 3, 1, GameFailResultReason::Clear, delay});
    cases.push_back({"GoalUnmetOnTheLastMove", {"N1", "N2"}, 1, 4, 1, GameFailResultReason::MissionFailed, delay});
    cases.push_back({"NoStarOnTheLastMove", {"N1", "N2"}, 1, 4, 100000, GameFailResultReason::ScoreNoStar, delay});
  }
  // Moves left: the shuffle still runs; with nothing it can line up, the level is lost at its limit.
  cases.push_back({"NoArrangementCanHelp", {"N1", "N2"}, 4, 4, 1, GameFailResultReason::ShuffleLimit, 7});
  // N5 N1 N1 N2 N2 N1 offers no swap, but a shuffle can line up the three N1.
  cases.push_back({"AShuffleHelps", {"N1", "N1", "N2", "N2", "N1"}, 4, 4, 1, GameFailResultReason::None, 7});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(, LastSwapTest, ::testing::ValuesIn(LastSwapCases()),
                         [](const ::testing::TestParamInfo<LastSwapCase>& p) {
                           return p.param.name + "_" + std::to_string(p.param.delay);
                         });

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
