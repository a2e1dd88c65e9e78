#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/pool/Pool.h"
#include "engine/routine/Routine.h"
#include "play/SFXIndex.h"

namespace game {

class Chip;

// The pieces of the special chips' creation and crush effects that every kind does alike.

// Puts a make-effect over the chip: at the chip's position, under the chip, at unit local scale.
// Nothing for an absent effect.
void AttachMakeEffect(Chip& chip, engine::Entity* effect);

// Parents an effect back under the pool's holder and returns it, when the pool still counts it as
// spawned. An effect left under a chip would otherwise be parked inside the chip and come back
// with it on its next spawn.
void ReturnEffectToPool(engine::Entity* effect, engine::Pool& pool);

// A crush effect at `position`, back to its pool after `returnAfter` seconds.
void ShowCrushEffect(engine::Entity* effect, engine::Vec3 position, float returnAfter);

// The sound table's capped play; silent without a sound table.
void PlayCapSound(SFXIndex index);

// The line bombs' make-effect wait: the bomb stays put for the drop delay, may fall from then on,
// and shows itself 0.3 s later unless it is already being destroyed.
engine::Routine WaitLineBombCreateEffect(engine::Ref<Chip> chip, engine::Ref<engine::Entity> effect);

// The line bombs' destroy routine: the sweep of the bomb's row (or column, `vertical`) outward
// from its cell, both arms at once, one cell per step.
engine::Routine LineBombSweep(engine::Ref<Chip> bomb, bool vertical);

}  // namespace game
