#pragma once

#include "engine/core/Entity.h"

namespace game {

// Compares the running version with the one the device store publishes and announces an
// update. No store page is read in this build: Initialize checks nothing and announces nothing.
class MarketVersionChecker : public engine::Component {
 public:
  bool initialized = false;
  void Initialize() { initialized = true; }
};

}  // namespace game
