#include "engine/render/TextureIO.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace engine {
namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
  Image original = Checker(5, 3);
  auto path = dir.Path() / "checker.png";
  ASSERT_TRUE(SavePng(original, path).Ok());
  auto bytes = ReadAll(path);
  auto tex = LoadTexture(bytes, TextureFilter::Point, "checker");
  ASSERT_TRUE(tex.Ok()) << tex.ErrorText();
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
  huge[16] = 0x7F;  // width field of the header: about two billion pixels
  std::string garbage = "this is not a picture at all";
  std::vector<std::uint8_t> jpegMagic = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1};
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
  EXPECT_FALSE(SavePng(Image(), "/tmp/never.png").Ok());
}

}  // namespace
}  // namespace engine
