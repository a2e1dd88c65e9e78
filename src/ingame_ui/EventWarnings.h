#pragma once

#include <array>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

// The four event warnings that the out-of-moves and the quit-warning popups each stack in one
// place: at most one shows at a time.
struct EventWarnings {
  static constexpr int COUNT = 4;
  static constexpr float POP_IN = 0.3f;
  using Slots = std::array<engine::Ref<engine::Entity>, COUNT>;

  // Hides every warning and shows the one at index (none when out of range), popping it in.
  static void Show(const Slots& warnings, int index, bool popIn);
  // The index of the warning shown, -1 for none.
  static int Shown(const Slots& warnings);
};

}  // namespace game
