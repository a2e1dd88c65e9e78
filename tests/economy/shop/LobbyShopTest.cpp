/*
 * Buys coins through the lobby's shop panels and through the shop popups, and checks which panel
 * or popup the player is left with. Purchases run through the purchase manager and a LocalStore,
 * which SetUp connects and waits for. A purchase takes many frames and may destroy the shop that
 * started it, so shops are held in engine::Ref and RunChain waits for the end before coins, points
 * and flags are compared. The player's double-shop flag links the cases: it decides between the
 * ordinary and the double shop.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/server/IRVManager.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/LocalStore.h"
#include "economy/shop/PopupShopCoin.h"
#include "economy/shop/ShopInstall.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/Screenshots.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/LobbyFixture.h"
#include "ui/lobby/ScrollManager.h"

namespace game {
namespace {

// The lobby with its two shop panels, the shipped coin table and the local store.
class LobbyShopTest : public test::LobbyFixture {
 protected:
  // The store must be set before Initialize, and its answer arrives only while frames run, hence
  // the three frames before the assertion. Without a ready store the purchases below could not
  // start.
  void SetUp() override {
    LobbyFixture::SetUp();
    InstallShop();
    IAPManager& iap = IAPManager::Instance();
    iap.SetStoreService(store);
    iap.Initialize();
    app->RunFrames(3);
    ASSERT_TRUE(iap.IsStoreInitialized);
  }
  // The redelivery grants are static and outlive the fixture, so they are cleared before the lobby
  // goes.
  void TearDown() override {
    IAPManager::ClearRedeliveryGrants();
    LobbyFixture::TearDown();
  }
  // Looked up afresh on each call, because the lobby changes which of its panels is current after
  // a purchase or when it is shown again.
  PopupShopCoin* Panel() { return Lobby()._shopPopup.Get(); }
  // Waits in two stages: first for the chain to start, since a chain not yet running looks the
  // same as a finished one, then for it to end. A shop destroyed on the way turns the Ref null and
  // ends either wait. The Ref is taken by reference so that the lambdas see that change. The last
  // frames let the follow-up, such as a panel swap, take place.
  void RunChain(const engine::Ref<PopupShopCoin>& shop) {
    app->RunUntil([&] { return shop.Get() == nullptr || shop->IsPurchaseChainRunning(); }, 60);
    app->RunUntil([&] { return shop.Get() == nullptr || !shop->IsPurchaseChainRunning(); }, 900);
    app->RunFrames(5);
  }
  std::shared_ptr<LocalStore> store = std::make_shared<LocalStore>();
};

TEST_F(LobbyShopTest, TheLobbyShowsThePanelOfTheDoubleShopState) {
  SceneLobby& lobby = Lobby();
  ASSERT_NE(lobby._shopPopupList[0].Get(), nullptr);
  ASSERT_NE(lobby._shopPopupList[1].Get(), nullptr);
  EXPECT_EQ(Panel(), lobby._shopPopupList[0].Get());
  EXPECT_TRUE(lobby._shopPopupList[0]->_isLobby);
  EXPECT_EQ(lobby._shopPopupList[1]->coinShopType, PopupShopCoin::CoinShopType::DoubleCoin);
  EXPECT_FALSE(lobby._shopPopupList[1]->GetEntity().IsActive());
  Player().EnabledDoubleShopCoin = true;
  // Setting the flag alone is not relied on to swap the panels; the lobby is shown again, and
  // Lobby() is asked anew instead of using the earlier reference.
  ASSERT_TRUE(ShowLobbyAgain());
  EXPECT_EQ(Panel(), Lobby()._shopPopupList[1].Get());
  EXPECT_TRUE(Panel()->GetEntity().IsActive());
}

TEST_F(LobbyShopTest, TheFirstPurchaseInThePanelSwapsToTheDoublePanel) {
  Lobby()._scrollManager->ChangePanel(ScrollManager::PANEL_SHOP);
  app->RunFrames(30);
  engine::Ref<PopupShopCoin> panel(Panel());
  ASSERT_EQ(panel->listCoinItemIndex.size(), 5u) << "the shipped table's five rows";
  EXPECT_EQ(panel->listItem[0]->GetTransform().Find("Button_Buy/Label")->GetEntity().GetComponent<engine::Text>()->text,
            "$ 5.99");
  const std::size_t colours = [&] {
    std::filesystem::create_directories(::test::ScreenshotDir());
    const auto file = ::test::ScreenshotDir() / "shop_lobby_panel.png";
    EXPECT_TRUE(app->SaveScreenshot(file.string()).Ok());
    return ::test::DistinctColours(file, 5).value_or(0);
  }();
  EXPECT_GT(colours, 60u) << "the panel's rows in their art";
  const int coins = Player().Coin();
  panel->OnPressPurchaseButton(0);
  RunChain(panel);
  EXPECT_EQ(Player().Coin(), coins + 300);
  EXPECT_TRUE(Player().EnabledDoubleShopCoin);
  EXPECT_EQ(Panel(), Lobby()._shopPopupList[1].Get()) << "swapped, not a popup";
  EXPECT_FALSE(Popups().IsOpenPopupNow());
  EXPECT_TRUE(engine::EventSystem::Get().IsEnabled());
}

TEST_F(LobbyShopTest, ThePanelMirrorsACouponUsedInAPopupShop) {
  // Two earlier payments keep this purchase from counting as the first one, which would bring in
  // the double shop.
  Player().PayCount = 2;
  Player().SaveShopSalePoint(100);
  ASSERT_TRUE(ShowLobbyAgain());
  PopupShopCoin* panel = Panel();
  EXPECT_EQ(panel->_txtSalePoint->text, "100/100");
  engine::Ref<PopupShopCoin> shop(dynamic_cast<PopupShopCoin*>(Popups().Open(PopupType::PopupShopCoin)));
  app->RunFrames(2);
  shop->OnPressPurchaseButton(1);
  RunChain(shop);
  // 100 points are spent as the coupon, leaving 0, and the bought row then adds 13; the lobby
  // panel's text and its slider at 13 / 100 = 0.13 must follow, though the purchase ran in the
  // popup.
  EXPECT_EQ(Player().GetShopSalePoint(), 13) << "the coupon used, then row 2's points";
  EXPECT_EQ(panel->_txtSalePoint->text, "13/100");
  EXPECT_NEAR(panel->_sldSalePoint->Value(), 0.13f, 1e-4f);
  EXPECT_TRUE(panel->_saleCouponIcon[1]->GetEntity().IsActive()) << "the 50 % ticket, as in the popup";
}

TEST_F(LobbyShopTest, TheFirstPurchaseInALevelReplacesTheShopByTheDoubleShop) {
  UILevelBallButtonEvent::StartLevel(1);
  ASSERT_TRUE(
      app->RunUntil([] { return Scenes().CurrentSceneType == SceneType::Game && !Scenes().IsChangingScene(); }, 600));
  Popups().CloseAllPopup();
  engine::Ref<PopupShopCoin> shop(dynamic_cast<PopupShopCoin*>(Popups().Open(PopupType::PopupShopCoin)));
  ASSERT_NE(shop.Get(), nullptr);
  app->RunFrames(2);
  shop->OnPressPurchaseButton(0);
  RunChain(shop);
  EXPECT_EQ(shop.Get(), nullptr);
  ASSERT_EQ(Popups().CurrentPopupType, PopupType::PopupCoinDoubleShop);
  engine::Ref<PopupShopCoin> doubled(dynamic_cast<PopupShopCoin*>(Popups().CurrentPopup.Get()));
  app->RunFrames(2);
  // Read after the first purchase, so the difference covers only the double shop: row 0 gives 300
  // coins in the ordinary shop and 2 x 300 = 600 here.
  const int coins = Player().Coin();
  doubled->OnPressPurchaseButton(0);
  RunChain(doubled);
  EXPECT_EQ(Player().Coin(), coins + 600) << "twice the row's coins";
  EXPECT_FALSE(Player().EnabledDoubleShopCoin);
  EXPECT_EQ(doubled.Get(), nullptr) << "the double shop closes itself";
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerDataManager::Stores().Plain().GetInt("P_DoubleShop", -1), 0);
}

TEST_F(LobbyShopTest, InALevelTheCoinButtonOffersTheStarterPackFirstAndThePackClosesIntoTheShop) {
  Player().CurrentLevelNo = 60;
  UILevelBallButtonEvent::StartLevel(1);
  ASSERT_TRUE(
      app->RunUntil([] { return Scenes().CurrentSceneType == SceneType::Game && !Scenes().IsChangingScene(); }, 600));
  Popups().CloseAllPopup();
  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
  // The manager is told to look again, so that it works with the reachability set just above and
  // not with an earlier state.
  IRVManager::Instance().CheckCurrentNetStatus();
  UIManager::Instance().OnPopupShopCoin(nullptr);
  ASSERT_EQ(TopPopup(), PopupType::PopupStarterPack);
  Popups().CurrentPopup->OnEventClose();
  EXPECT_EQ(TopPopup(), PopupType::PopupShopCoin) << "the pack's own close action";
  // One open popup shows that the shop took the pack's place and was not stacked on top of it.
  EXPECT_EQ(Popups().listOpenedPopupObject.size(), 1u);
  auto* shop = dynamic_cast<PopupShopCoin*>(Popups().CurrentPopup.Get());
  ASSERT_NE(shop, nullptr);
  app->RunFrames(2);
  EXPECT_FALSE(shop->objAdsFree->IsActive()) << "the ad-free row is built and kept hidden";
}

}  // namespace
}  // namespace game
