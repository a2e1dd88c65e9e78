/*
 * Holds the one shared set of hooks, created on the first Get call, and reports which are set.
 */
#include "board/model/MapDataHooks.h"

namespace game {

MapDataHooks& MapDataHooks::Get() {
  static MapDataHooks hooks;
  return hooks;
}

std::vector<std::pair<std::string_view, bool>> MapDataHooks::Entries() const {
  // The conversion to bool only tests for a target; no hook is called.
  return {{"isMapToolScene", static_cast<bool>(isMapToolScene)},
          {"openCommonAlarm", static_cast<bool>(openCommonAlarm)},
          {"mapToolMapDataReset", static_cast<bool>(mapToolMapDataReset)},
          {"mapToolChangeLevel", static_cast<bool>(mapToolChangeLevel)}};
}

}  // namespace game
