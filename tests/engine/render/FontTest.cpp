/*
 * Loads fonts, draws single lines of text into images and holds the results against the font's own
 * measurements. Most tests start from the default font through a helper that returns null on
 * failure, so they assert on the pointer before using it. The rest deal with awkward input: empty
 * text, broken UTF-8, extreme sizes and files that are missing or not fonts.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Counts pixels by alpha, since the colour is white throughout; faint edge pixels of 128 or less
// are left out.
int CoveredPixels(const Image& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) n += img.PixelAt(x, y)[3] > 128 ? 1 : 0;
  }
  return n;
}

// gtest's ASSERT macros need a void function, so a failure is only recorded here and the caller
// stops on the null pointer.
FontPtr DefaultFont(bool bold = false) {
  auto f = Font::Default(bold);
  EXPECT_TRUE(f.Ok()) << f.ErrorText();
  return f.Ok() ? f.Value() : nullptr;
}

TEST(Font, DefaultIsCachedPerWeight) {
  FontPtr regular = DefaultFont();
  FontPtr bold = DefaultFont(true);
  ASSERT_TRUE(regular && bold);
  EXPECT_EQ(regular, DefaultFont());
  EXPECT_NE(regular, bold);
  EXPECT_NE(regular->Path(), bold->Path());
}

TEST(Font, RenderedLineIsWhiteCoverageOfMeasuredSize) {
  FontPtr font = DefaultFont();
  ASSERT_TRUE(font);
  Image img = font->RenderLine("Hi", 32);
  ASSERT_FALSE(img.Empty());
  Vec2 size = font->MeasureLine("Hi", 32);
  EXPECT_EQ(img.width, static_cast<int>(size.x));
  EXPECT_EQ(img.height, static_cast<int>(size.y));
  // The colour check below would also pass on a fully transparent image, so this makes sure that
  // something was drawn.
  EXPECT_GT(CoveredPixels(img), 50);
  // Colour comes from vertex colours, so the texels themselves must be white.
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t* p = img.PixelAt(x, y);
      ASSERT_EQ(p[0] + p[1] + p[2], 3 * 255) << x << "," << y;
    }
  }
}

TEST(Font, MetricsGrowWithSize) {
  FontPtr font = DefaultFont();
  ASSERT_TRUE(font);
  EXPECT_GT(font->LineHeight(40), font->LineHeight(20));
  EXPECT_GT(font->Ascent(40), font->Ascent(20));
  EXPECT_GT(font->MeasureLine("Hello", 40).x, font->MeasureLine("Hello", 20).x);
  EXPECT_GT(font->MeasureLine("Hello world", 20).x, font->MeasureLine("Hello", 20).x);
}

TEST(Font, EmptyTextIsAnEmptyImageWithLineHeight) {
  FontPtr font = DefaultFont();
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->RenderLine("", 20).Empty());
  Vec2 size = font->MeasureLine("", 20);
  EXPECT_EQ(size.x, 0);
  // An empty line still has its full height, so it can take up a row in a layout.
  EXPECT_EQ(size.y, static_cast<float>(font->LineHeight(20)));
}

TEST(Font, InvalidUtf8DrawsWithoutCrashing) {
  FontPtr font = DefaultFont();
  ASSERT_TRUE(font);
  // A stray byte, three sequences cut short, an overlong form, a surrogate, and a zero byte inside
  // the text. The last needs the explicit length of 3, or the string would end after "a".
  const std::string cases[] = {
      "\xff", "a\xc3", "\xe2\x82", "\xf0\x9f\x98", "\xc0\xaf", "\xed\xa0\x80", std::string("a\0b", 3)};
  for (const auto& text : cases) {
    Image img = font->RenderLine(text, 16);
    EXPECT_FALSE(img.Empty()) << "bytes: " << text.size();
    EXPECT_EQ(img.width, static_cast<int>(font->MeasureLine(text, 16).x));
  }
}

TEST(Font, AbsurdPixelSizesAreClamped) {
  FontPtr font = DefaultFont();
  ASSERT_TRUE(font);
  EXPECT_GT(font->LineHeight(0), 0);
  // A line can be taller than the pixel size, hence the factor of two.
  EXPECT_LE(font->RenderLine("W", 100000).height, 2 * Font::MAX_PIXEL_SIZE);
}

TEST(Font, MissingFontsAreErrorsNamingThePlace) {
  auto missing = Font::Load("/nonexistent/font.ttf");
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.ErrorText().find("/nonexistent/font.ttf"), std::string::npos);
  // This one can be opened but holds no font data, so the failure has to come from reading the
  // contents.
  auto notAFont = Font::Load("/proc/self/cmdline");
  EXPECT_FALSE(notAFont.Ok());
}

}  // namespace
}  // namespace engine
