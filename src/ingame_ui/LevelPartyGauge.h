#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

class PartyTimeGauge;
class UserLocalPartyTime;

// The party step gauge as the level's popups carry it: made from the event's template under the
// popup while party time shows its icon, and released (tweens killed, UnAttack, gone) on the way
// out.
namespace LevelPartyGauge {

UserLocalPartyTime* State();
// The event is on for the player and shows its icon.
bool Shown();
// The gauge template of the party-time settings under `parent` at local (0, y), scale 1, hidden;
// null when the template or the settings are missing.
PartyTimeGauge* Place(engine::Entity& parent, float y);
// Safe on an empty reference; leaves it empty.
void Release(engine::Ref<PartyTimeGauge>& gauge);
// The step this level leads to: one up (at most to the top) when the level played was the one
// just before the current level.
int NextStep(int step, int levelPlayed, int currentLevel);

}  // namespace LevelPartyGauge

}  // namespace game
