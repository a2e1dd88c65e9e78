#pragma once

#include <cstdint>
#include <string>

#include "data/util/DictEnumKeyGenericVal.h"
#include "engine/core/Entity.h"

namespace game {

// The kinds spawned from the pool "GamePlaying": board-edge glow, boss, crow and magical-crow,
// digging and pocket effects. That pool is not emptied with the board.
enum class SpawnStringGamePlayingType : std::int32_t {
  MovableBoardEffect = 0,
  BossCursorAppear = 1,
  BossCursor = 2,
  BossAttack = 3,
  CrowMove = 4,
  CrowBeAttacked = 5,
  CrowRemove = 6,
  MagicalCrowMove = 7,
  MagicalCrowBeAttacked = 8,
  MagicalCrowRemove = 9,
  MagicalCrowAttack = 10,
  MagicalCrowAttackedBlock = 11,
  EffectDiggingCollect = 12,
  EffectDiggingCollectTreasureG1 = 13,
  EffectDiggingCollectTreasureG2 = 14,
  EffectDiggingCollectTreasureG3 = 15,
  PocketCollect = 16,
};

// Kind to template name for the pool "GamePlaying"; every kind has one.
class SpawnStringGamePlaying {
 public:
  static const DictEnumKeyGenericVal<std::string>& dicSpawnStringType();

  // "" for a value outside the enumeration.
  static const std::string& Get(SpawnStringGamePlayingType spawnStringType);

  // A fresh or reused instance from the pool "GamePlaying", at the origin and unparented.
  static engine::Entity* GetSpawnObject(SpawnStringGamePlayingType spawnStringType);
};

}  // namespace game
