/*
 * Buys a product through the real window path on a virtual display and checks that the purchase
 * completes exactly once. The game boots to the lobby, the local store is installed, and
 * BuyProduct opens a dialog instead of paying at once. Synthetic SDL mouse events then press its
 * Buy button, and the success handler, the closed dialog and the empty pending list show the
 * result.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "economy/shop/IAPManager.h"
#include "economy/shop/LocalStore.h"
#include "economy/shop/StoreInstall.h"
#include "engine/app/App.h"
#include "engine/ui/Canvas.h"
#include "support/Screenshots.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "window/WindowSupport.h"

namespace game {
namespace {

using window_test::PushMouse;
using window_test::VirtualDisplay;
namespace fs = std::filesystem;

// Press and release go out in separate steps, so the UI sees the button held for a frame. The
// rectangle's y grows upwards and PushMouse flips it: in a 1280-high window a centre at y 300
// becomes event y 980.
void ClickWithTheMouse(engine::App& app, engine::Entity& target) {
  const engine::Rect r = engine::Canvas::ScreenRect(*target.GetRectTransform());
  const engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
  PushMouse(SDL_MOUSEMOTION, p);
  PushMouse(SDL_MOUSEBUTTONDOWN, p);
  app.Step();
  PushMouse(SDL_MOUSEBUTTONUP, p);
  app.Step();
  app.RunFrames(3);
}

// In the window the local store asks the player: a click on Buy with the mouse pays, and the
// purchase reaches its seller's handler.
TEST(WindowStore, APurchaseIsConfirmedWithTheMouseInTheStoresDialog) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  {
    // Declared before the app because the window opens on the DISPLAY set here; the app is also
    // destroyed first, before the old environment returns.
    const window_test::WindowScope scope(display.Name());
    engine::App app(window_test::WindowConfig());
    window_test::InstallGame(app);
    // A failed ASSERT inside InstallGame only leaves that helper, so the test has to stop itself.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.Boot(GameScenes::SCENE_FIRST_LOAD));
    SceneControlManager& scenes = SceneControlManager::Instance();
    ASSERT_TRUE(app.RunUntil(
        [&scenes] { return scenes.CurrentSceneType == SceneType::Lobby && !scenes.IsChangingScene(); }, 600));
    InstallStore({});
    IAPManager& iap = IAPManager::Instance();
    ASSERT_TRUE(app.RunUntil([&iap] { return iap.IsStoreInitialized; }, 10));
    auto* store = dynamic_cast<LocalStore*>(iap.StoreService());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->showInWindow);

    int bought = 0;
    ASSERT_TRUE(iap.BuyProduct(static_cast<int>(IAPManager::StoreProductType::Coin3),
                               [&](const StorePurchase& p) {
                                 ++bought;
                                 EXPECT_EQ(p.product.id, "fennstore_coin_3_f");
                               },
                               [](PurchaseFailureReason) { ADD_FAILURE() << "failed"; }, *scenes.CurrentScene.Get()));
    app.RunFrames(20);
    ASSERT_NE(store->Dialog(), nullptr);
    fs::create_directories(test::ScreenshotDir());
    ASSERT_TRUE(app.SaveScreenshot((test::ScreenshotDir() / "window_store_purchase.png").string()).Ok());
    engine::Transform* buy = store->Dialog()->GetTransform().Find("Frame/Button_Buy");
    ASSERT_NE(buy, nullptr);
    ClickWithTheMouse(app, buy->GetEntity());
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(store->Dialog(), nullptr);
    EXPECT_TRUE(store->Pending().empty()) << "confirmed";
    IAPManager::UseStore(nullptr);
  }
}

}  // namespace
}  // namespace game
