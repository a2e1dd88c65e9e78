#pragma once

#include <cstdint>

namespace game {

// The level's goal kind (the level record's `game_mode`). Analytics sends the enumerator names
// as they are written, so the names must not change.
enum class GoalTarget : std::int32_t {
  NotAssign = -1,
  Score = 0,
  BringDown = 1,
  Lurivan = 2,
  RescueVS = 3,
  RescueMouse = 4,
  RescueGingerMan = 5,
  BonusRoulette = 6,
  BonusScore = 7,
  Jelly = 8,
  Digging = 9,
  CollectCracker = 10,
  Max = 11,
};

}  // namespace game
