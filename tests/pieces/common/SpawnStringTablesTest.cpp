/*
 * Pins the number-to-name tables that the spawners use for blocks, effects and playing pieces. The
 * keys are written as plain numbers and cast to the enum types, so a kind that moves to another
 * number is noticed even if its enumerator keeps its name. Samples at the ends of runs catch
 * shifted entries, and the total counts catch entries lost or added between the samples. An empty
 * string is the answer for a key without a name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "pieces/common/SpawnStringBlock.h"
#include "pieces/common/SpawnStringEffect.h"
#include "pieces/common/SpawnStringGamePlaying.h"

namespace game {
namespace {

// A key beside the name expected for it; an empty name means the key must have none.
struct NameCase {
  std::int32_t key;
  const char* name;
};

// The cast lets a test ask for numbers outside the table, such as -1, as well as for named kinds.
std::string BlockName(std::int32_t key) { return SpawnStringBlock::Get(static_cast<SpawnStringBlockType>(key)); }
std::string EffectName(std::int32_t key) { return SpawnStringEffect::Get(static_cast<SpawnStringEffectType>(key)); }
std::string PlayingName(std::int32_t key) {
  return SpawnStringGamePlaying::Get(static_cast<SpawnStringGamePlayingType>(key));
}

TEST(SpawnStringBlock, NamesAtTheEdgesOfEveryRun) {
  // A colour run has six keys in the order R, O, Y, G, B, P, so EffSimple is held by key 0 (R) and
  // key 5 (P), and EffBomb starts at 6. Rows with an empty name mark gaps, and 101 and -1 lie
  // beyond the two ends.
  const std::vector<NameCase> cases{
      {0, "EffSimpleR"},
      {5, "EffSimpleP"},
      {6, "EffBombR"},
      {11, "EffBombP"},
      {12, "EffHBombR"},
      {23, "EffVBombP"},
      {24, "EffRainbow"},
      {25, "EffRainbowUse"},
      {26, ""},
      {27, "BringDownObjectHat"},
      {29, "BringDownObjectShoes"},
      {30, "SimpleSimpleMixEffect"},
      {38, "RainbowVBombMixEffect"},
      {39, ""},
      {45, ""},
      {46, "Chip2x2Chip2x2MixEffect"},
      {50, "Chip2x2SimpleBombMixEffect"},
      {57, "EffBombMakeR"},
      {62, "EffBombMakeP"},
      {63, "EffHBombMakeR"},
      {74, "EffVBombMakeP"},
      {75, ""},
      {76, "EffRainbowMake"},
      {77, ""},
      {78, "EffRainbowRainbowMixMake"},
      {79, ""},
      {86, ""},
      {89, "Eff2x2R"},
      {94, "Eff2x2P"},
      {95, "Eff2x2MakeR"},
      {100, "Eff2x2MakeP"},
      {101, ""},
      {-1, ""},
  };
  for (const NameCase& c : cases) EXPECT_EQ(BlockName(c.key), c.name) << "key " << c.key;
}

TEST(SpawnStringBlock, KindsTheFactoriesAskForHaveNames) {
  // The EffPlusMove run starts at 51, so offset 2 gives key 53 and the Y name, and offset 5 gives
  // key 56 and the P name.
  const std::vector<NameCase> cases{
      {51, "EffPlusMoveR"}, {53, "EffPlusMoveY"}, {56, "EffPlusMoveP"}, {87, "OreoCracker"}, {88, "NumberChocolate"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(BlockName(c.key), c.name) << "key " << c.key;
}

TEST(SpawnStringEffect, NamesAtTheEdgesOfEveryRun) {
  // The same sampling for effects. EffBombRemoveR at 6 and EffVBombRemoveP at 23 enclose 18 keys,
  // which is three runs of six colours, so an entry slipped into any of them would move the far
  // end.
  const std::vector<NameCase> cases{
      {0, "EffSimpleRemoveR"},
      {5, "EffSimpleRemoveP"},
      {6, "EffBombRemoveR"},
      {23, "EffVBombRemoveP"},
      {24, "EffRainbowThrow"},
      {29, "EffRainbowRainbowMixRemove"},
      {30, ""},
      {31, ""},
      {37, "Eff_jam_yellow_attack"},
      {43, "Eff_jam_yellow_damage"},
      {44, ""},
      {67, ""},
      {74, ""},
      {79, ""},
      {80, "ScoreEffect"},
      {86, "Eff_Collect_Obastacle"},
      {91, "Eff_Collect_Red"},
      {96, "Eff_Collect_Purple"},
      {97, "Eff_Collect_block_Red"},
      {102, "Eff_Collect_block_Purple"},
      {104, "CollectMakeSpecialRainbowBlock"},
      {108, "Eff_Jam_make"},
      {113, "Obstacle_chocolatejail_make"},
      {116, "Eff_gauge_item"},
      {117, ""},
      {122, ""},
      {134, "Eff_Success_Buy_Move"},
      {142, "Eff_move_booster"},
      {143, ""},
      {144, "Eff_Rainbow_idle"},
      {148, ""},
      {151, ""},
      {172, "FX_Get_Block"},
      {173, "Eff2x2RemoveR"},
      {178, "Eff2x2RemoveP"},
      {179, "Eff2x2HoveringR"},
      {184, "Eff2x2HoveringP"},
      {186, ""},
  };
  for (const NameCase& c : cases) EXPECT_EQ(EffectName(c.key), c.name) << "key " << c.key;
}

TEST(SpawnStringEffect, KindsTheBoardAsksForHaveNames) {
  // The rescue figures, the candy factory's jam in every colour, the exploding dig cell and the
  // obstacle effects are spawned by the board; each needs a template.
  for (std::int32_t key : {32,  33,  34,  35,  36,  38,  42,  68,  73,  87,  88,  89,  90,  103, 109, 112, 114,
                           115, 118, 121, 123, 124, 125, 132, 133, 136, 138, 145, 147, 152, 166, 167, 171, 185}) {
    // Only the presence of a name is required, so renaming one of these does not fail here; the
    // key is printed because the loop covers many.
    EXPECT_FALSE(EffectName(key).empty()) << "key " << key;
  }
}

TEST(SpawnStringGamePlaying, EveryKindIsNamedAndNothingBeyond) {
  EXPECT_EQ(PlayingName(0), "Eff_board_light_04");
  EXPECT_EQ(PlayingName(4), "Eff_Crow_move");
  EXPECT_EQ(PlayingName(16), "Obstacle_Pocket_collect_02");
  // Key 17 is one past the last kind. An empty name here and names for 0 to 16 fix the range from
  // both sides.
  EXPECT_EQ(PlayingName(17), "");
  for (std::int32_t key = 0; key <= 16; ++key) EXPECT_FALSE(PlayingName(key).empty()) << "key " << key;
}

// The sums are 83, 147 and 17 entries. A count sees a loss in the middle of a run, which the edge
// samples would miss. Adding a name on purpose means raising the matching sum.
TEST(SpawnStringTables, TheGivenNamesAreAllKept) {
  // The counts of the names the game shipped with, plus the ones added for kinds that are asked for.
  EXPECT_EQ(SpawnStringBlock::dicSpawnStringType().Count(), 75u + 6u + 2u);
  EXPECT_EQ(SpawnStringEffect::dicSpawnStringType().Count(), 79u + 10u + 6u + 52u);
  // With keys 0 to 16 already shown to have names, a count of 17 leaves no room for an entry
  // elsewhere.
  EXPECT_EQ(SpawnStringGamePlaying::dicSpawnStringType().Count(), 17u);
}

}  // namespace
}  // namespace game
