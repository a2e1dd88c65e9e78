#pragma once

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class CollectBlockOnlyIcon;

// A banner: a strip that slides up from below the screen, stays a while and slides back down,
// closing itself. A close request is served only while it shows (it leaves early, once) or once
// it is down (it closes); while it moves the request is ignored.
class PopupGameMessage : public Popup {
 public:
  // The view starts this far below the screen's lower edge.
  static constexpr float BELOW_SCREEN = 300;
  // The background reaches past both sides of an upright screen and stays clear of a wide one's.
  static constexpr float PORTRAIT_OVERHANG = 100;
  static constexpr float LANDSCAPE_INSET = 128;

  engine::Ref<engine::RectTransform> BGRectTransform;
  engine::Ref<engine::Entity> ObjectMainView;
  engine::Ref<engine::Text> TextMessage;
  engine::RoutineHandle CoroutineShowTween;
  float fromY = 0;
  bool isShowing = false;
  bool stopShowDelay = false;
  bool tweenIsOver = false;
  engine::Vec2 resizePosMin{};
  engine::Vec2 resizePosMax{};
  float tweenValueInTime = 2;
  float tweenValueOutTime = 1.4f;
  float tweenValueShowingTime = 2;

  void OnEventClose() override;
  // The routines play the slide sounds; opening and closing make none.
  void SoundPlayShow() override {}
  void SoundPlayHide() override {}
  // Slides the view out and closes; runs once however often it is asked for.
  void StartHide();
  bool HideStarted() const { return hideStarted_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Routine ShowTween();
  engine::Routine HideTween();
  bool hideStarted_ = false;
};

// The level's start banner: the level's goals and, for a high-level never-payer on the current
// level, a video that earns three moves (the banner then stays two seconds longer).
class PopupGameMessageStart : public PopupGameMessage {
 public:
  static constexpr float AD_BUTTON_BONUS_SECONDS = 2;
  static constexpr float AD_BUTTON_START_Y = -22;
  // Where the template puts the video button, under the strip.
  static constexpr float AD_BUTTON_REST_Y = -220;
  static constexpr float AD_BUTTON_RISE_SECONDS = 0.5f;
  static constexpr const char* TEMPLATE_ONLY_ICON = "CollectBlockOnlyIcon";

  // The player earned the three moves at this level start; the level controller reads it when it
  // first sets up the board. Each start banner clears it when shown.
  static inline bool GetMoveCountByAD = false;

  std::string PrefabCollect;
  engine::Ref<engine::Transform> TargetList;
  engine::Ref<engine::Text> TextTreasureCountForDailyBonusLevel;
  engine::Ref<engine::Entity> ObjAddMoveCountByAD;
  // The goal icons made, in the goals' order.
  std::vector<engine::Ref<CollectBlockOnlyIcon>> goalIcons;

  static bool GetFreeMoveBoosterFlag();
  void OnPressButtonAddMoveCountByAD();
  // The video's answer: true when the reward was earned.
  void OnAdMoveReward(bool rewarded);

  static engine::Entity& Build(engine::Transform* parent);
  // The banner's and its goal icon's templates; a second call changes nothing.
  static void Register();

 protected:
  void OnStart() override;

 private:
  void ShowAdButton();
  void ShowGoals();
};

// A banner with nothing of its own; no flow of the game opens one.
class PopupGameMessageClear : public PopupGameMessage {};

}  // namespace game
