#pragma once

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/Pool.h"
#include "engine/routine/Routine.h"

namespace game {

// Puts an effect's particles on its sorting layer and, when killAfterLifetime is set, removes the
// effect once its particles are spent: back to the pool that spawned it, else destroyed. A pooled
// effect is timed again on every spawn, not only on its first frame, so a reused effect goes back
// too.
class ParticleEffect : public engine::Component, public engine::IPoolable {
 public:
  bool killAfterLifetime = true;
  // The object's own particle system, taken on the first frame and on every later spawn.
  engine::Ref<engine::ParticleSystem> ps;
  // Empty keeps the renderer's layer.
  std::string sortingLayer;
  int sortingOrder = 0;

  // Waits the system's duration plus its (longest) start lifetime, then removes the effect.
  engine::Routine Kill();
  // Seconds from the set-up to the removal; 0 without a particle system.
  float LifetimeSeconds() const;

  void OnSpawn() override;

 protected:
  void OnStart() override;

 private:
  void SetUp();
  bool started_ = false;
  engine::RoutineHandle killRoutine_;
};

// Puts every particle system under the object (its own included) on one sorting layer. Removes
// nothing.
class ParticleEffectIncChildren : public engine::Component {
 public:
  std::string sortingLayer;
  int sortingOrder = 0;

 protected:
  void OnStart() override;
};

// Applies a layer name (empty: unchanged) and an order to a particle renderer.
void ApplyParticleSorting(engine::ParticleSystem& system, const std::string& sortingLayer, int sortingOrder);

}  // namespace game
