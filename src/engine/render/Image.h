#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Pixels on the CPU: RGBA, 8 bits a channel, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Image() = default;
  Image(int w, int h, Color fill = Color::Clear());
  bool Empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* PixelAt(int x, int y) { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
  const std::uint8_t* PixelAt(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
};

}  // namespace engine
