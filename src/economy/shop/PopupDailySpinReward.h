#pragma once

#include <array>
#include <memory>

#include "data/player/ServerItemIndex.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/time/DateTime.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

class ControllerLobbyAlertPoup;
class SpinWheel;

// The lobby's daily reward wheel: a free spin each local day, then spins for a rewarded video
// (never-paying players from the ad level, every 4 hours) or for 5 coins, each mode on its own
// table. A spin's prize, the day's bonus and the video's wait are saved when the spin starts, so
// a game closed while the wheel turns loses nothing; the wheel then shows the result.
class PopupDailySpinReward : public Popup {
 public:
  struct dailySpinItemData {
    ServerItemIndex rewardIndex = ServerItemIndex::None;
    int rewardCount = 0;
    int prob = 0;
  };
  enum class Mode { Free, Ad, Coin };
  using Table = std::array<dailySpinItemData, 8>;

  static constexpr int MaxItem = 8;
  static constexpr int RetryCoinCount = 5;
  static constexpr int AD_TIMER_SLOT = 1;
  static constexpr int AD_COOLDOWN_SECONDS = 14400;
  static constexpr float RESULT_WAIT = 0.5f;
  static constexpr float PORTRAIT_WIDENING = 100;

  float duration = 5;
  int numOfRotation = 10;
  bool enableButton = true;
  int selectedRewardItemDataIndex = -1;
  bool spinByCoin = false;
  bool spinByAd = false;
  static const Table itemDataFree;
  static const Table itemDataPremium;
  static const Table itemDataAd;
  std::shared_ptr<ControllerLobbyAlertPoup> controllerAlertPopup;

  // The interface objects.
  engine::Ref<SpinWheel> spinner;
  std::array<engine::Ref<engine::UiImage>, MaxItem> imageSlots;
  std::array<engine::Ref<engine::Text>, MaxItem> textSlots;
  engine::Ref<engine::Entity> buttonFreeSpin;
  engine::Ref<engine::Entity> buttonCoinSpin;
  engine::Ref<engine::Entity> buttonAdSpin;
  engine::Ref<engine::Entity> buttonClose;
  engine::Ref<engine::UiImage> imageBoard;
  std::array<engine::SpriteRef, 2> spriteBoards;
  // The video button's wait: its cover and its countdown label.
  engine::Ref<engine::Entity> objAdTimer;
  engine::Ref<engine::Text> textAdTimer;
  engine::Ref<engine::Text> textCoinSpin;
  engine::Ref<engine::RectTransform> rectBackground;

  // The table and mode in use now, decided anew at every read.
  static const Table& itemData();
  static Mode CurrentMode();
  // Whether the reward popup offers to double slot `slot` of a spin in that mode.
  static bool OffersDouble(bool freeSpin, int slot);

  void UpdateSpinData();
  void OnPressSpin();
  void OnEventClose() override;
  bool IsSpinning() const { return !enableButton; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void CheckTimer(Mode mode);
  void StartSpin(Mode mode);
  engine::Routine SpinResult();

  // The running spin's own state, kept until its result is shown.
  const Table* spinTable_ = nullptr;
  Mode spinMode_ = Mode::Free;
  int coinBefore_ = 0;
  engine::DateTime previousBonus_;
  bool closed_ = false;
};

}  // namespace game
