/*
 * Spawns pieces from a pool and sends them back to the pool that owns them, or destroys them when
 * none does.
 */
#include "pieces/common/PieceSpawn.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/pool/PoolManager.h"
#include "pieces/common/PieceTemplates.h"

namespace game {

engine::Entity* SpawnPieceFromPool(engine::Pool& pool, std::string_view templateName) {
  if (templateName.empty()) return nullptr;
  return pool.Spawn(templateName, nullptr, &RegisterPieceTemplates);
}

engine::Pool* OwningPool(const engine::Entity& entity) {
  // Tested before the pool manager is asked. With no Runtime there is no owner, so ReturnToOwnPool
  // takes its destroy path.
  if (engine::Runtime::Installed() == nullptr) return nullptr;
  return engine::PoolManager::Instance().OwnerOf(entity);
}

void ReturnToOwnPool(engine::Entity& entity, float delay) {
  if (engine::Pool* pool = OwningPool(entity)) {
    pool->Despawn(entity, delay);
  } else {
    engine::Object::Destroy(&entity, delay);
  }
}

}  // namespace game
