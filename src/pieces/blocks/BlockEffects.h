#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/SFXIndex.h"

namespace game {

// The small steps the obstacle families share: capped sounds, now or later, and "GameEffect"
// effects shown for a while.
void PlayCap(SFXIndex index);
engine::Routine PlayCapAfter(float delay, SFXIndex index);
// The effect at a world position, returned to its pool after `time` (kept while time is 0);
// nullptr when the kind has no template.
engine::Entity* ShowEffectAt(SpawnStringEffectType kind, engine::Vec3 at, float time);
// The effect under `parent` at `localPosition`, unscaled and unturned, returned after `time`
// (kept while time is 0).
engine::Entity* AttachEffect(SpawnStringEffectType kind, engine::Transform& parent, engine::Vec3 localPosition,
                             float time);
// Shows or hides every sprite of the piece but keeps the loop effects under it visible.
void ShowPieceSprites(engine::Entity& piece, bool show, std::initializer_list<engine::Entity*> keep);

}  // namespace game
