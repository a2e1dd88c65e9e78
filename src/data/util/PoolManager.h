#pragma once

#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/pool/Pool.h"
#include "engine/pool/PoolManager.h"

namespace game {

// The three named pools board pieces and effects are spawned from.
class PoolManager {
 public:
  static constexpr std::string_view POOL_GAME_BLOCKS = "Blocks";
  static constexpr std::string_view POOL_GAME_EFFECT = "GameEffect";
  static constexpr std::string_view POOL_GAME_PLAYING = "GamePlaying";

  static engine::Pool& PoolGameBlocks() { return engine::Pools::Get(POOL_GAME_BLOCKS); }
  static engine::Pool& PoolGameEffect() { return engine::Pools::Get(POOL_GAME_EFFECT); }
  static engine::Pool& PoolGamePlaying() { return engine::Pools::Get(POOL_GAME_PLAYING); }

  // For code that may run before the pools are set up (or with no running game at all): asking
  // does not create the pool.
  static bool IsEnablePoolGameBlocks() { return Exists(POOL_GAME_BLOCKS); }
  static bool IsEnablePoolGameEffect() { return Exists(POOL_GAME_EFFECT); }

 private:
  static bool Exists(std::string_view name) {
    return engine::Runtime::Installed() != nullptr && engine::PoolManager::Instance().Find(name) != nullptr;
  }
};

}  // namespace game
