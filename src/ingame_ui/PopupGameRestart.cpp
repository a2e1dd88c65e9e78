#include "ingame_ui/PopupGameRestart.h"

#include "play/GameMain.h"

namespace game {

void PopupGameRestart::OnEventOK() {
  PopupCommon::OnEventOK();
  if (GameMain* gm = GameMain::main.Get()) gm->OnEventGameRetry();
}

void PopupGameRestart::OnEventNegative() {
  PopupCommon::OnEventNegative();
  if (GameMain* gm = GameMain::main.Get()) gm->OnEventLosePopupClose();
}

void PopupGameRestart::OnEventClose() {
  PopupCommon::OnEventClose();
  if (GameMain* gm = GameMain::main.Get()) gm->OnEventLosePopupClose();
}

}  // namespace game
