#pragma once

#include "engine/time/DateTime.h"
#include "ui/framework/PopupType.h"

namespace game {

// The season wheels' fixed calendar on the device's local clock: which season event runs now,
// its window in the current local year and the popup of its wheel.
class SeasonSpinEventData {
 public:
  enum class SeasonSpinEvent { None = 0, BlackFriday = 1, Christmas = 2, Valentine = 3, Max = 4 };

  // The first event whose window holds the local now, else None.
  static SeasonSpinEvent GetCurrentEvent();
  // The window's first moment and its exclusive end (the day after its last day, 00:00) in the
  // current local year; now for None and Max.
  static engine::DateTime GetPeriodStartDateTime(SeasonSpinEvent e);
  static engine::DateTime GetPeriodEndDateTime(SeasonSpinEvent e);
  // The running event's wheel popup, PopupNone when none runs.
  static PopupType GetCurrentEventPopupType();
  // The resource name of an event's picture ("" for None and Max).
  static const char* Name(SeasonSpinEvent e);
};

}  // namespace game
