#pragma once

#include "services/analytics/AppEventManager.h"
#include "ui/framework/PopupCommon.h"

namespace game {

// The level-clear popup: the level's score and stars; OK goes on (the next level, or the lobby
// while the block-collect window is open), close goes back to the lobby. Both are the opener's
// actions.
class PopupGameClearNew : public PopupCommon {
 public:
  // Where the next-level ad offer was reached from.
  static inline AppEventManager::AdAccessedBy accessedBy = AppEventManager::AdAccessedBy::GameStart_Automatic_Popup;

  bool isBonusLevel = false;
  int score = 0;
  int level = 0;
  int starCount = 0;

  void Init(bool isbonus);
  void SetPopupLevelSuccess(int getScore, int levelNo, int stars);
  void OnEventOK() override;
  void OnEventClose() override;

 protected:
  void OnStart() override;
};

}  // namespace game
