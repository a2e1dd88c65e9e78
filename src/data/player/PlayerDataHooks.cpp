/*
 * Holds the one shared set of callbacks through which the player data reaches higher layers, and
 * lists which of them are set. Installation and callers both go through Get, so an entry assigned
 * once is seen by later calls.
 */
#include "data/player/PlayerDataHooks.h"

namespace game {

PlayerDataHooks& PlayerDataHooks::Get() {
  static PlayerDataHooks hooks;
  return hooks;
}

std::vector<std::pair<std::string_view, bool>> PlayerDataHooks::Entries() const {
  // A std::function converts to true when it holds a target, so this tests the entries without
  // calling them. A new entry in the struct needs a row here too.
  return {{"sendInGameItemEarned", static_cast<bool>(sendInGameItemEarned)},
          {"sendCoinEarned", static_cast<bool>(sendCoinEarned)},
          {"sendAbTest", static_cast<bool>(sendAbTest)},
          {"initBiUser", static_cast<bool>(initBiUser)},
          {"reportBiProgress", static_cast<bool>(reportBiProgress)},
          {"sendRetention", static_cast<bool>(sendRetention)},
          {"setSelectedInterstitialCountryAD", static_cast<bool>(setSelectedInterstitialCountryAD)},
          {"setHoldOnUpdateCoin", static_cast<bool>(setHoldOnUpdateCoin)},
          {"updateInGameBoosterCounts", static_cast<bool>(updateInGameBoosterCounts)},
          {"isGameScene", static_cast<bool>(isGameScene)},
          {"isMapToolScene", static_cast<bool>(isMapToolScene)},
          {"accessToken", static_cast<bool>(accessToken)},
          {"isSeasonSpinEventRunning", static_cast<bool>(isSeasonSpinEventRunning)},
          {"makeStarterPackTimer", static_cast<bool>(makeStarterPackTimer)},
          {"makeOfferData", static_cast<bool>(makeOfferData)},
          {"makeEventStateRegistry", static_cast<bool>(makeEventStateRegistry)}};
}

}  // namespace game
