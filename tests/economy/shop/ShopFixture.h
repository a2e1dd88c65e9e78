#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataHooks.h"
#include "data/server/ServerDataTable.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/LocalStore.h"
#include "economy/shop/PopupShopCoin.h"
#include "economy/shop/ShopInstall.h"
#include "engine/app/App.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ingame_ui/GameServices.h"
#include "play/PlayHooks.h"
#include "support/HeadlessApp.h"
#include "support/Screenshots.h"
#include "ui/Recorders.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"

namespace game::test {

// The local store, noting the products asked for.
class RecordingStore final : public IStoreService {
 public:
  std::shared_ptr<LocalStore> local = std::make_shared<LocalStore>();
  std::vector<int> asked;

  void Initialize(const std::vector<std::string>& ids, IStoreListener& listener) override {
    local->Initialize(ids, listener);
  }
  void InitiatePurchase(const std::string& productId) override {
    asked.push_back(IAPManager::IndexOfProduct(productId));
    local->InitiatePurchase(productId);
  }
  const StoreProduct* FindProduct(const std::string& productId) const override { return local->FindProduct(productId); }
  void ConfirmPendingPurchase(const StorePurchase& purchase) override { local->ConfirmPendingPurchase(purchase); }
  void RestoreTransactions() override { local->RestoreTransactions(); }
  void Poll() override { local->Poll(); }
};

// The game's interface as the first-load scene makes it, with the game's services and the shop
// installed and a coin table of five rows (coins 100 to 500, points 10 to 50), in a headless app
// on the fixed-step clock; the store starts when a test asks.
class ShopTest : public ::testing::Test {
 protected:
  ShopTest() {
    InstallGameServices();
    GameScenes::Register();
    app.Boot(GameScenes::SCENE_FIRST_LOAD);
    // The first-load scene moves on to the lobby, whose change closes every popup: the tests
    // start once it has.
    SceneControlManager& scenes = SceneControlManager::Instance();
    app.RunUntil([&scenes] { return scenes.CurrentSceneType == SceneType::Lobby && !scenes.IsChangingScene(); }, 600);
    app.RunFrames(2);
    Popups().CloseAllPopup();
    Popups().waitingPopups.clear();
    UIManager::holdOnUpdateCoin = false;
    InstallShop();
    std::vector<PacketDataSpecCoin> rows;
    for (int k = 0; k < 5; ++k) {
      PacketDataSpecCoin row;
      row.lid = k + 1;
      row.coin = 100 * (k + 1);
      row.price = 0.99f + static_cast<float>(k);
      row.view = 1;
      row.reward_point = 10 * (k + 1);
      rows.push_back(row);
    }
    ServerDataTable::Instance().LoadTableSpecCoin(rows);
  }
  ~ShopTest() override {
    IAPManager::UseStore(nullptr);
    IAPManager::ClearRedeliveryGrants();
    engine::EventSystem::Get().SetEnabled(true);
    UIManager::holdOnUpdateCoin = false;
    PlayHooks::Get().Clear();
    PlayerDataHooks::Get().Clear();
    ServerDataHooks::Get().Clear();
  }

  PopupManager& Popups() { return PopupManager::Instance(); }
  void Seconds(float s) { app.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Writes the screen to build/screenshots and gives the number of distinct colours on a grid.
  std::size_t Screenshot(const char* name) {
    std::filesystem::create_directories(::test::ScreenshotDir());
    const std::filesystem::path file = ::test::ScreenshotDir() / name;
    if (!app.SaveScreenshot(file.string()).Ok()) return 0;
    return ::test::DistinctColours(file, 5).value_or(0);
  }

  void StartStore() {
    IAPManager& iap = IAPManager::Instance();
    iap.SetStoreService(store);
    iap.Initialize();
    app.RunFrames(3);
    ASSERT_TRUE(iap.IsStoreInitialized);
  }
  PlayerDataManager& Player() { return PlayerDataManager::Instance(); }
  void SetCoupon(int points, int rate) {
    Player().SaveShopSalePoint(-1'000'000);
    Player().SaveShopSalePoint(points);
    Player().SaveSalePrice(rate);
  }
  PopupShopCoin& OpenShop(PopupType type = PopupType::PopupShopCoin) {
    auto* shop = dynamic_cast<PopupShopCoin*>(Popups().Open(type));
    EXPECT_NE(shop, nullptr);
    app.RunFrames(2);
    return *shop;
  }
  static std::string Text(engine::Entity* row, const char* path) {
    engine::Transform* t = row->GetTransform().Find(path);
    if (t == nullptr) return "<none>";
    auto* text = t->GetEntity().GetComponentInChildren<engine::Text>(true);
    return text != nullptr ? text->text : "<none>";
  }
  static bool Active(engine::Entity* row, const char* path) {
    engine::Transform* t = row->GetTransform().Find(path);
    return t != nullptr && t->GetEntity().IsActive();
  }
  // Runs until a purchase's effects, coupon step and points label are over.
  void RunChain(const engine::Ref<PopupShopCoin>& shop) {
    app.RunUntil([&] { return shop.Get() == nullptr || shop->IsPurchaseChainRunning(); }, 60);
    app.RunUntil([&] { return shop.Get() == nullptr || !shop->IsPurchaseChainRunning(); }, 900);
    app.RunFrames(5);
  }
  bool InputOn() { return engine::EventSystem::Get().IsEnabled(); }

  engine::App app{::test::HeadlessGameConfig()};
  std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
};

}  // namespace game::test
