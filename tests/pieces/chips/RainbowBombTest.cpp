/*
 * Covers the rainbow bomb as it is hit by a line bomb, newly made, and idle. When hit, it gives up
 * its slot to a mix effect, which takes its target colour from the line bomb and then clears chips
 * of that colour. The cases step the board until a change shows or a known delay has passed, then
 * read the slots, pool counts or animator triggers.
 */
#include "pieces/chips/RainbowBomb.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/live/BoardManager.h"
#include "board/live/HandBuiltBoard.h"
#include "board/live/Slot.h"
#include "data/util/PoolManager.h"
#include "engine/anim/Animator.h"
#include "pieces/combinations/RainbowChipMixEffect.h"
#include "pieces/common/AnimationController.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game {
namespace {

using K = SpawnStringBlockType;
using test::HandBuiltBoard;

// The sweep runs along the lower row from x = 0 and meets the rainbow bomb at x = 1. What the
// effect clears is judged in the upper row, which the line bomb cannot reach.
TEST(RainbowBombCrush, ALineBombsSweepTurnsItIntoAnEffectAimedAtTheBombsColour) {
  struct Case {
    const char* what;
    int bombColour;
  };
  for (const Case& cs : {Case{"red bomb", 0}, Case{"colourless bomb", -1}}) {
    SCOPED_TRACE(cs.what);
    HandBuiltBoard b({"....", "...."});
    Chip* line = b.Rest(K::HBombRed, 0, 0);
    // The kind stays a red line bomb in both cases; the id alone decides the colour handed to the
    // effect.
    line->id = cs.bombColour;
    b.Rest(K::RainbowBomb, 1, 0);
    b.Rest(K::SimpleBlockYellow, 2, 0);
    b.Rest(K::SimpleBlockYellow, 3, 0);
    // The upper row, out of the sweep's way: three blue chips and a red one, so blue is the most
    // common colour (the two yellow chips of the lower row are still there when the effect
    // looks).
    Chip* blue1 = b.Rest(K::SimpleBlockBlue, 0, 1);
    Chip* blue2 = b.Rest(K::SimpleBlockBlue, 1, 1);
    Chip* blue3 = b.Rest(K::SimpleBlockBlue, 3, 1);
    Chip* red = b.Rest(K::SimpleBlockRed, 2, 1);
    line->DestroyChip(-1, Side::Null, false, false);
    RainbowChipMixEffect* mix = nullptr;
    // The slot is looked at before each step, so the effect is caught in the first frame it stands
    // there. After 60 steps the search gives up and the assertion below fails.
    for (int i = 0; i < 60 && mix == nullptr; ++i) {
      mix = dynamic_cast<RainbowChipMixEffect*>(b.At(1, 0)->GetChip());
      if (mix == nullptr) b.rt.Step();
    }
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(mix->targetId, cs.bombColour);
    // The bolts land up to 1.3 s after their throw; the effect goes 1 s after the last.
    b.StepFor(3.0f);
    // The two outcomes are opposites: target 0 takes the red chip and leaves the three blue ones,
    // target -1 takes the blue ones and leaves the red. Comparing with the stored pointers also
    // shows that the survivors were not replaced.
    if (cs.bombColour == 0) {
      EXPECT_EQ(b.At(2, 1)->GetChip(), nullptr) << "the red chip went";
      EXPECT_EQ(b.At(0, 1)->GetChip(), blue1);
      EXPECT_EQ(b.At(1, 1)->GetChip(), blue2);
      EXPECT_EQ(b.At(3, 1)->GetChip(), blue3);
    } else {
      // Without a colour the effect clears the most common colour.
      EXPECT_EQ(b.At(0, 1)->GetChip(), nullptr);
      EXPECT_EQ(b.At(1, 1)->GetChip(), nullptr);
      EXPECT_EQ(b.At(3, 1)->GetChip(), nullptr);
      EXPECT_EQ(b.At(2, 1)->GetChip(), red);
    }
    EXPECT_EQ(b.level->matching.Value(), 0);
  }
}

// A new rainbow bomb has no colour, so its id is -1. It is held at 0.1 s and free at 0.2 s, well
// before its effect ends.
TEST(RainbowBombCreation, ANewRainbowBombStaysPutForTheDropDelayAndHidesBehindItsEffectFor07Seconds) {
  HandBuiltBoard b({"."});
  Chip* bomb = b.board->GetNewRainbowBomb(0, 0, {0, 0, 0}, false);
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->id, -1);
  EXPECT_FALSE(bomb->canMove);
  b.StepFor(0.1f);
  EXPECT_FALSE(bomb->canMove);
  b.StepFor(0.1f);
  EXPECT_TRUE(bomb->canMove) << "it may fall while the make-effect plays";
  // The bomb and its make-effect are the two active objects.
  EXPECT_EQ(PoolManager::PoolGameBlocks().ActiveCount(), 2);
  // This brings the total to 0.1 + 0.1 + 0.55 = 0.75 s, just past the 0.7 s of the effect.
  b.StepFor(0.55f);
  EXPECT_EQ(PoolManager::PoolGameBlocks().ActiveCount(), 1) << "the make-effect went back";
}

// Both cases set the idle trigger at once. They part after 0.2 s, when the one-shot sets the stop
// trigger and the looping idle does not.
TEST(RainbowBombIdle, ALoopingIdlePlaysTheTriggerOnlyAndAOneShotStopsAfterItsTime) {
  struct Case {
    const char* what;
    bool loop;
    bool stopTriggered;
  };
  for (const Case& cs : {Case{"looping", true, false}, Case{"one shot", false, true}}) {
    SCOPED_TRACE(cs.what);
    HandBuiltBoard b({"."});
    Chip* bomb = b.Rest(K::RainbowBomb, 0, 0);
    // The test adds an animator and hands it to the chip, so that it can read the triggers the
    // chip sets.
    engine::Animator& animator = bomb->GetEntity().AddComponent<engine::Animator>();
    bomb->aniController = &animator;
    auto prop = std::make_shared<AnimationProperty>();
    prop->isLoop = cs.loop;
    prop->time = 0.2f;
    bomb->PlayIdleAnimation(IdleAnimationType::Rainbow, prop);
    EXPECT_TRUE(animator.GetTrigger(AnimationController::IdleAnimationName));
    EXPECT_FALSE(animator.GetTrigger(AnimationController::IdleStopAnimationName));
    // The wait outlasts the 0.2 s of the property, so the looping case shows that its time is
    // ignored and not merely still running.
    b.StepFor(0.3f);
    EXPECT_EQ(animator.GetTrigger(AnimationController::IdleStopAnimationName), cs.stopTriggered);
  }
}

}  // namespace
}  // namespace game
