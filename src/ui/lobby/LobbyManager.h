#pragma once

#include "data/util/MonoSingleton.h"

namespace game {

// The lobby's shared manager.
class LobbyManager : public MonoSingleton<LobbyManager> {
 public:
  // The last level left the game scene lost or quit (the map's focus reads it).
  static inline bool afterFailed = false;

  // The table loader's notice that newer level tables arrived. It does nothing: the loader itself
  // opens the next level and announces the new levels once the lobby shows.
  void OnEventRecvLevelData() {}
};

}  // namespace game
