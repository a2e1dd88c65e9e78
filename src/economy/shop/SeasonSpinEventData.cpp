/*
 * Checks the local clock against three fixed yearly windows to tell which season event is running.
 * WindowOf links an event to its dates, and LocalMidnight turns a date into a moment in the
 * current local year. The queries join the two with a fresh reading of the clock, so no state is
 * kept between calls.
 */
#include "economy/shop/SeasonSpinEventData.h"

namespace game {

namespace {

using Event = SeasonSpinEventData::SeasonSpinEvent;

// Carries no year, so a window has to start and end within one calendar year; one across New Year
// would end before it starts.
struct Window {
  int startMonth, startDay, endMonth, endDay;
};

// Each end is the day after the window's last day, exclusive.
constexpr Window BLACK_FRIDAY{11, 27, 12, 5};
constexpr Window CHRISTMAS{12, 21, 12, 30};
constexpr Window VALENTINE{2, 12, 2, 22};

// None and Max have no window and give null, on which the two period getters fall back to now.
const Window* WindowOf(Event e) {
  switch (e) {
    case Event::BlackFriday:
      return &BLACK_FRIDAY;
    case Event::Christmas:
      return &CHRISTMAS;
    case Event::Valentine:
      return &VALENTINE;
    case Event::None:
    case Event::Max:
      break;
  }
  return nullptr;
}

engine::DateTime LocalMidnight(const engine::DateTime& now, int month, int day) {
  return engine::DateTime::FromLocal(now.Year(), month, day, 0, 0, 0, now.OffsetMinutes());
}

}  // namespace

SeasonSpinEventData::SeasonSpinEvent SeasonSpinEventData::GetCurrentEvent() {
  const engine::DateTime now = engine::DateTime::Now();
  for (Event e : {Event::BlackFriday, Event::Christmas, Event::Valentine}) {
    // Dereferenced without a check because the three events listed above have windows; an event
    // added to the list needs its case in WindowOf too.
    const Window& w = *WindowOf(e);
    // The end is exclusive: Christmas still runs on 29 December at 23:59 and is over on the 30th
    // at 00:00.
    if (LocalMidnight(now, w.startMonth, w.startDay) <= now && now < LocalMidnight(now, w.endMonth, w.endDay)) {
      return e;
    }
  }
  return Event::None;
}

engine::DateTime SeasonSpinEventData::GetPeriodStartDateTime(SeasonSpinEvent e) {
  const engine::DateTime now = engine::DateTime::Now();
  const Window* w = WindowOf(e);
  return w != nullptr ? LocalMidnight(now, w->startMonth, w->startDay) : now;
}

engine::DateTime SeasonSpinEventData::GetPeriodEndDateTime(SeasonSpinEvent e) {
  const engine::DateTime now = engine::DateTime::Now();
  const Window* w = WindowOf(e);
  return w != nullptr ? LocalMidnight(now, w->endMonth, w->endDay) : now;
}

PopupType SeasonSpinEventData::GetCurrentEventPopupType() {
  switch (GetCurrentEvent()) {
    case Event::BlackFriday:
      return PopupType::PopupSeansonSpinEventBlackFriday;
    case Event::Christmas:
      return PopupType::PopupSeansonSpinEventChristmas;
    case Event::Valentine:
      return PopupType::PopupSeansonSpinEventValentine;
    case Event::None:
    case Event::Max:
      break;
  }
  return PopupType::PopupNone;
}

const char* SeasonSpinEventData::Name(SeasonSpinEvent e) {
  switch (e) {
    case Event::BlackFriday:
      return "BlackFriday";
    case Event::Christmas:
      return "Christmas";
    case Event::Valentine:
      return "Valentine";
    case Event::None:
    case Event::Max:
      break;
  }
  return "";
}

}  // namespace game
