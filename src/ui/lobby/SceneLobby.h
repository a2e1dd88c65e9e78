#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "ui/scenes/SceneClass.h"

namespace engine {
class CanvasGroup;
class RawImage;
class Slider;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class ControllerFirstLobby;
class IconPig;
class UIIconStarterPack;
class PopupShopCoin;
class ControllerLobbyAlertPoup;
class ControllerLobbyIcon;
class ScrollManager;
class ScrollRectEx;
struct PacketDataSpecCollect;

// Root of the lobby scene: the episode rows of the map and their layout against the bottom bar
// and the banner, the block-collect gauge, and the chain of popups that greets the player each
// time the lobby shows (at most one entry popup, then the event alerts, the special offer after
// a fail streak and the review request).
class SceneLobby : public SceneClass {
 public:
  static constexpr int LEVELS_PER_ROW = 20;
  static constexpr int REVIEW_LEVEL = 100;
  static constexpr float ICON_TICK_SECONDS = 0.1f;
  static constexpr float COVER_FADE_SECONDS = 1;
  static constexpr float DESKTOP_SCROLL_SENSITIVITY = 30;
  static constexpr int HARD_LEVEL_EVERY = 10;
  static constexpr const char* MUSIC = "Lobby";
  static constexpr const char* KEY_MOVE_REWARD_COUNT = "move_reward_count";
  static constexpr const char* KEY_RATING_100 = "Rating100";
  static constexpr const char* KEY_SET_REVIEW = "SetReview";
  static constexpr const char* KEY_GO_STORE = "GoStore";

  // True until the first lobby show of the process has finished.
  static inline bool firstLobby = true;

  // Scene values; every one but the list, its row template and the pager may be absent.
  engine::Ref<engine::RawImage> ImageBrenvoltCrossPromotionButtonIcon;
  engine::Ref<ScrollRectEx> LevelBallScrollRect;
  // The row template's name; its rect height is the closed row height.
  std::string BaseEpisodeListItem;
  float closedRowHeight = 150;
  engine::Ref<engine::Entity> VQCPBannerListItem;
  engine::Ref<engine::Entity> ObjNoAdsButton;
  engine::Ref<engine::RectTransform> RTLevelBallScrollPanel;
  engine::Ref<engine::RectTransform> iconTargetRect;
  engine::Ref<engine::Text> _currentLevel;
  engine::Ref<engine::RectTransform> _rectBottom;
  engine::Ref<engine::RectTransform> _rectShop;
  engine::Ref<engine::RectTransform> _rectShop_2;
  engine::Ref<ScrollManager> _scrollManager;
  engine::Ref<engine::Slider> _sldCollectEvent;
  engine::Ref<engine::UiImage> _imgCurrectBlock;
  engine::Ref<engine::UiImage> _imgReward;
  engine::Ref<engine::Text> _txtRewardCnt;
  engine::Ref<engine::Text> _txtCurrentCnt;
  engine::Ref<engine::Text> _txtMaxtCnt;
  engine::Ref<engine::Entity> _collectUi;
  engine::Ref<engine::Entity> _remainText;
  engine::Ref<engine::Text> _remainTimer;
  engine::Ref<engine::CanvasGroup> _casLobby;
  engine::Ref<engine::Entity> _HardLevel;
  engine::Ref<engine::Text> _txtHard;
  // The "+N" label of the collect and coupon points, and the animation of full coupon points.
  engine::Ref<engine::Text> _txtPoint;
  engine::Ref<engine::Entity> _animFull;
  // The piggy-bank icon; the piggy-bank purchase refreshes its coins.
  engine::Ref<IconPig> iconPig;
  // The starter pack's icon with its time left; the icon routine shows it while the pack is offered.
  engine::Ref<UIIconStarterPack> iconStartPack;

  // The shop panels: [0] the regular shop, [1] the double-coin one; _shopPopup is the one shown.
  std::array<engine::Ref<PopupShopCoin>, 2> _shopPopupList;
  engine::Ref<PopupShopCoin> _shopPopup;

  std::shared_ptr<ControllerFirstLobby> _controllerFirstLobby;
  std::shared_ptr<ControllerLobbyIcon> _controllerLobbyIcon;
  std::shared_ptr<ControllerLobbyAlertPoup> _controllerAlertPopup;
  int rewardCnt = 0;
  int preValue = 0;
  bool _isReward = false;
  // The episode rows in order; row k holds levels 20k+1 to 20k+20.
  std::vector<engine::Ref<engine::Entity>> listObj;

  engine::Routine OnSceneShow() override;
  void OnSceneHideEnd() override;

  void SetLevelBallScrollView(bool fullScreen);
  // Shows shop panel index and hides the other.
  void ChangeLobby(int index);
  void SetNoAds();
  void SetNoAdsFalse();
  void OnClickCollect();
  // The blocks collected in the last level fly to the gauge; completed steps give coupon points,
  // which fly to the shop button. Input is off from the first flight to the last label.
  engine::Routine GetCollectBlock();
  void InsCollectPoint();
  void EndCollectEffect();
  void SetPointText(int point, engine::Transform* at);
  bool IsCollectSequenceRunning() const { return collectRunning_; }
  // The analytics label of a block goal ("" for one without).
  static std::string GetBlockType(int goalType);
  // A block goal's block picture, any other goal's reward-item picture.
  static engine::SpriteRef CollectGoalSprite(const PacketDataSpecCollect& row);
  // The block-collect start popup's OK: the game start popup of the current level.
  void GameStart();
  // That popup's OK.
  void SetGameStart();
  void OnPressDailySpin();
  void OnPressStartPack();
  void OnPressBrenvoltPromotion();
  void ViewReviw();
  void RefreshCrossPromotionIcon();
  // The cross promotion's banner is ready: places the banner row among the episode rows.
  void CompletedVQCrossProtmotion();
  // The row holding a level, clamped to the last row; -1 when there is none.
  int RowIndexOf(int level) const;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void LoadLevelBallList();
  void OpenCurrentRow();
  void OpenEntryPopup();
  void QueueSpecialOffer();
  // After a clear that marked a season wheel's level, the running season's wheel.
  void QueueSeasonWheel();
  void QueueReview();
  void SetCollectEvent();
  void UpdateCollectImg(const PacketDataSpecCollect& row, bool particles);
  void StackRows();
  engine::Routine IconRoutine();
  void OnCollectGaugeArrived();
  void CouponFlight(int rewardType);
  void EndCollectSequence();
  engine::Routine EndCollectFull();
  engine::Routine HideAnimFullLater();
  engine::Transform* LevelPanel() const;
  int pendingCount_ = 0;
  bool collectRunning_ = false;
};

}  // namespace game
