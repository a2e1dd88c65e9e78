#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/player/ServerItemIndex.h"
#include "data/util/MonoSingleton.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/time/DateTime.h"

namespace engine {
class Button;
class Camera;
}  // namespace engine

namespace game {

class MarketVersionChecker;
class UIModalLoading;

// A multicast event with handlers added and removed by id. Raising runs over a snapshot, so a
// handler may add or remove handlers (a booster cancelling itself unsubscribes).
template <class... A>
class UiManagerEvent {
 public:
  int Add(std::function<void(A...)> handler) {
    const int id = nextId_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  bool HasSubscribers() const { return !handlers_.empty(); }
  void Raise(A... args) const {
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    std::function<void(A...)> fn;
  };
  std::vector<Entry> handlers_;
  int nextId_ = 1;
};

// The application-wide interface manager: the modal loading flag, the coin bar's layer and
// badges, the coin shop entry of the coin bar, the coin-label hold flag, the back key, pause,
// resume and quit, the interface event system switches, the cancel-booster event, shared
// sprites, the orientation and reference-resolution events and the texts of local
// notifications.
//
// The back key is Escape released: the device's back button on a phone, the Escape key on the
// desktop, which follows the same table.
class UIManager : public MonoSingleton<UIManager> {
 public:
  // Screen orientations as the screen-fitting components receive them.
  static constexpr int ORIENTATION_NONE = 0;
  static constexpr int ORIENTATION_PORTRAIT = 1;
  static constexpr int ORIENTATION_LANDSCAPE_LEFT = 3;
  // Camera depths of the coin bar over and under the popups.
  static constexpr float COIN_BAR_DEPTH_OVER_POPUPS = 13;
  static constexpr float COIN_BAR_DEPTH_UNDER_POPUPS = 1;

  static inline std::string AdvertisingID;
  // While true every coin counter keeps the value it shows, until the reward effect updates it.
  static inline bool holdOnUpdateCoin = false;
  static inline bool remoteNotificationOpened = false;
  // The application's page in the device store; the manager's wake completes it with the bundle
  // id.
  static constexpr std::string_view STORE_PAGE = "https://play.google.com/store/apps/details?id=";
  static inline std::string StoreURL;
  // Seconds the coin shop entry waits for the store to finish initialising.
  static constexpr float STORE_WAIT_SECONDS = 15;
  // The level from which a player who never paid is offered the starter pack before the shop.
  static constexpr int STARTER_PACK_SHOP_LEVEL = 50;

  // Scene values.
  engine::Ref<engine::Camera> CoinCurrencyCamera;
  engine::Ref<engine::Button> ButtonAddCoin;
  engine::Ref<engine::Entity> ObjFreeShopCoinAlarm;
  engine::Ref<engine::Entity> ObjDoubleShopCoinAlarm;
  // Reward item sprites: entry k for the reward item index k + 1.
  std::vector<engine::SpriteRef> SpriteRewardItemType;
  std::vector<engine::SpriteRef> SpriteAdRewardItemType;
  // Block and goal icon sprites from index 0.
  std::vector<engine::SpriteRef> SpriteBlockType;
  engine::SpriteRef sprLock;
  // The waiting overlay that ShowLoading and HideLoading fade in and out.
  engine::Ref<UIModalLoading> modalLoading;
  // Cache of the board mask the in-game display builds; it outlives scene reloads.
  engine::SpriteRef spriteBGMaskPortrait;
  // Made by the start routine.
  engine::Ref<MarketVersionChecker> VersionChecker;

  bool IsModalLoading = false;
  UiManagerEvent<> eventCancelBooster;
  UiManagerEvent<int> eventOrientation;
  UiManagerEvent<engine::Vec2> eventChangeResolution;
  bool IsAppPause = false;
  bool IsInit = false;
  std::map<int, int> localPushDic;
  bool IsSoonUpdatedApp = false;
  bool refreshLobby = false;
  bool shakeSelectedBooster = false;
  engine::DateTime appPauseLastTime = engine::DateTime::Now();
  engine::Vec2 referenceResolution{720, 1280};
  int CurrentOrientationLandscapeOrPortrait = ORIENTATION_NONE;

  void ShowLoading();
  void HideLoading();
  void SetCoinCurrencyMenuLayer(bool isPopupOverLayer);
  void HideCoinCurrentMenuLayer();
  void ShowDoubleShopCoinAlarm(bool show);
  void HideDailyFreeCoinTag();
  // The coin bar's add-coin button: the lobby's shop panel in the lobby, else the coin shop
  // popup (after the offline notice, the store wait or the starter pack where they apply).
  void OnPopupShopCoin(engine::Button* addButton);
  void OffPopupShopCoin();
  // Opens the coin shop popup; also the close action of the starter pack the coin bar opened.
  void StarterPackCloseEventAfterShopCoinButtonPress();
  // Remembers whether the interface event system was on and switches it off; Enable restores it.
  void DisableEventSystem();
  void EnableEventSystem();
  void SetEventSystem(bool isOn);
  // Raised when a level is won or lost and by the settings button: a selected booster lets go.
  void CancelBooster();
  // The block and goal icon of an index (nullptr outside the table).
  engine::SpriteRef GetServerRewardItemTypeSprite(int itemIndex) const;
  // The reward item sprite of a reward kind (nullptr outside the table).
  engine::SpriteRef GetServerRewardItemTypeSprite(ServerItemIndex itemIndex) const;
  engine::SpriteRef GetLockSprite() const { return sprLock; }
  static bool IsNotchScreen() { return false; }
  // The device's Android API level; 0 off Android, which is every platform this build runs on.
  static int getSDKInt() { return 0; }
  // The text of a local notification; "" for an index without one.
  static std::string GetLocalPushDesc(int index);
  static std::string GetLocalPushDesc(int index, bool android);
  void RegisterLocalNotification() {}
  void SetResolution(engine::Vec2 resolution);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnFixedStep() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  engine::Routine InitRoutine();
  engine::Routine waitStoreInit();
  void UpdateStoreVersionCheck();
  void CheckBackKey();
  void OnResume();
  bool eventSystemRemembered_ = false;
};

}  // namespace game
