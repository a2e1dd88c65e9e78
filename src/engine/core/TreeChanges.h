#pragma once

#include <cstdint>

namespace engine {

// Counters that move when the entity tree changes in a way a per-frame pass depends on, so the
// pass can tell that nothing it reads has changed since it last ran and keep its last answer.
struct TreeChanges {
  // An entity became active in the tree, or a component was enabled: a component that was waiting
  // to start may now start.
  static inline std::uint64_t activations = 0;
  // Something that can move, show, hide, add, remove or reorder an interface element: a change of
  // a rect transform or of a transform above one, an entity created, (de)activated or reparented,
  // a sibling order, a component added, removed, enabled or disabled.
  static inline std::uint64_t interfaceTree = 0;
  // The part of those that changes what is in the interface tree and shown, not where: an entity
  // created, (de)activated, reparented or reordered, a component added, removed or (dis)abled.
  static inline std::uint64_t interfaceStructure = 0;
};

}  // namespace engine
