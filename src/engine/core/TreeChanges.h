#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Transform;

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

  // The transforms whose own values moved interfaceTree, the latest MOVE_LOG_SIZE of them, so a
  // pass that depends on a part of the interface can tell that the changes since it last looked
  // all lay outside that part. Every logged move also moves interfaceTree and moveCount by one,
  // so a reader sees a change that was not logged (a structural one, or one counted elsewhere) as
  // a difference between the two and must not trust the log for that stretch.
  static constexpr std::size_t MOVE_LOG_SIZE = 64;
  static inline const Transform* moveLog[MOVE_LOG_SIZE] = {};
  static inline std::uint64_t moveCount = 0;
  static void NoteMove(const Transform* transform) {
    ++interfaceTree;
    moveLog[moveCount % MOVE_LOG_SIZE] = transform;
    ++moveCount;
  }
};

// What a reader of the move log last saw; Since() says whether every interface change after it is
// a logged move still in the log, and calls `each` on those moves' transforms.
struct MoveLogMark {
  std::uint64_t tree = ~std::uint64_t{0}, structure = 0, moves = 0;

  void Take() {
    tree = TreeChanges::interfaceTree;
    structure = TreeChanges::interfaceStructure;
    moves = TreeChanges::moveCount;
  }
  bool Quiet() const { return tree == TreeChanges::interfaceTree; }
  template <class F>
  bool Since(F&& each) const {
    if (structure != TreeChanges::interfaceStructure) return false;
    const std::uint64_t logged = TreeChanges::moveCount - moves;
    if (logged != TreeChanges::interfaceTree - tree || logged > TreeChanges::MOVE_LOG_SIZE) return false;
    for (std::uint64_t i = moves; i < TreeChanges::moveCount; ++i) {
      if (!each(TreeChanges::moveLog[i % TreeChanges::MOVE_LOG_SIZE])) return false;
    }
    return true;
  }
};

}  // namespace engine
