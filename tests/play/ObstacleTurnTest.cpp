/*
 * Plays obstacle turns on a live board and checks the state they leave in the level controller,
 * the board lists and the chips. The crow and pastry bag cases start the controller's routine
 * directly, so no move is spent, while the chameleon, candy factory and digging cases make a real
 * swap through AnimationAssistant and wait for its turn to close. Each case first brings the board
 * to rest, because a turn begun during the opening fall would mix its effects with the fall's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/model/LevelTables.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/blocks/CandyFactory.h"
#include "pieces/blocks/PastryBag.h"
#include "pieces/chips/SimpleChip.h"
#include "play/AnimationAssistant.h"
#include "play/PlayFixture.h"

namespace game {
namespace {

using testing::Cells;
using testing::OneSwapCells;

class ObstacleTurnTest : public testing::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    // PlayFixture makes no swap animator of its own. Ready and PlayTheMove both use this pointer,
    // so it must be set before a case starts a level.
    assistant = &engine::Entity::Create("AnimationAssistant").AddComponent<AnimationAssistant>();
  }
  // A match may still be standing when this is true, so callers that need a settled board also ask
  // FindSolutions.
  bool Ready() const { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait() && !assistant->Swaping(); }
  void StartQuiet(const Cells& cells) {
    Start(cells);
    // A fatal assertion inside Start only leaves Start, so the failure has to be tested here. The
    // cases test again after StartQuiet for the same reason.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([this] { return Ready(); }, 900));
  }
  // The player's swap of the N5 at (2, 0) to the right, lining up three N4, to its turn's end.
  void PlayTheMove() {
    const int used = gm->usedMoveCount;
    assistant->SwapTwoItem(ChipAt(2, 0), ChipAt(3, 0), Side::Right);
    // The move must be counted first. The board was already at rest before the swap, so the wait
    // below could otherwise be met by that earlier state.
    ASSERT_TRUE(StepUntil([&] { return gm->usedMoveCount == used + 1; }, 120));
    ASSERT_TRUE(StepUntil([this] { return Ready() && gm->FindSolutions().empty(); }, 1800));
  }
  // Colours count from 0 here and from 1 in the cell codes, so colour 5 is an "N6" chip.
  int ChipsOfColour(int colour) const {
    int n = 0;
    for (int x = 0; x < testing::PLAY_SIZE; ++x) {
      for (int y = 0; y < testing::PLAY_SIZE; ++y) {
        const Chip* c = ChipAt(x, y);
        if (c != nullptr && c->id == colour) ++n;
      }
    }
    return n;
  }
  // Frames from the start of `routine` until play stops, and from then until play is back.
  std::pair<int, int> PlayStop(engine::Routine routine, const std::function<void()>& whileStopped = {}) {
    const engine::RoutineHandle h = gm->StartRoutine(std::move(routine));
    int before = 0;
    // The limit of 300 frames makes a routine that never stops play end in a wrong count, not in
    // an endless loop.
    while (gm->isPlaying && before < 300) {
      rt.Step();
      ++before;
    }
    // Runs between two frames, with play just stopped, so what it sets is there when the routine
    // next resumes.
    if (whileStopped) whileStopped();
    int stopped = 0;
    while (!gm->isPlaying && stopped < 300) {
      rt.Step();
      ++stopped;
    }
    // The routine may have steps left after play is back. Waiting for its end keeps it from
    // running into the next pass.
    EXPECT_TRUE(StepUntil([&] { return !h.IsRunning(); }, 300));
    return {before, stopped};
  }

  AnimationAssistant* assistant = nullptr;
};

TEST_F(ObstacleTurnTest, ACrowTurnStopsPlayForOneStepAndLongerAfterAMagicalCrowsHit) {
  struct Case {
    bool hit;
    float seconds;
  };
  // At 60 frames a second 0.683 s is about 41 frames and 1.083 s about 65, so a hit adds some 24
  // frames, well beyond the tolerance of two.
  for (const Case c : {Case{false, 0.683f}, Case{true, 1.083f}}) {
    SCOPED_TRACE(c.hit);
    Cells cells = OneSwapCells();
    cells(5, 5) = "O4";
    StartQuiet(cells);
    if (HasFatalFailure()) return;
    // Both passes start a level on the same fixture, so a count of one also shows that the first
    // pass's crow has left the list.
    ASSERT_EQ(bm->listCrowBlock.size(), 1u);
    const auto [before, stopped] = PlayStop(gm->DoMoveCrow(), [&] {
      EXPECT_TRUE(gm->isLockDrop);
      if (c.hit) gm->magicalCrowHitCount = 1;
    });
    EXPECT_NEAR(static_cast<float>(stopped) / 60.0f, c.seconds, 2.0f / 60.0f);
    EXPECT_FALSE(gm->isLockDrop);
    EXPECT_EQ(gm->animate.Value(), 0);
  }
}

TEST_F(ObstacleTurnTest, ThreePastryBagsTakeTheirTurnsOnThreeConsecutiveFrames) {
  Cells cells = OneSwapCells();
  cells(3, 5) = "O6";
  cells(4, 5) = "O6";
  cells(5, 5) = "O6";
  StartQuiet(cells);
  if (HasFatalFailure()) return;
  ASSERT_EQ(bm->listPastryBag.size(), 3u);
  // A stunned bag spends its turn getting over the stun: the frame its stun ends is the frame
  // its turn started.
  for (const auto& bag : bm->listPastryBag) bag->isStunned = true;
  std::vector<int> turnFrame(3, -1);
  const engine::RoutineHandle turn = gm->StartRoutine(gm->DoShotPastryBag());
  for (int frame = 0; frame < 600 && turn.IsRunning(); ++frame) {
    // The flags are read before the step, which shifts all three readings alike. That is why the
    // checks below compare the bags with each other and not with a fixed frame.
    for (std::size_t i = 0; i < 3; ++i) {
      if (turnFrame[i] < 0 && !bm->listPastryBag[i]->isStunned) turnFrame[i] = frame;
    }
    rt.Step();
  }
  EXPECT_FALSE(turn.IsRunning());
  ASSERT_GE(turnFrame[0], 0);
  EXPECT_EQ(turnFrame[1], turnFrame[0] + 1);
  EXPECT_EQ(turnFrame[2], turnFrame[0] + 2);
  EXPECT_TRUE(gm->canMakeChocolateJail);

  // In a turn in which a jail goal item was launched, no bag shoots; the next turn they do.
  gm->canMakeChocolateJail = false;
  // The first turn cleared the stuns. Setting them again makes a skipped turn visible, as the flag
  // then stays true.
  for (const auto& bag : bm->listPastryBag) bag->isStunned = true;
  const engine::RoutineHandle held = gm->StartRoutine(gm->DoShotPastryBag());
  ASSERT_TRUE(StepUntil([&] { return !held.IsRunning(); }, 300));
  for (const auto& bag : bm->listPastryBag) EXPECT_TRUE(bag->isStunned) << "took no turn";
  EXPECT_TRUE(gm->canMakeChocolateJail);
}

TEST_F(ObstacleTurnTest, AChameleonChangesColourAfterAMove) {
  StartQuiet(OneSwapCells());
  if (HasFatalFailure()) return;
  // The move crushes chips in columns 0 to 2 only, so the chameleon in column 5 keeps its support
  // and can be looked up at the same cell afterwards.
  bm->AddPowerup(5, 3, Powerup::Chameleon, 3);
  ASSERT_TRUE(StepUntil([this] { return Ready(); }, 300));
  const Chip* before = ChipAt(5, 3);
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(before->id, 3);
  PlayTheMove();
  if (HasFatalFailure()) return;
  const auto* after = dynamic_cast<const SimpleChip*>(ChipAt(5, 3));
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after->id, 3);
  EXPECT_EQ(after->subType, SimpleChipSubType::Chameleon);
  EXPECT_GE(gm->chameleonColorChanged, 1);
  EXPECT_TRUE(gm->isPlaying);
}

TEST_F(ObstacleTurnTest, AFilledCandyFactorySpewsAfterTheMove) {
  Cells cells = OneSwapCells();
  // A jam bottle of the sixth colour, which no chip of the board has.
  cells(5, 5) = "O3.6";
  StartQuiet(cells);
  if (HasFatalFailure()) return;
  ASSERT_EQ(bm->listCandyFactory.size(), 1u);
  CandyFactory* factory = bm->listCandyFactory[0].Get();
  ASSERT_EQ(factory->SpewCandyID, 5);
  for (int i = 0; i < factory->CreateCount; ++i) factory->CrushedByNearSlot();
  // Filling the bottle is not enough: without a move, 30 frames must pass with no chip of its
  // colour appearing.
  RunFrames(30);
  EXPECT_EQ(ChipsOfColour(5), 0) << "the bottle waits for the end of a move's matching";
  PlayTheMove();
  if (HasFatalFailure()) return;
  // The count was 0 before the move and the board has no generators, so every chip of this colour
  // came from the factory.
  EXPECT_EQ(ChipsOfColour(5), factory->SpewCandyCount);
  EXPECT_TRUE(gm->completeBombCandyFactory);
  EXPECT_FALSE(gm->canBombCandyFactory);
  EXPECT_TRUE(factory->completeBombCandyFactory);
}

// A shipped digging level played through the level controller.
class DiggingPlayTest : public ObstacleTurnTest {};

TEST_F(DiggingPlayTest, ADiggingBoardScrollsToItsNextLineAfterAMove) {
  auto tables = LoadLevelTables();
  ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
  InstallLevelTables(*tables);
  auto level = MapData::LoadForPlay(9);
  ASSERT_TRUE(level.Ok()) << level.ErrorText();
  MapData::main = std::make_shared<MapData>(std::move(*level));
  ASSERT_EQ(MapData::main->target, GoalTarget::Digging);
  gm->StartProto(MapData::main);
  // This case does not go through Start, so it sets the frame rate itself, after StartProto as
  // Start does.
  engine::Time::SetTargetFrameRate(60);
  ASSERT_TRUE(StepUntil([this] { return Ready() && gm->FindSolutions().empty(); }, 1800));
  // Dig down to the last three lines: the board scrolls once no dig cell stands higher.
  for (int x = 0; x < BoardManager::width; ++x) {
    for (int y = 3; y < BoardManager::height; ++y) {
      if (!bm->IsDigBlock(x, y)) continue;
      Slot* s = bm->GetSlot(x, y);
      // The pointer is taken before the slot lets go of the block, since it is still needed to
      // destroy the entity. Gravity is turned on so that chips can fall into the opened cell.
      BlockInterface* dig = s->GetBlock();
      s->SetBlock(nullptr);
      s->gravity = true;
      if (dig != nullptr) engine::Object::Destroy(&dig->GetEntity());
    }
  }
  ASSERT_TRUE(StepUntil([this] { return Ready() && gm->FindSolutions().empty(); }, 1800));
  const int line = MapData::main->currentLineDataIndex;
  ASSERT_TRUE(gm->CheckDiggingCondition()) << "the board has a line to scroll to";
  std::vector<GameMain::Move> moves = gm->FindMoves(false);
  ASSERT_FALSE(moves.empty());
  const GameMain::Move& m = moves.front();
  // A move that does not go to a larger x is played upwards: (2, 3) to (3, 3) is Right, (2, 3) to
  // (2, 4) is Top.
  const Side side = m.toX > m.fromX ? Side::Right : Side::Top;
  assistant->SwapTwoItem(ChipAt(m.fromX, m.fromY), ChipAt(m.toX, m.toY), side);
  ASSERT_TRUE(StepUntil([&] { return gm->usedMoveCount == 1; }, 120));
  ASSERT_TRUE(StepUntil([this] { return Ready() && !bm->isProcessDigBoard; }, 1800));
  // One move may scroll more than one line, so the index only has to grow.
  EXPECT_GT(MapData::main->currentLineDataIndex, line);
}

}  // namespace
}  // namespace game
