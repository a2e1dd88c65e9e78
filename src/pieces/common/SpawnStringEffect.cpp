/*
 * Maps effect kinds to template names and spawns the effects from the game effect pool. MakeTable
 * fills the table on first use: colour runs get a letter or a word appended to a prefix, and other
 * kinds get a whole name. Shortcuts that take a colour or item id mostly go through SpawnOffset,
 * which checks the range and adds the id to the run's first kind, while the mix and throw
 * shortcuts name one fixed kind. Both ways meet in GetSpawnEffectObject, which gives nullptr for a
 * kind without a name. PieceTemplates.cpp registers its builders from this same table.
 */
#include "pieces/common/SpawnStringEffect.h"

#include <array>
#include <string_view>

#include "data/util/PoolManager.h"
#include "pieces/common/PieceSpawn.h"

namespace game {

namespace {

using K = SpawnStringEffectType;
using Table = DictEnumKeyGenericVal<std::string>;

// Indexed by the offset from a run's red kind, so the order must stay red, orange, yellow, green,
// blue, purple, as in the block table.
constexpr std::array<std::string_view, 6> COLOUR_LETTERS{"R", "O", "Y", "G", "B", "P"};
// The same colour order as the letters, for the collect effects, whose names spell the colour out.
constexpr std::array<std::string_view, 6> COLOUR_WORDS{"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};

// A scoped enum has no arithmetic, so runs are stepped through as integers and SpawnOffset casts
// the sum back to a kind.
std::int32_t Key(K kind) { return static_cast<std::int32_t>(kind); }

// Writes six entries starting at first, which must be the red kind of a run with consecutive
// values. With "Eff2x2Hovering", offset 3 becomes "Eff2x2HoveringG".
void AddLetterRun(Table& t, K first, std::string_view prefix) {
  for (std::int32_t c = 0; c < 6; ++c) {
    t.Add(Key(first) + c, std::string(prefix) + std::string(COLOUR_LETTERS[static_cast<std::size_t>(c)]));
  }
}

// Works like AddLetterRun but appends the full word and adds no separator, so the prefix has to
// bring its own underscore: "Eff_Collect_" gives "Eff_Collect_Red" to "Eff_Collect_Purple".
void AddWordRun(Table& t, K first, std::string_view prefix) {
  for (std::int32_t c = 0; c < 6; ++c) {
    t.Add(Key(first) + c, std::string(prefix) + std::string(COLOUR_WORDS[static_cast<std::size_t>(c)]));
  }
}

// Also serves coloured kinds whose colour sits in the middle of the name, such as
// "Eff_jam_red_attack", which the run helpers can't compose.
void AddName(Table& t, K kind, const char* name) { t.Add(kind, std::string(name)); }

// A kind left out here has no template, and its spawn gives nullptr. Names should also differ from
// those in the block table: AllPlans takes the blocks first and skips repeats, so a shared name
// would spawn the block's template. For most effects the name is the picture's name as well, so
// renaming an entry changes which art is asked for.
Table MakeTable() {
  Table t;
  // "Remove" keeps the crush names apart from the chips they belong to: "EffBombRemoveR" here,
  // "EffBombR" in the block table.
  AddLetterRun(t, K::SimpleChipCrushRed, "EffSimpleRemove");
  AddLetterRun(t, K::BombCrushRed, "EffBombRemove");
  AddLetterRun(t, K::HBombCrushRed, "EffHBombRemove");
  AddLetterRun(t, K::VBombCrushRed, "EffVBombRemove");
  // One template for every colour, which is why the shortcut taking a chipID ignores it.
  AddName(t, K::RainbowThrow, "EffRainbowThrow");
  AddName(t, K::BombBombMixCrush, "EffBombBombMix");
  AddName(t, K::HBombBombMixCrush, "EffHBombBombMix");
  AddName(t, K::VBombBombMixCrush, "EffVBombBombMix");
  AddName(t, K::HVBombMixCrush, "EffHVBombMix");
  AddName(t, K::RainbowRainbowMixRemove, "EffRainbowRainbowMixRemove");
  // The candy factory shoots and spreads jam in its own colour. The purple kinds were the only
  // ones named, and their art is the yellow jam; yellow shares that template.
  AddName(t, K::JamShootRed, "Eff_jam_red_attack");
  AddName(t, K::JamShootOrange, "Eff_jam_orange_attack");
  AddName(t, K::JamShootYellow, "Eff_jam_yellow_attack");
  AddName(t, K::JamShootGreen, "Eff_jam_green_attack");
  AddName(t, K::JamShootBlue, "Eff_jam_blue_attack");
  // Purple repeats yellow's name on purpose, so both kinds spawn the same template. AllPlans
  // registers it once, with the look of whichever kind it meets first.
  AddName(t, K::JamShootPurple, "Eff_jam_yellow_attack");
  AddName(t, K::JamSpreadRed, "Eff_jam_red_damage");
  AddName(t, K::JamSpreadOrange, "Eff_jam_orange_damage");
  AddName(t, K::JamSpreadYellow, "Eff_jam_yellow_damage");
  AddName(t, K::JamSpreadGreen, "Eff_jam_green_damage");
  AddName(t, K::JamSpreadBlue, "Eff_jam_blue_damage");
  AddName(t, K::JamSpreadPurple, "Eff_jam_yellow_damage");
  // The exploding dig cell shows this one (colour 0); the other small-candy effects are asked for
  // by nothing and stay without a template.
  AddLetterRun(t, K::SmallCandyBombMixRemoveRed, "EffSmallCandyBombMixRemove");
  AddName(t, K::ScoreEffect, "ScoreEffect");
  AddName(t, K::BringDownEffectLight, "Eff_bd_light");
  // The three swallow kinds must stay consecutive in hat, bag, shoes order, since
  // GetSpawnEffectObjectBringDownSwallow picks one by offset.
  AddName(t, K::BringDownEffectSwallowHat, "Obstacle_bd_cap");
  AddName(t, K::BringDownEffectSwallowBag, "Obstacle_bd_bag");
  AddName(t, K::BringDownEffectSwallowShoes, "Obstacle_bd_shoes");
  AddName(t, K::BringDownEffectTrail, "Eff_bd_taillight");
  AddName(t, K::BringDownUIEffectDecrease, "Eff_Collect_Obastacle");
  // A rescued figure flies this effect to its goal and is counted when it lands: without a
  // template the rescue goal could never be met.
  AddName(t, K::RescueFriendCrush, "Eff_RescueFriend_crush");
  AddName(t, K::RescueFriendCollect, "Eff_RescueFriend_collect");
  AddName(t, K::FillingSweetMilk, "Eff_milk_filling");
  AddName(t, K::FillingSweetMilkDiagonal, "Eff_milk_filling_diagonal");
  AddWordRun(t, K::CandyCollectTailRed, "Eff_Collect_");
  // The longer prefix keeps this run's names distinct from the previous one:
  // "Eff_Collect_block_Red" against "Eff_Collect_Red".
  AddWordRun(t, K::CandyCollectTailBlockRed, "Eff_Collect_block_");
  // For this kind and the next, EffectPlan replaces the picture name, so these names identify the
  // template but not its art.
  AddName(t, K::CollectMakeCandyBlock, "CollectMakeSpecialCandyBlock");
  AddName(t, K::CollectMakeRainbowBlock, "CollectMakeSpecialRainbowBlock");
  AddName(t, K::TextEffect5Move, "Eff_txt_5move");
  AddName(t, K::TextEffectShuffle, "Eff_txt_shuffle");
  AddName(t, K::TextEffectSweetParty, "Eff_txt_sweet_party");
  AddName(t, K::JellyLayerMake, "Eff_Jam_make");
  AddName(t, K::PastryBagAction, "Obstacle_pastrybag_action");
  AddName(t, K::PastryBagDamaged, "Obstacle_pastrybag_damaged");
  AddName(t, K::PastryBagCrushed, "Obstacle_pastrybag_crushed");
  AddName(t, K::ThrowingChocolateDrop, "Obstacle_chocolate_drop");
  AddName(t, K::ChocolateJailMake, "Obstacle_chocolatejail_make");
  // EffectPlan builds this one at 68 / 35, about 1.94 units, because the chameleon enlarges it 35
  // times; the result is again one cell wide.
  AddName(t, K::ChameleonChipIdle, "Eff_chameleon_idle");
  AddName(t, K::ChameleonChipAction, "Eff_chameleon_action");
  AddName(t, K::CollectBonusReward, "Eff_gauge_item");
  // RemoveRibbonHV and RemoveRibbonEnd are shown by no ribbon step.
  AddName(t, K::RemoveRibbonCorner, "Eff_ribbon_remove_corner");
  AddName(t, K::RemoveRibbonCornerReverse, "Eff_ribbon_remove_corner_reverse");
  AddName(t, K::RemoveRibbonEdge, "Eff_ribbon_remove_edge");
  AddName(t, K::RemoveRibbonStart, "Eff_ribbon_remove_start");
  AddName(t, K::RemoveRibbonRolling, "Eff_ribbon_rolling");
  AddName(t, K::RemoveRibbonRollingEnd, "Eff_ribbon_rolling_end");
  AddName(t, K::RemoveKnotHP1, "Eff_knot_remove_hp1");
  AddName(t, K::RemoveKnotHP2, "Eff_knot_remove_hp2");
  AddName(t, K::RemoveKnotHP3, "Eff_knot_remove_hp3");
  AddName(t, K::RemoveClothButtonHP1, "Eff_clothbutton_remove_hp1");
  AddName(t, K::RemoveClothButtonHP2, "Eff_clothbutton_remove_hp2");
  AddName(t, K::RemoveClothButtonHP3, "Eff_clothbutton_remove_hp3");
  AddName(t, K::RemoveClothButtonHP2Finish, "Eff_clothbutton_remove_hp2_finish");
  AddName(t, K::RemoveClothButtonHP3Finish, "Eff_clothbutton_remove_hp3_finish");
  AddName(t, K::RemoveYarn, "Eff_yarn_remove");
  AddName(t, K::SuccessBuyMove, "Eff_Success_Buy_Move");
  AddName(t, K::SuccessBuyMagicHammer, "Eff_Success_Buy_magic_hammer");
  // The in-game display flies these after a purchase, as it does the other purchase effects.
  AddName(t, K::SuccessBuyCandyCrane, "Eff_Success_Buy_candy_crane");
  AddName(t, K::SuccessBuyCandyPack, "Eff_Success_Buy_candy_pack");
  AddName(t, K::SuccessBuyLife, "Eff_Success_Buy_life");
  AddName(t, K::SuccessBuyBoosterHBomb, "Eff_Success_Buy_H_Bomb");
  AddName(t, K::SuccessBuyBoosterVBomb, "Eff_Success_Buy_V_Bomb");
  AddName(t, K::TextEffectAddStuffs, "Eff_text_add_stuffs");
  AddName(t, K::UIEffectAddMove, "Eff_move_booster");
  AddName(t, K::RainbowIdleAnimation, "Eff_Rainbow_idle");
  AddName(t, K::PastryBagStunStart, "Obstacle_pastrybag_stun_start");
  AddName(t, K::PastryBagStunLoop, "Obstacle_pastrybag_stun_loop");
  AddName(t, K::PastryBagStunEnd, "Obstacle_pastrybag_stun_end");
  AddName(t, K::GreenSlimeParentBreed, "Obstacle_slime_parent_breed");
  AddName(t, K::GreenSlimePop, "Obstacle_slime_pop");
  // T, B, R and L are separate kinds without an id shortcut, so the caller chooses the kind that
  // fits the direction.
  AddName(t, K::GreenSlimeBreedingStartT, "Obstacle_slime_breeding_start_t");
  AddName(t, K::GreenSlimeBreedingStartB, "Obstacle_slime_breeding_start_b");
  AddName(t, K::GreenSlimeBreedingStartR, "Obstacle_slime_breeding_start_r");
  AddName(t, K::GreenSlimeBreedingStartL, "Obstacle_slime_breeding_start_l");
  AddName(t, K::GreenSlimeBreedingEndT, "Obstacle_slime_breeding_end_t");
  AddName(t, K::GreenSlimeBreedingEndB, "Obstacle_slime_breeding_end_b");
  AddName(t, K::GreenSlimeBreedingEndR, "Obstacle_slime_breeding_end_r");
  AddName(t, K::GreenSlimeBreedingEndL, "Obstacle_slime_breeding_end_l");
  AddName(t, K::GreenSlimeParentDeathStart, "Obstacle_slime_parent_death_start");
  AddName(t, K::GreenSlimeParentDeathLoop, "Obstacle_slime_parent_death_loop");
  AddName(t, K::GreenSlimeParentStunStart, "Obstacle_slime_parent_stun_start");
  AddName(t, K::GreenSlimeParentStunLoop, "Obstacle_slime_parent_stun_loop");
  AddName(t, K::GreenSlimeParentStunEnd, "Obstacle_slime_parent_stun_end");
  AddName(t, K::PocketCollectFinish, "Obstacle_Pocket_collect_finish");
  AddName(t, K::PocketGoalInTop, "Obstacle_Pocket_goal_in_top");
  AddName(t, K::PocketGoalInBottom, "Obstacle_Pocket_goal_in_bottom");
  AddName(t, K::PocketGoalInRight, "Obstacle_Pocket_goal_in_right");
  AddName(t, K::PocketGoalInLeft, "Obstacle_Pocket_goal_in_left");
  // EffectPlan singles this kind out: its picture sits on a child entity, and the root carries
  // GetBlockEffect.
  AddName(t, K::FXGetBlock, "FX_Get_Block");
  AddLetterRun(t, K::Chip2x2CrushRed, "Eff2x2Remove");
  AddLetterRun(t, K::Chip2x2HoveringRed, "Eff2x2Hovering");
  AddName(t, K::FX_2x2Hit, "FX_2x2_Hit");
  return t;
}

// Accepts ids from 0 to count - 1 and gives nullptr for the rest, so an id past the end can't
// reach the kind that follows the run. An id in range can still give nullptr when that kind has no
// name in the table.
engine::Entity* SpawnOffset(K first, int id, int count) {
  if (id < 0 || id >= count) return nullptr;
  return SpawnStringEffect::GetSpawnEffectObject(static_cast<K>(Key(first) + id));
}

}  // namespace

// The static local is filled by the first call; later calls return the same table.
const DictEnumKeyGenericVal<std::string>& SpawnStringEffect::dicSpawnStringType() {
  static const Table table = MakeTable();
  return table;
}

// The fallback is static because the function returns a reference, which must outlive the call. An
// empty result means the kind has no entry.
const std::string& SpawnStringEffect::Get(SpawnStringEffectType spawnStringType) {
  static const std::string none;
  const std::string* name = dicSpawnStringType().Find(spawnStringType);
  return name != nullptr ? *name : none;
}

// Every shortcut below ends here, so the check for a missing name is needed only once. It runs
// before the pool is asked, which keeps an empty name from being looked up as a template.
engine::Entity* SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType spawnStringType) {
  const std::string& name = Get(spawnStringType);
  if (name.empty()) return nullptr;
  return SpawnPieceFromPool(PoolManager::PoolGameEffect(), name);
}

engine::Entity* SpawnStringEffect::GetSpawnEffectObjectSimpleChipCrush(int chipID) {
  return SpawnOffset(K::SimpleChipCrushRed, chipID, 6);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectSimpleBombCrush(int chipID) {
  return SpawnOffset(K::BombCrushRed, chipID, 6);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectHBombCrush(int chipID) {
  return SpawnOffset(K::HBombCrushRed, chipID, 6);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectVBombCrush(int chipID) {
  return SpawnOffset(K::VBombCrushRed, chipID, 6);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectRainbowThrow() { return GetSpawnEffectObject(K::RainbowThrow); }
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectHBombBombMixCrush() {
  return GetSpawnEffectObject(K::HBombBombMixCrush);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectVBombBombMixCrush() {
  return GetSpawnEffectObject(K::VBombBombMixCrush);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectHVBombMixCrush() {
  return GetSpawnEffectObject(K::HVBombMixCrush);
}
// The id is dropped without a range check, so unlike the colour shortcuts this overload and the
// three mix ones after it behave the same for any value, even -1.
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectRainbowThrow(int /*chipID*/) {
  return GetSpawnEffectObjectRainbowThrow();
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectHBombBombMixCrush(int /*chipID*/) {
  return GetSpawnEffectObjectHBombBombMixCrush();
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectVBombBombMixCrush(int /*chipID*/) {
  return GetSpawnEffectObjectVBombBombMixCrush();
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectHVBombMixCrush(int /*chipID*/) {
  return GetSpawnEffectObjectHVBombMixCrush();
}
// Colours 0 to 5 are all named in the table, with purple giving the yellow jam.
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectJamShoot(int colour) {
  return SpawnOffset(K::JamShootRed, colour, 6);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectJamSpread(int colour) {
  return SpawnOffset(K::JamSpreadRed, colour, 6);
}
// MakeTable names no kind of this run, so the result is nullptr even for a valid colour. The same
// holds for the other small-candy shortcuts except GetSpawnEffectObjectSmallCandyBombMixRemove.
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectSmallCandyHVMixMake(int colour) {
  return SpawnOffset(K::SmallCandyHVMixMakeRed, colour, 6);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectSmallCandyHVMixRemove(int colour) {
  return SpawnOffset(K::SmallCandyHVMixRemoveRed, colour, 6);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectSmallCandyHVMixLine(int colour) {
  return SpawnOffset(K::SmallCandyHVMixLineRed, colour, 6);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixMake(int colour) {
  return SpawnOffset(K::SmallCandyBombMixMakeRed, colour, 6);
}
// The one small-candy run with names: colour 0, which the exploding dig cell uses, gives
// "EffSmallCandyBombMixRemoveR".
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixRemove(int colour) {
  return SpawnOffset(K::SmallCandyBombMixRemoveRed, colour, 6);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixLine(int colour) {
  return SpawnOffset(K::SmallCandyBombMixLineRed, colour, 6);
}
// Takes the same blockID as SpawnStringBlock::GetSpawnBlockObjectBringDown, so one id picks an
// item and its matching effect: 0 is the hat there and "Obstacle_bd_cap" here. The count is 3, not
// 6, because the run is by item.
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectBringDownSwallow(int blockID) {
  return SpawnOffset(K::BringDownEffectSwallowHat, blockID, 3);
}
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectChip2x2Crush(int chipID) {
  return SpawnOffset(K::Chip2x2CrushRed, chipID, 6);
}
// Shares its colour ids with the 2x2 crush shortcut: chipID 4 gives "Eff2x2HoveringB" here and
// "Eff2x2RemoveB" there.
engine::Entity* SpawnStringEffect::GetSpawnEffectObjectChip2x2Hovering(int chipID) {
  return SpawnOffset(K::Chip2x2HoveringRed, chipID, 6);
}

}  // namespace game
