#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/server/ResPackets.h"
#include "engine/codec/Json.h"

namespace game {

// What the server tables and the start-up loader ask of layers above the data layer: the level
// model takes the level and sub-board rows, the live events take their options and rows, and the
// scenes, popups, analytics and social login serve the start-up. The game's installation
// (InstallGameServices) fills every entry whose target exists; an entry marked "Waiting for"
// names the class it will call once that exists. An empty entry is skipped, which is what
// happens whenever the object it would reach is absent.
struct ServerDataHooks {
  using Options = std::map<std::string, std::string, std::less<>>;

  // The level record stores: the rows exactly as the server or the cache file gave them.
  std::function<void(const std::vector<engine::Json>& rows)> receiveServerGameData;
  std::function<void(const std::vector<engine::Json>& rows)> receiveServerMapData;

  // The live events' registry.
  std::function<void(const Options& options)> loadEventOptions;
  std::function<void(const std::vector<PacketDataSpecEvent>& rows)> loadSeasonEvent;
  std::function<void(const std::vector<PacketDataSpecEventReward>& rows)> loadSeasonEventReward;

  // Scenes and popups.
  std::function<bool()> isLobbyScene;
  std::function<bool()> isLoadingScene;
  // The first scene becomes the scene manager's current scene, of the first-load kind.
  std::function<void()> setFirstLoadScene;
  // The lobby, with the colour fade.
  std::function<void()> loadLobbyScene;
  // Removes the current scene and loads the lobby again without a transition.
  std::function<void()> reloadLobbyScene;
  std::function<void()> closeAllPopups;
  std::function<void()> showLoading;
  std::function<void()> hideLoading;
  std::function<void()> hideCoinBar;
  std::function<void()> onEventRecvLevelData;
  // The interface manager's request for a fresh lobby after a long resume; reading clears it.
  std::function<bool()> takeRefreshLobby;
  // The common information popup with these texts; `onClose` is its close and its OK action.
  std::function<void(const std::string& title, const std::string& message, std::function<void()> onClose)>
      openInfoPopup;

  // Analytics and the social login.
  std::function<void()> sendDailyPlayerStatus;
  std::function<bool()> isSocialLogin;
  // The interface's button sound.
  std::function<void()> playButtonClick;

  static ServerDataHooks& Get();
  // Every entry by name with whether it is set, in declaration order.
  std::vector<std::pair<std::string_view, bool>> Entries() const;
  void Clear() { *this = ServerDataHooks{}; }
};

}  // namespace game
