/*
 * Tests the event sale popups: the Halloween and Saint sales, which have one offer for payers and
 * one for non-payers, and the general sale with a single offer. A test sets the pay count, opens a
 * sale, buys through the local store and compares labels, grants and the event flags. Buying
 * raises the pay count, which in turn decides the next offer and whether the event's sale ends for
 * the day. The same booking is also reached without a popup, through the grants registered for
 * redelivered purchases.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/events/ControllerFirstLobby.h"
#include "economy/shop/PopupEventSale.h"
#include "economy/shop/ShopFixture.h"
#include "economy/shop/StoreInstall.h"
#include "engine/time/DateTime.h"
#include "engine/time/WallClock.h"
#include "ui/Recorders.h"

namespace game {
namespace {

using test::ShopTest;

// The sales on the local store, in the Halloween season of the fake clock, for a player at level 10.
class EventSaleTest : public ShopTest {
 protected:
  EventSaleTest() {
    // The manager keeps a pointer to the fixture's own clock, so the destructor has to uninstall
    // it before the member is destroyed.
    engine::WallClock::Install(&clock);
    // Local time of 25 October, which lies inside the season from 20 October to 3 November set up
    // further down.
    clock.Set(engine::TimePoint(std::chrono::milliseconds(engine::DateTime::FromLocal(2025, 10, 25, 8, 0, 0, 0).UnixMillis())));
    Player().PayCount = 0;
    Player().EnabledDoubleShopCoin = false;
    // Both offers start open, so a test can tell the one it closed from the one it must leave
    // alone.
    Halloween()->IsSpecialShop = true;
    Saint()->IsSpecialShop = true;
  }
  // Popups go first, while the tables and the clock they may use are still there. The tables and
  // player values are shared with other tests and are put back by hand.
  ~EventSaleTest() override {
    Popups().CloseAllPopup();
    ServerDataTable::Instance().m_dicTableEvent.clear();
    CommonServerDataTable::Instance().LoadTableSpecSeasonEvent({});
    Player().CurrentLevelNo = 1;
    Player().PayCount = 0;
    Player().EnabledDoubleShopCoin = false;
    AppEventManager::Instance().SetSink(nullptr);
    engine::WallClock::Install(nullptr);
  }
  CommonUserLocalData& Registry() {
    return *dynamic_cast<CommonUserLocalData*>(PlayerDataManager::Instance().commonUserLocalData.get());
  }
  UserLocalSlotEventTime* Halloween() { return Registry().GetData<UserLocalHalloweenTime>(); }
  UserLocalSlotEventTime* Saint() { return Registry().GetData<UserLocalSaintTime>(); }
  PopupEventSale& Open(PopupType type) {
    auto* sale = dynamic_cast<PopupEventSale*>(Popups().Open(type));
    EXPECT_NE(sale, nullptr);
    app.RunFrames(2);
    return *sale;
  }
  // The total over all kinds of booster. Next to Hammers it shows that the other kinds of a pack
  // arrived too, for example 1 hammer among 3 boosters.
  int Boosters() const {
    const auto& counts = PlayerDataManager::Instance().BoosterCount;
    return std::accumulate(counts.begin(), counts.end(), 0);
  }
  int Hammers() const { return PlayerDataManager::Instance().BoosterCount[static_cast<std::size_t>(BoosterType::Hammer)]; }
  // Waits until the sale has been destroyed after its purchase, so the caller must not touch the
  // reference again. It suits purchases that succeed; cancelled and declined ones press the button
  // directly and stay with the popup.
  void Buy(PopupEventSale& sale) {
    const engine::Ref<PopupEventSale> ref(&sale);
    sale.OnPressButtonBuy();
    app.RunUntil([&] { return ref.Get() == nullptr; }, 900);
    app.RunFrames(2);
  }

  engine::FakeWallClock clock;
};

// Each variant's product, labels and grant.
TEST_F(EventSaleTest, EachVariantSellsItsProductAndGrantsItsColumn) {
  struct Case {
    PopupType type;
    int payCount;
    int product;
    const char* off;
    const char* coins;
    const char* title;  // "" : the scene's
    int coinsGranted, hammers, boosters;
  };
  const Case cases[] = {
      {PopupType::PopupSlotSale, 0, 29, "40% off", "25", "", 25, 1, 3},
      {PopupType::PopupSlotSale, 3, 28, "67% off", "250", "", 250, 3, 12},
      {PopupType::PopupSaintSale, 0, 31, "80% off", "25", "Clover Pack", 25, 1, 3},
      {PopupType::PopupSaintSale, 3, 30, "90% off", "250", "Leprechaun Pack", 250, 3, 12},
      {PopupType::PopupSaleEvent, 0, 54, "67% off", "250", "Special Sale", 250, 3, 12},
  };
  StartStore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    // Set for each case, because the purchase of the case before has raised it by one.
    Player().PayCount = c.payCount;
    PopupEventSale& sale = Open(c.type);
    EXPECT_EQ(sale.CurrentStoreProductType, c.product);
    EXPECT_EQ(sale.textsaleOff->text, c.off);
    EXPECT_EQ(sale.textRewardCoin->text, c.coins);
    if (*c.title != '\0') {
      EXPECT_EQ(sale.textTitle->text, c.title);
    }
    // The general sale has extra labels of its own: the price before the discount and a second
    // text for the percentage.
    if (auto* general = dynamic_cast<PopupSaleEvent*>(&sale)) {
      EXPECT_EQ(general->_textOrigionPrice->text, "$29.99");
      EXPECT_EQ(general->_textsaleOff->text, c.off);
    }
    EXPECT_FALSE(sale.textPrice->text.empty());
    // Not every variant has the two groups, so they are checked only where the scene provides
    // them.
    if (sale.objPay.Get() != nullptr) {
      EXPECT_EQ(sale.objPay->IsActive(), c.payCount > 0);
      EXPECT_EQ(sale.objNonPay->IsActive(), c.payCount == 0);
    }
    const int coins = Player().Coin();
    const int hammers = Hammers();
    const int boosters = Boosters();
    Buy(sale);
    ASSERT_FALSE(store->asked.empty());
    // The list keeps the requests of the earlier cases, so the newest one is compared.
    EXPECT_EQ(store->asked.back(), c.product);
    EXPECT_EQ(Player().Coin(), coins + c.coinsGranted);
    EXPECT_EQ(Hammers(), hammers + c.hammers);
    EXPECT_EQ(Boosters(), boosters + c.boosters);
    EXPECT_EQ(Player().PayCount, c.payCount + 1);
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
}

// The first purchase ever opens the double coin shop and keeps the event's offer (now the
// payer's); a later one closes the offer for the day. The general sale leaves the events alone.
TEST_F(EventSaleTest, TheFirstPurchaseKeepsTheOfferAndALaterOneEndsItForTheDay) {
  StartStore();
  Buy(Open(PopupType::PopupSlotSale));
  EXPECT_EQ(Player().PayCount, 1);
  EXPECT_TRUE(Player().EnabledDoubleShopCoin);
  EXPECT_TRUE(Halloween()->IsSpecialShop);
  // The pay count is now 1, so the same popup type opens with the payer's offer, and buying that
  // one ends Halloween while Saint stays open.
  PopupEventSale& again = Open(PopupType::PopupSlotSale);
  EXPECT_TRUE(again.IsPayUser);
  Buy(again);
  EXPECT_FALSE(Halloween()->IsSpecialShop);
  EXPECT_TRUE(Saint()->IsSpecialShop);
  Buy(Open(PopupType::PopupSaleEvent));
  // Halloween's flag is already off at this point, so Saint's is the one that can show whether the
  // general sale touched an event.
  EXPECT_TRUE(Saint()->IsSpecialShop);
}

// Closing sends one conversion event with the step reached; a cancel is step 1, a purchase
// sends none at the close; a declined payment shows the purchase-failed popup.
TEST_F(EventSaleTest, ClosingReportsTheStepReachedAndADeclineShowsTheFailure) {
  StartStore();
  auto sink = std::make_shared<test::RecordingAnalyticsSink>();
  test::StartAnalytics(app.GetRuntime(), sink);
  // Collects the step of each event whose name begins with the conversion prefix; rfind with
  // position 0 tests the start of the name only. Comparing the whole list also catches an event
  // sent twice.
  auto conversions = [&] {
    std::vector<std::string> steps;
    for (const auto& e : sink->events) {
      if (e.name.rfind("PURCHASE_FUNNEL_CONVERSION_RATE", 0) != 0) continue;
      steps.push_back(std::get<std::string>(e.Find("PURCHASE_STEP_REACHED")->value));
    }
    return steps;
  };
  Open(PopupType::PopupSlotSale).OnEventClose();
  EXPECT_EQ(conversions(), (std::vector<std::string>{"1. PopupOpened"}));

  sink->events.clear();
  // The cancel leaves the popup open, so it is closed by hand, and the event then carries the
  // click as the furthest step.
  store->local->script.push_back({LocalStore::Outcome::Cancel, 1});
  PopupEventSale& cancelled = Open(PopupType::PopupSlotSale);
  cancelled.OnPressButtonBuy();
  app.RunFrames(3);
  cancelled.OnEventClose();
  EXPECT_EQ(conversions(), (std::vector<std::string>{"2. ClickedPurchaseButton"}));

  sink->events.clear();
  // The sale closes itself after the purchase, so a single entry shows that this close added no
  // second event.
  Buy(Open(PopupType::PopupSlotSale));
  EXPECT_EQ(conversions(), (std::vector<std::string>{"3. Purchased"})) << "one, at the purchase";

  store->local->script.push_back({LocalStore::Outcome::Decline, 1});
  PopupEventSale& declined = Open(PopupType::PopupSlotSale);
  declined.OnPressButtonBuy();
  app.RunFrames(3);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupInAppPurchaseFailed);
}

// The coin shop entry offers the running event's sale first; the shop follows its close.
TEST_F(EventSaleTest, TheSeasonOfferComesBeforeTheCoinShop) {
  PlayerDataManager::Instance().CurrentLevelNo = 10;
  AbstractPacketSeasonEvent halloween;
  halloween.id = 1;
  halloween.event_type = 1;
  halloween.start_month = 10;
  halloween.start_day = 20;
  halloween.end_month = 11;
  halloween.end_day = 3;
  halloween.open_yn = "y";
  // Copied from the Halloween row to keep its open flag, then moved to March. On the clock's date
  // it is out of season and must not be offered.
  AbstractPacketSeasonEvent saint = halloween;
  saint.id = 2;
  saint.event_type = 2;
  saint.start_month = 3;
  saint.start_day = 10;
  saint.end_month = 3;
  saint.end_day = 24;
  CommonServerDataTable::Instance().LoadTableSpecSeasonEvent({halloween, saint});
  // The events need a row in the server table as well as their season, so both ids are entered
  // with the open flag set.
  for (int id : {1, 2}) {
    PacketDataSpecEvent row;
    row.id = id;
    row.event_type = id;
    row.open_yn = "y";
    ServerDataTable::Instance().m_dicTableEvent[id] = row;
  }
  ControllerFirstLobby first;
  Halloween()->IsSpecialShop = true;
  PopupManager::Instance().OpenPopupShopCoin();
  ASSERT_EQ(Popups().CurrentPopupType, PopupType::PopupSlotSale);
  app.RunFrames(2);
  dynamic_cast<PopupEventSale*>(Popups().CurrentPopup.Get())->OnEventClose();
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupShopCoin);
}

// A purchase the store reports with no sale open is granted and booked as the sale would.
TEST_F(EventSaleTest, TheStoreRedeliversEverySaleProduct) {
  // The grants are cleared first, so the ones found afterwards can only come from InstallStore.
  IAPManager::ClearRedeliveryGrants();
  InstallStore({});
  for (int product : {28, 29, 30, 31, 54}) EXPECT_TRUE(IAPManager::GetRedeliveryGrant(product)) << product;
  const int coins = Player().Coin();
  const int hammers = Hammers();
  // Called directly with an empty purchase and no popup. As the first purchase it adds 25 coins
  // and one hammer, opens the double shop and leaves the Halloween offer in place.
  IAPManager::GetRedeliveryGrant(29)(StorePurchase{});
  EXPECT_EQ(Player().Coin(), coins + 25);
  EXPECT_EQ(Hammers(), hammers + 1);
  EXPECT_EQ(Player().PayCount, 1);
  EXPECT_TRUE(Player().EnabledDoubleShopCoin);
  EXPECT_TRUE(Halloween()->IsSpecialShop);
  // The second purchase comes from a payer, so it ends the offer. The coins add up to 25 + 250 =
  // 275.
  IAPManager::GetRedeliveryGrant(28)(StorePurchase{});
  EXPECT_EQ(Player().Coin(), coins + 275);
  EXPECT_FALSE(Halloween()->IsSpecialShop);
}

TEST_F(EventSaleTest, ScreenshotOfTheHalloweenSaleForANonPayer) {
  StartStore();
  PopupEventSale& sale = Open(PopupType::PopupSlotSale);
  app.RunFrames(40);
  // Confirms that the picture shows the non-payer's offer, since a payer would see 67% off.
  EXPECT_EQ(sale.textsaleOff->text, "40% off");
  EXPECT_GT(Screenshot("event_sale_halloween_nonpayer.png"), 40u);
}

}  // namespace
}  // namespace game
