/*
 * Checks what the chip templates build: each spawn kind must give an entity with the right chip
 * type, colour id, destroyable flag and idle animation, while the creation effects must carry no
 * chip at all. SpawnStringBlock turns a kind into the template's name, and Templates builds the
 * entity from that name. The common values are read through the base class Chip, and the values of
 * one chip class through that class.
 */
#include "pieces/chips/ChipTemplates.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "board/live/HandBuiltBoard.h"
#include "engine/scene/Templates.h"
#include "pieces/chips/BringDownChip.h"
#include "pieces/chips/Chip2x2.h"
#include "pieces/chips/ColorHBomb.h"
#include "pieces/chips/ColorVBomb.h"
#include "pieces/chips/NumberChocolateChip.h"
#include "pieces/chips/OreoCracker.h"
#include "pieces/chips/RainbowBomb.h"
#include "pieces/chips/SimpleBomb.h"
#include "pieces/chips/SimpleChip.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game {
namespace {

using K = SpawnStringBlockType;

TEST(ChipTemplates, EveryChipTemplateCarriesItsClassKindAndColour) {
  struct Case {
    K kind;
    ChipType type;
    // Colour ids run red 0, orange 1, yellow 2, green 3, blue 4, purple 5; -1 marks a chip without
    // a colour.
    int id;
    bool destroyable;
    IdleAnimationType idle;
  };
  // Having no colour does not make a chip indestructible: the rainbow bomb and the number
  // chocolate have id -1 and can be destroyed, the bring-down item and the cracker cannot.
  const Case cases[] = {
      {K::SimpleBlockRed, ChipType::SimpleChip, 0, true, IdleAnimationType::None},
      {K::SimpleBlockPurple, ChipType::SimpleChip, 5, true, IdleAnimationType::None},
      {K::PlusMoveChipGreen, ChipType::SimpleChip, 3, true, IdleAnimationType::None},
      {K::BombYellow, ChipType::SimpleBomb, 2, true, IdleAnimationType::SimpleBomb},
      {K::HBombOrange, ChipType::HBomb, 1, true, IdleAnimationType::ColorHVBomb},
      {K::VBombBlue, ChipType::VBomb, 4, true, IdleAnimationType::ColorHVBomb},
      {K::RainbowBomb, ChipType::RainbowBomb, -1, true, IdleAnimationType::Rainbow},
      {K::Chip2x2Green, ChipType::Chip2x2, 3, true, IdleAnimationType::Chip2x2},
      {K::BringDownObjectBag, ChipType::BringDown, -1, false, IdleAnimationType::None},
      {K::OreoCracker, ChipType::OreoCracker, -1, false, IdleAnimationType::None},
      {K::NumberChocolate, ChipType::NumberChocolate, -1, true, IdleAnimationType::None},
  };
  test::HandBuiltBoard b({"."});
  for (const Case& cs : cases) {
    SCOPED_TRACE(SpawnStringBlock::Get(cs.kind));
    engine::Entity* e = engine::Templates::Get().Build(SpawnStringBlock::Get(cs.kind));
    ASSERT_NE(e, nullptr);
    Chip* c = e->GetComponent<Chip>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->chipType, cs.type);
    EXPECT_EQ(c->id, cs.id);
    EXPECT_EQ(c->destroyable, cs.destroyable);
    EXPECT_EQ(c->aniType, cs.idle);
  }
  // The item built here is the shoes, whatever the variable is called, and 2 is the spriteType of
  // the shoes.
  auto* hat = engine::Templates::Get().Build(SpawnStringBlock::Get(K::BringDownObjectShoes))->GetComponent<BringDownChip>();
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->spriteType, 2);
  // A plus-move chip shares the type SimpleChip with a plain one; increaseMoveCount is what tells
  // them apart, so the plain red chip below is checked for the opposite value.
  auto* plus = engine::Templates::Get().Build(SpawnStringBlock::Get(K::PlusMoveChipRed))->GetComponent<SimpleChip>();
  ASSERT_NE(plus, nullptr);
  EXPECT_TRUE(plus->increaseMoveCount);
  EXPECT_EQ(plus->subType, SimpleChipSubType::None);
  auto* plain = engine::Templates::Get().Build(SpawnStringBlock::Get(K::SimpleBlockRed))->GetComponent<SimpleChip>();
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->increaseMoveCount);
}

TEST(ChipTemplates, CreationEffectsCarryNoChip) {
  test::HandBuiltBoard b({"."});
  for (K kind : {K::BombMakeRed, K::RainbowBombMake, K::Chip2x2MakeBlue}) {
    engine::Entity* e = engine::Templates::Get().Build(SpawnStringBlock::Get(kind));
    // The entity must exist first, otherwise a missing template would pass as one without a chip.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetComponent<Chip>(), nullptr) << SpawnStringBlock::Get(kind);
  }
}

}  // namespace
}  // namespace game
