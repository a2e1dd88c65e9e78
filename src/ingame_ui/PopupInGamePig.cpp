#include "ingame_ui/PopupInGamePig.h"

#include <algorithm>
#include <string>

#include "data/player/PlayerDataManager.h"

namespace game {

void PopupInGamePig::Init(int addedCoin, int coinBefore) {
  getCoin = addedCoin;
  preCoin = coinBefore;
  SetText({}, "+" + std::to_string(addedCoin) + " coins in the piggy bank\n" + std::to_string(coinBefore) + " -> " +
                  std::to_string(std::min(PlayerDataManager::MAX_PIG_COIN, coinBefore + addedCoin)));
}

}  // namespace game
