/*
 * Turns a kind into a template name and the name into an entity taken from the game-playing pool.
 * The table is built on the first lookup and shared by later ones, and a failed lookup travels as
 * an empty name until the spawn call turns it into a null pointer.
 */
#include "pieces/common/SpawnStringGamePlaying.h"

#include "data/util/PoolManager.h"
#include "pieces/common/PieceSpawn.h"

namespace game {

namespace {

// A new kind needs a line here as well as in the enumeration; without one it resolves to the empty
// name and spawns nothing.
DictEnumKeyGenericVal<std::string> MakeTable() {
  using K = SpawnStringGamePlayingType;
  DictEnumKeyGenericVal<std::string> t;
  t.Add(K::MovableBoardEffect, std::string("Eff_board_light_04"));
  t.Add(K::BossCursorAppear, std::string("Eff_Boss_stick_appear"));
  t.Add(K::BossCursor, std::string("Eff_Boss_stick"));
  t.Add(K::BossAttack, std::string("Eff_witch_hit"));
  t.Add(K::CrowMove, std::string("Eff_Crow_move"));
  t.Add(K::CrowBeAttacked, std::string("Eff_Crow_attack"));
  t.Add(K::CrowRemove, std::string("Eff_Crow_remove"));
  t.Add(K::MagicalCrowMove, std::string("Eff_MC_move"));
  t.Add(K::MagicalCrowBeAttacked, std::string("Eff_MC_attack"));
  t.Add(K::MagicalCrowRemove, std::string("Eff_MC_remove"));
  t.Add(K::MagicalCrowAttack, std::string("Eff_MC_hit"));
  t.Add(K::MagicalCrowAttackedBlock, std::string("Eff_MC_magic"));
  t.Add(K::EffectDiggingCollect, std::string("Effect_Digging_Collect"));
  t.Add(K::EffectDiggingCollectTreasureG1, std::string("Effect_Digging_Collect_Treasure_G1"));
  t.Add(K::EffectDiggingCollectTreasureG2, std::string("Effect_Digging_Collect_Treasure_G2"));
  t.Add(K::EffectDiggingCollectTreasureG3, std::string("Effect_Digging_Collect_Treasure_G3"));
  t.Add(K::PocketCollect, std::string("Obstacle_Pocket_collect_02"));
  return t;
}

}  // namespace

const DictEnumKeyGenericVal<std::string>& SpawnStringGamePlaying::dicSpawnStringType() {
  static const DictEnumKeyGenericVal<std::string> table = MakeTable();
  return table;
}

const std::string& SpawnStringGamePlaying::Get(SpawnStringGamePlayingType spawnStringType) {
  // Static because the function returns a reference, which must stay valid after the call when no
  // entry is found.
  static const std::string none;
  const std::string* name = dicSpawnStringType().Find(spawnStringType);
  return name != nullptr ? *name : none;
}

engine::Entity* SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType spawnStringType) {
  const std::string& name = Get(spawnStringType);
  // Stops before the pool is asked for a template with no name.
  if (name.empty()) return nullptr;
  return SpawnPieceFromPool(PoolManager::PoolGamePlaying(), name);
}

}  // namespace game
