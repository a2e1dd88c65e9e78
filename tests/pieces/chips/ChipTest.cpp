/*
 * Takes single chips through their life on tiny hand-built boards: falling, resting, being
 * crushed, matching, hinting, swapping, merging and leaving. A typical test places a chip with
 * Rest or Spawn, changes one thing, steps frames and then reads the chip together with the level's
 * busy counters. These counters are shared by the whole board: a chip raises one while it is busy
 * and must lower it exactly once, or the board would stay busy for good. Many tests therefore end
 * by checking that gravity and matching are back at zero.
 */
#include "pieces/chips/Chip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "board/live/HandBuiltBoard.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "engine/core/BusyCounter.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "pieces/blocks/ChocolateJail.h"
#include "pieces/combinations/RainbowChipMixEffect.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/SpawnStringBlock.h"
#include "play/AnimationAssistant.h"

namespace game {
namespace {

using K = SpawnStringBlockType;
using test::HandBuiltBoard;

// Relative to the chip's parent: under its own holder, (0, 0, 0) means that the chip is exactly at
// home.
engine::Vec3 Local(const Chip* c) { return c->GetTransform().LocalPosition(); }

// Spawning alone already marks the chip as moving, raises gravity and sets velocity 1 and scale 1.
// The first frame lands it, which releases the count and brings in baseScale.
TEST(ChipFall, ASpawnedChipIsCountedUntilItLandsAtSpeedOneAndSpawnScale) {
  HandBuiltBoard b({"."});
  Chip* c = b.Spawn(K::SimpleBlockRed, 0, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->move);
  EXPECT_EQ(b.level->gravity.Value(), 1);
  EXPECT_FLOAT_EQ(c->velocity, 1.0f);
  EXPECT_EQ(c->GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));
  b.rt.Step();
  EXPECT_FALSE(c->move);
  EXPECT_EQ(b.level->gravity.Value(), 0);
  EXPECT_EQ(c->GetTransform().LocalScale(), Chip::baseScale);
}

TEST(ChipFall, ATwoCellFallCountsOnceAcceleratesAndRespectsTheCap) {
  HandBuiltBoard b({".", ".", "."});
  Chip* c = b.Rest(K::SimpleBlockRed, 0, 2);
  ASSERT_EQ(b.level->gravity.Value(), 0);
  // The chip gets a new holder but keeps its place in the world, two cells above it, and that
  // distance is the fall to come.
  b.At(0, 0)->SetChip(c);
  ASSERT_EQ(c->GetParentSlot(), b.At(0, 0)->slotForChip.Get());

  b.rt.Step();
  const float dt = engine::Time::Delta();
  EXPECT_TRUE(c->move);
  EXPECT_EQ(b.level->gravity.Value(), 1);
  EXPECT_EQ(c->GetTransform().LocalScale(), Chip::dropScale);
  // The start speed plus one frame of acceleration: with a frame of 1/60 s that adds 2000 / 60,
  // about 33.3.
  EXPECT_FLOAT_EQ(c->velocity, Chip::DROP_START_VELOCITY + 2000.0f * dt);
  float lastVelocity = c->velocity;
  int countedFrames = 1;
  // The limit of 200 frames ends the loop even if the chip never lands; the check after it then
  // fails instead of the test hanging.
  for (int i = 0; i < 200 && c->move; ++i) {
    b.rt.Step();
    // The landing frame sets the velocity to 0 and releases the count, so it must not reach the
    // checks for a falling chip.
    if (!c->move) break;
    ++countedFrames;
    EXPECT_EQ(b.level->gravity.Value(), 1) << "counted exactly once while falling";
    EXPECT_LE(c->velocity, Chip::velocityLimit);
    EXPECT_GE(c->velocity, lastVelocity);
    lastVelocity = c->velocity;
  }
  EXPECT_FALSE(c->move);
  EXPECT_GT(countedFrames, 1);
  EXPECT_EQ(b.level->gravity.Value(), 0);
  EXPECT_FLOAT_EQ(c->velocity, 0.0f);
  EXPECT_EQ(Local(c), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(c->GetTransform().LocalScale(), Chip::baseScale);
}

TEST(ChipFall, AChipHandedOnByGravityKeepsItsSpeedAndCountsOnceToTheBottom) {
  // With Falling::On the board itself passes the chip down from cell to cell, so the holder
  // changes several times during a single fall.
  HandBuiltBoard b({".", ".", ".", "."}, test::Falling::On);
  Chip* c = b.Spawn(K::SimpleBlockRed, 0, 3);
  ASSERT_EQ(b.level->gravity.Value(), 1);
  float lastVelocity = 0;
  engine::Vec3 lastWorld = c->GetTransform().Position();
  for (int i = 0; i < 200; ++i) {
    b.rt.Step();
    if (!c->move) break;
    EXPECT_EQ(b.level->gravity.Value(), 1);
    EXPECT_GE(c->velocity, lastVelocity) << "no stop at the cells passed";
    // A hand-on must not make the chip jump: each frame it moves by its own speed at most.
    const engine::Vec3 world = c->GetTransform().Position();
    // The small allowance covers float rounding in the world positions.
    EXPECT_LE(engine::Vec3::Distance(world, lastWorld), c->velocity * engine::Time::Delta() + 0.01f) << "frame " << i;
    lastWorld = world;
    lastVelocity = c->velocity;
  }
  EXPECT_EQ(c->GetParentSlot(), b.At(0, 0)->slotForChip.Get());
  EXPECT_EQ(c->GetTransform().LocalPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(b.level->gravity.Value(), 0);
}

TEST(ChipFall, SpeedNeverExceedsTheCapOnALongFall) {
  HandBuiltBoard b({"."});
  Chip* c = b.Rest(K::SimpleBlockRed, 0, 0);
  // The drop has to be long enough to reach the cap, since the check below wants the top speed
  // equal to the limit and not merely under it.
  c->GetTransform().SetLocalPosition({0, 3000, 0});
  float top = 0;
  // The chip is not marked as moving until a frame has seen its offset, so the first pass must run
  // regardless of move.
  for (int i = 0; i < 400 && (c->move || i == 0); ++i) {
    b.rt.Step();
    top = std::fmax(top, c->velocity);
  }
  EXPECT_FLOAT_EQ(top, Chip::velocityLimit);
  EXPECT_EQ(b.level->gravity.Value(), 0);
}

TEST(ChipFall, AChipWithinATenthOfAUnitCreepsHomeUncountedAndWithoutABounce) {
  HandBuiltBoard b({"."});
  Chip* c = b.RestPlainChipWithAnimator(0, 0);
  ASSERT_NE(c->aniController.Get(), nullptr);
  // The flag is cleared by hand, so that a bounce left from setting the chip up cannot be taken
  // for one caused by this small move.
  c->isBouncePlaying = false;
  c->GetTransform().SetLocalPosition({0, 0.1f, 0});
  for (int i = 0; i < 3; ++i) {
    b.rt.Step();
    EXPECT_EQ(b.level->gravity.Value(), 0);
    EXPECT_FALSE(c->move);
  }
  EXPECT_EQ(Local(c), (engine::Vec3{0, 0, 0}));
  EXPECT_FALSE(c->isBouncePlaying);
}

TEST(ChipFall, ALandingAfterARealFallBounces) {
  HandBuiltBoard b({"."});
  Chip* c = b.RestPlainChipWithAnimator(0, 0);
  c->isBouncePlaying = false;
  c->GetTransform().SetLocalPosition({0, 30, 0});
  // The loop stops at the first frame that shows the bounce. Gravity must be released by then: the
  // bounce does not count as falling.
  for (int i = 0; i < 20 && !c->isBouncePlaying; ++i) b.rt.Step();
  EXPECT_TRUE(c->isBouncePlaying);
  EXPECT_EQ(b.level->gravity.Value(), 0);
}

TEST(ChipFall, ADiagonalSlideRunsAtFortyFiveDegreesAndSnapsEachAxisAlone) {
  HandBuiltBoard b({"."});
  Chip* c = b.Rest(K::SimpleBlockRed, 0, 0);
  // Both axes shrink by the same amount per frame, so x is home after 20 units while y still has
  // about 80 to go; from there the chip falls straight down.
  c->GetTransform().SetLocalPosition({20, 100, 0});
  b.rt.Step();
  const engine::Vec3 p = Local(c);
  EXPECT_NEAR(20.0f - p.x, 100.0f - p.y, 1e-4f) << "equal steps on both axes whatever the offsets";
  EXPECT_NEAR(c->moveVector.Get().x, c->moveVector.Get().y, 1e-3f);
  EXPECT_LT(c->moveVector.Get().x, 0.0f);

  // Without this flag the check inside the loop could pass simply by never being reached.
  bool sawStraightDown = false;
  for (int i = 0; i < 100 && c->move; ++i) {
    b.rt.Step();
    const engine::Vec3 q = Local(c);
    if (q.x == 0.0f && q.y > 0.0f) {
      sawStraightDown = true;
      EXPECT_FLOAT_EQ(c->moveVector.Get().x, 0.0f);
    }
  }
  EXPECT_TRUE(sawStraightDown) << "x snapped on its own while y went on";
  EXPECT_EQ(Local(c), (engine::Vec3{0, 0, 0}));
}

// A chip at rest is left exactly as it is, and each way of being not quite at rest is stepped
// as a falling chip: the resting step's shortcut must never hold one of them still.
TEST(ChipFall, AChipAtRestStaysAsItIsAndEveryOtherChipIsStepped) {
  struct Row {
    const char* what;
    std::function<void(HandBuiltBoard&, Chip*, engine::Entity&)> change;
    // Whether the chip is seen travelling after the change. In both cases it must end at home with
    // no move vector and nothing counted.
    bool movesBack;
  };
  const auto underOther = [](HandBuiltBoard&, Chip* c, engine::Entity& other) {
    // Passing true keeps the world position, so the chip hangs under a foreign parent yet still
    // stands exactly on its holder.
    c->GetTransform().SetParent(&other.GetTransform(), true);
  };
  const Row rows[] = {
      {"nothing changes", [](HandBuiltBoard&, Chip*, engine::Entity&) {}, false},
      {"its place is a negative zero",
       [](HandBuiltBoard&, Chip* c, engine::Entity&) {
         // Negative zero compares equal to zero although its bits differ, so a rest check on raw
         // bits would wrongly see a displaced chip.
         c->GetTransform().SetLocalPosition({-0.0f, -0.0f, 0});
       },
       false},
      {"it stands on its holder under another parent", underOther, false},
      {"it is off its holder under another parent",
       [&](HandBuiltBoard& b, Chip* c, engine::Entity& other) {
         underOther(b, c, other);
         c->GetTransform().SetPosition(c->GetTransform().Position() + engine::Vec3{0, 40, 0});
       },
       true},
      {"it was pushed sideways",
       [](HandBuiltBoard&, Chip* c, engine::Entity&) {
         c->GetTransform().SetLocalPosition({7, 0, 0});
       },
       true},
      {"it keeps a move vector",
       [](HandBuiltBoard&, Chip* c, engine::Entity&) {
         // A leftover vector has to be cleared without the chip leaving its place on the way.
         c->moveVector = {0, -3, 0};
       },
       false},
  };
  for (const Row& r : rows) {
    HandBuiltBoard b({"."});
    Chip* c = b.Rest(K::SimpleBlockRed, 0, 0);
    engine::Entity& other = engine::Entity::Create("OtherParent");
    const engine::Vec3 home = c->GetTransform().Position();
    r.change(b, c, other);
    // Taken after the change, so that the shift made by the change itself is not counted as a
    // movement of the chip.
    const engine::Vec3 start = c->GetTransform().Position();
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
      b.rt.Step();
      moved = moved || !(c->GetTransform().Position() == start);
    }
    EXPECT_EQ(moved, r.movesBack) << r.what;
    EXPECT_EQ(c->GetTransform().Position(), home) << r.what;
    EXPECT_EQ(c->moveVector, (engine::Vec3{})) << r.what;
    EXPECT_FALSE(c->move) << r.what;
    EXPECT_EQ(b.level->gravity.Value(), 0) << r.what;
    EXPECT_EQ(c->GetParentSlot(), b.At(0, 0)->slotForChip.Get()) << r.what;
  }
}

// A chip at rest sits out the update pass; each kind of write of what its fall reads must bring
// it back, so that the next frame steps it exactly as if it had never slept.
TEST(ChipFall, AChipAtRestSleepsUntilAWriteOfWhatItsFallReadsWakesIt) {
  struct Row {
    const char* what;
    std::function<void(HandBuiltBoard&, Chip*, engine::Entity&)> change;
    // What the frame after the change must show.
    std::function<bool(HandBuiltBoard&, Chip*)> stepped;
  };
  // Shared by the rows that displace the chip: one frame later it must be moving and have picked
  // up speed.
  const auto falls = [](HandBuiltBoard&, Chip* c) { return c->move && c->velocity > 0.0f; };
  const Row rows[] = {
      {"moved off its holder",
       [](HandBuiltBoard&, Chip* c, engine::Entity&) { c->GetTransform().SetLocalPosition({0, 40, 0}); }, falls},
      {"moved under another parent, off its holder",
       [](HandBuiltBoard&, Chip* c, engine::Entity& other) {
         other.GetTransform().SetPosition({0, 40, 0});
         // Passing false keeps the local position instead, so the chip goes along to the other
         // parent's place and is off its holder.
         c->GetTransform().SetParent(&other.GetTransform(), false);
       },
       falls},
      {"handed to the holder below",
       [](HandBuiltBoard& b, Chip* c, engine::Entity&) { b.At(0, 0)->SetChip(c); },
       [](HandBuiltBoard& b, Chip* c) { return c->move && c->GetParentSlot() == b.At(0, 0)->slotForChip.Get(); }},
      {"given a move vector",
       [](HandBuiltBoard&, Chip* c, engine::Entity&) { c->moveVector = {0, -3, 0}; },
       [](HandBuiltBoard&, Chip* c) { return c->moveVector.Get() == engine::Vec3{}; }},
      {"marked as moving",
       [](HandBuiltBoard&, Chip* c, engine::Entity&) { c->move = true; },
       [](HandBuiltBoard&, Chip* c) { return !c->move; }},
      // The board may match, so the first clock step ends it.
      {"made invulnerable", [](HandBuiltBoard&, Chip* c, engine::Entity&) { c->SetMutekiTime(1.0f); },
       [](HandBuiltBoard&, Chip* c) { return !c->IsMuteki(); }},
  };
  for (const Row& r : rows) {
    // The chip rests on the upper of two cells, which leaves a holder below for the row that hands
    // it down.
    HandBuiltBoard b({".", "."});
    Chip* c = b.Rest(K::SimpleBlockRed, 0, 1);
    engine::Entity& other = engine::Entity::Create("OtherParent");
    b.rt.Step();
    // Makes sure that the change meets a sleeping chip; on one still awake the row would prove
    // nothing.
    ASSERT_TRUE(c->Asleep()) << r.what;
    r.change(b, c, other);
    // The write itself must wake the chip, before any frame runs, because a sleeping chip is left
    // out of the next update pass.
    EXPECT_FALSE(c->Asleep()) << r.what;
    b.rt.Step();
    EXPECT_TRUE(r.stepped(b, c)) << r.what;
  }
}

TEST(ChipFall, NothingFallsWhileTheLevelIsNotPlaying) {
  HandBuiltBoard b({"."});
  Chip* c = b.Rest(K::SimpleBlockRed, 0, 0);
  // The chip is then lifted off its holder, which would start a fall at once if the level were
  // playing.
  b.level->isPlaying = false;
  c->GetTransform().SetLocalPosition({0, 68, 0});
  b.rt.Step();
  EXPECT_EQ(Local(c), (engine::Vec3{0, 68, 0}));
  EXPECT_EQ(b.level->gravity.Value(), 0);
}

TEST(ChipDestroy, AChipUnderAJailIsKeptAndTheJailTakesTheHitUnlessBlocksAreIgnored) {
  // The same hit is made twice: without the flag the jail breaks and shields the chip, with it the
  // chip goes and the jail is not touched.
  for (bool ignoreBlockCrush : {false, true}) {
    SCOPED_TRACE(ignoreBlockCrush);
    HandBuiltBoard b({"."});
    Chip* c = b.Rest(K::SimpleBlockRed, 0, 0);
    engine::Entity* e = engine::Templates::Get().Build("ChocolateJail");
    ASSERT_NE(e, nullptr);
    auto* jail = e->GetComponent<ChocolateJail>();
    ASSERT_NE(jail, nullptr);
    b.At(0, 0)->SetBlock(jail);
    jail->slot = b.At(0, 0);
    jail->Initialize();
    b.level->EventCounter();

    c->DestroyChip(0, Side::Null, ignoreBlockCrush, false);
    // Long enough for the chip's own destroy, short of the jail's 0.5 s break (after which the
    // jail is gone and could not be asked).
    b.StepFor(0.3f);
    if (ignoreBlockCrush) {
      EXPECT_FALSE(jail->destroying);
      EXPECT_EQ(b.At(0, 0)->GetChip(), nullptr);
      EXPECT_FALSE(b.InPool(c)) << "back in the pool";
    } else {
      EXPECT_TRUE(jail->destroying);
      EXPECT_FALSE(c->destroing);
      EXPECT_EQ(b.At(0, 0)->GetChip(), c);
    }
    EXPECT_EQ(b.level->gravity.Value(), 0);
    EXPECT_EQ(b.level->matching.Value(), 0);
  }
}

TEST(ChipDestroy, ACrushedChipLeavesTheBoardAndNothingStaysCounted) {
  const K kinds[] = {K::SimpleBlockBlue, K::BombGreen, K::HBombRed, K::VBombPurple, K::Chip2x2Yellow,
                     K::NumberChocolate, K::PlusMoveChipOrange};
  for (K kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    HandBuiltBoard b({"."});
    // Spawn is used instead of Rest because it leaves the chip holding its gravity count, which
    // the destroy routine then has to release.
    Chip* c = b.Spawn(kind, 0, 0);
    ASSERT_NE(c, nullptr);
    // Crushed while still counted as falling.
    c->DestroyChip(-1, Side::Null, false, false);
    EXPECT_TRUE(c->destroing);
    // Long enough for the slowest routine, a line bomb's sweep.
    b.StepFor(1.0f);
    EXPECT_EQ(b.At(0, 0)->GetChip(), nullptr);
    // The level data keeps its own table of chips beside the slots; both must show the cell as
    // empty, here by -1.
    EXPECT_EQ(b.data->chips[0][0], -1);
    EXPECT_FALSE(b.InPool(c));
    EXPECT_EQ(b.level->gravity.Value(), 0);
    EXPECT_EQ(b.level->matching.Value(), 0);
  }
}

TEST(ChipDestroy, ACrushedColouredChipReservesItsColourGoalOnlyWhileItIsWanted) {
  HandBuiltBoard b({".."});
  const auto red = static_cast<std::size_t>(CollectBlockType::NormalRed);
  // One goal has two counts: the PreValue one falls when the chip is crushed, the other has fallen
  // once the marker has arrived. With a goal of 1 the first crush takes PreValue from 1 to 0 and
  // sends a marker; the second finds 0 and sends none.
  b.level->countOfEachTargetCount[red] = 1;
  b.level->countOfEachTargetCountPreValue[red] = 1;
  Chip* first = b.Rest(K::SimpleBlockRed, 0, 0);
  Chip* second = b.Rest(K::SimpleBlockRed, 1, 0);
  first->DestroyChip(0, Side::Null, false, false);
  EXPECT_EQ(first->effectPos, HandBuiltBoard::CellPosition(0, 0));
  EXPECT_EQ(b.level->countOfEachTargetCountPreValue[red], 0);
  EXPECT_EQ(b.level->throwingCollectItemCount.Value(), 1) << "one marker on its way";
  second->DestroyChip(0, Side::Null, false, false);
  EXPECT_EQ(b.level->countOfEachTargetCountPreValue[red], 0);
  EXPECT_EQ(b.level->throwingCollectItemCount.Value(), 1) << "no marker for a met goal";
  for (int i = 0; i < 120 && b.level->throwingCollectItemCount.Value() > 0; ++i) b.rt.Step();
  EXPECT_EQ(b.level->countOfEachTargetCount[red], 0);
}

TEST(ChipDestroy, BringDownItemsCrackersAndChipsAlreadyGoingIgnoreEveryCrush) {
  struct Case {
    const char* what;
    K kind;
    bool alreadyDestroing;
  };
  const Case cases[] = {{"bring-down hat", K::BringDownObjectHat, false},
                        {"bring-down shoes", K::BringDownObjectShoes, false},
                        {"cracker", K::OreoCracker, false},
                        {"chip being destroyed", K::SimpleBlockRed, true}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    HandBuiltBoard b({"."});
    Chip* c = b.Rest(cs.kind, 0, 0);
    ASSERT_NE(c, nullptr);
    // Setting the flag by hand stands for a destruction already under way, which a second crush
    // must not start again.
    c->destroing = cs.alreadyDestroing;
    // Both flags are tried as true and as false, so ignoring blocks does not open a way around the
    // refusal either.
    c->DestroyChip(0, Side::Null, true, true);
    c->DestroyChip(0, Side::Null, false, false);
    b.rt.Step();
    EXPECT_EQ(c->destroing, cs.alreadyDestroing);
    EXPECT_EQ(b.At(0, 0)->GetChip(), c);
    EXPECT_TRUE(b.InPool(c));
  }
}

TEST(ChipDestroy, ACrushedRainbowBombBecomesItsEffectInTheSameSlotAimedAtTheCrushingColour) {
  // The crushing colour is handed on unchanged as the effect's target, including -1 for a crush
  // without a colour.
  for (int fromCrushId : {0, 4, -1}) {
    SCOPED_TRACE(fromCrushId);
    HandBuiltBoard b({"."});
    Chip* bomb = b.Rest(K::RainbowBomb, 0, 0);
    ASSERT_NE(bomb, nullptr);
    ASSERT_EQ(bomb->chipType, ChipType::RainbowBomb);
    const engine::Vec3 where = bomb->GetTransform().Position();
    bomb->DestroyChip(fromCrushId, Side::Right, false, false);
    // No frame is stepped in between: the effect must take the cell within the call, so that the
    // cell is not left empty.
    auto* mix = dynamic_cast<RainbowChipMixEffect*>(b.At(0, 0)->GetChip());
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(mix->targetId, fromCrushId);
    EXPECT_FALSE(mix->canMove);
    EXPECT_EQ(mix->GetTransform().Position(), where);
    EXPECT_TRUE(bomb->destroing);
    // The bomb has let go of the slot although its own destruction is still running, so its end
    // cannot clear the effect out of the cell.
    EXPECT_EQ(bomb->GetParentSlot(), nullptr);
  }
}

TEST(ChipDestroy, TheRainbowEffectClearsItsColourAndGoes) {
  HandBuiltBoard b({"...", "..."});
  Chip* bomb = b.Rest(K::RainbowBomb, 0, 0);
  Chip* red1 = b.Rest(K::SimpleBlockRed, 1, 0);
  Chip* red2 = b.Rest(K::SimpleBlockRed, 2, 1);
  Chip* blue = b.Rest(K::SimpleBlockBlue, 1, 1);
  bomb->DestroyChip(0, Side::Null, false, false);
  // Bolts fly for up to 1.3 s, one thrown every 0.1 s, and the effect stays 1 s after the last.
  b.StepFor(3.0f);
  // Two reds need at most 2 * 0.1 + 1.3 + 1 = 2.5 s, so the 3 s stepped cover the whole effect.
  // The blue chip stays because the bomb was crushed with colour 0.
  EXPECT_FALSE(b.InPool(red1));
  EXPECT_FALSE(b.InPool(red2));
  EXPECT_TRUE(b.InPool(blue));
  EXPECT_EQ(b.At(0, 0)->GetChip(), nullptr);
  EXPECT_EQ(b.level->matching.Value(), 0);
}

TEST(ChipMatchable, WhileChipsFallAChipBesideAnOpenHoleIsNotMatchable) {
  struct Case {
    const char* what;
    bool falling;
    bool neighbourHasChip;
    bool neighbourGravity;
    bool matchable;
  };
  // Only three things together block a match: something is falling, the neighbour is empty, and
  // the neighbour has gravity, so a chip could still drop into it. Each later row takes one of the
  // last two away.
  const Case cases[] = {
      {"quiet board", false, false, true, true},
      {"falling, empty gravity neighbour", true, false, true, false},
      {"falling, neighbour holds a chip", true, true, true, true},
      {"falling, neighbour without gravity", true, false, false, true},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    HandBuiltBoard b({".."});
    Chip* c = b.Rest(K::SimpleBlockRed, 0, 0);
    b.At(1, 0)->gravity = cs.neighbourGravity;
    if (cs.neighbourHasChip) b.Rest(K::SimpleBlockBlue, 1, 0);
    // The token stands for a chip falling elsewhere. It is declared outside the if so that it is
    // still held when IsMatchable is asked.
    engine::BusyCounter::Token elsewhere;
    if (cs.falling) elsewhere = b.level->gravity.Hold();
    EXPECT_EQ(c->IsMatchable(), cs.matchable);
  }
}

TEST(ChipMatchable, ColourlessMovingAndMergingChipsAreNeverMatchable) {
  HandBuiltBoard b({"."});
  Chip* c = b.Rest(K::SimpleBlockRed, 0, 0);
  EXPECT_TRUE(c->IsMatchable());
  c->isCombineBomb = true;
  EXPECT_FALSE(c->IsMatchable());
  // Each condition is undone before the next is tried, so that every refusal has a single cause.
  c->isCombineBomb = false;
  c->id = -1;
  EXPECT_FALSE(c->IsMatchable());
  c->id = 0;
  // A falling chip, while the board counts it.
  c->GetTransform().SetLocalPosition({0, 68, 0});
  b.rt.Step();
  ASSERT_TRUE(c->move);
  EXPECT_FALSE(c->IsMatchable());
}

TEST(ChipMuteki, InvulnerabilityLastsItsTimeWhileTheBoardCannotMatch) {
  HandBuiltBoard b({"."});
  Chip* c = b.Rest(K::BombRed, 0, 0);
  // Holding animate keeps the board from matching; otherwise the first clock step would end the
  // invulnerability whatever time was granted.
  engine::BusyCounter::Token busy = b.level->animate.Hold();
  c->SetMutekiTime(0.4f);
  b.rt.Step();
  // One frame's time per frame, not the whole grant at once.
  EXPECT_TRUE(c->IsMuteki());
  // The duration counts up from 0 towards the granted time, so after one frame it equals that
  // frame's length.
  EXPECT_FLOAT_EQ(c->mutekiDurationTime, engine::Time::Delta());
  c->IsMuteki(false);
  EXPECT_TRUE(c->IsMuteki()) << "the property cannot take it away";
  // One frame has already been stepped above, so the count starts at 1.
  int frames = 1;
  while (c->IsMuteki() && frames < 100) {
    b.rt.Step();
    ++frames;
  }
  EXPECT_FALSE(c->IsMuteki());
  // The frame that ended it is left out: with frames of 1/60 s, at least 24 full ones must pass,
  // as 24 / 60 = 0.4.
  EXPECT_GE(static_cast<float>(frames - 1) * engine::Time::Delta(), 0.4f - 1e-4f);
}

TEST(ChipMuteki, InvulnerabilityEndsAtTheFirstFrameTheBoardMayMatch) {
  HandBuiltBoard b({"."});
  Chip* c = b.Rest(K::BombRed, 0, 0);
  engine::BusyCounter::Token busy = b.level->animate.Hold();
  // Five seconds are far more than the few frames stepped here, so the end can only come from
  // releasing the token.
  c->SetMutekiTime(5.0f);
  for (int i = 0; i < 5; ++i) b.rt.Step();
  EXPECT_TRUE(c->IsMuteki());
  busy.Release();
  b.rt.Step();
  EXPECT_FALSE(c->IsMuteki());
}

TEST(ChipClick, ATapPlaysOnceUntilTheClickAnimationEndsAndNeverUnderAPopup) {
  HandBuiltBoard b({"."});
  Chip* c = b.RestPlainChipWithAnimator(0, 0);
  std::vector<SFXIndex> sounds;
  bool popupOpen = false;
  LevelLink& link = LevelLink::Get();
  // Both hooks refer to local variables, so they are cleared at the end of the test, before those
  // variables go.
  link.playSound = [&sounds](SFXIndex s) { sounds.push_back(s); };
  link.isPopupOpen = [&popupOpen] { return popupOpen; };

  const int events = b.level->eventCount;
  const int order = b.level->shuffleOrder;
  c->OnClick();
  EXPECT_TRUE(c->isPlayingClickAnimation);
  EXPECT_EQ(b.level->eventCount, events + 1);
  EXPECT_EQ(b.level->shuffleOrder, order + 1);
  EXPECT_EQ(sounds, std::vector<SFXIndex>{SFXIndex::ClickBlock});

  c->OnClick();
  EXPECT_EQ(b.level->eventCount, events + 1) << "a second tap during the animation does nothing";
  for (int i = 0; i < 40 && c->isPlayingClickAnimation; ++i) b.rt.Step();
  EXPECT_FALSE(c->isPlayingClickAnimation);

  // The popup opens only after the click animation has ended, so nothing but the popup can be what
  // stops this tap.
  popupOpen = true;
  c->OnClick();
  EXPECT_FALSE(c->isPlayingClickAnimation);
  EXPECT_EQ(b.level->eventCount, events + 1);
  EXPECT_EQ(sounds.size(), 1u);
  link.playSound = nullptr;
  link.isPopupOpen = nullptr;
}

TEST(ChipHint, HintsRunUntilTheBoardChangesAndPutTheChipBack) {
  HandBuiltBoard b({"."});
  Chip* c = b.Rest(K::SimpleBlockRed, 0, 0);
  const engine::Vec3 scale = c->GetTransform().LocalScale();
  // A hint is given the event count it starts with and runs while the level still shows that
  // count. EventCounter raises it, and one frame later scale, tilt and drop lock must be restored.
  c->CloseToYou(b.level->eventCount, engine::Vec3{1, 0, 0});
  EXPECT_TRUE(b.level->isLockDrop);
  c->LookAtMe(b.level->eventCount);
  for (int i = 0; i < 20; ++i) b.rt.Step();
  EXPECT_NE(c->GetTransform().LocalScale(), scale);
  b.level->EventCounter();
  b.rt.Step();
  EXPECT_FALSE(b.level->isLockDrop);
  EXPECT_EQ(c->GetTransform().LocalScale(), scale);
  EXPECT_EQ(c->GetTransform().LocalEuler().z, 0.0f);
}

TEST(ChipHint, AChipLeavingDuringItsHintGivesTheDropLockBack) {
  HandBuiltBoard b({"."});
  Chip* c = b.Rest(K::SimpleBlockRed, 0, 0);
  c->CloseToYou(b.level->eventCount, engine::Vec3{1, 0, 0});
  b.rt.Step();
  ASSERT_TRUE(b.level->isLockDrop);
  // The event count stays the same here, so the hint is not ended by a change of the board: the
  // chip's leaving has to release the drop lock itself, or nothing could fall any more.
  c->HideChip(false);
  b.rt.Step();
  EXPECT_FALSE(b.level->isLockDrop);
  EXPECT_TRUE(b.level->CanIGravity());
}

TEST(ChipSwap, ASwapAsksTheSwapAnimatorWithTheNeighboursChip) {
  HandBuiltBoard b({".."});
  Chip* left = b.Rest(K::SimpleBlockRed, 0, 0);
  Chip* right = b.Rest(K::SimpleBlockBlue, 1, 0);
  // The swap animator has to exist as a component before a swap is asked for, since it is the one
  // that carries the swap out.
  auto& assistant = engine::Entity::Create("AnimationAssistant").AddComponent<AnimationAssistant>();
  b.level->MoveCount(5);
  // The chip stands in the leftmost column, so the request has no partner and must leave the
  // animator idle.
  left->Swap(Side::Left);  // no neighbour there
  EXPECT_FALSE(assistant.Swaping());
  left->Swap(Side::Right);
  EXPECT_TRUE(assistant.Swaping());
  // Half-way the two chips are on their way to each other's cells.
  for (int i = 0; i < 6; ++i) b.rt.Step();
  EXPECT_GT(left->GetTransform().Position().x, 0.0f);
  EXPECT_LT(right->GetTransform().Position().x, BoardManager::slotoffset);
}

TEST(ChipConstants, TeleportBoltsTakeTheTableInItsOwnOrderAndWhiteForNoColour) {
  struct Case {
    int id;
    engine::Color color;
  };
  // The bolt table does not follow the chips' colour ids: id 1 gives a mostly green bolt although
  // chip colour 1 is orange. Ids outside the table, here -1 and 6, give white.
  const Case cases[] = {{0, {0.75f, 0.3f, 0.3f, 1}}, {1, {0.3f, 0.75f, 0.3f, 1}}, {3, {0.75f, 0.75f, 0.3f, 1}},
                        {5, {0.75f, 0.6f, 0.3f, 1}}, {-1, {1, 1, 1, 1}},           {6, {1, 1, 1, 1}}};
  for (const Case& cs : cases) EXPECT_EQ(Chip::LightningColor(cs.id), cs.color) << cs.id;
}

TEST(ChipConstants, PotentialWeighsThePowerIds) {
  // The weight does not grow with the power id: 3 weighs most with 10, then 1 with 7, 4 with 5 and
  // 0 with 1. The others tried here, 2, 5 and -1, weigh nothing.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 7}, {2, 0}, {3, 10}, {4, 5}, {5, 0}, {-1, 0}};
  for (auto [power, weight] : cases) EXPECT_EQ(Chip::GetPotential(power), weight) << power;
}

TEST(ChipCombine, ARunChipGlidesOntoTheNewSpecialsCellAndIsHidden) {
  HandBuiltBoard b({".."});
  Chip* c = b.Rest(K::SimpleBlockRed, 0, 0);
  // The arguments name the cell of the new special. The chip is flagged within the call, so it
  // cannot join another match while it is still gliding there.
  c->CombineBomb(1, 0);
  EXPECT_TRUE(c->isCombineBomb);
  EXPECT_FALSE(c->IsMatchable());
  for (int i = 0; i < 15; ++i) b.rt.Step();
  EXPECT_EQ(b.At(0, 0)->GetChip(), nullptr);
  EXPECT_FALSE(b.InPool(c));
  EXPECT_EQ(b.level->gravity.Value(), 0);
}

TEST(ChipDespawn, ADespawnedChipLowersWhatItRaisedAndNothingMore) {
  HandBuiltBoard b({"."});
  Chip* c = b.Spawn(K::SimpleBlockRed, 0, 0);
  // A second, foreign hold beside the spawned chip's own makes the count 2. After the chip has
  // left it must be 2 - 1 = 1; a chip that reset the counter would give 0.
  engine::BusyCounter::Token other = b.level->gravity.Hold();
  c->IsMatching(true);
  // The repeated call must not raise the counter again, because the chip will lower it only once
  // when it goes.
  c->IsMatching(true);
  EXPECT_EQ(b.level->matching.Value(), 1) << "a chip counts once";
  EXPECT_EQ(b.level->gravity.Value(), 2);
  c->HideChip(false);
  b.rt.Step();
  EXPECT_EQ(b.level->matching.Value(), 0);
  EXPECT_EQ(b.level->gravity.Value(), 1) << "the other raise stays";
}

}  // namespace
}  // namespace game
