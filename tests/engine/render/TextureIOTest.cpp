/*
 * Exercises picture loading, saving and SVG rasterising through real bytes on disk and in memory.
 * A small generated image is saved as PNG and read back as raw bytes; those bytes go to the loader
 * whole, or damaged first to provoke an error. The SVG tests pass markup straight to the
 * rasteriser and compare its output with the size predicted beforehand. Calls report failure
 * through a result object or a bool, so each result is checked before the picture inside it is
 * used.
 */
#include "engine/render/TextureIO.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace engine {
namespace {

// The char iterators keep every byte, and each one converts to uint8_t. A file that cannot be
// opened gives an empty vector.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels with an odd x + y are opaque red and the others half-transparent blue, so (0,0) is blue
// and (1,0) red. The mixed alpha makes a lost or premultiplied alpha channel show up in a byte
// comparison.
Image Checker(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      img.SetPixel(x, y, (x + y) % 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 0.5f});
    }
  }
  return img;
}

TEST(TextureIO, SavedPngLoadsBackPixelForPixel) {
  test::TempDir dir;
  // Unequal sides expose a swap of width and height, and odd ones a row padding error.
  Image original = Checker(5, 3);
  auto path = dir.Path() / "checker.png";
  ASSERT_TRUE(SavePng(original, path).Ok());
  auto bytes = ReadAll(path);
  auto tex = LoadTexture(bytes, TextureFilter::Point, "checker");
  ASSERT_TRUE(tex.Ok()) << tex.ErrorText();
  // The first star opens the result, the second the pointer it holds.
  const Texture& t = **tex;
  EXPECT_EQ(t.Name(), "checker");
  EXPECT_EQ(t.Filter(), TextureFilter::Point);
  ASSERT_EQ(t.Width(), 5);
  ASSERT_EQ(t.Height(), 3);
  EXPECT_EQ(t.Pixels().rgba, original.rgba);
}

TEST(TextureIO, BadBytesAreErrorsNotCrashes) {
  test::TempDir dir;
  auto path = dir.Path() / "good.png";
  ASSERT_TRUE(SavePng(Checker(16, 16), path).Ok());
  auto png = ReadAll(path);
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<std::uint8_t> huge = png;
  // PNG stores the width with its high byte first, so 16 (0x00000010) becomes 0x7F000010.
  huge[16] = 0x7F;  // width field of the header: about two billion pixels
  std::string garbage = "this is not a picture at all";
  std::vector<std::uint8_t> jpegMagic = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1};
  // The failure message gives the index into this list. The last entry stops after 20 bytes,
  // inside the header, just past the width.
  const std::vector<std::vector<std::uint8_t>> cases = {{},        {garbage.begin(), garbage.end()}, truncated, huge,
                                                        jpegMagic, {png.begin(), png.begin() + 20}};
  for (size_t i = 0; i < cases.size(); ++i) {
    auto r = LoadTexture(cases[i], TextureFilter::Point, "bad");
    EXPECT_FALSE(r.Ok()) << "case " << i;
    EXPECT_FALSE(r.ErrorText().empty()) << "case " << i;
  }
}

TEST(TextureIO, SvgRasterisesAtTheWantedSize) {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                    R"(<rect x="0" y="0" width="5" height="10" fill="#ff0000"/></svg>)";
  // Scaling 10 units to 64 pixels is a factor of 6.4, so the red half ends at x = 32: pixel 10
  // lies inside it and pixel 54 outside, where alpha stays 0.
  auto img = RasteriseSvg({reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()}, 64, 64);
  ASSERT_TRUE(img.Ok()) << img.ErrorText();
  ASSERT_EQ(img->width, 64);
  ASSERT_EQ(img->height, 64);
  EXPECT_EQ(img->GetPixel(10, 32), Color(1, 0, 0, 1));
  EXPECT_EQ(img->GetPixel(54, 32).a, 0);
  std::string notSvg = "<html></html>";
  EXPECT_FALSE(RasteriseSvg({reinterpret_cast<const std::uint8_t*>(notSvg.data()), notSvg.size()}, 64, 64).Ok());
  EXPECT_FALSE(RasteriseSvg({reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()}, 0, 64).Ok());
}

TEST(TextureIO, SavingToAMissingFolderIsAnError) {
  Status s = SavePng(Checker(2, 2), "/nonexistent-folder/x.png");
  EXPECT_FALSE(s.Ok());
  EXPECT_NE(s.ErrorText().find("/nonexistent-folder/x.png"), std::string::npos);
  // Here the image is at fault rather than the folder: a default-built image has no pixels to
  // save.
  EXPECT_FALSE(SavePng(Image(), "/tmp/never.png").Ok());
}

// The catalogue sizes a sprite before drawing it; every shipped picture, at its own size and at
// sizes that do not keep its aspect, must come out of the rasteriser at the size foretold.
TEST(TextureIO, SvgSizeIsForetoldWithoutDrawing) {
  const char* env = std::getenv("CHIPFALL_CONTENT_DIR");
  std::filesystem::path art = std::filesystem::path(env ? env : "content") / "art";
  ASSERT_TRUE(std::filesystem::is_directory(art)) << art;
  const int sizes[][2] = {{128, 128}, {160, 90}, {37, 53}, {200, 64}, {1, 1}};
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(art)) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    for (const auto& size : sizes) {
      int w = 0, h = 0;
      // False means that no size is foretold, so there is nothing to compare at this size.
      if (!SvgRasterSize(bytes, size[0], size[1], w, h)) continue;
      auto img = RasteriseSvg(bytes, size[0], size[1]);
      ASSERT_TRUE(img.Ok()) << entry.path() << ": " << img.ErrorText();
      EXPECT_EQ(img->width, w) << entry.path() << " at " << size[0] << "x" << size[1];
      EXPECT_EQ(img->height, h) << entry.path() << " at " << size[0] << "x" << size[1];
      ++checked;
    }
  }
  // Without this the test would pass on a folder with no SVG, or when every prediction was
  // declined.
  EXPECT_GT(checked, 0);
}

// A foretold size is the picture's own size scaled to fit the 128 by 128 box with its aspect kept:
// 96x128 already fits, and 10x20 grows by 6.4 to 64x128. Percentages, fractions, a missing width,
// a stroke-width posing as width and a different root tag must give no prediction.
TEST(TextureIO, SvgSizeIsOnlyForetoldFromPlainPixelSizes) {
  struct Case {
    const char* svg;
    bool foretold;
    int w, h;
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="128"></svg>)", true, 96, 128},
      {R"(<?xml version="1.0"?><svg width='10px' height='20px' stroke-width="3"></svg>)", true, 64, 128},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"></svg>)", false, 0, 0},
      {R"(<svg width="50%" height="10"></svg>)", false, 0, 0},
      {R"(<svg width="1.5" height="10"></svg>)", false, 0, 0},
      {R"(<svg stroke-width="4" height="10"></svg>)", false, 0, 0},
      {R"(<svgx width="4" height="10"></svgx>)", false, 0, 0},
      {"not svg", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::string text = c.svg;
    int w = 0, h = 0;
    bool foretold =
        SvgRasterSize({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, 128, 128, w, h);
    EXPECT_EQ(foretold, c.foretold) << c.svg;
    if (foretold) {
      EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << c.svg;
    }
  }
}

}  // namespace
}  // namespace engine
