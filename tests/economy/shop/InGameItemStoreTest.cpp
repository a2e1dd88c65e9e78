#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "data/player/PlayerStores.h"
#include "economy/shop/PopupInGameItemStore.h"
#include "economy/shop/ShopFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "pieces/common/LevelLink.h"
#include "services/ads/AdNetworkManager.h"
#include "services/ads/SimulatedMediationSdk.h"
#include "services/analytics/CurrentLevelCache.h"

namespace game {
namespace {

// The item store and the x3 store as a booster button and a closing pack open them, with the
// simulated ad service answering videos on the next frame.
class InGameItemStoreTest : public test::ShopTest {
 protected:
  InGameItemStoreTest() {
    ads.SetMediationSdk(sdk);
    ads.AdNetworkInit();
    app.RunFrames(5);
    test::StartAnalytics(app.GetRuntime(), sink);
    CurrentLevelCache::CoinItemStack.clear();
    Player().PayCount = 0;
  }
  ~InGameItemStoreTest() override {
    ads.SetMediationSdk(nullptr);
    AppEventManager::Instance().SetSink(nullptr);
    ServerDataTable::Instance().AD_REWARD_GAMESTARTBOOSTER_ONOFF = 1;
  }
  PopupInGameItemStore& OpenStore(BoosterType kind) {
    LevelLink::Get().openBoosterPopup(static_cast<std::int32_t>(PopupType::PopupInGameItemStore), kind);
    auto* opened = dynamic_cast<PopupInGameItemStore*>(Popups().CurrentPopup.Get());
    EXPECT_NE(opened, nullptr);
    app.RunFrames(5);
    return *opened;
  }
  int Owned(BoosterType kind) { return Player().BoosterCount[static_cast<std::size_t>(kind)]; }
  void SetCoins(int coins) { ASSERT_TRUE(Player().SetCoin(coins)); }
  std::string SpecificType() const {
    for (const auto& e : sink->events) {
      if (e.name != "COIN_CONSUMED_M") continue;
      if (const AppEventParameter* p = e.Find("SPECIFIC_TYPE")) return std::get<std::string>(p->value);
    }
    return "<none>";
  }
  static void Press(ItemsInGameStore& row) {
    row.GetTransform().Find("Button_Buy")->GetEntity().GetComponent<engine::Button>()->onClick.Invoke();
  }

  std::shared_ptr<SimulatedMediationSdk> sdk = std::make_shared<SimulatedMediationSdk>();
  AdNetworkManager& ads = AdNetworkManager::Instance();
  std::shared_ptr<test::RecordingAnalyticsSink> sink = std::make_shared<test::RecordingAnalyticsSink>();
};

// A payer never sees the free offer; a never-payer sees it from the server's level with the
// server's switch on, in the template row itself; otherwise the first row shown is a copy and
// the template row stays hidden.
TEST_F(InGameItemStoreTest, TheFreeOfferOnlyForANeverPayerFromTheServersLevel) {
  const int adLevel = ServerDataTable::Instance().AD_REWARD_LEVEL;
  const struct Case {
    const char* name;
    int payCount, level, switchOn;
    std::size_t rows;
  } cases[] = {
      {"a payer", 1, adLevel, 1, 4},
      {"a never-payer at the level", 0, adLevel, 1, 5},
      {"below the level", 0, adLevel - 1, 1, 4},
      {"the switch off", 0, adLevel, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player().PayCount = c.payCount;
    Player().CurrentLevelNo = c.level;
    ServerDataTable::Instance().AD_REWARD_GAMESTARTBOOSTER_ONOFF = c.switchOn;
    PopupInGameItemStore& shop = OpenStore(BoosterType::Hammer);
    ASSERT_EQ(shop.listItems.size(), c.rows);
    const bool free = c.rows == 5;
    EXPECT_EQ(&shop.listItems[0]->GetEntity() == shop.ObjBaseItem.Get(), free);
    EXPECT_EQ(shop.ObjBaseItem->IsActive(), free);
    EXPECT_EQ(shop.listItems[0]->itemData.normal_price, free ? 0 : 12);
    EXPECT_EQ(shop.listItems[0]->_adIcon->IsActive(), free);
    EXPECT_EQ(shop.listItems.back()->itemData.iid, 13);
    EXPECT_EQ(shop.TextTitle->text, "Hammer");
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
}

// A row shows its kind's icon, its count, its price, its badge and its discount.
TEST_F(InGameItemStoreTest, ARowShowsItsOffer) {
  PopupInGameItemStore& shop = OpenStore(BoosterType::CandyPack);
  ASSERT_EQ(shop.listItems.size(), 4u);
  const ItemsInGameStore& best = *shop.listItems[3];
  EXPECT_EQ(best.TextCount->text, "x10");
  EXPECT_EQ(best.TextCost->text, "360");
  EXPECT_EQ(best.TextDiscount->text, "30%\noff");
  EXPECT_TRUE(best.SaleTag->IsActive());
  EXPECT_TRUE(best.ObjsMarkBG[0]->IsActive()) << "badge 1";
  EXPECT_FALSE(best.ObjsMarkBG[1]->IsActive());
  EXPECT_TRUE(best.ObjsBoosterIcon[static_cast<std::size_t>(BoosterType::CandyPack)]->IsActive());
  EXPECT_FALSE(best.ObjsBoosterIcon[static_cast<std::size_t>(BoosterType::Hammer)]->IsActive());
  const ItemsInGameStore& single = *shop.listItems[0];
  EXPECT_FALSE(single.SaleTag->IsActive()) << "no discount";
  EXPECT_TRUE(single.ObjsMarkBG[1]->IsActive()) << "badge 2";
}

// Exactly enough coins buy the ten hammers: the coins go, the hammers come, the offer is noted
// and the store closes; one coin short opens the coin shop over the store and takes nothing.
TEST_F(InGameItemStoreTest, CoinsBuyTheBoostersOrOpenTheCoinShop) {
  const int hammers = Owned(BoosterType::Hammer);
  SetCoins(115);
  PopupInGameItemStore& shop = OpenStore(BoosterType::Hammer);
  ItemsInGameStore& ten = *shop.listItems.back();
  Press(ten);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupShopCoin);
  EXPECT_TRUE(Popups().IsOpendPopupObject(PopupType::PopupInGameItemStore)) << "the store stays";
  EXPECT_EQ(Player().Coin(), 115);
  EXPECT_EQ(Owned(BoosterType::Hammer), hammers);
  EXPECT_TRUE(CurrentLevelCache::CoinItemStack.empty());
  Popups().Close();
  app.RunFrames(2);

  SetCoins(116);
  Press(ten);
  EXPECT_EQ(Player().Coin(), 0);
  EXPECT_EQ(Owned(BoosterType::Hammer), hammers + 10);
  EXPECT_EQ(CurrentLevelCache::CoinItemStack, (std::vector<int>{13}));
  EXPECT_EQ(SpecificType(), "Magic Hammer Pack 5 : 10 Items (13)");
  EXPECT_FALSE(Popups().IsOpenPopupNow());
}

// The free offer's video: a reward gives one booster and notes the offer, no reward gives
// nothing; the day is not written on this path, and the separate video path writes it without
// the store asking it again.
TEST_F(InGameItemStoreTest, TheFreeOffersVideoGivesOneBoosterOnlyWhenRewarded) {
  Player().CurrentLevelNo = ServerDataTable::Instance().AD_REWARD_LEVEL;
  const int hammers = Owned(BoosterType::Hammer);
  sdk->rewardedPlay = SimulatedMediationSdk::RewardedPlay::CloseEarly;
  PopupInGameItemStore& shop = OpenStore(BoosterType::Hammer);
  Press(*shop.listItems[0]);
  app.RunFrames(5);
  EXPECT_EQ(Owned(BoosterType::Hammer), hammers);
  EXPECT_TRUE(Popups().IsOpendPopupObject(PopupType::PopupInGameItemStore));

  sdk->rewardedPlay = SimulatedMediationSdk::RewardedPlay::RewardThenClose;
  Press(*shop.listItems[0]);
  app.RunFrames(5);
  EXPECT_EQ(Owned(BoosterType::Hammer), hammers + 1);
  EXPECT_EQ(CurrentLevelCache::CoinItemStack, (std::vector<int>{7}));
  EXPECT_FALSE(Popups().IsOpenPopupNow());
  EXPECT_TRUE(PopupInGameItemStore::IsBuyableAdItem(BoosterType::Hammer));

  PopupInGameItemStore& again = OpenStore(BoosterType::Hammer);
  again.listItems[0]->OnPressBuyItemByRewardAVI();
  app.RunFrames(5);
  EXPECT_EQ(Owned(BoosterType::Hammer), hammers + 2);
  EXPECT_EQ(CurrentLevelCache::CoinItemStack.size(), 1u) << "that path notes nothing";
  EXPECT_FALSE(PopupInGameItemStore::IsBuyableAdItem(BoosterType::Hammer));
  EXPECT_TRUE(PopupInGameItemStore::IsBuyableAdItem(BoosterType::HBomb));
  EXPECT_EQ(OpenStore(BoosterType::Hammer).listItems.size(), 5u) << "the store does not ask the day";
  PlayerStores::Current().Plain().Remove("key_ad_item_Hammer");
}

// The price a booster's use reports is the free offer's: 0 for every kind.
TEST_F(InGameItemStoreTest, OneBoostersPriceIsZeroForEveryKind) {
  for (BoosterType kind : {BoosterType::Hammer, BoosterType::CandyPack, BoosterType::HBomb, BoosterType::VBomb,
                           BoosterType::Shuffle, BoosterType::PrePlusMove}) {
    EXPECT_EQ(PopupInGameItemStore::Get1BoosterPrice(kind), 0);
  }
}

// The x3 store offers its kind's single pack and sells it for coins like the item store.
TEST_F(InGameItemStoreTest, TheX3StoreSellsThreeForCoins) {
  const struct Case {
    BoosterType kind;
    int price, picture, iid;
    const char* what;
  } cases[] = {
      {BoosterType::Hammer, 20, 0, 11, "Magic Hammer Pack : 3 Items (11)"},
      {BoosterType::CandyPack, 69, 1, 15, "Candy Bomb Pack : 3 Items (15)"},
      {BoosterType::VBomb, 20, 3, 30, "V Bomb Pack : 3 Items (30)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sink->events.clear();
    CurrentLevelCache::CoinItemStack.clear();
    auto* x3 = dynamic_cast<PopupBoosterx3*>(Popups().Open(PopupType::PopupBoosterx3));
    ASSERT_NE(x3, nullptr);
    x3->SetPopup(c.kind, false);
    app.RunFrames(2);
    EXPECT_EQ(x3->_price->text, std::to_string(c.price));
    EXPECT_EQ(x3->_cnt->text, "x3");
    EXPECT_EQ(x3->_bgItem->sprite, x3->_itemSprite[static_cast<std::size_t>(c.picture)]);
    const int owned = Owned(c.kind);
    SetCoins(c.price);
    x3->OnClickBuyItem();
    EXPECT_EQ(Player().Coin(), 0);
    EXPECT_EQ(Owned(c.kind), owned + 3);
    EXPECT_EQ(CurrentLevelCache::CoinItemStack, (std::vector<int>{c.iid}));
    EXPECT_EQ(SpecificType(), c.what);
    EXPECT_FALSE(Popups().IsOpenPopupNow());
  }
}

// The store with its five hammer rows, and the x3 store.
TEST_F(InGameItemStoreTest, ScreenshotsOfTheStores) {
  Player().CurrentLevelNo = ServerDataTable::Instance().AD_REWARD_LEVEL;
  OpenStore(BoosterType::Hammer);
  Seconds(1.0f);
  EXPECT_GT(Screenshot("popup_in_game_item_store.png"), 60u);
  Popups().CloseAllPopup();
  app.RunFrames(2);
  auto* x3 = dynamic_cast<PopupBoosterx3*>(Popups().Open(PopupType::PopupBoosterx3));
  ASSERT_NE(x3, nullptr);
  x3->SetPopup(BoosterType::Hammer, false);
  Seconds(1.0f);
  EXPECT_GT(Screenshot("popup_booster_x3.png"), 60u);
}

}  // namespace
}  // namespace game
