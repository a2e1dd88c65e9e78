/*
 * Switches the icon's object on or off through its entity, asking first for the state in the tree.
 */
#include "economy/events/AbstractUIIcon.h"

namespace game {

void AbstractUIIcon::Active() {
  engine::Entity& entity = GetEntity();
  if (!entity.IsActiveInTree()) entity.SetActive(true);
}

void AbstractUIIcon::DeActive() {
  engine::Entity& entity = GetEntity();
  if (entity.IsActiveInTree()) entity.SetActive(false);
}

}  // namespace game
