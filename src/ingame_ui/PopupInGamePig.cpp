#include "ingame_ui/PopupInGamePig.h"

#include <algorithm>
#include <string>

#include "data/player/PlayerDataManager.h"

namespace game {

void PopupInGamePig::Init(int addedCoin, int coinBefore) {
  getCoin = addedCoin;
  preCoin = coinBefore;
  SetText({}, GainText(addedCoin, coinBefore));
}

std::string PopupInGamePig::GainText(int addedCoin, int coinBefore) {
  // The gain is counted before the cap; a bank that is or becomes full says so instead of a count
  // that stands still.
  const int after = std::min(PlayerDataManager::MAX_PIG_COIN, coinBefore + addedCoin);
  const std::string gain = "+" + std::to_string(addedCoin) + " coins in the piggy bank\n";
  if (coinBefore >= PlayerDataManager::MAX_PIG_COIN) return gain + "FULL";
  return gain + std::to_string(coinBefore) + " -> " +
         (after >= PlayerDataManager::MAX_PIG_COIN ? std::string("FULL") : std::to_string(after));
}

}  // namespace game
