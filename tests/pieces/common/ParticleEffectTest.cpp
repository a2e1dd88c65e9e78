/*
 * Checks how particle effects take their sorting layer and how they end: destroyed when loose,
 * parked when they came from a pool, or left alone. The lifetime is worked out from the particle
 * system's own settings, and the tests look just before and just after it runs out. Loose effects
 * are followed through a Ref, which turns empty once the entity is destroyed; pooled ones through
 * the pool's ownership and parked count.
 */
#include "pieces/common/ParticleEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/util/PoolManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "pieces/common/SpawnStringEffect.h"

namespace game {
namespace {

class ParticleEffects : public ::testing::Test {
 protected:
  void RunSeconds(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    for (int i = 0; i < frames; ++i) rt.Step();
  }
  // A stand-alone effect (not from a pool) lasting 1 s with particles living 0.5 s.
  engine::Entity& LooseEffect(bool killAfterLifetime) {
    engine::Entity& e = engine::Entity::Create("Effect");
    auto& ps = e.AddComponent<engine::ParticleSystem>();
    ps.main.duration = 1.0f;
    ps.main.loop = false;
    ps.main.startLifetime = 0.5f;
    auto& effect = e.AddComponent<ParticleEffect>();
    effect.killAfterLifetime = killAfterLifetime;
    effect.sortingLayer = "Effect";
    effect.sortingOrder = 7;
    return e;
  }
  engine::Runtime rt;
};

TEST_F(ParticleEffects, AnEffectIsDestroyedWhenItsParticlesAreSpent) {
  engine::Entity& e = LooseEffect(true);
  engine::Ref<engine::Entity> handle(e);
  // Sorting and lifetime are read only after this step, since the effect applies them on its first
  // frame.
  rt.Step();  // its first frame
  auto* ps = e.GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(ps->SortingLayerName(), "Effect");
  EXPECT_EQ(ps->sortingOrder, 7);
  // The 1 s duration plus the 0.5 s a particle lives: one emitted at the very end still gets its
  // full life.
  EXPECT_FLOAT_EQ(e.GetComponent<ParticleEffect>()->LifetimeSeconds(), 1.5f);
  RunSeconds(1.4);
  EXPECT_TRUE(handle);
  // Brings the total to about 1.6 s, just past the 1.5 s lifetime.
  RunSeconds(0.2);
  EXPECT_FALSE(handle);
}

TEST_F(ParticleEffects, WithoutKillAfterLifetimeTheEffectStays) {
  engine::Entity& e = LooseEffect(false);
  engine::Ref<engine::Entity> handle(e);
  // More than three times the 1.5 s lifetime, so an effect that still removed itself would be
  // gone.
  RunSeconds(5.0);
  EXPECT_TRUE(handle);
}

TEST_F(ParticleEffects, APooledEffectGoesBackToItsPoolEveryTimeItIsSpawned) {
  engine::Pool& pool = PoolManager::PoolGameEffect();
  engine::Entity* e = SpawnStringEffect::GetSpawnEffectObjectSimpleChipCrush(3);
  ASSERT_NE(e, nullptr);
  auto* effect = e->GetComponent<ParticleEffect>();
  ASSERT_NE(effect, nullptr);
  rt.Step();
  const float lifetime = effect->LifetimeSeconds();
  ASSERT_GT(lifetime, 0.5f);
  ASSERT_LT(lifetime, 1.5f) << "short, so the board's crush effects do not pile up";

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Stops a tenth of a second short of the lifetime, and the next run ends a tenth past it, so
    // the return is pinned from both sides.
    RunSeconds(lifetime - 0.1);
    EXPECT_TRUE(pool.Owns(*e));
    RunSeconds(0.2);
    EXPECT_FALSE(pool.Owns(*e));
    EXPECT_EQ(pool.ParkedCount(e->Name()), 1);
    // This spawn also starts the next round. The second round shows that the countdown begins anew
    // for a reused instance and does not run only once.
    ASSERT_EQ(SpawnStringEffect::GetSpawnEffectObjectSimpleChipCrush(3), e) << "the parked one is reused";
  }
}

TEST_F(ParticleEffects, IncChildrenPutsEverySystemBelowOnTheLayer) {
  engine::Entity& root = engine::Entity::Create("Effect");
  auto& own = root.AddComponent<engine::ParticleSystem>();
  engine::Entity& child = engine::Entity::Create("Child", &root.GetTransform());
  auto& below = child.AddComponent<engine::ParticleSystem>();
  // The child is switched off before the first frame, so the test also covers systems that a
  // search of active children would miss.
  child.SetActive(false);
  auto& sorting = root.AddComponent<ParticleEffectIncChildren>();
  sorting.sortingLayer = "Effect";
  sorting.sortingOrder = 3;
  rt.Step();
  for (const engine::ParticleSystem* ps : {&own, &below}) {
    EXPECT_EQ(ps->SortingLayerName(), "Effect");
    EXPECT_EQ(ps->sortingOrder, 3);
  }
  RunSeconds(10.0);
  EXPECT_TRUE(engine::Ref<engine::Entity>(root)) << "it removes nothing";
}

}  // namespace
}  // namespace game
