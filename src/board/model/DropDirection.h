#pragma once

#include <cstdint>

namespace game {

// The direction in which chips leave a cell.
enum class DropDirection : std::int32_t {
  Down = 0,
  Right = 1,
  Left = 2,
  Up = 3,
};

}  // namespace game
