/*
 * Shows the player's piggy-bank coins as a number and as one of two pig faces, read anew when the
 * icon is enabled; a press opens the piggy-bank popup.
 */
#include "economy/events/IconPig.h"

#include <string>

#include "data/player/PlayerDataManager.h"
#include "engine/ui/Text.h"
#include "ui/framework/PopupManager.h"

namespace game {

void IconPig::OnEnable() { SetCoin(); }

void IconPig::SetCoin() {
  const int coins = PlayerDataManager::Instance()._pigCoin;
  for (const engine::Ref<engine::Entity>& pig : _goPig) {
    if (engine::Entity* e = pig.Get()) e->SetActive(false);
  }
  // With both faces hidden, one is shown: 299 coins pick face 0, 300 pick face 1.
  if (engine::Entity* e = _goPig[coins >= FULL_COINS ? 1 : 0].Get()) e->SetActive(true);
  if (engine::Text* t = _currentCoin.Get()) t->text = std::to_string(coins);
}

void IconPig::OnActivePopup() { PopupManager::Instance().Open(PopupType::PopupPiggyBank); }

}  // namespace game
