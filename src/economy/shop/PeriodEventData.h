#pragma once

#include "engine/time/DateTime.h"

namespace game {

enum class PeriodEvent { None = 0, Christmas = 1, Valentine = 2, Max = 3 };

// The seasonal packs' calendar on the device's local clock, their bought flags, and the
// starter-pack follow-up when a pack popup closes. Nothing opens a pack by itself: the automatic
// check answers false, so each caller goes on with its own chain.
class PeriodEventData {
 public:
  static constexpr const char* KEY_BUY_PACKAGE = "BuyPackage";
  // The level from which a never-paying player is offered the starter pack after a pack closes.
  static constexpr int STARTER_PACK_LEVEL = 50;

  static PeriodEvent GetCurrentPeriodEvent();
  // The window's first moment and its exclusive end in the current local year; now for None or
  // Max.
  static engine::DateTime GetPeriodStartDateTime(PeriodEvent e);
  static engine::DateTime GetPeriodEndDateTime(PeriodEvent e);
  static bool CheckAndOpenPopup() { return false; }
  static void OnEventClosePeriodEventPopup();
  static bool AlreadyBuyPeriodEventPack(PeriodEvent e);
  static void SetBuyPeriodEventPack(PeriodEvent e);
  // "Christmas", "Valentine"; "" otherwise.
  static const char* Name(PeriodEvent e);
};

}  // namespace game
