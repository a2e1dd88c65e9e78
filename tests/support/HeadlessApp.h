#pragma once

#include <cstdint>

#include "engine/app/App.h"

namespace test {

// A headless app of the game's portrait size whose settings live in the process only, so a test
// never reads or writes a player's saved data.
inline engine::AppConfig HeadlessGameConfig(std::uint64_t seed = 1) {
  engine::AppConfig config = engine::AppConfig::Headless(720, 1280);
  config.memorySettings = true;
  config.seed = seed;
  return config;
}

}  // namespace test
