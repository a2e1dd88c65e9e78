/*
 * Checks that pieces of some idle kinds are frozen on their first frame, and again when a pool
 * hands them back, while other kinds keep moving. Each test builds a piece whose animator has a
 * moving and a still state on layer 1, lets a frame run and reads that layer. The first test also
 * gives the piece a child particle system, whose emission and main settings must agree with the
 * animator.
 */
#include "pieces/common/AnimationObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Templates.h"

namespace game {
namespace {

using T = IdleAnimationType;

// The kind is set in the constructor, so aniType is in place before the first frame decides
// whether to freeze.
class KindPiece : public AnimationObject {
 public:
  explicit KindPiece(T kind) { aniType = kind; }
};

// Moving is added before NoMotion on layer 1, so NoMotion is not the state a piece starts in and
// finding it there means the piece was frozen.
std::shared_ptr<const engine::AnimatorController> ControllerWithNoMotionLayer() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddLayer("Base").AddState("Idle", nullptr);
  engine::AnimatorLayer& still = c->AddLayer("NoMotion");
  still.AddState("Moving", nullptr);
  still.AddState("NoMotion", nullptr);
  return c;
}

struct Piece {
  KindPiece* piece;
  engine::ParticleSystem* sparks;
};

Piece MakePiece(T kind) {
  engine::Entity& e = engine::Entity::Create("Piece");
  e.AddComponent<engine::Animator>().SetController(ControllerWithNoMotionLayer());
  engine::Entity& child = engine::Entity::Create("Sparks", &e.GetTransform());
  auto& sparks = child.AddComponent<engine::ParticleSystem>();
  return {&e.AddComponent<KindPiece>(kind), &sparks};
}

TEST(AnimationObject, OnItsFirstFrameAPieceOfAGoalKindIsFrozenAndALoopKindIsNot) {
  struct Case {
    T kind;
    bool frozen;
  };
  engine::Runtime rt;
  for (const Case& c : {Case{T::Crow, true}, Case{T::BringdownEntryExit, true}, Case{T::MIlk, true},
                        Case{T::Rainbow, false}, Case{T::BoardLine, false}, Case{T::None, false}}) {
    Piece p = MakePiece(c.kind);
    ASSERT_TRUE(p.sparks->IsPlaying());
    rt.Step();
    SCOPED_TRACE(static_cast<int>(c.kind));
    engine::Animator* animator = p.piece->animator.Get();
    ASSERT_NE(animator, nullptr) << "taken on the first frame";
    EXPECT_EQ(animator->CurrentState(1) == "NoMotion", c.frozen);
    EXPECT_EQ(p.sparks->IsEmitting(), !c.frozen);
    EXPECT_EQ(p.sparks->main.loop, !c.frozen);
    EXPECT_EQ(p.sparks->main.playOnEnable, !c.frozen);
  }
}

TEST(AnimationObject, APieceTakenAgainFromItsPoolIsFrozenAgain) {
  engine::Runtime rt;
  engine::Templates::Get().Add("FrozenPiece", [](engine::Transform* parent) -> engine::Entity& {
    engine::Entity& e = engine::Entity::Create("FrozenPiece", parent);
    e.AddComponent<engine::Animator>().SetController(ControllerWithNoMotionLayer());
    e.AddComponent<KindPiece>(T::ChocolateJail);
    return e;
  });
  engine::Pool& pool = engine::Pools::Get("Blocks");
  engine::Entity* e = pool.Spawn("FrozenPiece");
  ASSERT_NE(e, nullptr);
  rt.Step();
  ASSERT_EQ(e->GetComponent<engine::Animator>()->CurrentState(1), "NoMotion");
  pool.Despawn(*e);
  rt.Step();
  // Fatal if another entity comes back, because the test is about the same instance being used a
  // second time.
  ASSERT_EQ(pool.Spawn("FrozenPiece"), e);
  // Switching the animator on again rebinds it to its default state.
  auto* piece = e->GetComponent<KindPiece>();
  ASSERT_NE(piece->animator.Get(), nullptr);
  // No frame runs between the second spawn and this check, so the freeze has to come with the
  // spawn itself and cannot wait for a step.
  EXPECT_EQ(piece->animator->CurrentState(1), "NoMotion");
}

}  // namespace
}  // namespace game
