/*
 * Numbers the effects that come from one object pool and declares the way from such a number to a
 * spawned entity. A caller either passes a kind directly or uses a colour shortcut, where a small
 * id selects a kind within a run of consecutive values. The kind is then looked up in a shared
 * table of template names, and the name decides what the pool hands out. The members are static,
 * so no instance is needed. Since the shortcuts depend on the numeric layout of the enumeration,
 * its values and the order within each run belong to the contract, and callers have to be ready
 * for a null entity.
 */
#pragma once

#include <cstdint>
#include <string>

#include "data/util/DictEnumKeyGenericVal.h"
#include "engine/core/Entity.h"

namespace game {

// The kinds spawned from the pool "GameEffect": crush, collect, text and purchase effects.
// Per-colour runs follow the chip colour order, so a colour id is an offset from the run's first
// kind.
enum class SpawnStringEffectType : std::int32_t {
  // Four runs of six start here, at 0, 6, 12 and 18, each ordered red, orange, yellow, green,
  // blue, purple. Colour 3 in the third run is 12 + 3 = 15, HBombCrushGreen. A kind inserted or
  // moved inside a run would make the offsets select the wrong colour.
  SimpleChipCrushRed = 0,
  SimpleChipCrushOrange = 1,
  SimpleChipCrushYellow = 2,
  SimpleChipCrushGreen = 3,
  SimpleChipCrushBlue = 4,
  SimpleChipCrushPurple = 5,
  BombCrushRed = 6,
  BombCrushOrange = 7,
  BombCrushYellow = 8,
  BombCrushGreen = 9,
  BombCrushBlue = 10,
  BombCrushPurple = 11,
  HBombCrushRed = 12,
  HBombCrushOrange = 13,
  HBombCrushYellow = 14,
  HBombCrushGreen = 15,
  HBombCrushBlue = 16,
  HBombCrushPurple = 17,
  VBombCrushRed = 18,
  VBombCrushOrange = 19,
  VBombCrushYellow = 20,
  VBombCrushGreen = 21,
  VBombCrushBlue = 22,
  VBombCrushPurple = 23,
  // The kinds from here to 31 have no colour variants. They directly follow the run that starts at
  // 18, so an unchecked colour id of 6 there would give 18 + 6 = 24 and a rainbow effect.
  RainbowThrow = 24,
  BombBombMixCrush = 25,
  HBombBombMixCrush = 26,
  VBombBombMixCrush = 27,
  HVBombMixCrush = 28,
  RainbowRainbowMixRemove = 29,
  CandyCrush = 30,
  LargeCandyCrush = 31,
  JamShootRed = 32,
  JamShootOrange = 33,
  JamShootYellow = 34,
  JamShootGreen = 35,
  JamShootBlue = 36,
  JamShootPurple = 37,
  JamSpreadRed = 38,
  JamSpreadOrange = 39,
  JamSpreadYellow = 40,
  JamSpreadGreen = 41,
  JamSpreadBlue = 42,
  JamSpreadPurple = 43,
  // Six runs follow in two groups of three: make, remove and line for the HV mix at 44, 50 and 56,
  // then the same stages for the bomb mix at 62, 68 and 74. A stage is therefore 6 apart from the
  // next and the two mixes are 18 apart: blue goes 48, 54, 60 in the first and 66, 72, 78 in the
  // second.
  SmallCandyHVMixMakeRed = 44,
  SmallCandyHVMixMakeOrange = 45,
  SmallCandyHVMixMakeYellow = 46,
  SmallCandyHVMixMakeGreen = 47,
  SmallCandyHVMixMakeBlue = 48,
  SmallCandyHVMixMakePurple = 49,
  SmallCandyHVMixRemoveRed = 50,
  SmallCandyHVMixRemoveOrange = 51,
  SmallCandyHVMixRemoveYellow = 52,
  SmallCandyHVMixRemoveGreen = 53,
  SmallCandyHVMixRemoveBlue = 54,
  SmallCandyHVMixRemovePurple = 55,
  SmallCandyHVMixLineRed = 56,
  SmallCandyHVMixLineOrange = 57,
  SmallCandyHVMixLineYellow = 58,
  SmallCandyHVMixLineGreen = 59,
  SmallCandyHVMixLineBlue = 60,
  SmallCandyHVMixLinePurple = 61,
  SmallCandyBombMixMakeRed = 62,
  SmallCandyBombMixMakeOrange = 63,
  SmallCandyBombMixMakeYellow = 64,
  SmallCandyBombMixMakeGreen = 65,
  SmallCandyBombMixMakeBlue = 66,
  SmallCandyBombMixMakePurple = 67,
  SmallCandyBombMixRemoveRed = 68,
  SmallCandyBombMixRemoveOrange = 69,
  SmallCandyBombMixRemoveYellow = 70,
  SmallCandyBombMixRemoveGreen = 71,
  SmallCandyBombMixRemoveBlue = 72,
  SmallCandyBombMixRemovePurple = 73,
  SmallCandyBombMixLineRed = 74,
  SmallCandyBombMixLineOrange = 75,
  SmallCandyBombMixLineYellow = 76,
  SmallCandyBombMixLineGreen = 77,
  SmallCandyBombMixLineBlue = 78,
  SmallCandyBombMixLinePurple = 79,
  ScoreEffect = 80,
  BringDownEffectLight = 81,
  // Hat, bag and shoes form a run of three, so shoes are 82 + 2 = 84. The light before it and the
  // trail after it are not part of the run.
  BringDownEffectSwallowHat = 82,
  BringDownEffectSwallowBag = 83,
  BringDownEffectSwallowShoes = 84,
  BringDownEffectTrail = 85,
  BringDownUIEffectDecrease = 86,
  RescueFriendCrush = 87,
  RescueFriendCollect = 88,
  FillingSweetMilk = 89,
  FillingSweetMilkDiagonal = 90,
  // Two more colour runs, at 91 and 97, with the block variant 6 above the plain one. The class
  // below has no shortcut for them, so a caller needs the full kind, for example 91 + 4 = 95 for
  // blue.
  CandyCollectTailRed = 91,
  CandyCollectTailOrange = 92,
  CandyCollectTailYellow = 93,
  CandyCollectTailGreen = 94,
  CandyCollectTailBlue = 95,
  CandyCollectTailPurple = 96,
  CandyCollectTailBlockRed = 97,
  CandyCollectTailBlockOrange = 98,
  CandyCollectTailBlockYellow = 99,
  CandyCollectTailBlockGreen = 100,
  CandyCollectTailBlockBlue = 101,
  CandyCollectTailBlockPurple = 102,
  CollectMakeCandyBlock = 103,
  CollectMakeRainbowBlock = 104,
  TextEffect5Move = 105,
  TextEffectShuffle = 106,
  TextEffectSweetParty = 107,
  JellyLayerMake = 108,
  PastryBagAction = 109,
  PastryBagDamaged = 110,
  PastryBagCrushed = 111,
  ThrowingChocolateDrop = 112,
  ChocolateJailMake = 113,
  ChameleonChipIdle = 114,
  ChameleonChipAction = 115,
  CollectBonusReward = 116,
  RemoveRibbonHV = 117,
  RemoveRibbonCorner = 118,
  RemoveRibbonCornerReverse = 119,
  RemoveRibbonEdge = 120,
  RemoveRibbonStart = 121,
  RemoveRibbonEnd = 122,
  RemoveRibbonRolling = 123,
  RemoveRibbonRollingEnd = 124,
  RemoveKnotHP1 = 125,
  RemoveKnotHP2 = 126,
  RemoveKnotHP3 = 127,
  RemoveClothButtonHP1 = 128,
  RemoveClothButtonHP2 = 129,
  RemoveClothButtonHP3 = 130,
  RemoveClothButtonHP2Finish = 131,
  RemoveClothButtonHP3Finish = 132,
  RemoveYarn = 133,
  SuccessBuyMove = 134,
  SuccessBuyMagicHammer = 135,
  SuccessBuyCandyCrane = 136,
  SuccessBuyCandyPack = 137,
  SuccessBuyLife = 138,
  SuccessBuyBoosterHBomb = 139,
  SuccessBuyBoosterVBomb = 140,
  TextEffectAddStuffs = 141,
  UIEffectAddMove = 142,
  DecreaseOneLife = 143,
  RainbowIdleAnimation = 144,
  PastryBagStunStart = 145,
  PastryBagStunLoop = 146,
  PastryBagStunEnd = 147,
  TextEffectItemShuffle = 148,
  TextEffectItemShuffle2 = 149,
  TextEffectItemShuffle3 = 150,
  GetOCCToken = 151,
  GreenSlimeParentBreed = 152,
  GreenSlimePop = 153,
  // The suffixes keep the order T, B, R, L in both the start and the end group, so an end kind is
  // its start kind plus 4: 156 pairs with 160. The pocket goal kinds at 168 to 171 use the same
  // order of directions.
  GreenSlimeBreedingStartT = 154,
  GreenSlimeBreedingStartB = 155,
  GreenSlimeBreedingStartR = 156,
  GreenSlimeBreedingStartL = 157,
  GreenSlimeBreedingEndT = 158,
  GreenSlimeBreedingEndB = 159,
  GreenSlimeBreedingEndR = 160,
  GreenSlimeBreedingEndL = 161,
  GreenSlimeParentDeathStart = 162,
  GreenSlimeParentDeathLoop = 163,
  GreenSlimeParentStunStart = 164,
  GreenSlimeParentStunLoop = 165,
  GreenSlimeParentStunEnd = 166,
  PocketCollectFinish = 167,
  PocketGoalInTop = 168,
  PocketGoalInBottom = 169,
  PocketGoalInRight = 170,
  PocketGoalInLeft = 171,
  FXGetBlock = 172,
  // Crush and hovering are adjacent colour runs, so the hovering kind is the crush kind plus 6:
  // yellow is 175 and 181.
  Chip2x2CrushRed = 173,
  Chip2x2CrushOrange = 174,
  Chip2x2CrushYellow = 175,
  Chip2x2CrushGreen = 176,
  Chip2x2CrushBlue = 177,
  Chip2x2CrushPurple = 178,
  Chip2x2HoveringRed = 179,
  Chip2x2HoveringOrange = 180,
  Chip2x2HoveringYellow = 181,
  Chip2x2HoveringGreen = 182,
  Chip2x2HoveringBlue = 183,
  Chip2x2HoveringPurple = 184,
  FX_2x2Hit = 185,
};

// Kind to template name for the pool "GameEffect".
class SpawnStringEffect {
 public:
  // Filled on first use and never changed afterwards. A kind without an entry has no template.
  static const DictEnumKeyGenericVal<std::string>& dicSpawnStringType();

  // "" when the kind has no template.
  static const std::string& Get(SpawnStringEffectType spawnStringType);

  // A fresh or reused instance from the pool "GameEffect", at the origin and unparented; nullptr
  // when the kind has no template.
  static engine::Entity* GetSpawnEffectObject(SpawnStringEffectType spawnStringType);

  // Colour shortcuts take a chip colour 0-5 (bring-down: 0 hat, 1 bag, 2 shoes); an id outside
  // the range gives nullptr rather than a neighbouring run's kind.
  static engine::Entity* GetSpawnEffectObjectSimpleChipCrush(int chipID);
  // No kind carries this exact name; the matching run is BombCrush, from 6 to 11. Its neighbour
  // begins at 12, which is why an id of 6 has to be refused and not added to the base.
  static engine::Entity* GetSpawnEffectObjectSimpleBombCrush(int chipID);
  static engine::Entity* GetSpawnEffectObjectHBombCrush(int chipID);
  static engine::Entity* GetSpawnEffectObjectVBombCrush(int chipID);
  // The forms without a parameter name one fixed kind each. BombBombMixCrush and
  // RainbowRainbowMixRemove have no shortcut and are reached through GetSpawnEffectObject.
  static engine::Entity* GetSpawnEffectObjectRainbowThrow();
  static engine::Entity* GetSpawnEffectObjectHBombBombMixCrush();
  static engine::Entity* GetSpawnEffectObjectVBombBombMixCrush();
  static engine::Entity* GetSpawnEffectObjectHVBombMixCrush();
  // The combination pieces pass their colour; these effects have one look for every colour, so
  // the colour is not used.
  static engine::Entity* GetSpawnEffectObjectRainbowThrow(int chipID);
  static engine::Entity* GetSpawnEffectObjectHBombBombMixCrush(int chipID);
  static engine::Entity* GetSpawnEffectObjectVBombBombMixCrush(int chipID);
  static engine::Entity* GetSpawnEffectObjectHVBombMixCrush(int chipID);
  // The parameter called colour uses the same 0-5 scale as chipID above, so a chip's colour id can
  // be passed unchanged.
  static engine::Entity* GetSpawnEffectObjectJamShoot(int colour);
  static engine::Entity* GetSpawnEffectObjectJamSpread(int colour);
  static engine::Entity* GetSpawnEffectObjectSmallCandyHVMixMake(int colour);
  static engine::Entity* GetSpawnEffectObjectSmallCandyHVMixRemove(int colour);
  static engine::Entity* GetSpawnEffectObjectSmallCandyHVMixLine(int colour);
  static engine::Entity* GetSpawnEffectObjectSmallCandyBombMixMake(int colour);
  static engine::Entity* GetSpawnEffectObjectSmallCandyBombMixRemove(int colour);
  static engine::Entity* GetSpawnEffectObjectSmallCandyBombMixLine(int colour);
  // The range is narrower here: a colour id of 3 would be valid for the other shortcuts, but added
  // to 82 it would reach BringDownEffectTrail.
  static engine::Entity* GetSpawnEffectObjectBringDownSwallow(int blockID);
  static engine::Entity* GetSpawnEffectObjectChip2x2Crush(int chipID);
  static engine::Entity* GetSpawnEffectObjectChip2x2Hovering(int chipID);
};

}  // namespace game
