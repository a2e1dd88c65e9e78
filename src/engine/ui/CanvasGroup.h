#pragma once

#include <cstdint>
#include <vector>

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

  // Effective() for one entity asked again and again (a widget every frame): the groups on the
  // entity and its parents are kept while the interface's structure stands, and only their
  // values are read again.
  class Chain {
   public:
    State Effective(const Entity& e);

   private:
    const Entity* entity_ = nullptr;
    std::uint64_t structure_ = ~std::uint64_t{0};
    // Nearest first, every group whatever its state (enabled flags and values are read each time).
    std::vector<const CanvasGroup*> groups_;
  };

 private:
  // One enabled group added to what the groups below it (nearer the entity) combined, bottom-up;
  // false when the chain ends at it.
  static bool AddBelow(State& s, const CanvasGroup& g);
};

}  // namespace engine
