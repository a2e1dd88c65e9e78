#pragma once

#include <string_view>

#include "engine/core/Entity.h"
#include "engine/pool/Pool.h"

namespace game {

// Spawns a template by name from one of the piece pools. The piece templates are registered on
// the first spawn of a Runtime if nobody did it earlier, so a spawn never fails only because the
// start-up forgot the registration. An empty name (a kind without a template) spawns nothing and
// says nothing: callers of such kinds carry on without the object.
engine::Entity* SpawnPieceFromPool(engine::Pool& pool, std::string_view templateName);

// Sends the entity back to whichever pool spawned it, now or after `delay` game seconds; an
// entity no pool counts as spawned is destroyed instead, so a template built directly (without a
// pool) still goes away.
void ReturnToOwnPool(engine::Entity& entity, float delay = 0.0f);

// The pool that counts the entity as spawned, or nullptr.
engine::Pool* OwningPool(const engine::Entity& entity);

}  // namespace game
