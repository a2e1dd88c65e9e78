/*
 * Keeps the one clock pointer behind WallClock::Current, which falls back to a static system
 * clock, and works out the device's local UTC offset.
 */
#include "engine/time/WallClock.h"

#include <ctime>

namespace engine {

namespace {
SystemWallClock g_system;
WallClock* g_current = &g_system;
}  // namespace

WallClock& WallClock::Current() { return *g_current; }
void WallClock::Install(WallClock* clock) { g_current = clock ? clock : &g_system; }

std::chrono::minutes SystemWallClock::UtcOffset() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff counts seconds east of UTC, so 19800 gives 330 minutes.
  return std::chrono::minutes(local.tm_gmtoff / 60);
}

}  // namespace engine
