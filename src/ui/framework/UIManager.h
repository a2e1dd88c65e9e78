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
  // The render layer of the interface's own cameras (the coin bar's, the popups'): they draw
  // their canvases and nothing of the scenes.
  static constexpr int UI_LAYER = 5;

  static inline std::string AdvertisingID;
  // While true every coin counter keeps the value it shows, until the reward effect updates it.
  static inline bool holdOnUpdateCoin = false;
  static inline bool remoteNotificationOpened = false;

  // The reward fly effects' timing and paths, in the local units of the targets: coins land on
  // the coin bar's coin, which stands this far left of the add-coin button they fly to.
  static constexpr float EFFECT_LIGHT_SECONDS = 0.817f;
  static constexpr float EFFECT_SPRITE_INTERVAL = 0.2f;
  static constexpr float EFFECT_TAIL_SECONDS = 1.0f;
  static constexpr float EFFECT_END_SECONDS = 0.5f;
  // The coin bar's coin, seen from its add button.
  static constexpr engine::Vec3 COIN_FLIGHT_TARGET{-210, 2, 0};
  static constexpr engine::Vec3 COIN_FLIGHT_END{-210, 2, -2};
  static constexpr engine::Vec3 ITEM_FLIGHT_TARGET{0, 4, 0};
  static constexpr float OTHER_FLIGHT_CONTROL_X = -90;
  static constexpr float FLIGHT_CONTROL_DROP = 50;
  static constexpr float LOBBY_COIN_FLIGHT_Z = 100;
  static constexpr int MAX_FLYING_SPRITES = 10;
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

  // The reward fly effects' templates: the light at the start, the flying sprite, the flying
  // sprite while a popup is open, the end effect at the target.
  std::string PrefabGetCoinEffect1, PrefabGetCoinEffect2, PrefabGetCoinEffect3, PrefabGetCoinEffect4;
  std::string PrefabGetCouponEffect1, PrefabGetCouponEffect2, PrefabGetCouponEffect3, PrefabGetCouponEffect4;
  std::string PrefabGetItemEffect1, PrefabGetItemEffect2, PrefabGetItemEffect3, PrefabGetItemEffect4;
  std::string PrefabGetLobbyCoinEffect1, PrefabGetLobbyCoinEffect2, PrefabGetLobbyCoinEffect3;
  // True while a launcher of that kind runs.
  bool isWaitingToUpdateForEffect = false;
  bool isWaitingCouponToUpdateForEffect = false;
  bool isWaitingLobbyCoinToUpdateForEffect = false;
  bool isWaitingItemToUpdateForEffect = false;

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

  using EffectCallback = std::function<void()>;
  // The reward fly effects. With 0 nothing flies and the callback runs at once; otherwise input
  // is off and the coin bar over the popups while the sprites fly, and the callback runs when
  // the launcher ends. The start point is `offset` in `parentTransform`'s local space.
  void ShowGetCoinEffect(engine::Transform* parentTransform, engine::Vec2 offset, EffectCallback callBack, int getCoin);
  void ShowGetCouponEffect(engine::Transform* parentTransform, engine::Vec2 offset, EffectCallback callBack, int getCoin,
                           engine::Transform* endPos);
  void ShowGetLobbyCoinEffect(engine::Transform* parentTransform, engine::Vec2 offset, EffectCallback callBack,
                              int getCoin, engine::Transform* endPos);
  void ShowGetItemffect(engine::Transform* parentTransform, engine::Vec2 offset, EffectCallback callBack, int getCoin,
                        engine::Transform* endPos, engine::Vec3 scale, engine::SpriteRef sprite, bool isFull,
                        bool isReward);
  // The sprites that fly for an amount: 1 below 10, else a tenth of it, at most 10.
  static int FlyingSpriteCount(int getCoin);
  // The coin bar's add-coin button, where coins fly.
  engine::Transform* CoinFlightTarget() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnFixedStep() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  enum class EffectKind { Coin, Coupon, Item, LobbyCoin };
  struct EffectRequest {
    EffectKind kind = EffectKind::Coin;
    engine::Ref<engine::Transform> parent;
    engine::Vec2 offset{};
    EffectCallback callBack;
    int getCoin = 0;
    engine::Ref<engine::Transform> endPos;
    engine::Vec3 scale{1, 1, 1};
    engine::SpriteRef sprite;
    bool isFull = false;
    bool isReward = false;
  };
  // What every launcher asks for; the item flight adds its own picture and scale.
  static EffectRequest Request(EffectKind kind, engine::Transform* parent, engine::Vec2 offset, EffectCallback callBack,
                               int getCoin, engine::Transform* endPos);
  void ShowEffect(EffectRequest request);
  bool& BusyFlag(EffectKind kind);
  engine::Routine waitShowGetEffect(EffectRequest request);
  engine::Routine waitShowGetEffect2(EffectRequest request);
  engine::Routine InitRoutine();
  engine::Routine waitStoreInit();
  void UpdateStoreVersionCheck();
  void CheckBackKey();
  void OnResume();
  bool eventSystemRemembered_ = false;
};

}  // namespace game
