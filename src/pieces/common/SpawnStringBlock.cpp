/*
 * Maps each kind of the pool "Blocks" to a template name and spawns pieces by that name. MakeTable
 * fills the table once, composing per-colour names from a prefix and a colour letter and taking
 * the rest whole. The colour and bring-down shortcuts go through SpawnOffset, which checks the id
 * and adds it to the first kind of a run; GetSpawnBlockObject then looks up the name and asks the
 * pool. PieceTemplates.cpp walks the same table to register the builders, so an entry here decides
 * both what can be spawned and what gets built.
 */
#include "pieces/common/SpawnStringBlock.h"

#include <array>
#include <string_view>

#include "data/util/PoolManager.h"
#include "pieces/common/PieceSpawn.h"

namespace game {

namespace {

// The position is the offset from a run's red kind, so this order has to match the enum's colour
// order. Swapping two letters would hand one colour the other's template.
constexpr std::array<std::string_view, 6> COLOUR_LETTERS{"R", "O", "Y", "G", "B", "P"};

// Names six consecutive keys, so first must be the red kind of a full run. BombRed (6) with
// "EffBomb" gives 6 "EffBombR" up to 11 "EffBombP".
void AddColourRun(DictEnumKeyGenericVal<std::string>& table, SpawnStringBlockType first, std::string_view prefix) {
  const auto base = static_cast<std::int32_t>(first);
  for (std::int32_t c = 0; c < 6; ++c) {
    table.Add(base + c, std::string(prefix) + std::string(COLOUR_LETTERS[static_cast<std::size_t>(c)]));
  }
}

void AddOwnName(DictEnumKeyGenericVal<std::string>& table, SpawnStringBlockType kind, const char* name) {
  table.Add(kind, std::string(name));
}

DictEnumKeyGenericVal<std::string> MakeTable() {
  using K = SpawnStringBlockType;
  DictEnumKeyGenericVal<std::string> t;
  // These four runs fill keys 0 to 23 without a gap. Key 15 is HBombRed (12) plus 3, so it becomes
  // "EffHBombG".
  AddColourRun(t, K::SimpleBlockRed, "EffSimple");
  AddColourRun(t, K::BombRed, "EffBomb");
  AddColourRun(t, K::HBombRed, "EffHBomb");
  AddColourRun(t, K::VBombRed, "EffVBomb");
  AddOwnName(t, K::RainbowBomb, "EffRainbow");
  // Has its own name, and so its own template, although BlockPlan gives both rainbow kinds the
  // same picture.
  AddOwnName(t, K::RainbowBombUse, "EffRainbowUse");
  // SmallCandy (26) stays without a template: no part of the game makes small candies.
  AddOwnName(t, K::BringDownObjectHat, "BringDownObjectHat");
  // Hat, bag and shoes must keep consecutive values (27 to 29), because the bring-down shortcut
  // reaches them by adding blockID.
  AddOwnName(t, K::BringDownObjectBag, "BringDownObjectBag");
  AddOwnName(t, K::BringDownObjectShoes, "BringDownObjectShoes");
  AddOwnName(t, K::SimpleSimpleMixEffect, "SimpleSimpleMixEffect");
  AddOwnName(t, K::HVBombMixEffect, "HVBombMixEffect");
  AddOwnName(t, K::SimpleHBombMixEffect, "SimpleHBombMixEffect");
  AddOwnName(t, K::SimpleVBombMixEffect, "SimpleVBombMixEffect");
  AddOwnName(t, K::RainbowChipMixEffect, "RainbowChipMixEffect");
  AddOwnName(t, K::RainbowRainbowMixEffect, "RainbowRainbowMixEffect");
  AddOwnName(t, K::RainbowSimpleMixEffect, "RainbowSimpleMixEffect");
  AddOwnName(t, K::RainbowHBombMixEffect, "RainbowHBombMixEffect");
  AddOwnName(t, K::RainbowVBombMixEffect, "RainbowVBombMixEffect");
  AddOwnName(t, K::Chip2x2Chip2x2MixEffect, "Chip2x2Chip2x2MixEffect");
  AddOwnName(t, K::Chip2x2RainbowMixEffect, "Chip2x2RainbowMixEffect");
  AddOwnName(t, K::Chip2x2HBombMixEffect, "Chip2x2HBombMixEffect");
  AddOwnName(t, K::Chip2x2VBombMixEffect, "Chip2x2VBombMixEffect");
  AddOwnName(t, K::Chip2x2SimpleBombMixEffect, "Chip2x2SimpleBombMixEffect");
  // The plus-move chip factory asks for these; without a template its chips could not appear.
  AddColourRun(t, K::PlusMoveChipRed, "EffPlusMove");
  // The Make prefixes keep creation effects apart from the chips: "EffBombMakeR" beside
  // "EffBombR". If two kinds shared a name, AllPlans would keep only the look of the first.
  AddColourRun(t, K::BombMakeRed, "EffBombMake");
  AddColourRun(t, K::HBombMakeRed, "EffHBombMake");
  AddColourRun(t, K::VBombMakeRed, "EffVBombMake");
  AddOwnName(t, K::RainbowBombMake, "EffRainbowMake");
  AddOwnName(t, K::RainbowRainbowMixMake, "EffRainbowRainbowMixMake");
  // Asked for by the cracker chip factory and the number chocolate block: a cracker goal or a
  // number chocolate chain would otherwise wait for pieces that never come.
  AddOwnName(t, K::OreoCracker, "OreoCracker");
  AddOwnName(t, K::NumberChocolate, "NumberChocolate");
  AddColourRun(t, K::Chip2x2Red, "Eff2x2");
  AddColourRun(t, K::Chip2x2MakeRed, "Eff2x2Make");
  return t;
}

// The range check comes before the addition because the sum alone can't tell a wrong id: blockID 3
// would give 27 + 3 = 30, a combination piece. A valid id such as 4 on VBombMakeRed gives 69 + 4 =
// 73, "EffVBombMakeB".
engine::Entity* SpawnOffset(SpawnStringBlockType first, int id, int count) {
  if (id < 0 || id >= count) return nullptr;
  return SpawnStringBlock::GetSpawnBlockObject(static_cast<SpawnStringBlockType>(static_cast<int>(first) + id));
}

}  // namespace

// Built inside the function, so the table is ready even for a caller that runs during static
// initialisation, and the returned reference stays valid afterwards.
const DictEnumKeyGenericVal<std::string>& SpawnStringBlock::dicSpawnStringType() {
  static const DictEnumKeyGenericVal<std::string> table = MakeTable();
  return table;
}

// Returns a reference, so the empty fallback has to be static too; a local string would be gone
// before the caller read it.
const std::string& SpawnStringBlock::Get(SpawnStringBlockType spawnStringType) {
  static const std::string none;
  const std::string* name = dicSpawnStringType().Find(spawnStringType);
  return name != nullptr ? *name : none;
}

// The shortcuts all end here. A kind without a name stops before the pool is asked, so callers
// must be ready for nullptr.
engine::Entity* SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType spawnStringType) {
  const std::string& name = Get(spawnStringType);
  if (name.empty()) return nullptr;
  return SpawnPieceFromPool(PoolManager::PoolGameBlocks(), name);
}

engine::Entity* SpawnStringBlock::GetSpawnBlockObjectSimpleChip(int chipID) {
  return SpawnOffset(SpawnStringBlockType::SimpleBlockRed, chipID, 6);
}
engine::Entity* SpawnStringBlock::GetSpawnBlockObjectSimpleBomb(int chipID) {
  return SpawnOffset(SpawnStringBlockType::BombRed, chipID, 6);
}
engine::Entity* SpawnStringBlock::GetSpawnBlockObjectHBomb(int chipID) {
  return SpawnOffset(SpawnStringBlockType::HBombRed, chipID, 6);
}
engine::Entity* SpawnStringBlock::GetSpawnBlockObjectVBomb(int chipID) {
  return SpawnOffset(SpawnStringBlockType::VBombRed, chipID, 6);
}
engine::Entity* SpawnStringBlock::GetSpawnBlockObjectBringDown(int blockID) {
  return SpawnOffset(SpawnStringBlockType::BringDownObjectHat, blockID, 3);
}
engine::Entity* SpawnStringBlock::GetSpawnBlockObjectPlusMoveChip(int chipID) {
  return SpawnOffset(SpawnStringBlockType::PlusMoveChipRed, chipID, 6);
}
engine::Entity* SpawnStringBlock::GetSpawnBlockObjectBombMake(int chipID) {
  return SpawnOffset(SpawnStringBlockType::BombMakeRed, chipID, 6);
}
engine::Entity* SpawnStringBlock::GetSpawnBlockObjectHBombMake(int chipID) {
  return SpawnOffset(SpawnStringBlockType::HBombMakeRed, chipID, 6);
}
engine::Entity* SpawnStringBlock::GetSpawnBlockObjectVBombMake(int chipID) {
  return SpawnOffset(SpawnStringBlockType::VBombMakeRed, chipID, 6);
}
engine::Entity* SpawnStringBlock::GetSpawnBlockObjectChip2x2(int chipID) {
  return SpawnOffset(SpawnStringBlockType::Chip2x2Red, chipID, 6);
}
engine::Entity* SpawnStringBlock::GetSpawnBlockObjectChip2x2Make(int chipID) {
  return SpawnOffset(SpawnStringBlockType::Chip2x2MakeRed, chipID, 6);
}

}  // namespace game
