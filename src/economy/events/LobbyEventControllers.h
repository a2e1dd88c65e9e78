#pragma once

#include <vector>

#include "data/server/ResPackets.h"
#include "economy/events/ControllerFirstLobby.h"
#include "economy/events/ControllerLobbyAlertPoup.h"
#include "economy/events/ControllerLobbyIcon.h"

namespace game {

// The running season event of the spin wheel; none runs. The wheel's reward rows are kept for
// the wheel.
class SeasonSpinEventData {
 public:
  enum class SeasonSpinEvent { None = 0, BlackFriday = 1, Christmas = 2, Valentine = 3 };
  static inline std::vector<PacketDataSpecEventReward> rewards;
  static SeasonSpinEvent GetCurrentEvent() { return SeasonSpinEvent::None; }
  static void LoadEventReward(const std::vector<PacketDataSpecEventReward>& rows) { rewards = rows; }
  // The resource name of an event's lobby image ("" for None).
  static const char* Name(SeasonSpinEvent e) {
    switch (e) {
      case SeasonSpinEvent::BlackFriday:
        return "BlackFriday";
      case SeasonSpinEvent::Christmas:
        return "Christmas";
      case SeasonSpinEvent::Valentine:
        return "Valentine";
      case SeasonSpinEvent::None:
        break;
    }
    return "";
  }
};

}  // namespace game
