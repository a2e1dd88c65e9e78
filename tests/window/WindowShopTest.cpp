/*
 * Buys coins and hammers in a window on a virtual X display, clicking the shop's own buttons and
 * the local store's confirmation dialog. WindowShop brings the app to the lobby, installs the
 * store and answers its dialog; the tests go on from there through a level's coin bar, the lobby's
 * shop panel and a level's hammer button. They check both the player's data and the shop that
 * follows a purchase. BootToLobby has to succeed before ConfirmPurchase is called, and the store
 * is unset at the end of a test while the App still exists.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/server/IRVManager.h"
#include "economy/shop/PopupInGameItemStore.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/InGameUIOrientationVariable.h"
#include "pieces/boosters/Booster.h"
#include "play/GameMain.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/LocalStore.h"
#include "economy/shop/PopupShopCoin.h"
#include "economy/shop/StoreInstall.h"
#include "engine/app/App.h"
#include "engine/ui/Canvas.h"
#include "support/Screenshots.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/lobby/UIEpisodeItemList.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "window/WindowSupport.h"

namespace game {
namespace {

using window_test::ClickWithTheMouse;
using window_test::VirtualDisplay;
namespace fs = std::filesystem;

// A failed save fails the test, but the assertion returns only from this helper and the caller
// goes on.
void Save(engine::App& app, const char* name) {
  fs::create_directories(test::ScreenshotDir());
  ASSERT_TRUE(app.SaveScreenshot((test::ScreenshotDir() / name).string()).Ok());
}

// Returns a reference and so cannot report a missing path as null: it records a failure and hands
// back the root, and the caller's click then goes to the root.
engine::Entity& Child(engine::Entity& root, const char* path) {
  engine::Transform* t = root.GetTransform().Find(path);
  EXPECT_NE(t, nullptr) << path;
  return t != nullptr ? t->GetEntity() : root;
}

// The game in a window with the local store asking in its dialog. `inLevel` starts level 1 from
// the map first.
class WindowShop {
 public:
  explicit WindowShop(engine::App& app) : app_(app) {}

  // Returning true guarantees that store_ is set and shows its dialog in the window.
  // ConfirmPurchase relies on this and does not test store_ itself.
  bool BootToLobby() {
    window_test::InstallGame(app_);
    // A fatal assertion inside InstallGame returns only from InstallGame, so the failure has to be
    // asked for here.
    if (::testing::Test::HasFatalFailure()) return false;
    if (!app_.Boot(GameScenes::SCENE_FIRST_LOAD)) return false;
    if (!app_.RunUntil([] { return Scenes().CurrentSceneType == SceneType::Lobby && !Scenes().IsChangingScene(); },
                       600)) {
      return false;
    }
    // The store is installed only after the lobby is up, and must then report itself initialized
    // within a short limit.
    InstallStore({});
    IAPManager& iap = IAPManager::Instance();
    if (!app_.RunUntil([&iap] { return iap.IsStoreInitialized; }, 10)) return false;
    store_ = dynamic_cast<LocalStore*>(iap.StoreService());
    app_.RunFrames(30);
    return store_ != nullptr && store_->showInWindow;
  }
  // The store's confirmation, answered with Buy.
  bool ConfirmPurchase() {
    // The dialog gets twenty frames to appear; if there is none by then, nothing is clicked and
    // the result is false. True means only that Buy was clicked, so callers still wait for the
    // purchase to take effect.
    app_.RunFrames(20);
    if (store_->Dialog() == nullptr) return false;
    Save(app_, "window_shop_confirmation.png");
    ClickWithTheMouse(app_, Child(*store_->Dialog(), "Frame/Button_Buy"));
    return true;
  }
  static SceneControlManager& Scenes() { return SceneControlManager::Instance(); }

 private:
  engine::App& app_;
  // Obtained from IAPManager and not deleted here; null until BootToLobby finds a LocalStore.
  LocalStore* store_ = nullptr;
};

// The shell's command -v exits with 0 when it finds the program. The tests call GTEST_SKIP
// themselves because it returns only from the function it stands in.
bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// From a level's coin bar: the shop opens, row 1 is bought through the test purchase's
// confirmation and the shop gives way to the double-coin shop.
TEST(WindowShopTest, ACoinRowIsBoughtFromALevelsCoinBarAndTheDoubleShopFollows) {
  if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  SceneLobby::firstLobby = true;
  {
    // Declared before the App and so destroyed after it, and both are gone at the end of this
    // block, before the display outside it.
    const window_test::WindowScope scope(display.Name());
    engine::App app(window_test::WindowConfig());
    WindowShop shop(app);
    ASSERT_TRUE(shop.BootToLobby());
    PopupManager& popups = PopupManager::Instance();
    popups.CloseAllPopup();
    UILevelBallButtonEvent::StartLevel(1);
    ASSERT_TRUE(app.RunUntil(
        [] {
          return WindowShop::Scenes().CurrentSceneType == SceneType::Game && !WindowShop::Scenes().IsChangingScene();
        },
        600));
    // The level's start banner, watched to its end as a player does.
    ASSERT_TRUE(window_test::LetTheStartBannerGo(app));
    // Level 1's lesson page follows the banner; the player answers it.
    ASSERT_TRUE(window_test::RunUntilPopup(app, PopupType::PopupLiteTutorial, 300));
    ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_OK"));
    app.RunFrames(30);
    // With nothing open here, the shop popup checked below must come from the click on the coin
    // bar.
    ASSERT_FALSE(popups.IsOpenPopupNow());
    // The level's coin bar raised over everything, as a selling popup raises it (under the
    // popups it would sit behind the display's settings gear once the display has come in).
    UIManager::Instance().SetCoinCurrencyMenuLayer(true);
    app.RunFrames(5);
    // The entity that coins fly to is also the one to click for the shop.
    engine::Transform* add = UIManager::Instance().CoinFlightTarget();
    ASSERT_NE(add, nullptr);
    ClickWithTheMouse(app, add->GetEntity());
    ASSERT_EQ(popups.CurrentPopupType, PopupType::PopupShopCoin);
    app.RunFrames(40);
    Save(app, "window_shop_level.png");
    auto* regular = dynamic_cast<PopupShopCoin*>(popups.CurrentPopup.Get());
    ASSERT_NE(regular, nullptr);
    ClickWithTheMouse(app, Child(*regular->listItem[0].Get(), "Button_Buy"));
    ASSERT_TRUE(shop.ConfirmPurchase());
    // Read after Buy was clicked, when the coins may already be credited. The balance is therefore
    // only required not to fall, and PayCount shows that one purchase went through.
    const int coins = PlayerDataManager::Instance().Coin();
    ASSERT_TRUE(app.RunUntil([&popups] { return popups.CurrentPopupType == PopupType::PopupCoinDoubleShop; }, 900));
    EXPECT_EQ(PlayerDataManager::Instance().PayCount, 1);
    EXPECT_GE(PlayerDataManager::Instance().Coin(), coins);
    app.RunFrames(40);
    Save(app, "window_shop_double.png");
    // IAPManager is a singleton, so the store is unset here rather than left for the next test.
    IAPManager::UseStore(nullptr);
  }
}

// From the lobby's shop tab: a coin pack bought in the panel, which then shows the double shop.
TEST(WindowShopTest, ACoinPackIsBoughtInTheLobbysShopPanel) {
  if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  SceneLobby::firstLobby = true;
  {
    const window_test::WindowScope scope(display.Name());
    engine::App app(window_test::WindowConfig());
    WindowShop shop(app);
    ASSERT_TRUE(shop.BootToLobby());
    PopupManager::Instance().CloseAllPopup();
    app.RunFrames(10);
    auto* lobby = dynamic_cast<SceneLobby*>(WindowShop::Scenes().CurrentScene.Get());
    ASSERT_NE(lobby, nullptr);
    ClickWithTheMouse(app, Child(lobby->GetEntity(), "LobbyCanvas/BottomBar/ButtonShop"));
    app.RunFrames(60);
    PopupShopCoin* panel = lobby->_shopPopup.Get();
    ASSERT_NE(panel, nullptr);
    // Read before the purchase starts, so the balance must have strictly grown afterwards.
    const int coins = PlayerDataManager::Instance().Coin();
    ClickWithTheMouse(app, Child(*panel->listItem[1].Get(), "Button_Buy"));
    ASSERT_TRUE(shop.ConfirmPurchase());
    // The panel's change shows in _shopPopup coming to refer to entry 1 of _shopPopupList, so
    // there is no popup type to wait for here.
    ASSERT_TRUE(app.RunUntil([&] { return lobby->_shopPopup.Get() == lobby->_shopPopupList[1].Get(); }, 900));
    EXPECT_GT(PlayerDataManager::Instance().Coin(), coins);
    app.RunFrames(30);
    Save(app, "window_shop_lobby_double.png");
    IAPManager::UseStore(nullptr);
  }
}

// In a level with no hammers left the hammer button offers the hammer pack, bought through the
// test purchase's confirmation; its close leads to the x3 store. With the pack bought, the button
// opens the item store of hammers, whose coins fly the hammers to their button.
TEST(WindowShopTest, AHammerRunOutInALevelOffersThePackThenTheItemStore) {
  if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  SceneLobby::firstLobby = true;
  {
    const window_test::WindowScope scope(display.Name());
    engine::App app(window_test::WindowConfig());
    WindowShop shop(app);
    ASSERT_TRUE(shop.BootToLobby());
    PopupManager& popups = PopupManager::Instance();
    popups.CloseAllPopup();
    PlayerDataManager& player = PlayerDataManager::Instance();
    // Without this key the pack counts as not yet bought. A value left in the store would send the
    // first click to the item store instead of the pack.
    PlayerStores::Current().Plain().Remove("BuyBoosterV2Hammer");
    UILevelBallButtonEvent::StartLevel(1);
    ASSERT_TRUE(app.RunUntil(
        [] {
          return WindowShop::Scenes().CurrentSceneType == SceneType::Game && !WindowShop::Scenes().IsChangingScene();
        },
        600));
    ASSERT_TRUE(window_test::LetTheStartBannerGo(app));
    GameMain* gm = GameMain::main.Get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(app.RunUntil(
        [&popups, gm] {
          // The predicate also acts: it closes any popup it finds open, so the level's lesson
          // cannot hold up the wait for a settled board.
          if (popups.IsOpenPopupNow()) popups.CloseAllPopup();
          return !gm->isFirstBoardSetting && gm->isPlaying && gm->isTurnResultEnd && gm->CanIWait();
        },
        1500));
    ASSERT_TRUE(IRVManager::Instance().IsOnline());
    const auto hammer = static_cast<std::size_t>(BoosterType::Hammer);
    CPanelGameUI* ui = CPanelGameUI::Instance();
    ASSERT_NE(ui, nullptr);
    // Two indexes are in play: the booster type indexes the player's counts, while this converted
    // one indexes the layout's buttons.
    const auto slot = static_cast<std::size_t>(PlayerDataManager::GetBoosterUiIndexesFromBoosterType(BoosterType::Hammer, true));
    Booster* button = ui->Layout()->boosterUI[slot].Get();
    ASSERT_NE(button, nullptr);
    // Sets the count directly in the player data, so the button's text has to be refreshed by hand
    // before the click.
    const auto runOut = [&] {
      player.BoosterCount[hammer] = 0;
      ui->UpdateTextBoosterCount();
      app.RunFrames(5);
    };

    runOut();
    ClickWithTheMouse(app, button->GetEntity());
    ASSERT_EQ(popups.CurrentPopupType, PopupType::PopupBoosterPackHammer);
    app.RunFrames(40);
    Save(app, "window_booster_pack.png");
    ClickWithTheMouse(app, Child(popups.CurrentPopup->GetEntity(), "Frame/Button_Buy"));
    ASSERT_TRUE(shop.ConfirmPurchase());
    ASSERT_TRUE(app.RunUntil([&popups] { return popups.CurrentPopupType == PopupType::PopupBoosterx3; }, 300));
    // The pack takes the count from 0 to 3.
    EXPECT_EQ(player.BoosterCount[hammer], 3);
    // This is the key removed before the level started; at 1 it makes the next run-out lead to the
    // item store.
    EXPECT_EQ(PlayerStores::Current().Plain().GetInt("BuyBoosterV2Hammer"), 1);
    ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_Close"));
    ASSERT_FALSE(popups.IsOpenPopupNow());

    // The pack's three hammers have to go again, since the button makes an offer only when none
    // are left.
    runOut();
    ClickWithTheMouse(app, button->GetEntity());
    ASSERT_EQ(popups.CurrentPopupType, PopupType::PopupInGameItemStore);
    auto* store = dynamic_cast<PopupInGameItemStore*>(popups.CurrentPopup.Get());
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(store->listItems.empty());
    // The last entry is the one bought below, so it must be the hammers.
    EXPECT_EQ(store->listItems.back()->boosterType, BoosterType::Hammer);
    // Exactly the price of the hammers, so the purchase takes the balance from 116 to 0.
    ASSERT_TRUE(player.SetCoin(116));
    app.RunFrames(40);
    Save(app, "window_item_store.png");
    ClickWithTheMouse(app, Child(store->listItems.back()->GetEntity(), "Button_Buy"));
    // The coins are gone and the store is closed as soon as the click returns, whereas the hammers
    // are given time to land: the count is awaited further down, going from 0 to 10.
    EXPECT_EQ(player.Coin(), 0);
    EXPECT_FALSE(popups.IsOpenPopupNow());
    // Few enough frames for the screenshot to catch the hammers on their way.
    app.RunFrames(8);
    Save(app, "window_item_store_flight.png");
    EXPECT_TRUE(app.RunUntil([&] { return player.BoosterCount[hammer] == 10; }, 300)) << "the hammers landed";
    IAPManager::UseStore(nullptr);
  }
}

}  // namespace
}  // namespace game
