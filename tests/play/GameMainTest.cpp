/*
 * Tests the level controller with a bare Runtime stepped by hand, without an app or a window.
 * SetUp puts recording functions into PlayHooks, so a test can compare what the controller told
 * the display and the sound table, kept in Calls, with the controller's own fields. Busy counters
 * are raised directly to stand for running animations, falls and matches. Work that takes time,
 * such as a thrown item or the end of a turn, finishes only as the runtime is stepped, while the
 * guards and the counting answer at once.
 */
#include "play/GameMain.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/util/PoolManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/pool/Pool.h"
#include "engine/scene/Templates.h"
#include "play/PlayHooks.h"

namespace game {
namespace {

using Kind = CollectBlockType;

// The goal arrays are indexed by kind, and a scoped enum does not convert to an index by itself.
std::size_t I(Kind k) { return static_cast<std::size_t>(k); }

// What the controller told the display and the sound table.
struct Calls {
  // In call order, the goal kind and the number sent for its icon: usually what is left, but -1
  // for the connector goal, which has no count to show.
  std::vector<std::pair<Kind, int>> collects;
  std::vector<int> shownMoves;
  std::vector<int> targetScores;
  std::vector<SFXIndex> sounds;
  std::vector<bool> adButton;
  int levelStarts = 0;
};

class GameMainTest : public ::testing::Test {
 protected:
  // The hooks are filled before the controller is created, so calls it makes while starting up are
  // recorded too.
  void SetUp() override {
    PlayHooks& hooks = PlayHooks::Get();
    hooks.Clear();
    hooks.updateCollect = [this](Kind k, int n) { calls.collects.emplace_back(k, n); };
    hooks.setMoveCount = [this](int n) { calls.shownMoves.push_back(n); };
    hooks.setTargetScore = [this](int n) { calls.targetScores.push_back(n); };
    hooks.playCap = [this](SFXIndex s) { calls.sounds.push_back(s); };
    hooks.setActiveButtonAdBooster = [this](bool on) { calls.adButton.push_back(on); };
    hooks.levelStarted = [this] { ++calls.levelStarts; };
    gm = &engine::Entity::Create("GameMain").AddComponent<GameMain>();
  }
  // The hooks hold this fixture's address. Members are destroyed in reverse order, calls before
  // the runtime, so a hook left in place could write into a dead list while the runtime shuts
  // down.
  void TearDown() override { PlayHooks::Get().Clear(); }

  // Steps until the predicate holds; false after maxFrames.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600) {
    // The condition is asked before each step, so one that already holds takes no step; the check
    // after the loop covers the last step.
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      rt.Step();
    }
    return pred();
  }

  // Both counts start equal, the state in which no item has been reserved for the goal yet.
  void SetGoal(Kind k, int count) {
    gm->countOfEachTargetCount[I(k)] = count;
    gm->countOfEachTargetCountPreValue[I(k)] = count;
    gm->isCollectMode = true;
  }

  engine::Runtime rt;
  Calls calls;
  GameMain* gm = nullptr;
};

// One case of the guard table: how often each counter is raised, the two flags, and the answers
// expected from the four guards.
struct GuardRow {
  const char* what;
  int animate, matching, gravity, rolling, milk, moveEffects;
  bool turnResultEnd, lockDrop;
  bool gravityOk, matchOk, nextTurnOk, waitOk;
};

// Together the rows fix these rules. A drop lock always stops falls, and an animation stops them
// unless one is already running. Matching needs no animation, fall or rolling chip. The next turn
// also needs no matching chips and a finished turn end. Waiting ignores the turn end but needs no
// matching chips, no filling milk and no flying move.
TEST_F(GameMainTest, GuardsReadTheCountersAndFlags) {
  const GuardRow rows[] = {
      {"quiet board", 0, 0, 0, 0, 0, 0, true, false, true, true, true, true},
      {"an animation alone blocks new falls", 1, 0, 0, 0, 0, 0, true, false, false, false, false, false},
      {"a fall already running goes on under an animation", 1, 0, 1, 0, 0, 0, true, false, true, false, false, false},
      {"a drop lock stops every fall", 0, 0, 0, 0, 0, 0, true, true, false, true, true, true},
      {"a drop lock with a fall running", 0, 0, 1, 0, 0, 0, true, true, false, false, false, false},
      {"matching chips may still fall and match", 0, 2, 0, 0, 0, 0, true, false, true, true, false, false},
      {"a rolling chip blocks matching", 0, 0, 0, 1, 0, 0, true, false, true, false, false, false},
      {"a falling chip blocks matching and waiting", 0, 0, 1, 0, 0, 0, true, false, true, false, false, false},
      {"the turn end not finished", 0, 0, 0, 0, 0, 0, false, false, true, true, false, true},
      {"milk still filling", 0, 0, 0, 0, 1, 0, true, false, true, true, true, false},
      {"a bought move still flying", 0, 0, 0, 0, 0, 1, true, false, true, true, true, false},
  };
  for (const GuardRow& r : rows) {
    // Each row gets a controller of its own, so counters raised for one row cannot affect the
    // next.
    GameMain& g = engine::Entity::Create("Row").AddComponent<GameMain>();
    for (int i = 0; i < r.animate; ++i) g.animate.Increment();
    for (int i = 0; i < r.matching; ++i) g.matching.Increment();
    for (int i = 0; i < r.gravity; ++i) g.gravity.Increment();
    for (int i = 0; i < r.rolling; ++i) g.rolling.Increment();
    for (int i = 0; i < r.milk; ++i) g.fillingMilkEffectCount.Increment();
    for (int i = 0; i < r.moveEffects; ++i) g.throwingMoveEffectCount.Increment();
    g.isTurnResultEnd = r.turnResultEnd;
    g.isLockDrop = r.lockDrop;
    EXPECT_EQ(g.CanIGravity(), r.gravityOk) << r.what;
    EXPECT_EQ(g.CanIMatch(), r.matchOk) << r.what;
    EXPECT_EQ(g.CanINextTurn(), r.nextTurnOk) << r.what;
    EXPECT_EQ(g.CanIWait(), r.waitOk) << r.what;
  }
}

// An item flying to its goal icon does not hold up the board; code that needs the goals to be
// final must ask IsCompletedThrowCollectItem as well.
TEST_F(GameMainTest, GoalItemsInFlightAreNotPartOfTheIdleGuard) {
  gm->throwingCollectItemCount.Increment();
  EXPECT_TRUE(gm->CanIWait());
  EXPECT_FALSE(gm->IsCompletedThrowCollectItem());
}

// Of the three calls only two count: the goal goes from 2 to 1 to 0 at 4000 points each, and the
// third call finds it met, adding neither score nor a display call.
TEST_F(GameMainTest, DecreaseCollectCountsOnlyWhileItsGoalIsOpen) {
  SetGoal(Kind::RockCandy, 2);
  gm->DecreaseCollect(Kind::RockCandy, true);
  EXPECT_EQ(gm->countOfEachTargetCount[I(Kind::RockCandy)], 1);
  EXPECT_EQ(gm->countOfEachTargetCountPreValue[I(Kind::RockCandy)], 1) << "asked to reserve first";
  EXPECT_EQ(gm->Score(), 4000);

  gm->DecreaseCollect(Kind::RockCandy, false);
  gm->DecreaseCollect(Kind::RockCandy, true);
  EXPECT_EQ(gm->countOfEachTargetCount[I(Kind::RockCandy)], 0) << "never below 0";
  EXPECT_EQ(gm->countOfEachTargetCountPreValue[I(Kind::RockCandy)], 0);
  EXPECT_EQ(gm->Score(), 8000) << "a met goal adds no score";
  const std::vector<std::pair<Kind, int>> shown{{Kind::RockCandy, 1}, {Kind::RockCandy, 0}};
  EXPECT_EQ(calls.collects, shown) << "a met goal's icon is left alone";
}

TEST_F(GameMainTest, TheConnectorGoalOnlySignalsItsIcon) {
  gm->DecreaseCollect(Kind::LurivanConnect, false);
  const std::vector<std::pair<Kind, int>> shown{{Kind::LurivanConnect, -1}};
  EXPECT_EQ(calls.collects, shown);
  EXPECT_EQ(gm->Score(), 0);
}

TEST_F(GameMainTest, ARescuedFriendShowsTheFriendsLeftOnTheBoardOutsideTheEditor) {
  BoardManager& board = engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
  board.remainRescueFriendInBoard = 5;
  bool inEditor = false;
  PlayHooks::Get().isMapToolScene = [&] { return inEditor; };
  // With 5 friends on the board and a goal of 3, the first rescue shows 4, the friends left on the
  // board. The second, in the editor, shows 1, what is left of the goal after two rescues.
  SetGoal(Kind::RescueFriend, 3);
  gm->DecreaseCollect(Kind::RescueFriend, false);
  inEditor = true;
  gm->DecreaseCollect(Kind::RescueFriend, false);
  const std::vector<std::pair<Kind, int>> shown{{Kind::RescueFriend, 4}, {Kind::RescueFriend, 1}};
  EXPECT_EQ(calls.collects, shown);
}

// The time is half a second times the cube root of the distance in slots: one slot gives 0.5 s,
// eight slots give 2 x 0.5 = 1 s. The second case starts away from the origin, so only the
// difference between the points may matter.
TEST_F(GameMainTest, ThrowingTimeGrowsWithTheCubeRootOfTheDistance) {
  EXPECT_FLOAT_EQ(GameMain::CalculateThrowingTime({0, 0, 0}, {GameMain::SLOT_OFFSET, 0, 0}), 0.5f);
  EXPECT_NEAR(GameMain::CalculateThrowingTime({10, 20, 0}, {10, 20 + 8 * GameMain::SLOT_OFFSET, 0}), 1.0f, 1e-5f);
}

TEST_F(GameMainTest, AThrownItemCountsWhenItArrives) {
  PlayHooks::Get().collectIconPosition = [](Kind) { return engine::Vec3{0, GameMain::SLOT_OFFSET, 0}; };
  SetGoal(Kind::Crunky, 1);
  gm->PrevThrowCollectItem(Kind::Crunky);
  engine::Entity& item = engine::Entity::Create("Crunky");
  // A Ref reads as empty once its entity is destroyed, so the end of the item can be checked
  // without touching a dangling reference.
  const engine::Ref<engine::Entity> itemRef(item);
  gm->ThrowCollectItem(&item, Kind::Crunky, 0.0f, nullptr);
  EXPECT_FALSE(gm->IsCompletedThrowCollectItem());
  EXPECT_EQ(gm->countOfEachTargetCount[I(Kind::Crunky)], 1) << "launched, not yet counted";

  ASSERT_TRUE(StepUntil([&] { return gm->IsCompletedThrowCollectItem(); }));
  EXPECT_EQ(gm->countOfEachTargetCount[I(Kind::Crunky)], 0);
  EXPECT_EQ(gm->Score(), 4000);
  // Destruction takes effect in a step, not at the moment it is asked for, hence one more step
  // before the check.
  rt.Step();
  EXPECT_FALSE(itemRef) << "without a pool the item is destroyed at the end of its flight";
  // The sound is waited for separately, since it need not come in the same frame as the arrival.
  ASSERT_TRUE(StepUntil([&] { return !calls.sounds.empty(); }));
  EXPECT_EQ(calls.sounds.front(), SFXIndex::CollectGet);
}

TEST_F(GameMainTest, AnItemThrownAtAMetGoalStaysInPlaceAndCountsNothing) {
  // The icon is eight slots away, so an item that did set off would have visibly left its place
  // after one step.
  PlayHooks::Get().collectIconPosition = [](Kind) { return engine::Vec3{0, 8 * GameMain::SLOT_OFFSET, 0}; };
  SetGoal(Kind::Crow, 0);
  engine::Entity& crow = engine::Entity::Create("Crow");
  crow.GetTransform().SetPosition({5, 5, 0});
  const engine::Ref<engine::Entity> crowRef(crow);
  // The throw still counts as in flight for a while and the item is still destroyed at the end;
  // only the movement, the score, the icon and the sound are left out.
  gm->ThrowCollectItem(&crow, Kind::Crow, 0.0f, nullptr);
  rt.Step();
  EXPECT_EQ(crow.GetTransform().Position(), (engine::Vec3{5, 5, 0}));
  ASSERT_TRUE(StepUntil([&] { return gm->IsCompletedThrowCollectItem(); }));
  rt.Step();
  EXPECT_FALSE(crowRef);
  EXPECT_EQ(gm->Score(), 0);
  EXPECT_TRUE(calls.collects.empty());
  EXPECT_TRUE(calls.sounds.empty());
}

TEST_F(GameMainTest, AThrownItemWithAPoolGoesBackToIt) {
  engine::Templates::Get().Add("GoalPicture", [](engine::Transform* parent) -> engine::Entity& {
    return engine::Entity::Create("GoalPicture", parent);
  });
  engine::Pool& pool = PoolManager::PoolGameEffect();
  engine::Entity* picture = pool.Spawn("GoalPicture");
  ASSERT_NE(picture, nullptr);
  SetGoal(Kind::NormalBlue, 1);
  // Passing the pool changes who ends the item's life: it is parked for the next Spawn under the
  // same name instead of being destroyed.
  gm->ThrowCollectItem(picture, Kind::NormalBlue, 0.0f, &pool);
  ASSERT_TRUE(StepUntil([&] { return gm->IsCompletedThrowCollectItem(); }));
  rt.Step();
  EXPECT_EQ(pool.ActiveCount(), 0);
  EXPECT_EQ(pool.ParkedCount("GoalPicture"), 1);
  EXPECT_EQ(gm->countOfEachTargetCount[I(Kind::NormalBlue)], 0);
}

// Every field is first given a value that differs from its cleared one, so a field that Reset
// forgets shows up. A new per-level field should be set and checked here too.
TEST_F(GameMainTest, ResetClearsWhatALevelStartClearsAndNothingElse) {
  engine::Templates::Get().Add(
      "Spark", [](engine::Transform* parent) -> engine::Entity& { return engine::Entity::Create("Spark", parent); });
  ASSERT_NE(PoolManager::PoolGameEffect().Spawn("Spark"), nullptr);
  BoardManager& board = engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
  board.slotGroup = &engine::Entity::Create("Slots");
  MapData::main = std::make_shared<MapData>();
  // Reset takes the moves from the current level, so 25 must come back although the controller was
  // never given it.
  MapData::main->moveCount = 25;

  gm->animate.Increment();
  gm->gravity.Increment();
  gm->matching.Increment();
  gm->rolling.Increment();
  gm->fillingMilkEffectCount.Increment();
  gm->throwingMoveEffectCount.Increment();
  gm->eventCount = 7;
  gm->lastMovementId = 9;
  gm->Score(1234);
  gm->isTurnResultEnd = false;
  gm->outOfGame = true;
  gm->isPlaying = false;
  gm->isGameResult = true;
  gm->isBonusTime = true;
  gm->PauseControl = true;
  gm->shuffleOccurredCount = 2;
  gm->countOfEachTargetCount.fill(3);
  gm->countOfEachTargetCountPreValue.fill(3);
  gm->UsedBoosterCount.fill(1);
  gm->UsedBoosterCountForSync.fill(1);
  gm->reachedTheTarget = true;
  gm->IsUseBooster = true;
  gm->usedMoveCount = 4;
  gm->shuffleOrder = 6;
  GameMain::Game_key = 77;
  // Setting the score above may have reported a target score; emptying the list leaves only what
  // Reset itself reports.
  calls.targetScores.clear();

  // Reset is static and works on the controller that GameMain::main refers to, which here is gm.
  GameMain::Reset();

  EXPECT_EQ(board.slotGroup.Get(), nullptr) << "the board goes with the old level";
  EXPECT_EQ(gm->animate.Value() + gm->gravity.Value() + gm->matching.Value() + gm->rolling.Value(), 0);
  EXPECT_EQ(gm->fillingMilkEffectCount.Value(), 0) << "ResetBoard is part of Reset";
  EXPECT_EQ(gm->eventCount, 0);
  EXPECT_EQ(gm->lastMovementId, 0);
  EXPECT_EQ(gm->Score(), 0);
  EXPECT_TRUE(calls.targetScores.empty()) << "the score is cleared, not counted down on the display";
  EXPECT_TRUE(gm->isTurnResultEnd);
  EXPECT_FALSE(gm->outOfGame);
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_FALSE(gm->isGameResult);
  EXPECT_EQ(gm->MoveCount(), 25);
  EXPECT_EQ(calls.shownMoves.back(), 25) << "set through the display";
  EXPECT_FALSE(gm->isBonusTime);
  EXPECT_EQ(gm->CurrentTurn(), VSTurn::Player);
  EXPECT_FALSE(gm->PauseControl);
  EXPECT_EQ(gm->shuffleOccurredCount, 0);
  for (std::size_t k = 0; k < GameMain::COLLECT_KIND_COUNT; ++k) {
    EXPECT_EQ(gm->countOfEachTargetCount[k], 0);
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[k], 0);
  }
  for (std::size_t b = 0; b < GameMain::BOOSTER_KIND_COUNT; ++b) {
    EXPECT_EQ(gm->UsedBoosterCount[b], 0);
    EXPECT_EQ(gm->UsedBoosterCountForSync[b], 0);
  }
  EXPECT_FALSE(gm->reachedTheTarget);
  EXPECT_FALSE(gm->IsUseBooster);
  EXPECT_EQ(calls.levelStarts, 1) << "the per-level statistics are reset with it";

  // From here on come the values that must survive a reset; clearing one of them would change what
  // later code sees across levels.
  EXPECT_EQ(gm->usedMoveCount, 4);
  EXPECT_EQ(gm->shuffleOrder, 6);
  EXPECT_EQ(gm->throwingMoveEffectCount.Value(), 1);
  EXPECT_EQ(GameMain::Game_key, 77);
  rt.Step();
  EXPECT_EQ(PoolManager::PoolGameEffect().ActiveCount(), 0);
  // The key and the current level are static and would otherwise carry over into the next test.
  GameMain::Game_key = 0;
  MapData::main.reset();
}

// The token's raise is wiped out by the reset, so its late release must do nothing: the counter
// goes 1, 0, stays 0, and a new raise makes it 1. If the release still counted, the new raise
// would be cancelled and the guards would take a busy board for an idle one.
TEST_F(GameMainTest, ACounterHeldAcrossAResetReleasesNothingLater) {
  engine::BusyCounter::Token held = gm->animate.Hold();
  GameMain::Reset();
  held.Release();
  EXPECT_EQ(gm->animate.Value(), 0);
  gm->animate.Increment();
  EXPECT_EQ(gm->animate.Value(), 1) << "an old raise must not cancel a new one";
}

TEST_F(GameMainTest, TurnEndSpendsOneMoveAndWaitsForAQuietBoard) {
  gm->MoveCount(10);
  // Any move will do; it only has to be present so that its clearing can be seen.
  gm->bestMove = GameMain::Move{};
  // Stands for a chip still falling. The move is spent at once, but isTurnResultEnd stays false
  // until this is lowered again.
  gm->gravity.Increment();
  gm->TurnEnd(false);
  EXPECT_EQ(gm->MoveCount(), 9);
  EXPECT_EQ(gm->usedMoveCount, 1);
  EXPECT_FALSE(gm->bestMove.has_value());
  EXPECT_FALSE(gm->isTurnResultEnd);
  for (int i = 0; i < 30; ++i) rt.Step();
  EXPECT_FALSE(gm->isTurnResultEnd) << "a chip still falls";
  gm->gravity.Decrement();
  ASSERT_TRUE(StepUntil([&] { return gm->isTurnResultEnd; }));
  EXPECT_EQ(gm->MoveCount(), 9);
}

TEST_F(GameMainTest, TurnEndHidesTheAdButtonAtTheThirdMoveAndShowsItAtFiveLeft) {
  gm->MoveCount(9);
  // Starting from 9, the turns leave 8, 7, 6 and 5 moves. The third hides the button and the
  // fourth, reaching five left, shows it, so just two calls are recorded.
  for (int move = 0; move < 4; ++move) gm->TurnEnd(false);
  EXPECT_EQ(calls.adButton, (std::vector<bool>{false, true}));
}

// The value is raised to 0 before it is shown, so the display never gets a negative number either.
TEST_F(GameMainTest, MovesNeverGoBelowZero) {
  gm->MoveCount(-3);
  EXPECT_EQ(gm->MoveCount(), 0);
  EXPECT_EQ(calls.shownMoves.back(), 0);
}

// The limit is kept for each sound on its own: the second remove in a frame is dropped, the drop
// sound in that same frame still plays, and after a step the remove sound plays again.
TEST_F(GameMainTest, TheBlockRemoveSoundPlaysOncePerFrame) {
  gm->PlaySoundBlockRemove();
  gm->PlaySoundBlockRemove();
  gm->PlaySoundBlockDrop();
  rt.Step();
  gm->PlaySoundBlockRemove();
  const std::vector<SFXIndex> played{SFXIndex::BlockRemove, SFXIndex::BlockDrop, SFXIndex::BlockRemove};
  EXPECT_EQ(calls.sounds, played);
}

TEST_F(GameMainTest, ADestroyedControllerIsNoLongerMain) {
  ASSERT_EQ(GameMain::main.Get(), gm);
  // Destroy only marks the entity; the step after it carries the destruction out and empties
  // GameMain::main.
  engine::Object::Destroy(&gm->GetEntity());
  rt.Step();
  EXPECT_EQ(GameMain::main.Get(), nullptr);
  GameMain::Reset();  // with no controller: nothing to reset, nothing to crash on
  EXPECT_EQ(calls.levelStarts, 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Does without the fixture because the counters must be set before a controller exists, and the
// fixture's SetUp would already have created one.
TEST(GameMainCreation, ANewControllerClearsThePlayersLevelCounters) {
  engine::Runtime rt;
  PlayerDataManager& player = PlayerDataManager::Instance();
  player._adContinueCnt = 3;
  player._getCollectCnt = 4;
  engine::Entity::Create("GameMain").AddComponent<GameMain>();
  EXPECT_EQ(player._adContinueCnt, 0) << "continues are counted per level";
  EXPECT_EQ(player._getCollectCnt, 0);
}

}  // namespace
}  // namespace game
