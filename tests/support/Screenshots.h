#pragma once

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

}  // namespace test
