#pragma once

#include <cstdint>
#include <string>

#include "data/util/DictEnumKeyGenericVal.h"
#include "engine/core/Entity.h"

namespace game {

// The kinds spawned from the pool "Blocks": chips, special chips, bring-down items, combination
// pieces and creation effects. Per-colour runs follow the chip colour order (red, orange, yellow,
// green, blue, purple), so a colour id is an offset from the run's first kind.
enum class SpawnStringBlockType : std::int32_t {
  SimpleBlockRed = 0,
  SimpleBlockOrange = 1,
  SimpleBlockYellow = 2,
  SimpleBlockGreen = 3,
  SimpleBlockBlue = 4,
  SimpleBlockPurple = 5,
  BombRed = 6,
  BombOrange = 7,
  BombYellow = 8,
  BombGreen = 9,
  BombBlue = 10,
  BombPurple = 11,
  HBombRed = 12,
  HBombOrange = 13,
  HBombYellow = 14,
  HBombGreen = 15,
  HBombBlue = 16,
  HBombPurple = 17,
  VBombRed = 18,
  VBombOrange = 19,
  VBombYellow = 20,
  VBombGreen = 21,
  VBombBlue = 22,
  VBombPurple = 23,
  RainbowBomb = 24,
  RainbowBombUse = 25,
  SmallCandy = 26,
  BringDownObjectHat = 27,
  BringDownObjectBag = 28,
  BringDownObjectShoes = 29,
  SimpleSimpleMixEffect = 30,
  HVBombMixEffect = 31,
  SimpleHBombMixEffect = 32,
  SimpleVBombMixEffect = 33,
  RainbowChipMixEffect = 34,
  RainbowRainbowMixEffect = 35,
  RainbowSimpleMixEffect = 36,
  RainbowHBombMixEffect = 37,
  RainbowVBombMixEffect = 38,
  LargeCandyMixEffect = 39,
  SmallCandyMixEffect = 40,
  SmallCandyHVBombMixEffect = 41,
  SmallCandySimpleBombMixEffect = 42,
  SmallCandyRainbowBombMixEffect = 43,
  CandyAfterMixEffectBomb = 44,
  CandyAfterMixEffectHVBomb = 45,
  Chip2x2Chip2x2MixEffect = 46,
  Chip2x2RainbowMixEffect = 47,
  Chip2x2HBombMixEffect = 48,
  Chip2x2VBombMixEffect = 49,
  Chip2x2SimpleBombMixEffect = 50,
  PlusMoveChipRed = 51,
  PlusMoveChipOrange = 52,
  PlusMoveChipYellow = 53,
  PlusMoveChipGreen = 54,
  PlusMoveChipBlue = 55,
  PlusMoveChipPurple = 56,
  BombMakeRed = 57,
  BombMakeOrange = 58,
  BombMakeYellow = 59,
  BombMakeGreen = 60,
  BombMakeBlue = 61,
  BombMakePurple = 62,
  HBombMakeRed = 63,
  HBombMakeOrange = 64,
  HBombMakeYellow = 65,
  HBombMakeGreen = 66,
  HBombMakeBlue = 67,
  HBombMakePurple = 68,
  VBombMakeRed = 69,
  VBombMakeOrange = 70,
  VBombMakeYellow = 71,
  VBombMakeGreen = 72,
  VBombMakeBlue = 73,
  VBombMakePurple = 74,
  SmallCandyMake = 75,
  RainbowBombMake = 76,
  LargeCandyMake = 77,
  RainbowRainbowMixMake = 78,
  SmallCandyRolling = 79,
  LargeCandyRolling = 80,
  CandyBombRed = 81,
  CandyBombOrange = 82,
  CandyBombYellow = 83,
  CandyBombGreen = 84,
  CandyBombBlue = 85,
  CandyBombPurple = 86,
  OreoCracker = 87,
  NumberChocolate = 88,
  Chip2x2Red = 89,
  Chip2x2Orange = 90,
  Chip2x2Yellow = 91,
  Chip2x2Green = 92,
  Chip2x2Blue = 93,
  Chip2x2Purple = 94,
  Chip2x2MakeRed = 95,
  Chip2x2MakeOrange = 96,
  Chip2x2MakeYellow = 97,
  Chip2x2MakeGreen = 98,
  Chip2x2MakeBlue = 99,
  Chip2x2MakePurple = 100,
};

// Kind to template name for the pool "Blocks". Code names a kind, never a template.
class SpawnStringBlock {
 public:
  // Filled on first use and never changed afterwards. A kind without an entry has no template.
  static const DictEnumKeyGenericVal<std::string>& dicSpawnStringType();

  // "" when the kind has no template.
  static const std::string& Get(SpawnStringBlockType spawnStringType);

  // A fresh or reused instance from the pool "Blocks", at the origin and unparented; nullptr when
  // the kind has no template. The callers place, name and parent it.
  static engine::Entity* GetSpawnBlockObject(SpawnStringBlockType spawnStringType);

  // Colour shortcuts (chipID 0-5) and the bring-down shortcut (blockID 0 hat, 1 bag, 2 shoes). An
  // id outside its range gives nullptr rather than the neighbouring run's kind (a colour 6 bomb
  // would otherwise spawn a red line bomb).
  static engine::Entity* GetSpawnBlockObjectSimpleChip(int chipID);
  static engine::Entity* GetSpawnBlockObjectSimpleBomb(int chipID);
  static engine::Entity* GetSpawnBlockObjectHBomb(int chipID);
  static engine::Entity* GetSpawnBlockObjectVBomb(int chipID);
  static engine::Entity* GetSpawnBlockObjectBringDown(int blockID);
  static engine::Entity* GetSpawnBlockObjectPlusMoveChip(int chipID);
  static engine::Entity* GetSpawnBlockObjectBombMake(int chipID);
  static engine::Entity* GetSpawnBlockObjectHBombMake(int chipID);
  static engine::Entity* GetSpawnBlockObjectVBombMake(int chipID);
  static engine::Entity* GetSpawnBlockObjectChip2x2(int chipID);
  static engine::Entity* GetSpawnBlockObjectChip2x2Make(int chipID);
};

}  // namespace game
