#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace game {

// A cell step or cell coordinate. A float vector added to it is truncated toward zero per
// component first, so 1.9 steps one cell and -1.9 steps minus one.
struct IntVector2 {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr IntVector2() = default;
  constexpr IntVector2(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

  // NaN reads as 0 and values past the range stop at its ends, so a stray float cannot wrap.
  static std::int32_t Truncate(float v) {
    if (std::isnan(v)) return 0;
    const float t = std::trunc(v);
    if (t <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
      return std::numeric_limits<std::int32_t>::min();
    if (t >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
      return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
  }

  constexpr IntVector2 operator+(IntVector2 o) const { return {x + o.x, y + o.y}; }
  constexpr IntVector2 operator-(IntVector2 o) const { return {x - o.x, y - o.y}; }
  IntVector2 operator+(engine::Vec2 o) const { return {x + Truncate(o.x), y + Truncate(o.y)}; }
  IntVector2 operator-(engine::Vec2 o) const { return {x - Truncate(o.x), y - Truncate(o.y)}; }
  constexpr IntVector2 operator*(std::int32_t k) const { return {x * k, y * k}; }
  constexpr bool operator==(const IntVector2&) const = default;
};

}  // namespace game
