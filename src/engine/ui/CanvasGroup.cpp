#include "engine/ui/CanvasGroup.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/TreeChanges.h"
#include "engine/ui/UiKind.h"

namespace engine {

void CanvasGroup::Apply(State& inherited) const {
  if (!IsEnabled()) return;
  if (ignoreParentGroups) inherited = {};
  inherited.alpha *= alpha;
  inherited.interactable = inherited.interactable && interactable;
  inherited.blocksRaycasts = inherited.blocksRaycasts && blocksRaycasts;
}

bool CanvasGroup::AddBelow(State& s, const CanvasGroup& g) {
  s.alpha *= g.alpha;
  s.interactable = s.interactable && g.interactable;
  s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
  return !g.ignoreParentGroups;
}

CanvasGroup::State CanvasGroup::Effective(const Entity& e) {
  // Bottom-up gives the same product as Apply top-down (it commutes), stopping at the first
  // group that ignores its parents; the walk needs no list, as selectables call it every frame.
  State s;
  for (const Entity* p = &e; p; p = p->Parent()) {
    const auto& components = p->Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
      if (!(UiKind::Of(**it) & UiKind::CANVAS_GROUP) || !(*it)->IsEnabled()) continue;
      if (!AddBelow(s, *static_cast<const CanvasGroup*>(it->get()))) return s;
    }
  }
  return s;
}

CanvasGroup::State CanvasGroup::Chain::Effective(const Entity& e) {
  // Above a rect transform every change of which groups sit on the chain (a group added, removed
  // or destroyed, an entity reparented or destroyed) moves the interface structure; a plain
  // transform's chain is walked in full every time.
  if (!e.GetTransform().IsRect()) return CanvasGroup::Effective(e);
  if (entity_ != &e || structure_ != TreeChanges::interfaceStructure) {
    entity_ = &e;
    structure_ = TreeChanges::interfaceStructure;
    groups_.clear();
    for (const Entity* p = &e; p; p = p->Parent()) {
      const auto& components = p->Components();
      for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (UiKind::Of(**it) & UiKind::CANVAS_GROUP) groups_.push_back(static_cast<const CanvasGroup*>(it->get()));
      }
    }
  }
  State s;
  for (const CanvasGroup* g : groups_) {
    if (g->IsEnabled() && !AddBelow(s, *g)) break;
  }
#ifndef NDEBUG
  // The kept chain is proved right by the full walk in debug and sanitizer builds.
  const State full = CanvasGroup::Effective(e);
  if (full.alpha != s.alpha || full.interactable != s.interactable || full.blocksRaycasts != s.blocksRaycasts) {
    LogError("a kept chain of canvas groups gives another answer than the full walk: a change went unseen");
    std::abort();
  }
#endif
  return s;
}

}  // namespace engine
