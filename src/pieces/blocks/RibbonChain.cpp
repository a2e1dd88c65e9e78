/*
 * Steps along a ribbon chain without needing to know which way it was linked.
 */
#include "pieces/blocks/Ribbon.h"

namespace game {

Ribbon* Ribbon::GetOtherRibbon(const Ribbon* from) const {
  if (prevRibbon.Get() != from) return prevRibbon.Get();
  if (nextRibbon.Get() != from) return nextRibbon.Get();
  return nullptr;
}

}  // namespace game
