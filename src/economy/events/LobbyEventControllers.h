#pragma once

#include <vector>

#include "data/server/ResPackets.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

// The lobby's bridges to the live events. No live event runs in this build, so each answers
// that nothing is on: no window is copied, no alert popup is queued, no icon is built.

// Copies each live event's window from the server's event table into the player's event state.
class ControllerFirstLobby {
 public:
  ControllerFirstLobby() { Refresh(); }
  void Refresh() {}
};

// Checks the party-time, Halloween and Saint Patrick alert rules and queues their lobby alerts.
class ControllerLobbyAlertPoup {
 public:
  ControllerLobbyAlertPoup() { Refresh(); }
  void Refresh() {}
};

// One lobby icon per active timed event under the parent; Tick refreshes their remaining times.
class ControllerLobbyIcon {
 public:
  explicit ControllerLobbyIcon(engine::RectTransform* parent) : parent_(parent) {}
  void Tick() {}
  engine::RectTransform* Parent() const { return parent_; }

 private:
  engine::RectTransform* parent_;
};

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
