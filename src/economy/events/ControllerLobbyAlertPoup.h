#pragma once

namespace game {

// Queues the live events' alert popups: party time's info once a run, each slot machine while
// its daily free spin waits in the lobby or every tenth level after a clear.
class ControllerLobbyAlertPoup {
 public:
  ControllerLobbyAlertPoup() { Refresh(); }
  void Refresh() {
    CheckPartyTimeAlertPoup();
    CheckHalloweenPopup();
    CheckSaintPopup();
  }
  void CheckPartyTimeAlertPoup();
  void CheckHalloweenPopup();
  void CheckSaintPopup();
};

}  // namespace game
