#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerStores.h"
#include "data/player/QBTimer.h"
#include "economy/shop/PopupADFreePack.h"
#include "economy/shop/PopupBoosterPack.h"
#include "economy/shop/PopupInGameItemStore.h"
#include "economy/shop/ShopFixture.h"
#include "economy/shop/StoreInstall.h"
#include "engine/time/WallClock.h"
#include "engine/storage/DataFolder.h"
#include "services/ads/AdNetworkManager.h"
#include "support/TempDir.h"

namespace game {
namespace {

using Step = AppEventManager::PurchaseReachedStep;

// The pack popups on the local store, which answers a purchase on the next frame as scripted.
class BoosterPackTest : public test::ShopTest {
 protected:
  BoosterPackTest() {
    engine::WallClock::Install(&clock);
    StartStore();
    test::StartAnalytics(app.GetRuntime(), sink);
    Player().PayCount = 0;
    Player().EnabledDoubleShopCoin = false;
    for (const PopupBoosterPack::Contents& pack : PopupBoosterPack::AllPacks()) {
      PlayerStores::Current().Plain().Remove("BuyBoosterV2" + std::string(BoosterPackTypeName(pack.kind)));
    }
  }
  ~BoosterPackTest() override {
    AppEventManager::Instance().SetSink(nullptr);
    engine::WallClock::Install(nullptr);
    PlayerStores::Current().Plain().Remove("Ad100");
    AdNetworkManager::Instance().NoAds = false;
  }
  PopupBoosterPack& OpenPack(PopupType type) {
    auto* pack = dynamic_cast<PopupBoosterPack*>(Popups().Open(type));
    EXPECT_NE(pack, nullptr);
    app.RunFrames(2);
    return *pack;
  }
  void Script(LocalStore::Outcome outcome) { store->local->script.push_back({outcome, 1}); }
  int Owned(BoosterType kind) { return Player().BoosterCount[static_cast<std::size_t>(kind)]; }
  static bool Bought(BoosterPackType kind) {
    return PlayerStores::Current().Plain().GetInt("BuyBoosterV2" + std::string(BoosterPackTypeName(kind))) == 1;
  }
  std::vector<int> FunnelSteps() const {
    std::vector<int> steps;
    for (const auto& e : sink->events) {
      if (e.name.rfind("PURCHASE_FUNNEL_CONVERSION_RATE", 0) != 0) continue;
      if (const AppEventParameter* p = e.Find("PURCHASE_STEP_REACHED")) {
        // "3. Purchased": the step's number counts from 1.
        steps.push_back(std::stoi(std::get<std::string>(p->value)) - 1);
      }
    }
    return steps;
  }

  engine::FakeWallClock clock{engine::DateTime::FromLocal(2026, 3, 1, 12, 0, 0, 0).UnixSeconds()};
  std::shared_ptr<test::RecordingAnalyticsSink> sink = std::make_shared<test::RecordingAnalyticsSink>();
};

// A bought hammer pack grants its hammers and coins once, is saved as bought before the popup
// closes, switches the double coin shop on at the first purchase, reports the funnel and opens
// the x3 store for the hammer when it closes.
TEST_F(BoosterPackTest, ABoughtPackGrantsOnceSavesFirstAndClosesLast) {
  const int coins = Player().Coin();
  const int hammers = Owned(BoosterType::Hammer);
  PopupBoosterPack& pack = OpenPack(PopupType::PopupBoosterPackHammer);
  EXPECT_EQ(pack.storeProductType, 7);
  EXPECT_EQ(pack.TextBoosterCount->text, "x3");
  EXPECT_FALSE(pack.TextPrice->text.empty()) << "the store's price";
  bool savedWhenClosed = false;
  const int listener = Popups().AddPopupCloseListener([&](PopupType type) {
    if (type == PopupType::PopupBoosterPackHammer) savedWhenClosed = Bought(BoosterPackType::Hammer);
  });
  pack.IsCloseEvent = true;
  Script(LocalStore::Outcome::Succeed);
  pack.OnPressButtonBuy();
  app.RunFrames(5);
  Popups().RemovePopupCloseListener(listener);
  EXPECT_EQ(Owned(BoosterType::Hammer), hammers + 3);
  EXPECT_EQ(Player().Coin(), coins + 150);
  EXPECT_TRUE(savedWhenClosed) << "the bought mark was saved before the close";
  EXPECT_TRUE(Bought(BoosterPackType::Hammer));
  EXPECT_EQ(Player().PayCount, 1);
  EXPECT_TRUE(Player().EnabledDoubleShopCoin);
  EXPECT_EQ(FunnelSteps(), (std::vector<int>{static_cast<int>(Step::Purchased)}));
  ASSERT_EQ(Popups().CurrentPopupType, PopupType::PopupBoosterx3) << "a bought pack still leads to the x3 store";
  EXPECT_EQ(dynamic_cast<PopupBoosterx3*>(Popups().CurrentPopup.Get())->_boosterType, BoosterType::Hammer);
  // A second purchase does not switch the double shop on again.
  Popups().CloseAllPopup();
  Player().EnabledDoubleShopCoin = false;
  Script(LocalStore::Outcome::Succeed);
  OpenPack(PopupType::PopupBoosterPackHBomb).OnPressButtonBuy();
  app.RunFrames(5);
  EXPECT_EQ(Player().PayCount, 2);
  EXPECT_FALSE(Player().EnabledDoubleShopCoin);
}

// A cancel leaves the popup open at the clicked step; a decline opens the failure popup; an
// unbought pack's close reports its step and opens the x3 store; a seasonal pack's close opens
// nothing and its purchase grants only its coins.
TEST_F(BoosterPackTest, FailuresClosesAndTheSeasonalPacks) {
  PopupBoosterPack& pack = OpenPack(PopupType::PopupBoosterPackCandyPack);
  Script(LocalStore::Outcome::Cancel);
  pack.OnPressButtonBuy();
  app.RunFrames(5);
  EXPECT_EQ(pack.purchaseReachedStep, Step::ClickedPurchaseButton);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupBoosterPackCandyPack);
  Script(LocalStore::Outcome::Decline);
  pack.OnPressButtonBuy();
  app.RunFrames(5);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupInAppPurchaseFailed);
  Popups().Close();
  sink->events.clear();
  pack.OnEventClose();
  EXPECT_EQ(FunnelSteps(), (std::vector<int>{static_cast<int>(Step::ClickedPurchaseButton)}));
  ASSERT_EQ(Popups().CurrentPopupType, PopupType::PopupBoosterx3);
  EXPECT_EQ(dynamic_cast<PopupBoosterx3*>(Popups().CurrentPopup.Get())->_boosterType, BoosterType::CandyPack);
  EXPECT_FALSE(Bought(BoosterPackType::CandyPack));
  Popups().CloseAllPopup();

  const int coins = Player().Coin();
  const auto boosters = Player().BoosterCount;
  Script(LocalStore::Outcome::Succeed);
  OpenPack(PopupType::PopupBoosterChristmasPack1).OnPressButtonBuy();
  app.RunFrames(5);
  EXPECT_EQ(Player().Coin(), coins + 2000);
  EXPECT_EQ(Player().BoosterCount, boosters) << "coins only";
  EXPECT_TRUE(Bought(BoosterPackType::ChristmasPack_1));
  EXPECT_FALSE(Bought(BoosterPackType::ValentinePack_1));
  EXPECT_FALSE(Popups().IsOpenPopupNow()) << "no x3 store after a seasonal pack";
}

// A pack bought before a restart whose grant never ran is granted once at the next start: the
// pack its popup sold, as the booster.
TEST_F(BoosterPackTest, ARedeliveredPackIsGrantedOnceAfterARestart) {
  ::test::TempDir dir;
  const auto& ids = IAPManager::productIds();
  PlayerStores::Current().Plain().SetInt("BoosterPackSold_6", static_cast<int>(BoosterPackType::CandyPack2));
  const std::vector<LocalStore::PendingTransaction> pending{{ids[6], "t-pack"}, {ids[52], "t-ad-free"}};
  {
    std::ofstream out(dir.Path() / LocalStore::PENDING_FILE);
    out << LocalStore::WritePending(pending);
  }
  const int coins = Player().Coin();
  const int packs = Owned(BoosterType::CandyPack);
  // A new start: the store is the one of the data folder.
  IAPManager::Instance().SetStoreService(nullptr);
  InstallStore(dir.Path());
  app.RunFrames(5);
  EXPECT_EQ(Owned(BoosterType::CandyPack), packs + 5);
  EXPECT_EQ(Player().Coin(), coins + 400 + 100);
  EXPECT_TRUE(Bought(BoosterPackType::CandyPack2));
  EXPECT_FALSE(Bought(BoosterPackType::CandyPack));
  EXPECT_GT(PopupADFreePack::SecondsLeft(), PopupADFreePack::BOUGHT_SECONDS - 10);
  EXPECT_TRUE(AdNetworkManager::Instance().NoAds);
  {
    std::ofstream out(dir.Path() / LocalStore::PENDING_FILE);
    out << LocalStore::WritePending(pending);
  }
  auto restarted = std::make_shared<LocalStore>(*engine::DataFolder::At(dir.Path()));
  IAPManager::Instance().SetStoreService(restarted);
  IAPManager::Instance().Initialize();
  app.RunFrames(5);
  EXPECT_EQ(Owned(BoosterType::CandyPack), packs + 5) << "once";
  EXPECT_EQ(Player().Coin(), coins + 500);
}

// The ad-free pack sells while at most 60 days are left; a purchase adds 30 days to what is
// left, stops the ads and the lobby's banner, and flies 100 coins before the popup closes.
TEST_F(BoosterPackTest, TheAdFreePackSellsUpToSixtyDaysLeftAndAddsThirty) {
  constexpr std::int64_t DAY = 86400;
  const struct Case {
    std::int64_t daysLeft;
    bool buyable;
  } cases[] = {{0, true}, {59, true}, {61, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.daysLeft);
    PlayerStores::Current().Plain().Remove("Ad100");
    if (c.daysLeft > 0) QBTimer::Instance().SaveSecondTime(QBTimer::SLOT_NO_ADS_PACK, c.daysLeft * DAY);
    auto* pack = dynamic_cast<PopupADFreePack*>(Popups().Open(PopupType::PopupAdFreePack));
    ASSERT_NE(pack, nullptr);
    app.RunFrames(2);
    EXPECT_EQ(pack->checkBtn[1]->IsActive(), c.buyable);
    EXPECT_EQ(pack->checkBtn[0]->IsActive(), !c.buyable);
    EXPECT_EQ(pack->ObjTimer->IsActive(), c.daysLeft > 0);
    if (c.buyable) {
      EXPECT_FALSE(pack->TextPrice->text.empty());
    }
    Popups().CloseAllPopup();
  }

  PlayerStores::Current().Plain().Remove("Ad100");
  QBTimer::Instance().SaveSecondTime(QBTimer::SLOT_NO_ADS_PACK, 10 * DAY);
  const int coins = Player().Coin();
  auto* pack = dynamic_cast<PopupADFreePack*>(Popups().Open(PopupType::PopupAdFreePack));
  ASSERT_NE(pack, nullptr);
  app.RunFrames(2);
  const engine::Ref<PopupADFreePack> ref(pack);
  pack->OnEventOK();
  app.RunFrames(3);
  EXPECT_NEAR(static_cast<double>(PopupADFreePack::SecondsLeft()), static_cast<double>(40 * DAY), 5.0);
  EXPECT_TRUE(AdNetworkManager::Instance().NoAds);
  EXPECT_EQ(Player().PayCount, 1);
  EXPECT_FALSE(Player().EnabledDoubleShopCoin) << "this pack never switches the double shop on";
  ASSERT_TRUE(app.RunUntil([&ref] { return ref.Get() == nullptr; }, 600)) << "closed after the coins flew";
  EXPECT_EQ(Player().Coin(), coins + 100);
}

// The hammer pack and the ad-free pack (with time left, so its timer shows).
TEST_F(BoosterPackTest, ScreenshotsOfThePacks) {
  OpenPack(PopupType::PopupBoosterPackHammer);
  Seconds(1.0f);
  EXPECT_GT(Screenshot("popup_booster_pack_hammer.png"), 60u);
  Popups().CloseAllPopup();
  app.RunFrames(2);
  QBTimer::Instance().SaveSecondTime(QBTimer::SLOT_NO_ADS_PACK, 12 * 86400);
  ASSERT_NE(Popups().Open(PopupType::PopupAdFreePack), nullptr);
  Seconds(1.0f);
  EXPECT_GT(Screenshot("popup_ad_free_pack.png"), 60u);
}

}  // namespace
}  // namespace game
