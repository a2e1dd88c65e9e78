/*
 * Switches a stack of warnings through the active state of its entities alone, so Shown reads back
 * what Show did without a stored index.
 */
#include "ingame_ui/EventWarnings.h"

#include <cstddef>

#include "engine/tween/Targets.h"

namespace game {

void EventWarnings::Show(const Slots& warnings, int index, bool popIn) {
  for (const auto& w : warnings) {
    if (engine::Entity* e = w.Get()) e->SetActive(false);
  }
  engine::Entity* shown = index >= 0 && index < COUNT ? warnings[static_cast<std::size_t>(index)].Get() : nullptr;
  if (shown == nullptr) return;
  shown->SetActive(true);
  if (!popIn) return;
  // Pops in to its own scale: a negative one would turn the warning upside down.
  engine::Transform& t = shown->GetTransform();
  const engine::Vec3 own = t.LocalScale();
  // The resting scale is read before this zeroing, since the tween needs it as its end value.
  t.SetLocalScale({0, 0, 0});
  engine::tw::Scale(t, own, POP_IN).SetEase(engine::Ease::InBounce);
}

// Empty slots are skipped; the lowest active index wins.
int EventWarnings::Shown(const Slots& warnings) {
  for (int i = 0; i < COUNT; ++i) {
    if (const engine::Entity* e = warnings[static_cast<std::size_t>(i)].Get(); e != nullptr && e->IsActive()) return i;
  }
  return -1;
}

}  // namespace game
