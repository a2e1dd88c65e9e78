#pragma once

#include <string>

#include "data/player/PlayerDataHooks.h"

namespace game {

// A timed offer window kept in the player data's list of timed objects, which ticks every
// member every 0.1 s.
class AbstractTimeData : public PlayerTimedState {
 public:
  // When the window opened, as written in the settings; "" when it never opened.
  std::string OpenTime;
  // Seconds left in the window; negative once it has passed.
  double RemainTime = 0;

  virtual void FirstOpen() = 0;
  virtual void Clear() = 0;
  virtual bool IsFirstOpen() const = 0;
};

}  // namespace game
