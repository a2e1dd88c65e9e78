#pragma once

#include <array>
#include <vector>

#include "economy/shop/ShopCoinPackageData.h"
#include "engine/audio/SoundFacility.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Templates.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/Popup.h"

namespace engine {
class Animator;
class Button;
class RectTransform;
class Slider;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class ItemsShopCoinPackage;
class PartyTimeGauge;

// The popup that closes a won level: the level, the score counted up, the stars revealed one by
// one, the ten-level reward-box gauge (and the boxes after a tenth level's first clear), one coin
// package on offer, and three exits: Next, Close and Next-with-video (3 moves at the next start).
// What follows an exit is the opener's action.
class PopupGameClearNew : public Popup {
 public:
  static constexpr int PACKAGE_ROWS = 6;
  static constexpr int STARTER_ROW = 5;
  static constexpr float STAR_INTERVAL = 0.5f;
  static constexpr float STAR_SOUND_DELAY = 0.25f;
  static constexpr float STAR_BURST_HOLD = 0.667f;
  static constexpr float SCORE_RATE = 0.8f;
  static constexpr float GAUGE_SLIDE = 1.0f;
  static constexpr float BOX_WAIT = 2.8f;
  static constexpr float PartyTimeObjectY = 500;
  static constexpr float PartyTimeObjectDefaultY = 900;

  // Where the next-level ad offer was reached from.
  static inline AppEventManager::AdAccessedBy accessedBy = AppEventManager::AdAccessedBy::Levelball_from_Lobby;

  engine::Ref<engine::RectTransform> rectViewMain;
  engine::Ref<PartyTimeGauge> _partyGauge;
  std::vector<engine::Ref<engine::Text>> TextLevel;
  engine::Ref<engine::Text> TextScore;
  std::vector<engine::Ref<engine::Entity>> ObjsStar;
  // Built under a star slot: the burst while it is revealed, the glow once it is earned.
  engine::TemplateBuilder PrefabStarIdleEffect;
  engine::TemplateBuilder PrefabGetStarEffect;
  engine::Ref<ItemsShopCoinPackage> packageBehavior;
  engine::Ref<ItemsShopCoinPackage> starterPackageBehavior;
  engine::Ref<engine::RectTransform> panelBack;
  int nStartLevel = 0;
  engine::SoundHandle GameClearLoopSound;
  std::vector<engine::Ref<engine::Entity>> objStarIdleEffect;
  std::vector<engine::Ref<engine::Entity>> objGetStarEffect;
  AppEventManager::AdCompletedStepReached adCompletedStepReached = AppEventManager::AdCompletedStepReached::None;
  AppEventManager::AdCompletedStepReached adCompletedStepReachedForGuestAds =
      AppEventManager::AdCompletedStepReached::None;
  std::array<ShopCoinPackageData, PACKAGE_ROWS> shopCoinPackageData = PackageRows();
  engine::Ref<engine::Entity> _objHard;
  bool _isBonus = false;
  engine::Ref<engine::Slider> _sldParty;
  std::vector<engine::Ref<engine::Button>> _btnActive;
  engine::Ref<engine::Text> _txtBonus;
  engine::Ref<engine::Animator> _anim;

  // The five step-sale packages and the starter pack, in product order.
  static std::array<ShopCoinPackageData, PACKAGE_ROWS> PackageRows();
  // "9/10": the gauge's label for a value of 0 to 10.
  static std::string GaugeText(float value);

  void Init(bool isbonus);
  void SetPopupLevelSuccess(int score, int level, int starCount);
  void OnEventOK() override;
  void OnEventClose() override;
  void OnPressNextByAD();

  void SetAdCompletedStepReached(AppEventManager::AdCompletedStepReached step) { adCompletedStepReached = step; }
  void SetAdCompletedStepReachedForGuestBonus(AppEventManager::AdCompletedStepReached step) {
    adCompletedStepReachedForGuestAds = step;
  }
  void SendAppEventAdWatchingFunnel(int beforeLife, AppEventManager::AdCompletedStepReached step);
  void SendAppEventAdWatchingFunnelForGuestBonus(int beforeLife, AppEventManager::AdCompletedStepReached step);
  void SendAppEventAdWatchingFunnelForPreBooster(int beforeLife, AppEventManager::AdCompletedStepReached step);
  void SendAppEventAdWatchingFunnelForStar(int beforeLife, AppEventManager::AdCompletedStepReached step);

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine GameClearScoreAnimation(int targetScore, bool isHardLevel, float delayTime);
  engine::Routine waitGetStarEffect(float delay, int starCount);
  engine::Routine waitIdleStarEffect(float delay, int starCount);
  engine::Routine SetReward();
  void CreateStarIdleEffect(int starCount);
  void PlacePartyGauge();
  void HideStars();
  void SetButtonsActive(bool interactable);
  void StopLoopSound();
  void SendFunnel(AppEventManager::AdCompletedStepReached& field, int beforeLife,
                  AppEventManager::AdCompletedStepReached step, AppEventManager::AdRewardType type, int count,
                  AppEventManager::AdAccessedBy by);
  float canvasMatch_ = 0.5f;
  bool matchSaved_ = false;
};

}  // namespace game
