/*
 * Takes simple chips through their ways out and, for chameleons, through the colour change between
 * turns. A crushed chip is hidden at once but keeps its slot for a short delay, and it is counted
 * in matching until it leaves. A chameleon also carries an idle effect from another pool and is
 * replaced by a new chip when it changes colour. The cases look just before and just after these
 * moments, then check that the counters and pools are back to rest.
 */
#include "pieces/chips/SimpleChip.h"

#include <gtest/gtest.h>

#include "board/live/BoardManager.h"
#include "board/live/HandBuiltBoard.h"
#include "board/live/Slot.h"
#include "board/model/Powerup.h"
#include "data/util/PoolManager.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/common/AnimationController.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game {
namespace {

using K = SpawnStringBlockType;
using test::HandBuiltBoard;

// One enabled renderer on the chip or below it is enough for true; a chip without renderers gives
// false.
bool AnySpriteShown(const Chip* c) {
  std::vector<engine::SpriteRenderer*> sprites;
  c->GetEntity().CollectInChildren(sprites, true);
  for (const engine::SpriteRenderer* s : sprites) {
    if (s->IsEnabled()) return true;
  }
  return false;
}

// The chip is still in its slot at 0.1 s and gone at 0.2 s. A combination goes through the same
// steps but spawns no crush effect, so the effect pool stays at zero.
TEST(SimpleChipDestroy, TheChipLeavesAfterTheDropDelayWithEveryCounterBackToZero) {
  struct Case {
    const char* what;
    bool isCombine;
    int crushEffects;
  };
  const Case cases[] = {{"crushed by a match", false, 1}, {"crushed by a combination", true, 0}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    HandBuiltBoard b({"."});
    Chip* c = b.Rest(K::SimpleBlockGreen, 0, 0);
    ASSERT_EQ(b.level->gravity.Value(), 0);
    c->DestroyChip(-1, Side::Null, false, cs.isCombine);
    EXPECT_EQ(b.level->matching.Value(), 1) << "counted while it goes";
    // The pictures are off straight after the call, although the slot keeps the chip until the
    // delay ends.
    EXPECT_FALSE(AnySpriteShown(c));
    EXPECT_EQ(PoolManager::PoolGameEffect().ActiveCount(), cs.crushEffects);
    b.StepFor(0.1f);
    EXPECT_EQ(b.At(0, 0)->GetChip(), c) << "still in its cell during the drop delay";
    b.StepFor(0.1f);
    EXPECT_EQ(b.At(0, 0)->GetChip(), nullptr);
    // The board data has to follow the slot: -1 is what it holds once the chip has left.
    EXPECT_EQ(b.data->chips[0][0], -1);
    EXPECT_FALSE(b.InPool(c));
    EXPECT_EQ(b.level->matching.Value(), 0);
    EXPECT_EQ(b.level->gravity.Value(), 0);
  }
}

// From 10 moves the plus-move chip leads to 15, and the plain blue chip leaves the count at 10.
TEST(SimpleChipDestroy, OnlyAPlusMoveChipGrantsFiveMoves) {
  struct Case {
    K kind;
    int granted;
  };
  for (const Case& cs : {Case{K::PlusMoveChipBlue, 5}, Case{K::SimpleBlockBlue, 0}}) {
    SCOPED_TRACE(static_cast<int>(cs.kind));
    HandBuiltBoard b({"."});
    b.level->MoveCount(10);
    Chip* c = b.Rest(cs.kind, 0, 0);
    c->DestroyChip(-1, Side::Null, false, false);
    b.StepFor(0.3f);
    EXPECT_EQ(b.level->MoveCount(), 10 + cs.granted);
  }
}

// A chameleon of colour 0 at (0, 0) of a one-cell board whose level draws from red, orange and
// yellow.
SimpleChip* MakeChameleon(HandBuiltBoard& b) {
  // The first three entries are the non-zero ones, so colours 0, 1 and 2 can be drawn and 3 to 5
  // cannot.
  b.data->dropBlockProb = {1, 1, 1, 0, 0, 0};
  Chip* made = b.board->AddPowerup(0, 0, Powerup::Chameleon, 0);
  b.rt.Step();
  // The cast gives null both for a failed AddPowerup and for a chip of another type, and the
  // callers assert on that.
  return dynamic_cast<SimpleChip*>(made);
}

TEST(SimpleChipChameleon, AChameleonWearsItsIdleEffectAndGivesItBackWithTheChip) {
  HandBuiltBoard b({"."});
  SimpleChip* c = MakeChameleon(b);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->subType, SimpleChipSubType::Chameleon);
  EXPECT_EQ(c->aniType, IdleAnimationType::Chameleon);
  // The effect's address is kept because it is checked again after the chip has gone. It goes back
  // to its pool and is not destroyed, so it can still be read then.
  engine::Entity* idle = c->ObjChameleonIdle.Get();
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->GetTransform().Parent(), &c->GetTransform());
  EXPECT_EQ(idle->GetTransform().LocalScale(), (engine::Vec3{35, 35, 35}));

  c->DestroyChip(-1, Side::Null, false, false);
  b.StepFor(0.3f);
  EXPECT_FALSE(b.InPool(c));
  EXPECT_FALSE(PoolManager::PoolGameEffect().Owns(*idle)) << "the idle effect went back too";
  EXPECT_EQ(idle->GetTransform().Parent(), &PoolManager::PoolGameEffect().GetTransform());
  // A reused chip comes out plain.
  EXPECT_EQ(c->subType, SimpleChipSubType::None);
  EXPECT_NE(c->aniType, IdleAnimationType::Chameleon);
}

// The old chip is still there at 0.55 s and a different object stands in its slot at 0.65 s. Its
// colour must be 1 or 2: 0 is the colour it had, and the others are not drawn in this level.
TEST(SimpleChipChameleon, BetweenTurnsAChameleonBecomesAChameleonOfAnotherColourOfTheLevel) {
  HandBuiltBoard b({"."});
  SimpleChip* c = MakeChameleon(b);
  ASSERT_NE(c, nullptr);
  // The counter starts from zero so that the 1 below can come only from this call. It rises at
  // once, long before the chip is replaced.
  b.level->chameleonColorChanged = 0;
  c->DoDynamic();
  EXPECT_EQ(b.level->chameleonColorChanged, 1);
  b.StepFor(0.55f);
  EXPECT_EQ(b.At(0, 0)->GetChip(), c) << "the colour holds until 0.6 s into the change";
  b.StepFor(0.1f);
  auto* next = dynamic_cast<SimpleChip*>(b.At(0, 0)->GetChip());
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, c);
  EXPECT_EQ(next->subType, SimpleChipSubType::Chameleon);
  EXPECT_TRUE(next->id == 1 || next->id == 2) << next->id;
  EXPECT_FALSE(b.InPool(c));
  b.StepFor(0.2f);
  EXPECT_EQ(b.level->gravity.Value(), 0);
  EXPECT_EQ(b.level->matching.Value(), 0);
}

// The chip is taken at 0.5 s and needs about 0.2 s to leave, so it is still in its slot when the
// change falls due at 0.6 s. The change must then be dropped, or a new chameleon would appear in a
// cell that is being emptied.
TEST(SimpleChipChameleon, AChameleonTakenDuringItsColourChangeIsNotReplaced) {
  struct Case {
    const char* what;
    void (*take)(Chip&);
  };
  const Case cases[] = {
      {"crushed", [](Chip& c) { c.DestroyChip(-1, Side::Null, false, false); }},
      {"merged into a new special", [](Chip& c) { c.CombineBomb(0, 0); }},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    HandBuiltBoard b({"."});
    SimpleChip* c = MakeChameleon(b);
    ASSERT_NE(c, nullptr);
    c->DoDynamic();
    // Taken just before the change, so its way out still runs when the change comes.
    b.StepFor(0.5f);
    cs.take(*c);
    // This runs on to 1.0 s, past both the change and the chip's way out.
    b.StepFor(0.5f);
    EXPECT_EQ(b.At(0, 0)->GetChip(), nullptr);
    EXPECT_FALSE(b.InPool(c));
    EXPECT_EQ(PoolManager::PoolGameBlocks().ActiveCount(), 0) << "no new chameleon anywhere";
    EXPECT_EQ(b.level->matching.Value(), 0);
    EXPECT_EQ(b.level->gravity.Value(), 0);
  }
}

// One second is well past the 0.6 s of a colour change, so the same pointer in the slot shows that
// no replacement was started.
TEST(SimpleChipChameleon, APlainChipIgnoresTheTurnsColourChange) {
  HandBuiltBoard b({"."});
  auto* c = dynamic_cast<SimpleChip*>(b.Rest(K::SimpleBlockRed, 0, 0));
  ASSERT_NE(c, nullptr);
  b.level->chameleonColorChanged = 0;
  c->DoDynamic();
  b.StepFor(1.0f);
  EXPECT_EQ(b.level->chameleonColorChanged, 0);
  EXPECT_EQ(b.At(0, 0)->GetChip(), c);
}

}  // namespace
}  // namespace game
