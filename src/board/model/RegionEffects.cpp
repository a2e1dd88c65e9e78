/*
 * Hands a region's outline effects back to their pool, then drops the references.
 */
#include "board/model/RegionEffects.h"

#include "data/util/PoolManager.h"

namespace game {

void ReturnRegionEffects(std::vector<engine::Ref<engine::Entity>>& effects) {
  if (engine::Runtime::Installed() != nullptr) {
    engine::Pool* pool = engine::PoolManager::Instance().Find(PoolManager::POOL_GAME_PLAYING);
    for (auto& ref : effects) {
      engine::Entity* effect = ref.Get();
      // Effects already destroyed or belonging to another pool are not despawned, but still leave
      // the list.
      if (effect != nullptr && pool != nullptr && pool->Owns(*effect)) pool->Despawn(*effect);
    }
  }
  effects.clear();
}

}  // namespace game
