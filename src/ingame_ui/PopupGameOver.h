#pragma once

#include <array>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Templates.h"
#include "ingame_ui/EventWarnings.h"
#include "ui/framework/Popup.h"

namespace engine {
class RectTransform;
class Slider;
class Text;
class UiImage;
}  // namespace engine

namespace game {

// The out-of-moves popup of a level (kinds PopupGameOver and PopupGameOverCollectInfo): more
// moves for coins (OK), more moves for a rewarded video, or give up (close, and the device's back
// key), which runs the opener's close action. A continue closes it without that action; the moves
// fly to the display, which resumes the level when they land. While an event runs it warns what
// giving up costs.
class PopupGameOver : public Popup {
 public:
  static constexpr int COIN_CONTINUE_MOVES = 5;
  static constexpr int AD_CONTINUE_MOVES = 3;
  // Videos a day for moves, counted in the persistent setting "move_reward_count".
  static constexpr int DAILY_AD_CONTINUES = 5;
  static constexpr const char* KEY_MOVE_REWARD_COUNT = "move_reward_count";
  static constexpr int WARNINGS = EventWarnings::COUNT;
  static constexpr int PARTY_STEPS = 3;
  // The warnings, by what giving up costs.
  static constexpr int WARNING_COLLECT = 0;
  static constexpr int WARNING_PARTY = 1;
  static constexpr int WARNING_BOTH = 2;
  static constexpr int WARNING_REWARD = 3;

  engine::Ref<engine::Entity> ObjectMainView;
  float tweenValueInTime = 2;
  bool tweeningCompleted = false;
  engine::Ref<engine::RectTransform> BGRectTransform;
  engine::Vec2 resizePosMin;
  engine::Vec2 resizePosMax;
  engine::Ref<engine::RectTransform> PosButtonCancel;
  engine::Ref<engine::Entity> ObjNormalButton;
  engine::Ref<engine::Entity> ObjButtonAD;
  // Shown while the starter pack is on sale.
  engine::Ref<engine::Entity> ObjStartPackButton;
  engine::Ref<engine::Text> TextCostValue;
  engine::Ref<engine::UiImage> saleTag;
  engine::Ref<engine::Transform> TargetList;
  engine::TemplateBuilder PrefabCollect;
  EventWarnings::Slots _objBlockDesc;
  std::array<engine::Ref<engine::Entity>, PARTY_STEPS> _partyStep;
  std::array<engine::Ref<engine::Entity>, PARTY_STEPS> _partyStepBlock;
  engine::Ref<engine::UiImage> _imgCurrectBlock_2;
  engine::Ref<engine::UiImage> _imgReward_2;
  engine::Ref<engine::Text> _txtCurrentCnt;
  engine::Ref<engine::Slider> _sldCollectEvent;
  engine::Ref<engine::Text> _txtRemainCnt;
  engine::Ref<engine::Text> _txtCurrentCnt_2;
  engine::Ref<engine::Text> _txtNextReward;
  bool _isClose = false;

  // The fail-streak discount of the coin continue: 0 up to a streak of 1, 2 at 2, 4 from 3.
  static int GetSaleAmount();
  // The coins a continue costs now.
  static int ContinuePrice();
  // The video continue is offered: under the daily limit, to a high-level non-payer or when a
  // segmented video is ready.
  static bool VideoOffered();
  // One line per goal of the level under `list`: the open ones, or every one when `all`.
  static void FillGoalList(engine::Transform* list, const engine::TemplateBuilder& prefab, bool all);

  void OnEventOK() override;
  void OnEventNegative() override { OnPressAD(); }
  void OnEventClose() override;
  void OnPressAD();
  void OnRewardCallback(bool isRewarded);
  void OnPressStartpack();
  void SoundPlayShow() override;
  // Announces the discount: the badge lands, the price pulses and ends on the price charged.
  void ApplySale();
  // The warning shown, or -1.
  int ShownWarning() const;

  // The steps both out-of-moves popups share. The coin continue's charge and books; false (and
  // the coin shop) when the balance is short.
  static bool ChargeCoinContinue(int price);
  // The books of a video continue, "move_reward_count" included.
  static void BookVideoContinue();
  // Closes without the close action: the level goes on.
  static void CloseForContinue(Popup& popup);
  // The moves fly to the display, which resumes the level when they land.
  static void FlyContinueMoves(int moves);

 protected:
  void OnStart() override;
  // The warning of what leaving costs, with the party step markers and the block-collect fields.
  void ShowEventWarning();
  void ShowWarning(int index, bool popIn);
  void SetBlockCollectFields();
  // The block-collect goal is reached with this level's blocks.
  bool CollectRewardAtStake() const;
};

}  // namespace game
