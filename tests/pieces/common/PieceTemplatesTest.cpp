/*
 * Checks that the names in the three spawn tables lead to templates that can be spawned, seen and
 * returned to their pools. The path under test runs from a kind or a colour offset to a name, then
 * to a template, then to an entity owned by one of the pools. Some tests register the templates
 * themselves and others rely on the spawn shortcuts to do it on demand. The remaining tests cover
 * ids outside a run and the art that chips are built from.
 */
#include "pieces/common/PieceTemplates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/util/PoolManager.h"
#include "engine/art/ArtCatalog.h"
#include "engine/core/Runtime.h"
#include "engine/pool/Pool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Templates.h"
#include "pieces/common/GetBlockEffect.h"
#include "pieces/common/ParticleEffect.h"
#include "pieces/common/SpawnStringBlock.h"
#include "pieces/common/SpawnStringEffect.h"
#include "pieces/common/SpawnStringGamePlaying.h"

namespace game {
namespace {

// Pairs a pool's name with the table whose names are spawned from it; the table is borrowed, not
// copied.
struct PoolTable {
  const char* pool;
  const DictEnumKeyGenericVal<std::string>* table;
};

// Each table must stand beside its own pool, because the round trip spawns a table's names from
// the pool named here.
std::vector<PoolTable> AllTables() {
  return {{"Blocks", &SpawnStringBlock::dicSpawnStringType()},
          {"GameEffect", &SpawnStringEffect::dicSpawnStringType()},
          {"GamePlaying", &SpawnStringGamePlaying::dicSpawnStringType()}};
}

// A sprite may sit anywhere below the entity, but the two effect components are looked for on the
// entity itself. They count as visible because such a template may have no sprite renderer.
bool ShowsSomething(const engine::Entity& e) {
  return e.GetComponentInChildren<engine::SpriteRenderer>() != nullptr || e.GetComponent<ParticleEffect>() != nullptr ||
         e.GetComponent<GetBlockEffect>() != nullptr;
}

TEST(PieceTemplates, EveryNamedTemplateSpawnsFromItsPoolAndGoesBack) {
  engine::Runtime rt;
  RegisterPieceTemplates();
  for (const PoolTable& t : AllTables()) {
    engine::Pool& pool = engine::Pools::Get(t.pool);
    // A set, because several keys may share one name and each name needs only one round trip.
    std::set<std::string> names;
    for (const auto& entry : *t.table) names.insert(entry.second);
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(t.pool) + " / " + name);
      engine::Entity* e = pool.Spawn(name);
      ASSERT_NE(e, nullptr);
      EXPECT_TRUE(e->IsActiveInTree());
      EXPECT_TRUE(ShowsSomething(*e));
      // A spawned piece must stand at the top level and not stay attached to a parent.
      EXPECT_EQ(e->GetTransform().Parent(), nullptr);
      EXPECT_TRUE(pool.Owns(*e));
      pool.Despawn(*e);
      // The checks that the entity is parked come after a step, so the return has a frame in which
      // to complete.
      rt.Step();
      EXPECT_FALSE(pool.Owns(*e));
      EXPECT_EQ(pool.ParkedCount(name), 1);
      // A second spawn reuses the parked instance.
      EXPECT_EQ(pool.Spawn(name), e);
      // Returned once more, so no piece stays active while the next name is tried.
      pool.Despawn(*e);
      rt.Step();
    }
  }
}

TEST(PieceTemplates, RegisteringAgainChangesNothing) {
  engine::Runtime rt;
  RegisterPieceTemplates();
  // The list of names is compared as a whole, so an added, lost or reordered name would show up.
  const std::vector<std::string> before = engine::Templates::Get().Names();
  RegisterPieceTemplates();
  EXPECT_EQ(engine::Templates::Get().Names(), before);
}

TEST(PieceTemplates, AKindAskedForBeforeAnyRegistrationStillSpawns) {
  engine::Runtime rt;
  // Guards the premise: with the template already present, the spawn below would prove nothing
  // about registering on demand.
  ASSERT_FALSE(engine::Templates::Get().Has("EffSimpleR"));
  engine::Entity* chip = SpawnStringBlock::GetSpawnBlockObjectSimpleChip(0);
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->Name(), "EffSimpleR");
}

TEST(PieceTemplates, ShortcutsSpawnTheKindOfTheirColourOffset) {
  engine::Runtime rt;
  struct Case {
    engine::Entity* spawned;
    const char* expected;
  };
  // The colour offsets run R, O, Y, G, B, P from 0 to 5, so 2 gives a name ending in Y. Bring-down
  // objects use the offset for the object, and the last row's name has no colour at all. The
  // spawns happen while this list is built, so the pieces are alive together.
  const std::vector<Case> cases{
      {SpawnStringBlock::GetSpawnBlockObjectChip2x2Make(2), "Eff2x2MakeY"},
      {SpawnStringBlock::GetSpawnBlockObjectBringDown(1), "BringDownObjectBag"},
      {SpawnStringBlock::GetSpawnBlockObjectSimpleBomb(5), "EffBombP"},
      {SpawnStringBlock::GetSpawnBlockObjectVBombMake(0), "EffVBombMakeR"},
      {SpawnStringBlock::GetSpawnBlockObjectPlusMoveChip(4), "EffPlusMoveB"},
      {SpawnStringEffect::GetSpawnEffectObjectHBombCrush(3), "EffHBombRemoveG"},
      {SpawnStringEffect::GetSpawnEffectObjectBringDownSwallow(2), "Obstacle_bd_shoes"},
      {SpawnStringEffect::GetSpawnEffectObjectChip2x2Hovering(1), "Eff2x2HoveringO"},
      {SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixRemove(0), "EffSmallCandyBombMixRemoveR"},
      {SpawnStringEffect::GetSpawnEffectObjectHVBombMixCrush(4), "EffHVBombMix"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.spawned, nullptr) << c.expected;
    EXPECT_EQ(c.spawned->Name(), c.expected);
  }
  // Index 0 is a block kind and index 5 the first effect kind, so each pool is checked once;
  // adding rows above them shifts these indices.
  EXPECT_TRUE(PoolManager::PoolGameBlocks().Owns(*cases[0].spawned));
  EXPECT_TRUE(PoolManager::PoolGameEffect().Owns(*cases[5].spawned));
}

TEST(PieceTemplates, KindsWithoutATemplateOrOutOfRangeIdsSpawnNothing) {
  engine::Runtime rt;
  EXPECT_EQ(SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::SmallCandy), nullptr);
  EXPECT_EQ(SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::CandyCrush), nullptr);
  // Without the range check these would be the neighbouring runs' red kinds.
  EXPECT_EQ(SpawnStringBlock::GetSpawnBlockObjectSimpleChip(6), nullptr);
  // The bring-down run has only three kinds, keys 27 to 29, so 3 is already out of range here
  // although it is a valid colour offset.
  EXPECT_EQ(SpawnStringBlock::GetSpawnBlockObjectBringDown(3), nullptr);
  // Covers the lower end: the run starts at key 12, and 12 - 1 = 11 would give EffBombP.
  EXPECT_EQ(SpawnStringBlock::GetSpawnBlockObjectHBomb(-1), nullptr);
  EXPECT_EQ(SpawnStringEffect::GetSpawnEffectObjectSimpleChipCrush(6), nullptr);
  // The refused requests must not leave anything active in the block pool.
  EXPECT_EQ(PoolManager::PoolGameBlocks().ActiveCount(), 0);
}

TEST(PieceTemplates, SimpleChipsShowTheChipArtAndColoursDifferInShape) {
  engine::Runtime rt;
  std::set<int> shapes;
  for (int colour = 0; colour < 6; ++colour) {
    engine::Entity* chip = SpawnStringBlock::GetSpawnBlockObjectSimpleChip(colour);
    ASSERT_NE(chip, nullptr);
    const auto* renderer = chip->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->sprite);
    EXPECT_EQ(renderer->sprite->name, ChipArtName(colour));
    // The source must be Svg, so art that came from some other source under the same name fails
    // here.
    EXPECT_EQ(engine::ArtCatalog::Get().SourceOf(ChipArtName(colour)), engine::ArtCatalog::Source::Svg);
    EXPECT_FLOAT_EQ(renderer->WorldBounds().width, PIECE_SIZE);
    shapes.insert(static_cast<int>(ChipColourLook(colour).shape));
  }
  // The set drops repeats, so six entries mean that no two colours share a shape and chips can be
  // told apart without their colour.
  EXPECT_EQ(shapes.size(), 6u);
}

TEST(PieceTemplates, ASpecialChipIsItsColourWithTheSpecialsBadge) {
  engine::Runtime rt;
  engine::Entity* bomb = SpawnStringBlock::GetSpawnBlockObjectHBomb(4);
  ASSERT_NE(bomb, nullptr);
  std::vector<engine::SpriteRenderer*> renderers;
  bomb->CollectInChildren(renderers);
  ASSERT_EQ(renderers.size(), 2u);
  // The order matters: the chip's own renderer is collected first and the badge second. Offset 4
  // is blue.
  EXPECT_EQ(renderers[0]->sprite->name, "chip_blue");
  EXPECT_EQ(renderers[1]->sprite->name, "chip_line_h");
  // The badge needs the higher order, or the chip could cover it.
  EXPECT_GT(renderers[1]->sortingOrder, renderers[0]->sortingOrder);
}

}  // namespace
}  // namespace game
