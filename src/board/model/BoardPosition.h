#pragma once

#include <compare>
#include <cstdint>

namespace game {

// A board coordinate; x grows to the right and y upward, row 0 being the bottom row. Fields in
// the record's declared order (y before x); the key of the generator and rail tables.
struct BoardPosition {
  std::int32_t y = 0;
  std::int32_t x = 0;

  constexpr BoardPosition() = default;
  constexpr BoardPosition(std::int32_t x_, std::int32_t y_) : y(y_), x(x_) {}

  constexpr bool operator==(const BoardPosition&) const = default;
  constexpr auto operator<=>(const BoardPosition&) const = default;
};

}  // namespace game
