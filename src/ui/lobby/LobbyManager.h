#pragma once

#include <string_view>

#include "data/util/MonoSingleton.h"

namespace game {

// The lobby's shared manager: records the version first installed and starts the current
// level directly.
class LobbyManager : public MonoSingleton<LobbyManager> {
 public:
  static constexpr std::string_view KEY_FIRST_INSTALLED_VERSION = "FirstInstalledVersion";

  // The last level left the game scene lost or quit (the map's focus reads it).
  static inline bool afterFailed = false;

  // The current level's game scene, without the game start popup.
  void OnPressStartLevel();
  // The table loader's notice that newer level tables arrived. It does nothing: the loader itself
  // opens the next level and announces the new levels once the lobby shows.
  void OnEventRecvLevelData() {}

 protected:
  void OnStart() override;
};

}  // namespace game
