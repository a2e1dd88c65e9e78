/*
 * Checks the popup with three bonus boxes, where the first box is free and further ones cost coins
 * or a video. Open sets up a coin player or a video player and opens the popup through the popup
 * manager; the tests then tap boxes through the popup's own handler and run the clock past the
 * opening animation. A reward is added to the player at the tap, before the animation ends, so the
 * tests compare the player's coins and items right after it. The last part checks the weights of
 * the draw without any popup.
 */
#include "ingame_ui/PopupBonusLevelClearReward.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "engine/time/Random.h"
#include "engine/ui/Text.h"
#include "ingame_ui/ResultPopupTemplates.h"
#include "ui/framework/InterfaceFixture.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

// The bonus boxes on their own layout, opened over the clear popup as it opens them.
class PopupBonusLevelClearRewardTest : public test::InterfaceTest {
 protected:
  // The templates are registered before a test opens the popup. Level 20 is the one just cleared,
  // which fits the current level 21 that Open sets.
  PopupBonusLevelClearRewardTest() {
    ResultPopupTemplates::Register();
    auto map = std::make_shared<MapData>();
    map->gid = 20;
    MapData::main = map;
  }
  // The map and the player data outlive the test, so the pay count and the threshold are put back
  // for the tests that follow.
  ~PopupBonusLevelClearRewardTest() override {
    MapData::main.reset();
    PlayerDataManager& player = PlayerDataManager::Instance();
    player.PayCount = 0;
    player.SetNonPayingUserLevel(threshold);
  }

  // A video player has never paid and stands at level 21, above a threshold of 10. A coin player
  // fails both conditions: one payment, and a threshold of 1,000,000. The seeded generator must be
  // set before the first tap, so that the draws are the same in every run.
  PopupBonusLevelClearReward& Open(bool adPlayer, int coins) {
    PlayerDataManager& player = PlayerDataManager::Instance();
    player.PayCount = adPlayer ? 0 : 1;
    player.CurrentLevelNo = 21;
    player.SetNonPayingUserLevel(adPlayer ? 10 : 1'000'000);
    player.SetCoin(coins);
    auto* boxes = dynamic_cast<PopupBonusLevelClearReward*>(
        Popups().Open(PopupType::PopupBonusLevelClearReward, false, {}, {}, {}, false, false, false, true, true, true));
    EXPECT_NE(boxes, nullptr);
    boxes->random = &rng;
    app.RunFrames(2);
    return *boxes;
  }
  static bool Shown(const engine::Ref<engine::Entity>& e) { return e.Get() != nullptr && e->IsActive(); }
  // The label sits inside a parent that is switched on and off, so the parent tells whether the
  // price shows. A missing label counts as not shown.
  static bool PriceShown(const PopupBonusLevelClearReward& p, int k) {
    const engine::Text* t = p.TextPriceCoin[static_cast<std::size_t>(k)].Get();
    return t != nullptr && t->GetEntity().Parent()->IsActive();
  }
  // This calls the handler directly and passes by the button, so a tap that is refused is refused
  // by the popup itself.
  static void Tap(PopupBonusLevelClearReward& p, int k) { p.OnOpenRewardBox(p.ObjRewardBox[static_cast<std::size_t>(k)].Get()); }
  // The balance and every item count the boxes can give.
  static std::array<int, 2> Wealth() {
    const PlayerDataManager& p = PlayerDataManager::Instance();
    int items = 0;
    for (auto c : p.BoosterCount) items += static_cast<int>(c);
    return {p.Coin(), items};
  }

  engine::Random rng{7};
  // Member initializers run before the constructor body and before Open, so this holds the
  // threshold as it was before the test changed it.
  const int threshold = PlayerDataManager::Instance().NonPayingUserLevelThreshold;
};

TEST_F(PopupBonusLevelClearRewardTest, TheFirstBoxIsFreeThenACoinPlayerPaysThreeOrOpensTheLastTwoForFive) {
  PopupBonusLevelClearReward& p = Open(false, 5);
  // The Ref turns null once the popup is destroyed, so it can still be asked when the plain
  // reference no longer may be used.
  const engine::Ref<PopupBonusLevelClearReward> ref(&p);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(PriceShown(p, k));
  EXPECT_FALSE(Shown(p.ObjCloseButton));
  EXPECT_FALSE(Shown(p.buttonOpenAll));
  // A box may give coins or items. Comparing both totals as a pair notices either kind without
  // knowing what was drawn.
  const auto before = Wealth();
  Tap(p, 1);
  EXPECT_TRUE(p.isAnimate);
  EXPECT_EQ(p.remainRewardBoxCount, 2);
  EXPECT_NE(Wealth(), before) << "granted at the draw";
  EXPECT_GE(PlayerDataManager::Instance().Coin(), 5) << "the first box costs nothing";
  Tap(p, 0);
  EXPECT_EQ(p.remainRewardBoxCount, 2) << "taps wait for the opening";
  p.OnEventClose();
  EXPECT_EQ(ref.Get(), &p) << "Close during an opening keeps the popup";
  // 2.2 seconds outlast the opening animation. Only then do the prices, the open-all button and
  // the close button appear.
  Seconds(2.2f);
  EXPECT_FALSE(p.isAnimate);
  EXPECT_TRUE(PriceShown(p, 0));
  EXPECT_TRUE(PriceShown(p, 2));
  EXPECT_EQ(p.TextPriceCoin[0]->text, "3");
  EXPECT_TRUE(Shown(p.buttonOpenAll));
  EXPECT_TRUE(Shown(p.ObjCloseButton));
  EXPECT_FALSE(p.DisableBackKey);
  EXPECT_EQ(p.ObjRewardBox[1]->Name(), "blank");

  // Open all with 4 coins: the coin shop, nothing opened.
  PlayerDataManager::Instance().SetCoin(4);
  // Opening both remaining boxes costs 5, so 4 coins are one too few.
  p.OnOpenAll();
  EXPECT_EQ(p.remainRewardBoxCount, 2);
  EXPECT_EQ(PlayerDataManager::Instance().Coin(), 4);
  EXPECT_NE(Popups().CurrentPopupType, PopupType::PopupBonusLevelClearReward) << "the coin shop opened";
  Popups().Close();
  // The shop needs some frames to leave before the boxes are the current popup again.
  app.RunFrames(30);
  ASSERT_EQ(Popups().CurrentPopupType, PopupType::PopupBonusLevelClearReward);
  PlayerDataManager::Instance().SetCoin(5);
  p.OnOpenAll();
  EXPECT_EQ(p.remainRewardBoxCount, 0);
  // The 5 coins pay for both boxes and each box can add at most 20 coins, so the balance ends at
  // 40 or less.
  EXPECT_LE(PlayerDataManager::Instance().Coin(), 5 - 5 + 2 * 20);
  Seconds(2.2f);
  EXPECT_FALSE(Shown(p.buttonOpenAll));
  p.OnEventClose();
  app.RunFrames(30);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(PopupBonusLevelClearRewardTest, OneMoreBoxCostsThreeCoinsAndTooFewOpenTheShop) {
  PopupBonusLevelClearReward& p = Open(false, 2);
  Tap(p, 0);
  Seconds(2.2f);
  // The free box may have given coins, so the balance is set back to 2, one below the price of a
  // box.
  PlayerDataManager::Instance().SetCoin(2);
  Tap(p, 1);
  EXPECT_EQ(p.remainRewardBoxCount, 2);
  EXPECT_NE(Popups().CurrentPopupType, PopupType::PopupBonusLevelClearReward);
  Popups().Close();
  app.RunFrames(30);
  // Exactly the price is enough: one of the two remaining boxes opens and one is left.
  PlayerDataManager::Instance().SetCoin(3);
  Tap(p, 1);
  EXPECT_EQ(p.remainRewardBoxCount, 1);
  EXPECT_TRUE(p.isAnimate);
}

TEST_F(PopupBonusLevelClearRewardTest, AVideoPlayerOpensTheFirstFreeNeverSeesOpenAllAndGetsNothingWithoutAVideo) {
  // 50 coins would pay for every box, so a refusal later on cannot come from a lack of coins.
  PopupBonusLevelClearReward& p = Open(true, 50);
  EXPECT_TRUE(p.IsPriceTypeAD);
  Tap(p, 2);
  EXPECT_EQ(p.remainRewardBoxCount, 2);
  Seconds(2.2f);
  EXPECT_FALSE(Shown(p.buttonOpenAll));
  EXPECT_TRUE(PriceShown(p, 0));
  EXPECT_NE(p.TextPriceCoin[0]->text, "3");
  // This is read after the free box, which may itself have added coins.
  const int coins = PlayerDataManager::Instance().Coin();
  Tap(p, 0);
  app.RunFrames(5);
  EXPECT_EQ(p.remainRewardBoxCount, 2) << "no video, no box";
  EXPECT_EQ(PlayerDataManager::Instance().Coin(), coins) << "and no coins taken";
}

TEST_F(PopupBonusLevelClearRewardTest, AQuitWhileABoxOpensKeepsItsReward) {
  PopupBonusLevelClearReward& p = Open(false, 0);
  const engine::Ref<PopupBonusLevelClearReward> ref(&p);
  const auto before = Wealth();
  Tap(p, 0);
  // Taken right after the tap, while the box is still opening, to show that the reward does not
  // wait for the animation.
  const auto drawn = Wealth();
  EXPECT_NE(drawn, before);
  // Unlike OnEventClose, which is refused during an opening, this takes the popup away in the
  // middle of it.
  Popups().CloseAllPopup();
  app.RunFrames(30);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(Wealth(), drawn) << "the reward stays";
  // The hold is a static flag and would outlast the popup if closing did not release it.
  EXPECT_FALSE(UIManager::holdOnUpdateCoin) << "the coin counter is free again";
}

TEST(BonusBoxTable, ManyDrawsComeOutInProportionToTheWeights) {
  const auto table = PopupBonusLevelClearReward::ProbTable();
  int total = 0;
  for (const auto& row : table) total += row.prob;
  ASSERT_EQ(total, 1000);
  engine::Random rng(12345);
  constexpr int DRAWS = 100'000;
  std::map<const RewardBoxProbData*, int> counts;
  // Range leaves out its upper end, so the rolls go from 0 to 999. Counting by row address keeps
  // two rows with the same item apart.
  for (int i = 0; i < DRAWS; ++i) ++counts[PopupBonusLevelClearReward::RowOf(table, rng.Range(0, total))];
  EXPECT_EQ(counts.count(nullptr), 0u);
  for (const auto& row : table) {
    const double expected = DRAWS * row.prob / 1000.0;
    // Five standard deviations of a binomial count.
    const double sd = std::sqrt(expected * (1 - row.prob / 1000.0));
    // For a weight of 100, 10,000 draws are expected with a deviation of about 95, so about 475
    // either way is accepted. The extra 1 leaves some room where the deviation is close to zero.
    EXPECT_NEAR(counts[&row], expected, 5 * sd + 1) << row.item_index << " x" << row.value;
  }
  // The weights add up to 1000, so 999 is the last roll that hits a row and 1000 already lies
  // outside the table.
  EXPECT_EQ(PopupBonusLevelClearReward::RowOf(table, 999), &table.back());
  EXPECT_EQ(PopupBonusLevelClearReward::RowOf(table, 1000), nullptr);
}

TEST_F(PopupBonusLevelClearRewardTest, ScreenshotWithABoxOpen) {
  PopupBonusLevelClearReward& p = Open(false, 20);
  Tap(p, 1);
  Seconds(2.5f);
  EXPECT_GT(Screenshot("popup_bonus_level_clear_reward.png"), 40u);
}

}  // namespace
}  // namespace game
