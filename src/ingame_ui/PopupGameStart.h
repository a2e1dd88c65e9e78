#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "ingame_ui/PopupDataGameStart.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/PopupCommon.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class InGameUICollectBlock;

// The popup before a level: its number, its goals (or, while party time runs, the party
// mission), the progress towards the reward box of every tenth level, the three pre-boosters and
// Play. Play starts the level shown whichever opener opened it: after a won level the game
// scene's opener gives no OK action, and its close action would lead to the lobby.
class PopupGameStart : public PopupCommon {
 public:
  static constexpr const char* PLAY_CAPTION = "Play";
  static constexpr float GOAL_SCALE = 1.2f;
  // The starter pack is offered on top at every such level in the game scene to a never-payer.
  static constexpr int STARTER_PACK_LEVEL_STEP = 40;
  static constexpr int REWARD_BOX_LEVELS = 10;

  engine::Ref<engine::Text> TextLevel;
  int nStartLevel = 0;
  engine::Ref<engine::Slider> _sldBox;
  engine::Ref<engine::Text> txtReward;
  std::string PrefabCollect;
  engine::Ref<engine::Entity> ObjCollectParent;
  // [0] the goal panel, [1] the party mission panel.
  std::array<engine::Ref<engine::Entity>, 2> _objPartyMission;
  // One per party step count, 0 to 3.
  std::vector<engine::Ref<engine::Entity>> _partyStep;
  engine::Ref<engine::Slider> _sldParty;
  engine::Ref<engine::Text> _txtParty;
  // [1] the hard level's background.
  std::vector<engine::Ref<engine::Entity>> _objHard;
  AppEventManager::AdCompletedStepReached adCompletedStepReached = AppEventManager::AdCompletedStepReached::None;
  // The goal icons made for the level shown, in the goals' order.
  std::vector<engine::Ref<InGameUICollectBlock>> goalIcons;

  // Names the level at once; the content is built when the popup is first shown.
  void Open(PopupType popupType, Callback actionEvent, Callback actionNegativeEvent, Callback actionCloseEvent,
            bool holdOK, bool holdNegative) override;
  void OnEventOK() override;
  void OnEventClose() override;
  // Drops the close action, closes, and loads (from the lobby) or reloads (in the game scene) the
  // game scene for the level shown.
  void OnEventButtonGamePlay(bool forceStart);
  void SetPopupLevelStart(int level);
  void InitData();
  void InitGetReward();
  void InitBg();
  bool IsParty();
  // The party panel's info button.
  void OnClickWinning();
  void SetAdCompletedStepReached(AppEventManager::AdCompletedStepReached step);
  void SendAppEventAdWatchingFunnel(int beforeLife, AppEventManager::AdCompletedStepReached step);

  // "Level 12".
  static std::string TitleOf(int level);
  // The popup's own layout, in the art of scripts/game_start_art.py.
  static engine::Entity& Build(engine::Transform* parent);
  // Registers the layout as the kind's template; a second call changes nothing.
  static void Register();

 protected:
  void OnStart() override;
  void OnEnable() override;

 private:
  void ShowStart();
  void ShowTitle();
  bool shown_ = false;
};

}  // namespace game
