/*
 * Works out from the device's clock which seasonal event is running, keeps a bought flag per event
 * in the player's secure store, and offers the starter pack after a seasonal popup closes. The
 * dates come from a fixed table of windows, turned into moments of the current local year on each
 * call, so the running event follows the clock and is not stored.
 */
#include "economy/shop/PeriodEventData.h"

#include <string>

#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "ui/framework/PopupManager.h"

namespace game {

namespace {

// Both dates are placed in the same year, so a window must not run over New Year: its end would
// come before its start.
struct Window {
  int startMonth, startDay, endMonth, endDay;
};

// The end is the day after the last day, exclusive.
constexpr Window CHRISTMAS{12, 20, 12, 31};
// Open from 00:00 on 12 February through 21 February; at 00:00 on the 22nd it is over.
constexpr Window VALENTINE{2, 12, 2, 22};

const Window* WindowOf(PeriodEvent e) {
  switch (e) {
    case PeriodEvent::Christmas:
      return &CHRISTMAS;
    case PeriodEvent::Valentine:
      return &VALENTINE;
    default:
      return nullptr;
  }
}

engine::DateTime LocalMidnight(int month, int day) {
  const engine::DateTime now = engine::DateTime::Now();
  return engine::DateTime::FromLocal(now.Year(), month, day, 0, 0, 0, now.OffsetMinutes());
}

bool InWindow(PeriodEvent e) {
  const engine::DateTime now = engine::DateTime::Now();
  return PeriodEventData::GetPeriodStartDateTime(e) <= now && now < PeriodEventData::GetPeriodEndDateTime(e);
}

}  // namespace

const char* PeriodEventData::Name(PeriodEvent e) {
  switch (e) {
    case PeriodEvent::Christmas:
      return "Christmas";
    case PeriodEvent::Valentine:
      return "Valentine";
    default:
      return "";
  }
}

PeriodEvent PeriodEventData::GetCurrentPeriodEvent() {
  if (InWindow(PeriodEvent::Christmas)) return PeriodEvent::Christmas;
  if (InWindow(PeriodEvent::Valentine)) return PeriodEvent::Valentine;
  return PeriodEvent::None;
}

engine::DateTime PeriodEventData::GetPeriodStartDateTime(PeriodEvent e) {
  const Window* w = WindowOf(e);
  return w != nullptr ? LocalMidnight(w->startMonth, w->startDay) : engine::DateTime::Now();
}

engine::DateTime PeriodEventData::GetPeriodEndDateTime(PeriodEvent e) {
  const Window* w = WindowOf(e);
  return w != nullptr ? LocalMidnight(w->endMonth, w->endDay) : engine::DateTime::Now();
}

void PeriodEventData::OnEventClosePeriodEventPopup() {
  const PlayerDataManager& player = PlayerDataManager::Instance();
  // A player with PayCount 0 at level 50 gets the popup; level 49, or one earlier payment, does
  // not.
  if (player.PayCount != 0 || player.CurrentLevelNo < STARTER_PACK_LEVEL) return;
  PopupManager::Instance().Open(PopupType::PopupStarterPack, true, {}, {}, {}, false, false, false, false, false, true);
}

bool PeriodEventData::AlreadyBuyPeriodEventPack(PeriodEvent e) {
  // Christmas is kept under "BuyPackageChristmas". The key is built from Name, so renaming an
  // event there would lose the flags already stored.
  return PlayerStores::Current().Secure().GetBool(std::string(KEY_BUY_PACKAGE) + Name(e), false);
}

void PeriodEventData::SetBuyPeriodEventPack(PeriodEvent e) {
  PlayerStores::Current().Secure().SetBool(std::string(KEY_BUY_PACKAGE) + Name(e), true);
}

}  // namespace game
