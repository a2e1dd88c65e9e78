#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "engine/render/TextureIO.h"

namespace test {

// Where tests leave pictures for people to look at: build/tests/screenshots.
inline std::filesystem::path ScreenshotDir() {
  const char* bin = std::getenv("CHIPFALL_TEST_BIN_DIR");
  std::filesystem::path dir = bin ? std::filesystem::path(bin) : std::filesystem::temp_directory_path();
  return dir / "screenshots";
}

// The number of distinct colours on a grid of every `step`-th pixel of a PNG file, or nothing
// when the file does not decode: a blank or failed picture has one or two.
inline std::optional<std::size_t> DistinctColours(const std::filesystem::path& file, int step = 7) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = engine::DecodeImage(bytes);
  if (!image.Ok()) return std::nullopt;
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image->height; y += step) {
    for (int x = 0; x < image->width; x += step) {
      const std::uint8_t* p = image->PixelAt(x, y);
      colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
  }
  return colours.size();
}

// The share (0 to 1) of horizontal neighbour pairs inside a rectangle of a PNG file (pixels from
// its top-left corner) whose colours differ sharply, or nothing when the file does not decode.
// Chips and cells give many sharp edges; a smooth or stretched picture gives almost none, however
// many colours its gradient has.
inline std::optional<double> SharpEdgeShare(const std::filesystem::path& file, int left, int top, int width,
                                            int height) {
  constexpr int SHARP = 30;
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = engine::DecodeImage(bytes);
  if (!image.Ok()) return std::nullopt;
  const int x0 = std::max(0, left), y0 = std::max(0, top);
  const int x1 = std::min(image->width - 1, left + width), y1 = std::min(image->height, top + height);
  std::size_t pairs = 0, sharp = 0;
  for (int y = y0; y < y1; y += 2) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* a = image->PixelAt(x, y);
      const std::uint8_t* b = image->PixelAt(x + 1, y);
      int diff = 0;
      for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])));
      ++pairs;
      if (diff >= SHARP) ++sharp;
    }
  }
  if (pairs == 0) return 0.0;
  return static_cast<double>(sharp) / static_cast<double>(pairs);
}

// The number of distinct colours on every 4th pixel of a rectangle of a PNG file (pixels from its
// top-left corner): a plain backdrop has one.
inline std::optional<std::size_t> DistinctColoursIn(const std::filesystem::path& file, int left, int top, int width,
                                                    int height) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = engine::DecodeImage(bytes);
  if (!image.Ok()) return std::nullopt;
  std::set<std::uint32_t> colours;
  for (int y = std::max(0, top); y < std::min(image->height, top + height); y += 4) {
    for (int x = std::max(0, left); x < std::min(image->width, left + width); x += 4) {
      const std::uint8_t* p = image->PixelAt(x, y);
      colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
  }
  return colours.size();
}

}  // namespace test
