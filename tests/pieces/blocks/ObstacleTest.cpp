/*
 * Plays the board's obstacles one by one through hits and turn actions, and checks cells, goals
 * and input locks afterwards. Tests place pieces on a built board, hit them in a fresh board
 * event, then step frames until a condition holds or a frame limit runs out. Board events matter
 * throughout: several blocks refuse a hit in the event they were set up in, or a second hit in the
 * same one. Turn actions share one count of acting obstacles, which the waiting helpers watch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "data/util/Utils.h"
#include "pieces/blocks/BlockCrushFixture.h"
#include "pieces/blocks/CandyFactory.h"
#include "pieces/blocks/ChocolateJail.h"
#include "pieces/blocks/ConnectionObj.h"
#include "pieces/blocks/FruitsBox.h"
#include "pieces/blocks/GreenSlimeChild.h"
#include "pieces/blocks/GreenSlimeParent.h"
#include "pieces/blocks/ObstacleAction.h"
#include "pieces/blocks/PastryBag.h"
#include "pieces/blocks/Pocket.h"
#include "pieces/blocks/RescueFriend.h"
#include "pieces/blocks/SpriteDrink.h"
#include "pieces/blocks/Yarn.h"
#include "pieces/boosters/CellBoosters.h"
#include "pieces/chips/Crow.h"
#include "pieces/chips/MagicalCrow.h"
#include "pieces/common/PieceSpawn.h"

namespace game {
namespace {

class Obstacles : public testing::BlockCrushFixture {
 protected:
  void SetUp() override {
    BlockCrushFixture::SetUp();
    NearGoalIcons();
  }
  // A colour's crush of the cell's block, in a new board event.
  void Hit(int x, int y, int colour, int subId = -1) {
    // The event advances before the crush, so the hit is not refused as a repeat. Tests that want
    // a repeat in the same event call BlockCrush directly. The cell must hold a block, as the
    // pointer is used unchecked.
    gm->EventCounter();
    bm->GetBlock(x, y)->BlockCrush(colour, subId);
  }
  bool Settle(int frames = 600) {
    // Gives false if the frames run out first, so callers assert on the result.
    return StepUntil([&] { return ObstacleAction::Acting() == 0 && gm->CanIWait(); }, frames);
  }
  // Runs one turn action of a piece to its end.
  bool Act(BlockInterface* piece, engine::Routine action, int frames = 600) {
    // The handle tells when this routine ends, but the shared count must also be back at zero.
    // Another obstacle still acting therefore keeps this waiting too.
    const engine::RoutineHandle h = piece->StartRoutine(std::move(action));
    return StepUntil([&] { return !h.IsRunning() && ObstacleAction::Acting() == 0; }, frames);
  }
};

// --- Soda drinks ---

struct DrinkCase {
  const char* name;
  int colour;
  // A second colour carried by the same crush, with -1 for none. RedAndBlue passes 0 and 4, and
  // the 4 is what takes the blue drink's layer.
  int subId;
  bool takesLayer;
};

class DrinkHit : public Obstacles, public ::testing::WithParamInterface<DrinkCase> {};

TEST_P(DrinkHit, OnlyItsOwnColourTakesALayerButEveryHitUsesUpTheEvent) {
  BuildBoard();
  // A blue drink of three layers.
  SpriteDrink* drink = Place<SpriteDrink>(4, 4, static_cast<IBlockType>(51 + 3 * 4 + 2));
  ASSERT_NE(drink, nullptr);
  ASSERT_EQ(drink->Level, 3);
  Hit(4, 4, GetParam().colour, GetParam().subId);
  EXPECT_EQ(drink->Level, GetParam().takesLayer ? 2 : 3);
  // A second crush of the same event is spent even when the first was of another colour.
  drink->BlockCrush(4, -1);
  // The direct crush above is blue and would take a layer if the event were still open. After a
  // red hit the level must stay 3, and after a blue one 2.
  EXPECT_EQ(drink->Level, GetParam().takesLayer ? 2 : 3);
}

// The last argument turns the case name into the test's suffix. GoogleTest needs these to be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Colours, DrinkHit,
                         ::testing::Values(DrinkCase{"Red", 0, -1, false}, DrinkCase{"Blue", 4, -1, true},
                                           DrinkCase{"RedAndBlue", 0, 4, true}, DrinkCase{"Colourless", -1, -1, false}),
                         [](const ::testing::TestParamInfo<DrinkCase>& param) { return std::string(param.param.name); });

TEST_F(Obstacles, AThreeLayerDrinkReadsEachKindThenCountsOnceAndLeaves) {
  BuildBoard();
  SetGoal(CollectBlockType::CarbonatedDrink, 2);
  // The kind is 51 + 3 * colour + layers - 1, here 51 + 3 + 2 = 56 for colour 1 with three layers.
  SpriteDrink* drink = Place<SpriteDrink>(4, 4, static_cast<IBlockType>(51 + 3 * 1 + 2));
  ASSERT_NE(drink, nullptr);
  const engine::SpriteRef full = drink->spriteRenderer->sprite;
  // The kinds expected are 55 and then 54, one lower for each layer taken from 56.
  for (int kind : {53 - 2 + 3 + 1, 51 + 3}) {
    Hit(4, 4, 1);
    EXPECT_EQ(static_cast<int>(drink->blockType), kind);
  }
  EXPECT_NE(drink->spriteRenderer->sprite, full) << "each layer has its own picture";
  // The third hit takes the last layer. The goal falls from 2 to 1 here, so a drink counts once
  // and not per layer.
  Hit(4, 4, 1);
  EXPECT_EQ(bm->GetBlock(4, 4), nullptr);
  EXPECT_EQ(Goal(CollectBlockType::CarbonatedDrink), 1);
  EXPECT_TRUE(bm->GetSlot(4, 4)->gravity);
}

// --- Crows ---

TEST_F(Obstacles, ACrowTradesPlacesWithAStraightNeighbourAndKeepsFacing) {
  BuildBoard();
  Crow* crow = Place<Crow>(4, 4, IBlockType::Crow);
  ASSERT_NE(crow, nullptr);
  // Only the cell above is free to trade with.
  for (Side s : {Side::Bottom, Side::Right, Side::Left}) {
    Place<ChocolateJail>(4 + Utils::SideOffsetX(s), 4 + Utils::SideOffsetY(s), IBlockType::ChocolateJail);
  }
  // Taken before the move, because the chip is looked for in another cell afterwards.
  const engine::Ref<Chip> above = ChipAt(4, 5);
  gm->isLockDrop = true;
  crow->dir = Side::Left;
  crow->MoveCrow();
  // One frame is enough to start the trade, and the chip is locked from then until it lands in the
  // crow's old cell.
  RunFrames(1);
  EXPECT_TRUE(above->isLockOnCrowMove);
  EXPECT_TRUE(StepUntil([&] { return bm->GetBlock(4, 5) == crow; }, 120));
  EXPECT_EQ(ChipAt(4, 4), above.Get());
  EXPECT_FALSE(above->isLockOnCrowMove);
  EXPECT_EQ(crow->slot.Get(), bm->GetSlot(4, 5));
  // Gravity follows the block: off in the cell the crow now fills, on again in the one it left.
  EXPECT_FALSE(bm->GetSlot(4, 5)->gravity);
  EXPECT_TRUE(bm->GetSlot(4, 4)->gravity);
  EXPECT_EQ(crow->dir, Side::Left) << "moving up keeps the last sideways facing";
}

TEST_F(Obstacles, ACrowWithNoFreeNeighbourStaysAndAHitInItsOwnEventMissesIt) {
  BuildBoard();
  SetGoal(CollectBlockType::Crow, 1);
  Crow* crow = Place<Crow>(0, 0, IBlockType::Crow);
  // In the corner the crow has two neighbours on the board, right and above, and a jail on each
  // leaves it nowhere to go.
  Place<ChocolateJail>(1, 0, IBlockType::ChocolateJail);
  Place<ChocolateJail>(0, 1, IBlockType::ChocolateJail);
  crow->MoveCrow();
  RunFrames(60);
  EXPECT_EQ(bm->GetBlock(0, 0), crow);

  crow->BlockCrush(-1, -1);
  EXPECT_FALSE(crow->destroying) << "set up in this board event";
  Hit(0, 0, -1);
  EXPECT_TRUE(crow->destroying);
  // The crow leaves the board's list at once, but its cell empties and the goal falls some frames
  // later, hence the two waits below.
  EXPECT_TRUE(bm->listCrowBlock.empty());
  EXPECT_TRUE(StepUntil([&] { return bm->GetBlock(0, 0) == nullptr; }, 120));
  EXPECT_TRUE(StepUntil([&] { return Goal(CollectBlockType::Crow) == 0; }, 200));
}

TEST_F(Obstacles, AMagicalCrowEatsTheAdjacentLineBombInsteadOfMoving) {
  BuildBoard();
  MagicalCrow* crow = Place<MagicalCrow>(4, 4, IBlockType::MagicalCrow);
  ASSERT_NE(crow, nullptr);
  Clear(5, 4);
  const engine::Ref<Chip> bomb = bm->GetNewColorHBomb(5, 4, At(5, 4), 1, false);
  ASSERT_NE(bomb.Get(), nullptr);
  gm->isLockDrop = true;
  crow->MoveCrow();
  RunFrames(1);
  // The count and the target are set as the attack begins, and the bomb is destroyed only when the
  // strike lands.
  EXPECT_EQ(gm->magicalCrowHitCount, 1);
  EXPECT_TRUE(bomb->targetAttakMagicCrow.SameTarget(crow));
  EXPECT_TRUE(StepUntil([&] { return !bomb.Get() || bomb->destroing; }, 120));
  // The extra frames give a wrongly started move time to show.
  RunFrames(40);
  EXPECT_EQ(bm->GetBlock(4, 4), crow) << "a crow that attacks does not move";
}

TEST_F(Obstacles, AMagicalCrowSparesAChipThatTookTheEatenChipsCell) {
  BuildBoard();
  MagicalCrow* crow = Place<MagicalCrow>(4, 4, IBlockType::MagicalCrow);
  Clear(5, 4);
  const engine::Ref<Chip> bomb = bm->GetNewColorHBomb(5, 4, At(5, 4), 1, false);
  gm->isLockDrop = true;
  crow->MoveCrow();
  // Long enough for the crow to pick its target, but short of the strike, so the swap below
  // happens in between.
  RunFrames(5);
  // Before the strike lands the bomb leaves and another chip takes its cell.
  bomb->ParentRemoveFromBoard();
  // The chip gives up its cell before going back to the pool, which leaves the cell free for the
  // newcomer.
  ReturnToOwnPool(bomb->GetEntity());
  const engine::Ref<Chip> newcomer = bm->GetNewSimpleChip(5, 4, At(5, 4), 2);
  // The strike has time to land here. Were it aimed at the cell and not at the chip, the newcomer
  // would be destroyed.
  RunFrames(60);
  ASSERT_NE(newcomer.Get(), nullptr);
  EXPECT_FALSE(newcomer->destroing);
  EXPECT_EQ(ChipAt(5, 4), newcomer.Get());
}

// --- Slimes ---

TEST_F(Obstacles, ASlimeGrowsThroughItsChildrenAndAPoppedChildCostsOneTurn) {
  // A corridor: the parent at (0,4), free chips only to its right.
  BuildBoard();
  GreenSlimeParent* parent = Place<GreenSlimeParent>(0, 4, IBlockType::GreenSlime);
  ASSERT_NE(parent, nullptr);
  Place<ChocolateJail>(0, 3, IBlockType::ChocolateJail);
  Place<ChocolateJail>(0, 5, IBlockType::ChocolateJail);
  // Jails line rows 3 and 5 along the corridor, so growth can go only to the right and the cell of
  // each child is known.
  for (int x = 1; x <= 3; ++x) {
    Place<ChocolateJail>(x, 3, IBlockType::ChocolateJail);
    Place<ChocolateJail>(x, 5, IBlockType::ChocolateJail);
  }
  gm->isPlaying = true;
  // The parent's one free neighbour is (1,4). Once that is taken, the child at (2,4) has to grow
  // out of the first child.
  for (int x : {1, 2}) {
    parent->Breeding();
    RunFrames(1);
    EXPECT_FALSE(gm->isPlaying) << "input waits while the slime grows";
    ASSERT_TRUE(Settle()) << "growth " << x;
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_FALSE(gm->isLockDrop);
    auto* child = dynamic_cast<GreenSlimeChild*>(bm->GetBlock(x, 4));
    ASSERT_NE(child, nullptr) << "child " << x;
    EXPECT_TRUE(child->parentSlime.SameTarget(parent));
    EXPECT_NE(ChipAt(x, 4), nullptr) << "the child stands over its chip";
  }
  EXPECT_EQ(parent->listSimeChild.size(), 2u);

  // A child made in this event cannot be popped in it; a later crush pops it.
  bm->GetBlock(2, 4)->BlockCrush(-1, -1);
  EXPECT_FALSE(bm->GetBlock(2, 4)->destroying);
  // Popping a child clears CanBreeding on the parent. The next DoBreeding spends its turn setting
  // it again, and the one after that grows.
  Hit(2, 4, -1);
  EXPECT_FALSE(parent->CanBreeding);
  EXPECT_TRUE(StepUntil([&] { return bm->GetBlock(2, 4) == nullptr; }, 60));
  ASSERT_TRUE(Act(parent, parent->DoBreeding()));
  EXPECT_EQ(bm->GetBlock(2, 4), nullptr) << "the turn after a popped child grows nothing";
  EXPECT_TRUE(parent->CanBreeding);
  ASSERT_TRUE(Act(parent, parent->DoBreeding()));
  EXPECT_NE(bm->GetBlock(2, 4), nullptr) << "and the next grows again";
}

TEST_F(Obstacles, AHitParentIsStunnedOnceAndSkipsOneTurn) {
  BuildBoard();
  GreenSlimeParent* parent = Place<GreenSlimeParent>(4, 4, IBlockType::GreenSlime);
  gm->isPlaying = true;
  Hit(4, 4, -1);
  // A second hit in a new event must not add a second skipped turn.
  Hit(4, 4, -1);
  RunFrames(30);
  EXPECT_NE(parent->objCrushedEffect.Get(), nullptr);
  ASSERT_TRUE(Act(parent, parent->DoBreeding()));
  EXPECT_TRUE(parent->listSimeChild.empty());
  EXPECT_TRUE(parent->CanBreeding);
  // The stun effect is checked after this turn, the one that grows the single child.
  ASSERT_TRUE(Act(parent, parent->DoBreeding()));
  EXPECT_EQ(parent->objCrushedEffect.Get(), nullptr);
  EXPECT_EQ(parent->listSimeChild.size(), 1u);
}

// The hammer's own crush of the cell is no hit for a slime parent or a pastry bag: the hammer
// answers them itself, the parent dying and the bag crushed, neither stunned.
TEST_F(Obstacles, TheHammerKillsASlimeParentAndCrushesAPastryBagWithoutStunningThem) {
  BuildBoard();
  GreenSlimeParent* parent = Place<GreenSlimeParent>(2, 4, IBlockType::GreenSlime);
  PastryBag* bag = Place<PastryBag>(6, 4, IBlockType::PastryBag);
  gm->isPlaying = true;
  for (const int x : {2, 6}) {
    gm->EventCounter();
    // The flag is static and has to be up during SlotCrush, so that the blocks can tell the
    // hammer's crush from a hit. It is lowered afterwards, or later hits would be taken for the
    // hammer's.
    BoosterMagicHammer::isMagicHammerUsing = true;
    bm->SlotCrush(x, 4, false, ScoreType::ChipCrushByItemBlock, true, 0, -1, Side::Null, false, -1, false);
    BoosterMagicHammer::ProcessWorkingBlock(*bm->GetSlot(x, 4));
    BoosterMagicHammer::isMagicHammerUsing = false;
  }
  // A stun effect would have time to appear in these frames, so finding none means something.
  RunFrames(60);
  EXPECT_TRUE(parent->isCrushed);
  EXPECT_EQ(parent->objCrushedEffect.Get(), nullptr) << "not stunned by the hammer's crush";
  EXPECT_TRUE(bag->isCrushed);
  EXPECT_FALSE(bag->isStunned);
}

TEST_F(Obstacles, TwoObstaclesActingInOneTurnReopenInputOnlyAfterBoth) {
  BuildBoard();
  GreenSlimeParent* parent = Place<GreenSlimeParent>(0, 0, IBlockType::GreenSlime);
  PastryBag* bag = Place<PastryBag>(8, 8, IBlockType::PastryBag);
  ASSERT_NE(parent, nullptr);
  ASSERT_NE(bag, nullptr);
  // With 0 the bag shoots on its first action, so no earlier turns are needed.
  bag->makeTurnCount = 0;
  gm->canMakeChocolateJail = true;
  gm->isPlaying = true;
  // Breeding starts its own routine, while ShotChocolate hands back a routine that the bag has to
  // be told to run.
  parent->Breeding();
  bag->StartRoutine(bag->ShotChocolate());
  RunFrames(1);
  EXPECT_EQ(ObstacleAction::Acting(), 2);
  // The slime is done long before the bag's shot lands.
  ASSERT_TRUE(StepUntil([&] { return parent->listSimeChild.size() == 1; }, 300));
  // The slime has finished and the count drops from 2 to 1. Input must stay closed until it
  // reaches zero, or play would resume with the bag's shot still in the air.
  RunFrames(5);
  EXPECT_EQ(ObstacleAction::Acting(), 1);
  EXPECT_FALSE(gm->isPlaying);
  EXPECT_TRUE(gm->isLockDrop);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_FALSE(gm->isLockDrop);
}

// --- Pastry bag ---

TEST_F(Obstacles, APastryBagShootsOnEveryThirdTurnActionWithMakeTurnCountTwo) {
  BuildBoard();
  PastryBag* bag = Place<PastryBag>(4, 4, IBlockType::PastryBag);
  // Two actions are counted up and the third shoots, after which the count starts over. Six
  // actions therefore shoot on 3 and 6.
  bag->makeTurnCount = 2;
  gm->isPlaying = true;
  std::vector<int> shots;
  int jails = 0;
  for (int turn = 1; turn <= 6; ++turn) {
    // Act waits for the shot to finish, so its jail is counted in the turn that fired it.
    ASSERT_TRUE(Act(bag, bag->ShotChocolate())) << "turn " << turn;
    int now = 0;
    for (int x = 0; x < 9; ++x) {
      for (int y = 0; y < 9; ++y) now += dynamic_cast<ChocolateJail*>(bm->GetBlock(x, y)) != nullptr ? 1 : 0;
    }
    if (now > jails) shots.push_back(turn);
    jails = now;
  }
  EXPECT_EQ(shots, (std::vector<int>{3, 6}));
}

TEST_F(Obstacles, AHitBagSkipsOneTurnHoweverOftenItIsHit) {
  BuildBoard();
  PastryBag* bag = Place<PastryBag>(4, 4, IBlockType::PastryBag);
  bag->makeTurnCount = 0;
  // Three hits in three separate events still cost one turn.
  for (int i = 0; i < 3; ++i) Hit(4, 4, -1);
  EXPECT_EQ(bm->GetBlock(4, 4), bag) << "the bag never leaves its cell";
  RunFrames(60);
  ASSERT_TRUE(Act(bag, bag->ShotChocolate()));
  EXPECT_FALSE(bag->isStunned);
  // The stunned action clears the stun and leaves the turn count alone, so the shot comes one
  // action later than it would have.
  EXPECT_EQ(bag->currentTurnCount, 0) << "the skipped turn is not counted";
  ASSERT_TRUE(Act(bag, bag->ShotChocolate()));
  EXPECT_EQ(bag->mObjCrushedEffect.Get(), nullptr);
}

TEST_F(Obstacles, AJailIsNeverShotOntoAJailSlimeRailTunnelOrGeneratorCell) {
  BuildBoard();
  Place<ChocolateJail>(1, 1, IBlockType::ChocolateJail);
  Place<GreenSlimeParent>(2, 2, IBlockType::GreenSlime);
  // This cell and the next three are marked in the board data alone and get no placed block, so
  // the refusal must come from that data.
  Data().rail[3][3] = true;
  Data().tunnel[4][4] = 1;
  Data().dicGeneratorDropBlock[BoardPosition{5, 5}] = {};
  Data().blocks[6][6] = IBlockType::GreenSlimeChild;
  for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}) {
    EXPECT_FALSE(PastryBag::IsShotCandidate(*bm->GetSlot(x, y))) << x << "," << y;
  }
  // A plain cell with a chip passes, which shows that the refusals above are not blanket ones.
  EXPECT_TRUE(PastryBag::IsShotCandidate(*bm->GetSlot(7, 7)));
  Clear(8, 8);
  EXPECT_FALSE(PastryBag::IsShotCandidate(*bm->GetSlot(8, 8))) << "a cell without a chip";
}

// --- Candy factory ---

TEST_F(Obstacles, AJamBottleSpewsOnItsLastAcceptedHitOnlyOnceTheLevelLetsIt) {
  BuildBoard();
  // The kind is 3 plus the candy's colour, so 5 gives a bottle that spews colour 2.
  CandyFactory* factory = Place<CandyFactory>(4, 4, static_cast<IBlockType>(3 + 2));
  ASSERT_NE(factory, nullptr);
  ASSERT_EQ(factory->SpewCandyID, 2);
  factory->BlockCrush(-1, -1);
  EXPECT_EQ(factory->needCreateCandyCount, 3) << "set up in this event";
  // The count goes from 3 to 2 here. The direct crush after it falls in the same event and is
  // ignored, and the next two hits bring it to 1 and 0.
  Hit(4, 4, -1);
  factory->BlockCrush(-1, -1);
  Hit(4, 4, -1);
  EXPECT_EQ(factory->needCreateCandyCount, 1);
  Hit(4, 4, -1);
  EXPECT_EQ(factory->needCreateCandyCount, 0);
  EXPECT_FALSE(factory->completeBombCandyFactory);
  Hit(4, 4, -1);
  EXPECT_EQ(factory->needCreateCandyCount, -1) << "a hit while full changes nothing";

  // Chips of colour 2 already on the board are counted first, since the deal may contain some.
  int before = 0;
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) before += ChipAt(x, y) != nullptr && ChipAt(x, y)->id == 2 ? 1 : 0;
  }
  RunFrames(30);
  EXPECT_EQ(gm->SpewingCandyFactoryCount.Value(), 0) << "the spew waits for the level's step";
  // A count of 0 alone starts nothing. The level has to raise this flag before the bottle spews.
  gm->canBombCandyFactory = true;
  EXPECT_TRUE(StepUntil([&] { return factory->completeBombCandyFactory; }, 600));
  int after = 0;
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) after += ChipAt(x, y) != nullptr && ChipAt(x, y)->id == 2 ? 1 : 0;
  }
  // The exact sum holds only if the candies land on chips of other colours, as one landing on a
  // chip of colour 2 would add nothing.
  EXPECT_EQ(after, before + factory->SpewCandyCount);
  // After spewing, the count is filled up again for the next round.
  EXPECT_EQ(factory->needCreateCandyCount, factory->CreateCount);
}

// --- Fruits box ---

TEST_F(Obstacles, AFruitsBoxStandsThroughCrushesAndLeavesItsCellWhenRemoved) {
  BuildBoard(GoalTarget::Score, {{4, 4}});
  bm->CompatibleCreateBlock(4, 4, IBlockType::FruitsBox, 0, 0);
  engine::Entity* e = ContentAssistant::GetItem("Obstacle_FruitsBox", At(4, 4));
  ASSERT_NE(e, nullptr);
  auto* box = e->GetComponent<FruitsBox>();
  ASSERT_NE(box, nullptr);
  Slot* s = bm->GetSlot(4, 4);
  box->slot = engine::Ref<Slot>(s);
  s->SetBlock(box);
  // Written by hand so that the later check for None shows RemoveBlock clearing the board data as
  // well as the slot.
  Data().blocks[4][4] = IBlockType::FruitsBox;
  box->Initialize();
  RunFrames(1);
  auto* target = e->GetComponent<FruitsBoxDragEnable>();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->putType, FruitsBoxDragEnable::PutType::FruitsBox);
  target->SetParentSlot();
  EXPECT_EQ(target->parentSlot.Get(), s);

  Hit(4, 4, 1);
  EXPECT_EQ(bm->GetBlock(4, 4), box) << "a crush leaves the box standing";
  // RemoveBlock has to undo three things: the slot's block, the board data entry and the cell's
  // blocked gravity.
  box->RemoveBlock();
  EXPECT_EQ(bm->GetBlock(4, 4), nullptr);
  EXPECT_EQ(Data().blocks[4][4], IBlockType::None);
  EXPECT_TRUE(s->gravity);
}

// --- Rescued figure and connection piece ---

TEST_F(Obstacles, AFigureFreedTwiceIsCountedOnceAndCrushesNeverReachIt) {
  BuildBoard(GoalTarget::Score, {{4, 4}});
  // Read before the figure is placed. A rescue counted twice would leave the number lower than
  // this at the end.
  const int onBoard = bm->remainRescueFriendInBoard;
  RescueFriend* friendBlock = Place<RescueFriend>(4, 4, IBlockType::RescueFriend);
  ASSERT_NE(friendBlock, nullptr);
  SetGoal(CollectBlockType::RescueFriend, 2);
  Hit(4, 4, 0);
  EXPECT_EQ(bm->GetBlock(4, 4), friendBlock);
  friendBlock->Rescue();
  // Called again at once, while the first rescue is still under way, which is when a double count
  // could slip in.
  friendBlock->Rescue();
  EXPECT_TRUE(StepUntil([&] { return Goal(CollectBlockType::RescueFriend) < 2; }, 300));
  // The goal has just moved from 2 to 1. These frames leave time for a second count to bring it to
  // 0.
  RunFrames(100);
  EXPECT_EQ(Goal(CollectBlockType::RescueFriend), 1);
  EXPECT_EQ(bm->remainRescueFriendInBoard, onBoard);
  EXPECT_EQ(bm->GetBlock(4, 4), nullptr);
}

// --- Pocket ---

TEST_F(Obstacles, APocketTakesTheCandyAboveItOncePerBoardEventAndCountsEach) {
  BuildBoard(GoalTarget::Score, {{4, 0}});
  Pocket* pocket = Place<Pocket>(4, 0, IBlockType::Pocket);
  ASSERT_NE(pocket, nullptr);
  SetGoal(CollectBlockType::PocketCandy, 2);
  gm->isPlaying = true;
  RunFrames(3);
  // This early value falls as soon as a candy is taken, while the goal itself follows later. Three
  // frames in one event take one candy, so it goes from 2 to 1.
  EXPECT_EQ(gm->countOfEachTargetCountPreValue[static_cast<std::size_t>(CollectBlockType::PocketCandy)], 1)
      << "one candy this board event";
  // A new event lets the pocket take its second candy, bringing the early value to 0.
  gm->EventCounter();
  EXPECT_TRUE(StepUntil(
      [&] { return gm->countOfEachTargetCountPreValue[static_cast<std::size_t>(CollectBlockType::PocketCandy)] == 0; },
      300));
  EXPECT_TRUE(StepUntil([&] { return Goal(CollectBlockType::PocketCandy) == 0; }, 300));
  Hit(4, 0, 1);
  EXPECT_EQ(bm->GetBlock(4, 0), pocket) << "the pocket never breaks";
}

// --- Yarn ---

TEST_F(Obstacles, AButtonsLastLevelPullsTheThreadAndPopsTheFarButton) {
  // One thread from a level-1 button at (2,4) to a level-2 button at (6,4).
  testing::Cells cells;
  // The thread is written into the level before the board starts, so the board itself makes the
  // yarn pieces and links them.
  Build(cells.Text(), GoalTarget::Score, {}, [](MapData& level) {
    MapBoardData& data = level.listBoardData[0];
    for (int x = 2; x <= 6; ++x) data.yarn[x][4] = true;
    data.clothButton[2][4] = 1;
    data.clothButton[6][4] = 2;
  });
  auto* near = dynamic_cast<Yarn*>(bm->GetBlock(2, 4));
  auto* far = dynamic_cast<Yarn*>(bm->GetBlock(6, 4));
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  ASSERT_NE(dynamic_cast<Yarn*>(bm->GetBlock(4, 4)), nullptr);
  EXPECT_EQ(far->clothButtonLevel, 2);
  bm->GetBlock(4, 4)->BlockCrush(0, -1);
  EXPECT_NE(bm->GetBlock(4, 4), nullptr) << "a plain thread cell ignores hits";

  // The button goes from level 1 to 0, which starts the pull. The cells are then seen to empty
  // from the near end on.
  near->BlockCrush(-1, -1);
  EXPECT_EQ(near->clothButtonLevel, 0);
  EXPECT_TRUE(StepUntil([&] { return bm->GetBlock(2, 4) == nullptr; }, 120));
  EXPECT_TRUE(StepUntil([&] { return bm->GetBlock(5, 4) == nullptr; }, 300));
  // The far button was at level 2 and took no hit of its own, so it is the pulled thread that
  // removes it.
  EXPECT_TRUE(StepUntil([&] { return bm->GetBlock(6, 4) == nullptr; }, 300)) << "the far button pops";
}

}  // namespace
}  // namespace game
