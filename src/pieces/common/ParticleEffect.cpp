#include "pieces/common/ParticleEffect.h"

#include <vector>

#include "pieces/common/PieceSpawn.h"

namespace game {

void ApplyParticleSorting(engine::ParticleSystem& system, const std::string& sortingLayer, int sortingOrder) {
  if (!sortingLayer.empty()) system.SetSortingLayerName(sortingLayer);
  system.sortingOrder = sortingOrder;
}

void ParticleEffect::OnStart() {
  started_ = true;
  SetUp();
}

void ParticleEffect::OnSpawn() {
  // The first spawn comes before the first frame, which does the set-up itself.
  if (started_) SetUp();
}

void ParticleEffect::SetUp() {
  ps = GetComponent<engine::ParticleSystem>();
  if (engine::ParticleSystem* system = ps.Get()) ApplyParticleSorting(*system, sortingLayer, sortingOrder);
  if (!killRoutine_.Empty()) StopRoutine(killRoutine_);
  killRoutine_ = {};
  if (killAfterLifetime) killRoutine_ = StartRoutine(Kill());
}

float ParticleEffect::LifetimeSeconds() const {
  const engine::ParticleSystem* system = ps.Get();
  if (system == nullptr) return 0.0f;
  return system->main.duration + system->main.startLifetime.max;
}

engine::Routine ParticleEffect::Kill() {
  // Without particles there is nothing to outlive; whoever spawned the effect removes it.
  if (!ps) co_return;
  const float wait = LifetimeSeconds();
  co_await engine::Seconds{wait};
  ReturnToOwnPool(GetEntity());
}

void ParticleEffectIncChildren::OnStart() {
  // Inactive children too, so a part switched on later draws on the same layer.
  std::vector<engine::ParticleSystem*> systems;
  GetEntity().CollectInChildren(systems, true);
  for (engine::ParticleSystem* system : systems) ApplyParticleSorting(*system, sortingLayer, sortingOrder);
}

}  // namespace game
