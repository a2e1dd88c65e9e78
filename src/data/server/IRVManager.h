#pragma once

#include <cstdint>

#include "data/util/MonoSingleton.h"

namespace game {

// Network reachability as the game reads it: 0 offline, 1 verification pending, 2 error,
// 3 mismatch, 4 verified. Every state but 0 counts as online.
class IRVManager : public MonoSingleton<IRVManager> {
 public:
  std::int32_t CurrentNetStatus() const;
  bool IsOnline() const { return CurrentNetStatus() != 0; }
};

}  // namespace game
