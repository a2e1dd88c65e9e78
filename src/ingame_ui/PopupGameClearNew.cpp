#include "ingame_ui/PopupGameClearNew.h"

#include <string>

#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventTempBox.h"

namespace game {

void PopupGameClearNew::OnStart() {
  PopupCommon::OnStart();
  AdNetworkManager::Instance().ShowMRect();
}

void PopupGameClearNew::Init(bool isbonus) { isBonusLevel = isbonus; }

void PopupGameClearNew::SetPopupLevelSuccess(int getScore, int levelNo, int stars) {
  score = getScore;
  level = levelNo;
  starCount = stars;
  SetText("Level " + std::to_string(levelNo),
          "Score " + std::to_string(getScore) + "\n" + std::to_string(stars) + (stars == 1 ? " star" : " stars"));
}

void PopupGameClearNew::OnEventOK() {
  AppEventTempBox& box = AppEventManager::m_TempBox();
  if (box.stageClearedPopupClosedAction != AppEventManager::StageClearPopupClosedAction::Invite) {
    box.stageClearedPopupClosedAction = AppEventManager::StageClearPopupClosedAction::Next;
  }
  AppEventManager::Instance().SendAppEventPopupLevelCleared();
  AdNetworkManager::Instance().HideMRect();
  PopupCommon::OnEventOK();
}

void PopupGameClearNew::OnEventClose() {
  if (AppEventManager::m_TempBox().stageClearedPopupClosedAction !=
      AppEventManager::StageClearPopupClosedAction::None) {
    AppEventManager::Instance().SendAppEventPopupLevelCleared();
  }
  AdNetworkManager::Instance().HideMRect();
  PopupCommon::OnEventClose();
}

}  // namespace game
