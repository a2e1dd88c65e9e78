/*
 * Fills, reads and writes RGBA byte images, converting between float colours and bytes.
 */
#include "engine/render/Image.h"

namespace engine {

namespace {
// Adding 0.5 rounds to nearest instead of down, so 0.5 becomes 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

// A negative size counts as zero for the buffer, though width and height keep the values given.
Image::Image(int w, int h, Color fill) : width(w), height(h), rgba(static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0) * 4) {
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = ToByte(fill.r);
    rgba[i + 1] = ToByte(fill.g);
    rgba[i + 2] = ToByte(fill.b);
    rgba[i + 3] = ToByte(fill.a);
  }
}

// PixelAt checks no bounds, so outside points are answered here with the clear colour.
Color Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p = PixelAt(x, y);
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Image::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = PixelAt(x, y);
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

}  // namespace engine
