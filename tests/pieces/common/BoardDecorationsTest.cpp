/*
 * Checks how the board's decorations behave between and during their idles: which kind each one
 * carries, when the figures trigger, and which particles hold still until asked. The tests build
 * entities by hand, run a frame so that each piece can take its animator and settle, and only then
 * call PlayIdleAnimation. Results are read from the animator's trigger, from the particle systems
 * or from the count in the shared AnimationProperty. The fixture owns the runtime, and time passes
 * only when a test steps it.
 */
#include "pieces/common/BoardDecorations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Targets.h"
#include "engine/tween/TweenPlayer.h"

namespace game {
namespace {

using T = IdleAnimationType;

// No transition is added, so nothing uses up the idle trigger and a test can still read it several
// frames after it was set.
std::shared_ptr<const engine::AnimatorController> FigureController() {
  auto c = std::make_shared<engine::AnimatorController>();
  engine::AnimatorLayer& base = c->AddLayer("Base");
  base.AddState("Idle", nullptr);
  base.AddState("Rotation_90", nullptr);
  return c;
}

class Decorations : public ::testing::Test {
 protected:
  // Counts 60 frames to the second and rounds to the nearest, so 0.15 s gives 9 frames even if the
  // product lands a hair below 9.
  void RunSeconds(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    for (int i = 0; i < frames; ++i) rt.Step();
  }
  AnimationGingermanUnderTile& Figure() {
    engine::Entity& e = engine::Entity::Create("Figure");
    e.AddComponent<engine::Animator>().SetController(FigureController());
    return e.AddComponent<AnimationGingermanUnderTile>();
  }
  static bool Triggered(const AnimationObject& piece) {
    return piece.animator->GetTrigger(AnimationController::IdleAnimationName);
  }
  static std::shared_ptr<AnimationProperty> Prop(int numOfAniObj, int numOfAni) {
    auto prop = std::make_shared<AnimationProperty>();
    prop->numOfAniObj = numOfAniObj;
    prop->numOfAni = numOfAni;
    return prop;
  }
  engine::Runtime rt;
};

TEST_F(Decorations, EachDecorationCarriesItsKind) {
  engine::Entity& e = engine::Entity::Create("Decorations");
  EXPECT_EQ(e.AddComponent<AnimationBoardLine>().aniType, T::BoardLine);
  EXPECT_EQ(e.AddComponent<AnimationBringdownEntry>().aniType, T::BringdownEntryExit);
  EXPECT_EQ(e.AddComponent<AnimationBringdownExit>().aniType, T::BringdownEntryExit);
  EXPECT_EQ(e.AddComponent<AnimationGingermanUnderTile>().aniType, T::GingermanUnderTile);
  EXPECT_EQ(e.AddComponent<AnimationMilk>().aniType, T::MIlk);
  EXPECT_EQ(e.AddComponent<AnimationRailPortal>().aniType, T::RailPortal);
  EXPECT_EQ(e.AddComponent<AnimationLurivanExit>().aniType, T::LurivanExit);
}

TEST_F(Decorations, FiguresOfOneEntryTriggerOneAfterAnotherAndEachAsOftenAsAsked) {
  AnimationGingermanUnderTile& a = Figure();
  AnimationGingermanUnderTile& b = Figure();
  rt.Step();
  auto prop = Prop(5, 2);
  a.PlayIdleAnimation(T::GingermanUnderTile, prop);
  // Both figures get the same prop. Its aniCount is what puts them in turn, since each wait raises
  // the count and lasts a tenth of a second per count.
  b.PlayIdleAnimation(T::GingermanUnderTile, prop);
  // a waits 0.1 s (count 1), b 0.2 s (count 2); then a 0.3 s (count 3), b 0.4 s (count 4).
  RunSeconds(0.15);
  // The waits add up to triggers at 0.1 s and 0.4 s for a, and at 0.2 s and 0.6 s for b. The
  // checks at 0.15, 0.25, 0.5 and 0.65 s fall between those moments.
  EXPECT_TRUE(Triggered(a));
  EXPECT_FALSE(Triggered(b));
  RunSeconds(0.1);
  EXPECT_TRUE(Triggered(b));
  // Both triggers are cleared by hand; otherwise the first round's triggers would still be set and
  // hide whether a second round came.
  a.animator->ResetTrigger(AnimationController::IdleAnimationName);
  b.animator->ResetTrigger(AnimationController::IdleAnimationName);
  RunSeconds(0.25);  // 0.5 s
  EXPECT_TRUE(Triggered(a));
  EXPECT_FALSE(Triggered(b));
  RunSeconds(0.15);  // 0.65 s
  EXPECT_TRUE(Triggered(b));
  // Two figures asked for two idles each make four counts.
  EXPECT_EQ(prop->aniCount, 4);
}

TEST_F(Decorations, AFigureAskedForEveryPieceTriggersAtOnceUnlessItIsTurning) {
  AnimationGingermanUnderTile& still = Figure();
  AnimationGingermanUnderTile& turning = Figure();
  rt.Step();
  // Only the current state differs between the two figures, so the turn alone explains why one of
  // them does not trigger.
  turning.animator->Play("Rotation_90");
  // With -1 as the number of objects there is no staggered wait: the trigger is checked below
  // without another frame being run.
  still.PlayIdleAnimation(T::GingermanUnderTile, Prop(-1, 1));
  turning.PlayIdleAnimation(T::GingermanUnderTile, Prop(-1, 1));
  EXPECT_TRUE(Triggered(still));
  EXPECT_FALSE(Triggered(turning));
}

TEST_F(Decorations, AFigureWithoutAnAnimatorDoesNothing) {
  auto& figure = engine::Entity::Create("Figure").AddComponent<AnimationGingermanUnderTile>();
  rt.Step();
  auto prop = Prop(5, 3);
  figure.PlayIdleAnimation(T::GingermanUnderTile, prop);
  RunSeconds(1.0);
  // The count stays at 0, so a figure without an animator does not take a place in the turn and
  // delay the others.
  EXPECT_EQ(prop->aniCount, 0);
}

TEST_F(Decorations, ABringDownMarkerIsStillUntilItsIdleWhileTheBoardGlowKeepsPlaying) {
  engine::Entity& marker = engine::Entity::Create("Marker");
  auto& markerSparks = marker.AddComponent<engine::ParticleSystem>();
  int restarts = 0;
  auto& tween = engine::Entity::Create("Arrow", &marker.GetTransform()).AddComponent<engine::TweenPlayer>();
  // The recipe is run each time the tween is built, so counting its calls counts the restarts.
  tween.recipe = [&restarts](engine::Entity& e) {
    ++restarts;
    return engine::tw::Scale(e.GetTransform(), engine::Vec3{1.2f, 1.2f, 1}, 0.3f);
  };
  auto& entry = marker.AddComponent<AnimationBringdownEntry>();

  engine::Entity& glow = engine::Entity::Create("Glow");
  auto& glowSparks = glow.AddComponent<engine::ParticleSystem>();
  glow.AddComponent<AnimationBoardLine>();
  rt.Step();
  EXPECT_FALSE(markerSparks.IsEmitting());
  EXPECT_TRUE(glowSparks.IsEmitting());

  entry.PlayIdleAnimation(T::BringdownEntryExit, nullptr);
  // Exactly one build is expected in total, so the marker's first frame must not have started the
  // arrow; the idle does.
  EXPECT_EQ(restarts, 1);
}

TEST_F(Decorations, MilkParticlesWaitForTheIdle) {
  engine::Entity& slot = engine::Entity::Create("Milk");
  engine::Entity& holder = engine::Entity::Create("MilkParticles", &slot.GetTransform());
  auto& drops = holder.AddComponent<engine::ParticleSystem>();
  auto& milk = slot.AddComponent<AnimationMilk>();
  // The holder is linked before the first frame, because that frame is when its particles are
  // stopped.
  milk.milk = &holder;
  rt.Step();
  EXPECT_FALSE(drops.IsEmitting());
  milk.PlayIdleAnimation(T::MIlk, nullptr);
  EXPECT_TRUE(drops.IsPlaying());
}

TEST_F(Decorations, ThePathExitSetsItsIdleTrigger) {
  engine::Entity& e = engine::Entity::Create("Exit");
  e.AddComponent<engine::Animator>().SetController(FigureController());
  auto& exit = e.AddComponent<AnimationLurivanExit>();
  rt.Step();
  exit.PlayIdleAnimation(T::LurivanExit, nullptr);
  EXPECT_TRUE(Triggered(exit));
}

}  // namespace
}  // namespace game
