#include "ingame_ui/PopupGameQuit.h"

#include <utility>

#include "data/content/LocalizingStringManager.h"
#include "engine/ui/Text.h"
#include "play/GameMain.h"

namespace game {

void PopupGameQuit::Open(PopupType popupType, Callback actionEvent, Callback actionNegativeEvent,
                         Callback actionCloseEvent, bool holdOK, bool holdNegative) {
  PopupCommon::Open(popupType, std::move(actionEvent), std::move(actionNegativeEvent), std::move(actionCloseEvent),
                    holdOK, holdNegative);
  LocalizingStringManager::Instance().SetLangValue(TextMessage.Get(), MESSAGE_KEY);
}

void PopupGameQuit::OnEventNegative() {
  PopupCommon::OnEventNegative();
  if (GameMain* gm = GameMain::main.Get()) gm->OnEventGameRetry();
}

}  // namespace game
