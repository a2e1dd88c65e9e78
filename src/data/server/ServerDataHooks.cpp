/*
 * Keeps the one shared set of callbacks through which the data layer reaches the layers above it,
 * and reports which of them are set. Callers fetch the shared object, test an entry and then call
 * it, so a table load reaches only the targets installed before it.
 */
#include "data/server/ServerDataHooks.h"

namespace game {

ServerDataHooks& ServerDataHooks::Get() {
  // Built on the first call with every entry empty, and the same object for all callers
  // afterwards.
  static ServerDataHooks hooks;
  return hooks;
}

std::vector<std::pair<std::string_view, bool>> ServerDataHooks::Entries() const {
  // The flags are a snapshot, so an entry set later needs a new call. A new hook has to be added
  // here by hand.
  return {{"receiveServerGameData", static_cast<bool>(receiveServerGameData)},
          {"receiveServerMapData", static_cast<bool>(receiveServerMapData)},
          {"loadEventOptions", static_cast<bool>(loadEventOptions)},
          {"loadSeasonEvent", static_cast<bool>(loadSeasonEvent)},
          {"loadSeasonEventReward", static_cast<bool>(loadSeasonEventReward)},
          {"isLobbyScene", static_cast<bool>(isLobbyScene)},
          {"isLoadingScene", static_cast<bool>(isLoadingScene)},
          {"setFirstLoadScene", static_cast<bool>(setFirstLoadScene)},
          {"loadLobbyScene", static_cast<bool>(loadLobbyScene)},
          {"reloadLobbyScene", static_cast<bool>(reloadLobbyScene)},
          {"closeAllPopups", static_cast<bool>(closeAllPopups)},
          {"showLoading", static_cast<bool>(showLoading)},
          {"hideLoading", static_cast<bool>(hideLoading)},
          {"hideCoinBar", static_cast<bool>(hideCoinBar)},
          {"onEventRecvLevelData", static_cast<bool>(onEventRecvLevelData)},
          {"takeRefreshLobby", static_cast<bool>(takeRefreshLobby)},
          {"openInfoPopup", static_cast<bool>(openInfoPopup)},
          {"sendDailyPlayerStatus", static_cast<bool>(sendDailyPlayerStatus)},
          {"isSocialLogin", static_cast<bool>(isSocialLogin)},
          {"playButtonClick", static_cast<bool>(playButtonClick)}};
}

}  // namespace game
