/*
 * Drives the coin shop, its bundles, the free-coin entry, the ad coin row and the coupon effect
 * against a local store and a simulated ad SDK. A purchase test starts the store, sets pay count
 * or coupon, opens the shop, presses a row and steps frames until the purchase chain has paid out.
 * While a chain runs, input is off and the coin counter is held, and both must be released however
 * the chain ends. Player data, server table and ad manager are singletons, so values set here stay
 * in place until something resets them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/content/LocalizingStringManager.h"
#include "economy/shop/CoinShopAdCoinItem.h"
#include "economy/shop/ItemsShopCoinPackage.h"
#include "economy/shop/PopupCouponEffect.h"
#include "economy/shop/ShopFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "services/ads/AdNetworkManager.h"
#include "services/ads/SimulatedMediationSdk.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

using test::ShopTest;
using Step = AppEventManager::PurchaseReachedStep;

// The reward points take the value of the lid, so a label such as +5 tells which table row filled
// it. A view of 0 keeps the row out of the shop.
PacketDataSpecCoin CoinRow(int lid, int coin, float price, float rate, int view) {
  PacketDataSpecCoin row;
  row.lid = lid;
  row.coin = coin;
  row.price = price;
  row.rate = rate;
  row.view = view;
  row.reward_point = lid;
  return row;
}

// Two numberings meet here: listCoinItemIndex holds the lids in table order, while the product
// follows the row's position. With lid 9 hidden, row 2 shows lid 1 but sells product 2.
TEST_F(ShopTest, RowsFollowTheServersOrderAndShowTheStorePriceOnceItIsUp) {
  // The lids out of order, the third row hidden: the shop shows five rows in the server's order.
  ServerDataTable::Instance().LoadTableSpecCoin({CoinRow(5, 500, 0.99f, 25, 1), CoinRow(3, 300, 4.99f, 0, 1),
                                                 CoinRow(9, 900, 9.99f, 10, 0), CoinRow(1, 100, 1.99f, 0, 1),
                                                 CoinRow(7, 700, 2.99f, 40, 1), CoinRow(2, 200, 3.99f, 0, 1)});
  // This is the product of row 2, taken off sale before the store starts. Its button is found
  // disabled below, while row 1 still takes presses.
  store->local->products.at("fennstore_coin_3_f").availableToPurchase = false;
  PopupShopCoin& shop = OpenShop();
  EXPECT_EQ(shop.listCoinItemIndex, (std::vector<int>{5, 3, 1, 7, 2}));
  engine::Entity* first = shop.listItem[0].Get();
  EXPECT_EQ(Text(first, "Button_Buy"), "USD 0.99") << "the table's price until the store is up";
  EXPECT_EQ(Text(first, "Text_Price2"), "500");
  EXPECT_EQ(Text(first, "PointStar"), "+5");
  EXPECT_TRUE(Active(first, "Tween/GroupRateMore"));
  EXPECT_EQ(Text(first, "Tween/GroupRateMore/Text_RatePercent"), "25%");
  EXPECT_FALSE(Active(shop.listItem[1].Get(), "Tween/GroupRateMore")) << "rate 0 hides the badge";
  EXPECT_FALSE(Active(first, "Text_X2"));

  StartStore();
  // The shop is already open, so these frames also check that it takes up the store's prices
  // without being reopened.
  app.RunFrames(2);
  EXPECT_EQ(Text(first, "Button_Buy"), "$ 5.99") << "row 0 sells product 0, whatever its lid";
  EXPECT_EQ(Text(shop.listItem[4].Get(), "Button_Buy"), "$ 49.99");
  auto* unavailable = shop.listItem[2]->GetTransform().Find("Button_Buy")->GetEntity().GetComponent<engine::Button>();
  EXPECT_FALSE(unavailable->Interactable());
  EXPECT_TRUE(
      shop.listItem[1]->GetTransform().Find("Button_Buy")->GetEntity().GetComponent<engine::Button>()->Interactable());
  Popups().Close();

  // The double shop doubles the table's coins, 500 to 1,000 in row 0 and 700 to 1,400 in row 3. It
  // hides the rate badge even for row 0, whose rate is 25.
  PopupShopCoin& doubled = OpenShop(PopupType::PopupCoinDoubleShop);
  EXPECT_EQ(doubled.purchaseTypeOfPopup, AppEventManager::PurchaseTypeOfPopup::Double_Coin_Store);
  EXPECT_TRUE(Active(doubled.listItem[0].Get(), "Text_X2"));
  EXPECT_EQ(Text(doubled.listItem[0].Get(), "Text_X2"), "1,000");
  EXPECT_EQ(Text(doubled.listItem[3].Get(), "Text_X2_04"), "1,400");
  EXPECT_FALSE(Active(doubled.listItem[0].Get(), "Tween/GroupRateMore"));
}

TEST_F(ShopTest, FewerShownRowsThanRowObjectsHideTheSpareOnes) {
  ServerDataTable::Instance().LoadTableSpecCoin({CoinRow(1, 100, 0.99f, 0, 1), CoinRow(2, 200, 1.99f, 0, 1)});
  PopupShopCoin& shop = OpenShop();
  ASSERT_EQ(shop.listItem.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(shop.listItem[k]->IsActive(), k < 2) << k;
  StartStore();
  // Row 3 has an object but no table row behind it. The press goes straight to the shop, past the
  // hidden button, so the shop itself has to refuse it.
  shop.OnPressPurchaseButton(3);
  EXPECT_TRUE(store->asked.empty()) << "a hidden row sells nothing";
}

// The coupon shifts the product: row 2 sells product 2 without one, 34 at rate 20 and 44 at rate
// 50. Bundles have numbers of their own. A coupon needs 100 points, so 99 points at rate 50 still
// ask for the regular bundle product 13.
TEST_F(ShopTest, ACouponSellsTheCheaperProductOfItsRate) {
  StartStore();
  struct Case {
    int points;
    int rate;
    bool bundle;
    int order;
    int product;
  };
  // Order 5 is one past the last row, and -1 means that nothing may be asked of the store.
  const Case cases[] = {{0, 20, false, 2, 2},  {100, 20, false, 2, 34}, {100, 50, false, 2, 44}, {100, 50, true, 2, 49},
                        {99, 50, true, 2, 13}, {100, 20, true, 0, 37},  {100, 20, false, 5, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " points, rate " << c.rate << (c.bundle ? " bundle " : " row ")
                                    << c.order);
    SetCoupon(c.points, c.rate);
    // The store holds its answer, so no reward can change the points or the rate before the
    // product is checked.
    store->local->script.push_back({LocalStore::Outcome::NeverAnswer, 1});
    PopupShopCoin& shop = OpenShop();
    // The list of asked products grows with each request, so it is emptied to leave this press
    // alone in it.
    store->asked.clear();
    if (c.bundle) {
      shop.shopCoinPackageBehavior[static_cast<std::size_t>(c.order)]->OnPressPurchaseButton();
    } else {
      shop.OnPressPurchaseButton(c.order);
    }
    EXPECT_EQ(store->asked, c.product < 0 ? std::vector<int>{} : std::vector<int>{c.product});
    Popups().Close();
    // The held purchase is settled before the next case begins. Clearing the script drops the
    // answer that a case without a request leaves unused.
    store->local->ApproveHeld();
    store->local->script.clear();
    app.RunFrames(3);
  }
}

// The coupon costs 100 points and the row then gives 30: 100 - 100 + 30 = 30, which is 0.3 on the
// slider. The rate moves on from 20 to 50, but 30 points hold no coupon, so the new ticket is
// visible and greyed.
TEST_F(ShopTest, AUsedCouponTurnsItsRateAndTheRowsPointsCountAfterIt) {
  StartStore();
  Player().PayCount = 3;
  SetCoupon(100, 20);
  // The Ref turns null if the popup is destroyed during the chain, which a plain reference could
  // not tell.
  engine::Ref<PopupShopCoin> shop(&OpenShop());
  const int coins = Player().Coin();
  shop->OnPressPurchaseButton(2);
  // Two frames stop short of the chain's end, so the state in the middle can be checked: input off
  // and the coin counter held.
  app.RunFrames(2);
  EXPECT_EQ(store->asked, (std::vector<int>{34}));
  EXPECT_FALSE(InputOn()) << "input waits for the coupon step";
  EXPECT_TRUE(UIManager::holdOnUpdateCoin);
  RunChain(shop);
  ASSERT_NE(shop.Get(), nullptr) << "a regular shop of a payer stays open";
  EXPECT_EQ(Player().Coin(), coins + 300);
  EXPECT_EQ(Player().GetSalePrice(), 50);
  EXPECT_EQ(Player().GetShopSalePoint(), 30);
  EXPECT_FALSE(Player().GetSaleCoupon());
  EXPECT_FALSE(shop->_saleCouponIcon[0]->GetEntity().IsActive());
  EXPECT_TRUE(shop->_saleCouponIcon[1]->GetEntity().IsActive()) << "the 50 % ticket";
  EXPECT_FALSE(shop->_saleCouponIcon[1]->Interactable()) << "greyed: not held";
  EXPECT_NEAR(shop->_sldSalePoint->Value(), 0.3f, 1e-4f);
  EXPECT_EQ(shop->_txtSalePoint->text, "30/100");
  EXPECT_TRUE(InputOn());
  EXPECT_FALSE(UIManager::holdOnUpdateCoin);
}

// Spending the coupon leaves 250 - 100 = 150 points and row 0 adds 10. The 160 still reach the 100
// a coupon needs, so the next one, at rate 20, is held straight away.
TEST_F(ShopTest, PointsOverTwoHundredHoldANewCouponAtOnceAndShowIt) {
  StartStore();
  Player().PayCount = 3;
  SetCoupon(250, 50);
  engine::Ref<PopupShopCoin> shop(&OpenShop());
  shop->OnPressPurchaseButton(0);
  // The chain must be seen running first. The next wait also ends when no chain runs, so it would
  // otherwise stop at its first check.
  app.RunUntil([&] { return shop->IsPurchaseChainRunning(); }, 60);
  bool effectShown = false;
  int shownRate = 0;
  // The condition also records what it sees, because the effect popup closes itself and could be
  // gone by the time the chain is over.
  app.RunUntil(
      [&] {
        if (auto* effect = dynamic_cast<PopupCouponEffect*>(Popups().CurrentPopup.Get())) {
          effectShown = true;
          shownRate = effect->_goSalePoint[0]->IsActive() ? 20 : 50;
        }
        return shop.Get() == nullptr || !shop->IsPurchaseChainRunning();
      },
      900);
  EXPECT_EQ(store->asked, (std::vector<int>{42}));
  EXPECT_EQ(Player().GetShopSalePoint(), 160);
  EXPECT_EQ(Player().GetSalePrice(), 20);
  EXPECT_TRUE(Player().GetSaleCoupon()) << "a new coupon at once";
  EXPECT_TRUE(effectShown);
  EXPECT_EQ(shownRate, 20);
  EXPECT_TRUE(shop->_saleCouponIcon[0]->Interactable());
  Seconds(2);
  EXPECT_NE(Popups().CurrentPopupType, PopupType::PopupCouponEffect) << "it closes itself";
}

// Bundle 2 at rate 50 is product 49. The points go 100 - 100 + 40 = 40, and the rate turns from 50
// back to 20.
TEST_F(ShopTest, ABundleGrantsItsCoinsAndItemsOnceAndItsPointsAfter) {
  StartStore();
  Player().PayCount = 2;
  SetCoupon(100, 50);
  engine::Ref<PopupShopCoin> shop(&OpenShop());
  const int coins = Player().Coin();
  // A copy, so the counts from before the purchase remain for the comparison.
  const auto boosters = Player().BoosterCount;
  ItemsShopCoinPackage& bundle = *shop->shopCoinPackageBehavior[2].Get();
  EXPECT_EQ(bundle.TextName->text, LocalizingStringManager::Instance().GetLangValue("SHOP_BUNDLE_NAME_3"));
  EXPECT_EQ(bundle._txtSalePoint->text, "+40");
  bundle.OnPressPurchaseButton();
  RunChain(shop);
  EXPECT_EQ(store->asked, (std::vector<int>{49}));
  EXPECT_EQ(Player().Coin(), coins + 300);
  using B = BoosterType;
  EXPECT_EQ(Player().BoosterCount[static_cast<std::size_t>(B::Hammer)],
            boosters[static_cast<std::size_t>(B::Hammer)] + 2);
  EXPECT_EQ(Player().BoosterCount[static_cast<std::size_t>(B::PrePlusMove)],
            boosters[static_cast<std::size_t>(B::PrePlusMove)] + 3);
  EXPECT_EQ(Player().GetShopSalePoint(), 40) << "the coupon used, then the bundle's points";
  EXPECT_EQ(Player().GetSalePrice(), 20);
  EXPECT_FALSE(bundle.ButtonPurchase->Interactable()) << "bought once";
  EXPECT_EQ(Player().StepPackageIndex, 1) << "every bundle raises the step-sale index";
  EXPECT_TRUE(InputOn());
}

// The pack brings 50 coins of its own, and its item {1, 25} counts as 25 more, so 75 must arrive.
// The row sits on a bare entity with no shop popup around it.
TEST_F(ShopTest, ACoinItemInABundleAddsToItsCoins) {
  StartStore();
  auto sink = std::make_shared<test::RecordingAnalyticsSink>();
  test::StartAnalytics(app.GetRuntime(), sink);
  engine::Entity& holder = engine::Entity::Create("Row");
  auto& row = holder.AddComponent<ItemsShopCoinPackage>();
  row.SetData(ShopCoinPackageData("Coins", 50, 1.99f, {{1, 25}, {7, 1}}, 0), 16,
              PopupShopCoin::CoinShopType::StepSalePackage, AppEventManager::PurchaseTypeOfPopup::StepSalePackage);
  const int coins = Player().Coin();
  row.OnPressPurchaseButton();
  app.RunFrames(3);
  EXPECT_EQ(Player().Coin(), coins + 75);
  // Without this flag the loop would also pass when no matching event was sent.
  bool reported = false;
  for (const auto& e : sink->events) {
    if (e.name != "COIN_PURCHASED_M") continue;
    reported = true;
    EXPECT_EQ(e.Find("PRODUCT_TYPE")->value, AppEventParameter::Value(std::string("StepSalePack 1")));
  }
  EXPECT_TRUE(reported);
  AppEventManager::Instance().SetSink(nullptr);
  engine::Object::Destroy(&holder);
}

// The step left behind differs: a cancelled row stays at ClickedPurchaseButton, while a cancelled
// bundle and a declined row are back at PopupOpened. Only the decline brings up the failure popup.
TEST_F(ShopTest, ACancelledOrDeclinedPurchaseGivesInputBack) {
  StartStore();
  struct Case {
    LocalStore::Outcome outcome;
    bool bundle;
    Step reached;
    bool failedPopup;
  };
  const Case cases[] = {{LocalStore::Outcome::Cancel, false, Step::ClickedPurchaseButton, false},
                        {LocalStore::Outcome::Cancel, true, Step::PopupOpened, false},
                        {LocalStore::Outcome::Decline, false, Step::PopupOpened, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.outcome) << (c.bundle ? " bundle" : " row"));
    store->local->script.push_back({c.outcome, 1});
    PopupShopCoin& shop = OpenShop();
    if (c.bundle) {
      shop.shopCoinPackageBehavior[0]->OnPressPurchaseButton();
    } else {
      shop.OnPressPurchaseButton(0);
    }
    app.RunFrames(5);
    EXPECT_EQ(shop.purchaseReachedStep, c.reached);
    EXPECT_EQ(Popups().CurrentPopupType == PopupType::PopupInAppPurchaseFailed, c.failedPopup);
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(UIManager::Instance().IsModalLoading);
    while (Popups().IsOpenPopupNow()) Popups().Close();
  }
}

TEST_F(ShopTest, AShopClosedMidChainLeavesInputOnAndTheCoinCounterFree) {
  StartStore();
  Player().PayCount = 3;
  PopupShopCoin& shop = OpenShop();
  shop.OnPressPurchaseButton(0);
  // Four frames take the chain to where it has turned input off. The ASSERT below matters, since
  // closing a shop with no chain running would prove nothing.
  app.RunFrames(4);
  ASSERT_TRUE(shop.IsPurchaseChainRunning());
  EXPECT_FALSE(InputOn());
  shop.OnEventClose();
  app.RunFrames(2);
  EXPECT_TRUE(InputOn());
  EXPECT_FALSE(UIManager::holdOnUpdateCoin);
  // Gives a step left over from the cut chain time to turn input off again, which would then show.
  Seconds(6);
  EXPECT_TRUE(InputOn()) << "the cut chain turns nothing off later";
}

// Here the popup is torn down by CloseAllPopup and not through its own OnEventClose, so the
// release has to work on that path too.
TEST_F(ShopTest, AShopDestroyedMidChainLeavesInputOn) {
  StartStore();
  Player().PayCount = 3;
  PopupShopCoin& shop = OpenShop();
  shop.OnPressPurchaseButton(0);
  app.RunFrames(4);
  ASSERT_FALSE(InputOn());
  Popups().CloseAllPopup();
  app.RunFrames(2);
  EXPECT_TRUE(InputOn());
  EXPECT_FALSE(UIManager::holdOnUpdateCoin);
}

class FreeCoinTest : public ShopTest {
 protected:
  FreeCoinTest() {
    // The SDK is set before the init call, and the frames afterwards give the init time to run
    // before a test asks for a video.
    ads.SetMediationSdk(sdk);
    ads.AdNetworkInit();
    app.RunFrames(5);
    ServerDataTable::Instance().AD_REWARD_COINSHOP_ONOFF = 1;
    Player().CurrentLevelNo = ServerDataTable::Instance().AD_REWARD_LEVEL;
  }
  // The ad manager outlives the fixture, so it has to let go of this test's SDK.
  ~FreeCoinTest() override { ads.SetMediationSdk(nullptr); }
  std::shared_ptr<SimulatedMediationSdk> sdk = std::make_shared<SimulatedMediationSdk>();
  AdNetworkManager& ads = AdNetworkManager::Instance();
};

TEST_F(FreeCoinTest, AVideoGivesTwoCoinsThenFourHoursOfWait) {
  PopupShopCoin& shop = OpenShop();
  ASSERT_TRUE(shop.ObjDailyFreeCoin->IsActive());
  EXPECT_TRUE(shop._objAdIcon->IsActive());
  const int coins = Player().Coin();
  shop.OnPressDailyFreeCoin();
  app.RunUntil([&] { return Popups().CurrentPopupType == PopupType::PopupRewardItems; }, 300);
  EXPECT_EQ(Player().Coin(), coins + 2);
  EXPECT_NE(PlayerDataManager::Stores().Secure().GetText("LastDailyFreeCoin", ""), "");
  Popups().Close();
  app.RunFrames(2);
  EXPECT_EQ(shop._txtAdTimer->text, "04:00:00");
  EXPECT_FALSE(shop._objAdIcon->IsActive());
  // This press falls within the wait, so the balance has to stay at two coins above the start.
  shop.OnPressDailyFreeCoin();
  app.RunFrames(10);
  EXPECT_EQ(Player().Coin(), coins + 2) << "not before the wait is over";
}

// Each case breaks one condition and keeps the others: a pay count of 1, the double shop, a level
// one below the threshold, the option at 0.
TEST_F(FreeCoinTest, TheEntryHidesForAPayerTheDoubleShopLowLevelsAndWithTheOptionOff) {
  struct Case {
    int payCount;
    PopupType shop;
    int levelBelow;
    int option;
  };
  const Case cases[] = {{1, PopupType::PopupShopCoin, 0, 1},
                        {0, PopupType::PopupCoinDoubleShop, 0, 1},
                        {0, PopupType::PopupShopCoin, 1, 1},
                        {0, PopupType::PopupShopCoin, 0, 0}};
  // Read once before the loop, so levelBelow counts from the threshold and not from the level of
  // the case before.
  const int level = Player().CurrentLevelNo;
  for (const Case& c : cases) {
    Player().PayCount = c.payCount;
    Player().CurrentLevelNo = level - c.levelBelow;
    ServerDataTable::Instance().AD_REWARD_COINSHOP_ONOFF = c.option;
    PopupShopCoin& shop = OpenShop(c.shop);
    EXPECT_FALSE(shop.ObjDailyFreeCoin->IsActive());
    Popups().Close();
  }
  ServerDataTable::Instance().AD_REWARD_COINSHOP_ONOFF = 1;
}

TEST_F(FreeCoinTest, TheAdCoinRowPaysTwoThenHides) {
  Player().CurrentLevelNo = Player().NonPayingUserLevelThreshold;
  engine::Entity& row = engine::Entity::Create("AdCoinRow");
  auto& item = row.AddComponent<CoinShopAdCoinItem>();
  app.RunFrames(1);
  ASSERT_TRUE(row.IsActive());
  const int coins = Player().Coin();
  item.OnRewardADButtonEvent();
  app.RunUntil([&] { return !row.IsActive(); }, 300);
  EXPECT_EQ(Player().Coin(), coins + 2);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupRewardItems);
  engine::Object::Destroy(&row);
}

// Rate 20 takes picture 0, while 50 and the unpaired 35 both take picture 1. The two waits put the
// self-closing time between 1.4 and 1.6 seconds after Init.
TEST_F(ShopTest, TheCouponEffectShowsItsRatesTicketAndClosesItself) {
  for (const auto& [rate, picture] : {std::pair{20, 0}, std::pair{50, 1}, std::pair{35, 1}}) {
    SCOPED_TRACE(rate);
    auto* effect = dynamic_cast<PopupCouponEffect*>(Popups().Open(PopupType::PopupCouponEffect, false));
    ASSERT_NE(effect, nullptr);
    effect->Init(rate);
    EXPECT_EQ(effect->_goSalePoint[0]->IsActive(), picture == 0);
    EXPECT_EQ(effect->_goSalePoint[1]->IsActive(), picture == 1);
    Seconds(1.4f);
    EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupCouponEffect);
    Seconds(0.2f);
    EXPECT_FALSE(Popups().IsOpenPopupNow());
  }
}

// Lid 3 has a row priced 2.99 in the table. Lid 42 has none, and the lookup has to answer 0
// instead of failing.
TEST_F(ShopTest, AMissingLidReportsPriceZero) {
  EXPECT_FLOAT_EQ(PopupShopCoin::GetPriceDollar(3), 2.99f);
  EXPECT_FLOAT_EQ(PopupShopCoin::GetPriceDollar(42), 0.0f);
}

}  // namespace
}  // namespace game
