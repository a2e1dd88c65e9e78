#include "engine/ui/CanvasGroup.h"

#include "engine/ui/UiKind.h"

namespace engine {

void CanvasGroup::Apply(State& inherited) const {
  if (!IsEnabled()) return;
  if (ignoreParentGroups) inherited = {};
  inherited.alpha *= alpha;
  inherited.interactable = inherited.interactable && interactable;
  inherited.blocksRaycasts = inherited.blocksRaycasts && blocksRaycasts;
}

CanvasGroup::State CanvasGroup::Effective(const Entity& e) {
  // Bottom-up gives the same product as Apply top-down (it commutes), stopping at the first
  // group that ignores its parents; the walk needs no list, as selectables call it every frame.
  State s;
  for (const Entity* p = &e; p; p = p->Parent()) {
    const auto& components = p->Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
      if (!(UiKind::Of(**it) & UiKind::CANVAS_GROUP) || !(*it)->IsEnabled()) continue;
      auto* g = static_cast<const CanvasGroup*>(it->get());
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      if (g->ignoreParentGroups) return s;
    }
  }
  return s;
}

}  // namespace engine
