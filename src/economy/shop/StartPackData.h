#pragma once

#include <string>

#include "data/player/PlayerDataHooks.h"

namespace game {

// The player's starter-pack window. The pack's sale is not on in this build: its window never
// opens, so nothing offers it.
class StartPackData final : public PlayerTimedState {
 public:
  int IsBuy = 0;
  std::string OpenTime;
  int RemainTime = 0;

  bool IsOpenStartPackTime() const { return false; }
  bool IsFirstOpen() const { return false; }
  void FirstOpen() {}
};

}  // namespace game
