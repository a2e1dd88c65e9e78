#pragma once

#include "engine/core/Entity.h"
#include "engine/core/LiveInstances.h"

namespace engine {

// Fades, locks or hit-test-hides a whole subtree. Nested groups multiply their alpha and AND
// their flags, up to a group that ignores its parents.
class CanvasGroup : public Component, public LiveInstances<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // Folds this group into the state inherited from above it.
  void Apply(State& inherited) const;
  // The combined groups on `e` and its parents.
  static State Effective(const Entity& e);
};

}  // namespace engine
