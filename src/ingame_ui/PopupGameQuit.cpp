#include "ingame_ui/PopupGameQuit.h"

#include "play/GameMain.h"

namespace game {

void PopupGameQuit::OnEventNegative() {
  PopupCommon::OnEventNegative();
  if (GameMain* gm = GameMain::main.Get()) gm->OnEventGameRetry();
}

}  // namespace game
