/*
 * Checks which cells the hammer accepts, what a line bomb does to its row, and how the shuffle and
 * the pre-boosters are paid for. The first two run on small hand-built boards, the purchases on
 * the full play fixture. There a hook in LevelLink counts how often the coin shop is asked for,
 * which is how a refused purchase shows. Coins, booster counts and flags live in the shared
 * PlayerDataManager instance, so each purchase test sets the values it relies on first.
 */
#include <gtest/gtest.h>

#include "board/live/HandBuiltBoard.h"
#include "board/live/Slot.h"
#include "data/player/PlayerDataManager.h"
#include "pieces/boosters/BoosterShuffle.h"
#include "pieces/boosters/CellBoosters.h"
#include "pieces/boosters/PreBooster.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/LevelLink.h"
#include "play/PlayFixture.h"

namespace game {
namespace {

using K = SpawnStringBlockType;
using test::HandBuiltBoard;

TEST(BoosterHammer, RefusesWhatItCannotStrike) {
  // The last string is row y = 0: its '#' is the place (0, 0), which serves as the case without a
  // cell.
  HandBuiltBoard b({"....", "#..."});
  b.Spawn(K::SimpleBlockRed, 0, 1);
  b.Spawn(K::BringDownObjectHat, 1, 1);
  // The cell gets the same red chip as the accepted one, so only this flag can cause the refusal.
  b.At(2, 1)->canBeCrush = false;
  b.Spawn(K::SimpleBlockRed, 2, 1);
  b.rt.Step();
  struct Case {
    const char* what;
    Slot* cell;
    bool accepted;
  };
  const Case cases[] = {
      {"a plain chip", b.At(0, 1), true},
      {"a bring-down item on no block", b.At(1, 1), false},
      {"a cell that cannot be crushed", b.At(2, 1), false},
      {"an empty cell", b.At(3, 1), false},
      {"no cell", b.At(0, 0), false},
  };
  for (const Case& cs : cases) EXPECT_EQ(BoosterMagicHammer::CheckCanCrush(cs.cell), cs.accepted) << cs.what;
}

TEST(BoosterLineBomb, MakesABombOfTheCellsColourRedWhenItHasNone) {
  struct Case {
    const char* what;
    int colour;  // -1: the cell is empty
    int bombColour;
  };
  for (const Case& cs : {Case{"an empty cell", -1, 0}, Case{"a blue chip", 4, 4}}) {
    SCOPED_TRACE(cs.what);
    HandBuiltBoard b({"....."});
    for (int x = 0; x < 5; ++x) {
      // The other chips are green, a colour neither case expects, so the bomb cannot pass by
      // taking its colour from a neighbour.
      if (x != 2) b.Spawn(K::SimpleBlockGreen, x, 0);
    }
    // The colour id is used directly as the spawn kind: 4 gives the blue chip, and the bomb must
    // then carry id 4.
    if (cs.colour >= 0) b.Spawn(static_cast<K>(cs.colour), 2, 0);
    b.rt.Step();
    FireLineBombBooster(*b.At(2, 0), false);
    const Chip* bomb = b.At(2, 0)->GetChip();
    if (bomb != nullptr) {
      EXPECT_EQ(bomb->chipType, ChipType::HBomb);
      EXPECT_EQ(bomb->id, cs.bombColour);
    }
    b.StepFor(1.0f);
    for (int x = 0; x < 5; ++x) {
      // A chip still in the cell is accepted as long as its destruction has begun.
      const Chip* c = b.At(x, 0)->GetChip();
      EXPECT_TRUE(c == nullptr || c->destroing) << "the row went: " << x;
    }
  }
}

class BoosterPurchaseTest : public testing::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LevelLink::Get().openPopupShopCoin = [this](bool preBooster) {
      ++shopOpened;
      shopForPreBooster = preBooster;
    };
  }
  void TearDown() override {
    // The hook captures this fixture, so it is cleared before the fixture goes; a later call would
    // reach a dead object.
    LevelLink::Get().openPopupShopCoin = nullptr;
    PlayFixture::TearDown();
  }
  int shopOpened = 0;
  bool shopForPreBooster = false;
};

TEST_F(BoosterPurchaseTest, TheShuffleIsBoughtWithExactlyItsPriceAndRefusedOneCoinShort) {
  // The quiet board offers no swap: the level reshuffles it through the swap animator first.
  engine::Entity::Create("AnimationAssistant").AddComponent<AnimationAssistant>();
  Start(testing::QuietCells());
  ASSERT_TRUE(StepUntil([this] { return gm->shuffleOccurredCount == 1; }, 900));
  ASSERT_TRUE(SettleBoard());
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.BoosterCount[static_cast<std::size_t>(BoosterType::Shuffle)] = 0;
  auto& shuffle = engine::Entity::Create("Shuffle").AddComponent<BoosterShuffle>();
  shuffle.ForceStart();

  // The price is 3 coins: 2 are one short and stay untouched, while 3 end at a balance of 0.
  player.Coin(2);
  shuffle.OnPressBuyItem();
  EXPECT_EQ(shopOpened, 1) << "the coin shop opens";
  EXPECT_FALSE(shopForPreBooster);
  EXPECT_EQ(player.Coin(), 2) << "nothing charged";
  EXPECT_FALSE(shuffle.usingBooster);

  player.Coin(3);
  shuffle.OnPressBuyItem();
  EXPECT_EQ(player.Coin(), 0);
  EXPECT_TRUE(shuffle.usingBooster) << "the shuffle runs at once";
  EXPECT_EQ(shopOpened, 1);
  // The count is read only after the run: it started at 0, and the one bought has been used up
  // again.
  ASSERT_TRUE(StepUntil([&] { return !shuffle.usingBooster; }, 900));
  EXPECT_EQ(player.BoosterCount[static_cast<std::size_t>(BoosterType::Shuffle)], 0) << "bought and used";
  EXPECT_TRUE(gm->isPlaying);
}

TEST_F(BoosterPurchaseTest, APreBoosterTogglesItsFlagsAndIsBoughtWithCoins) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  // One flag per pre-booster, found by preBoosterIndex: PreHBomb uses entry 1 and PrePlusMove
  // entry 0.
  player.markPreBooster.assign(3, false);
  player.runPreBooster.assign(3, false);
  auto& pre = engine::Entity::Create("PreHBomb").AddComponent<PreBooster>();
  pre.boosterType = BoosterType::PreHBomb;
  rt.Step();
  ASSERT_EQ(pre.preBoosterIndex, 1);

  player.BoosterCount[static_cast<std::size_t>(BoosterType::PreHBomb)] = 2;
  // Two are owned, so no coins are involved: the first call raises all three flags and the second
  // lowers them.
  pre.UseBooster(false);
  EXPECT_TRUE(pre.onSelect);
  EXPECT_TRUE(player.runPreBooster[1]);
  EXPECT_TRUE(player.markPreBooster[1]);
  pre.UseBooster(false);
  EXPECT_FALSE(pre.onSelect);
  EXPECT_FALSE(player.runPreBooster[1]);
  EXPECT_FALSE(player.markPreBooster[1]);

  // None owned: bought for 3 coins and selected at once; one coin short opens the shop instead.
  player.BoosterCount[static_cast<std::size_t>(BoosterType::PrePlusMove)] = 0;
  auto& move = engine::Entity::Create("PrePlusMove").AddComponent<PreBooster>();
  move.boosterType = BoosterType::PrePlusMove;
  rt.Step();
  player.Coin(2);
  move.UseBooster(false);
  EXPECT_EQ(shopOpened, 1);
  EXPECT_TRUE(shopForPreBooster);
  EXPECT_FALSE(move.onSelect);
  player.Coin(5);
  move.UseBooster(false);
  // 5 - 3 = 2 coins remain. The count goes from 0 to 1 and stays there, because selecting a
  // pre-booster does not use it up yet.
  EXPECT_EQ(player.Coin(), 2);
  EXPECT_EQ(player.BoosterCount[static_cast<std::size_t>(BoosterType::PrePlusMove)], 1);
  EXPECT_TRUE(move.onSelect);
  EXPECT_TRUE(player.runPreBooster[0]);
}

}  // namespace
}  // namespace game
