#pragma once

namespace game {

// Copies each live event's window from its server settings into the player's event state and
// switches the event on or off; the lobby and the level flow refresh it before a level starts.
class ControllerFirstLobby {
 public:
  ControllerFirstLobby() { Refresh(); }
  void Refresh() {
    SetTimeData();
    SetLobbyEventOn();
  }
  void SetTimeData();
  void SetLobbyEventOn();
  void Destroy() {}
};

}  // namespace game
