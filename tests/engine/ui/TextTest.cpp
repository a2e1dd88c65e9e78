/*
 * Builds labels on the fixture's overlay canvas and checks three results: the computed layout, the
 * triangles a capture backend receives, and the pixels of a software render. Tests change a
 * label's public fields or its rectangle and then simply ask for the layout or another draw, so
 * they also rely on such changes being picked up without a refresh call. Positions are screen
 * pixels from the bottom left, as the canvas scale stays 1 except where a test doubles it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine::uitest {
namespace {

class TextTest : public UiTest {
 protected:
  Text& Label(const std::string& s, Rect r, int size = 28) {
    auto& t = Box("Label", r).AddComponent<Text>();
    t.text = s;
    t.fontSize = size;
    return t;
  }
  // Clears by hand because DrawOverlays never calls BeginFrame. The result refers to the backend's
  // own list, so the next call overwrites it; copy out what must outlive that, as the Bounds()
  // values below do.
  const std::vector<CaptureBackend::Draw>& Draw() {
    backend.draws.clear();
    DrawOverlays(backend);
    return backend.draws;
  }
  static std::string Joined(const Text::Layout& l, const char* sep) {
    std::string out;
    for (size_t i = 0; i < l.lines.size(); ++i) out += (i ? sep : "") + l.lines[i].text;
    return out;
  }
  CaptureBackend backend;
};

TEST_F(TextTest, WhiteTextOverBlackCoversPixelsInsideItsRectangleOnly) {
  Label("Hello", {100, 100, 300, 80}, 48).color = Color::White();
  SoftwareBackend software;
  RenderPipeline::Get().RenderFrame(software);
  engine::Image pixels;
  ASSERT_TRUE(software.ReadPixels(pixels));
  int inside = 0, outside = 0;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      bool lit = pixels.GetPixel(x, y).r > 0.5f;
      // Image rows run from the top and screen y from the bottom, so row 0 is screen y 1279.
      int screenY = pixels.height - 1 - y;
      // The label spans x 100-400 and y 100-180; one pixel of slack on each side leaves room for
      // soft glyph edges.
      bool in = x >= 99 && x <= 401 && screenY >= 99 && screenY <= 181;
      (in ? inside : outside) += lit ? 1 : 0;
    }
  }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
}

TEST_F(TextTest, LinesRasteriseOnceAndAgainOnlyWhenTheirTextSizeOrScaleChanges) {
  Text& t = Label("Play", {0, 0, 400, 100});
  Draw();
  EXPECT_EQ(t.RasterCount(), 1);
  Draw();
  t.color = {1, 0, 0, 1};
  t.GetTransform().SetLocalScale({1.3f, 1.3f, 1});
  Draw();
  EXPECT_EQ(t.RasterCount(), 1) << "colour and transform scale reuse the texture";
  t.text = "Play again";
  Draw();
  EXPECT_EQ(t.RasterCount(), 2);
  t.fontSize = 30;
  Draw();
  EXPECT_EQ(t.RasterCount(), 3);
  // The canvas scale counts towards the raster size, unlike the transform scale above: 30 x 2
  // gives 60 pixels.
  canvas->SetScaleFactor(2);
  Draw();
  EXPECT_EQ(t.RasterCount(), 4) << "rasterised at the canvas's pixel scale";
  EXPECT_EQ(t.CurrentLayout().pixelSize, 60);
}

TEST_F(TextTest, WrapsAtWordsCutsLongWordsAndKeepsExplicitBreaks) {
  Text& t = Label("the quick brown fox jumps over the lazy dog", {0, 0, 200, 400});
  const Text::Layout& wrapped = t.CurrentLayout();
  EXPECT_GT(wrapped.lines.size(), 1u);
  for (const auto& l : wrapped.lines) EXPECT_LE(l.width, 200.5f) << l.text;
  // Joining with one space restores the text only if each wrap drops exactly the space it breaks
  // at.
  EXPECT_EQ(Joined(wrapped, " "), t.text);

  t.horizontalOverflow = Text::HorizontalOverflow::Overflow;
  ASSERT_EQ(t.CurrentLayout().lines.size(), 1u);
  EXPECT_GT(t.CurrentLayout().lines[0].width, 200);
  EXPECT_NEAR(t.PreferredWidth(), t.CurrentLayout().lines[0].width, 0.5f);

  t.horizontalOverflow = Text::HorizontalOverflow::Wrap;
  // No spaces to wrap at, and every character takes two bytes in UTF-8, so a cut at an arbitrary
  // byte could start a line with a continuation byte.
  t.text = "ÄÖÜäöüÄÖÜäöüÄÖÜ";
  t.GetRect()->SetSizeDelta({60, 400});
  const Text::Layout& cut = t.CurrentLayout();
  EXPECT_GT(cut.lines.size(), 1u);
  for (const auto& l : cut.lines) {
    EXPECT_LE(l.width, 60.5f);
    ASSERT_FALSE(l.text.empty());
    EXPECT_FALSE(utf8::IsContinuation(l.text[0])) << "never cut inside a character";
  }
  EXPECT_EQ(Joined(cut, ""), t.text);

  t.text = "one\n\ntwo";
  EXPECT_EQ(t.CurrentLayout().lines.size(), 3u);
  // Line breaks count as code points: "one" is 0-2, the breaks are 3 and 4, so "two" starts at 5.
  EXPECT_EQ(t.CurrentLayout().lines[2].firstCodePoint, 5);
}

TEST_F(TextTest, TruncationDropsLinesThatDoNotFitAndAlignmentPlacesTheBlock) {
  Text& t = Label("a\nb\nc", {100, 100, 300, 10});
  float lineHeight = t.CurrentLayout().lineHeight;
  // Room for two and a half lines. Each line is one draw, so truncation leaves two draws and
  // overflow all three.
  t.GetRect()->SetSizeDelta({300, lineHeight * 2.5f});
  EXPECT_EQ(Draw().size(), 2u);
  t.verticalOverflow = Text::VerticalOverflow::Overflow;
  EXPECT_EQ(Draw().size(), 3u);

  t.text = "Score";
  t.GetRect()->SetSizeDelta({300, 200});
  t.alignment = TextAnchor::LowerRight;
  // The rectangle now spans x 100-400 and y 100-300; the tolerance allows the line to be off by
  // about a pixel.
  Rect lr = Draw().at(0).Bounds();
  EXPECT_NEAR(lr.XMax(), 400, 1.01f);
  EXPECT_NEAR(lr.y, 100, 1.01f);
  t.alignment = TextAnchor::UpperLeft;
  Rect ul = Draw().at(0).Bounds();
  EXPECT_NEAR(ul.x, 100, 1.01f);
  EXPECT_NEAR(ul.YMax(), 300, 1.01f);
  t.alignment = TextAnchor::MiddleCenter;
  Rect mc = Draw().at(0).Bounds();
  EXPECT_NEAR(mc.Center().x, 250, 1.01f);
  EXPECT_NEAR(mc.Center().y, 200, 1.01f);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  Text& t = Label("a rather long title for a small box", {0, 0, 200, 80});
  t.bestFit = true;
  t.minSize = 8;
  t.maxSize = 60;
  const Text::Layout& l = t.CurrentLayout();
  EXPECT_LT(l.fontSize, 60);
  EXPECT_GE(l.fontSize, 8);
  // The first line takes its full height and each further one adds an advance, so three lines need
  // lineHeight + 2 x advance.
  EXPECT_LE(l.lineHeight + static_cast<float>(l.lines.size() - 1) * l.advance, 80.5f);
  int fitted = l.fontSize;
  t.GetRect()->SetSizeDelta({2000, 2000});
  EXPECT_EQ(t.CurrentLayout().fontSize, 60);
  // Going back to the small box must give the first answer again: the fit depends on the box, not
  // on the size chosen before.
  t.GetRect()->SetSizeDelta({200, 80});
  EXPECT_EQ(t.CurrentLayout().fontSize, fitted);
}

TEST_F(TextTest, GradientShadesEachLineAndTheCaretFollowsTheText) {
  Text& t = Label("top\nbottom", {0, 0, 400, 200});
  auto& g = t.GetEntity().AddComponent<Gradient>();
  g.top = {1, 0, 0, 1};
  g.bottom = {0, 1, 0, 1};
  const auto& draws = Draw();
  ASSERT_EQ(draws.size(), 2u);
  for (const auto& d : draws) {
    Rect b = d.Bounds();
    for (const auto& v : d.vertices) {
      EXPECT_EQ(v.color, v.position.y >= b.YMax() - 0.01f ? g.top : g.bottom) << "per line, not per rectangle";
    }
  }
  t.GetEntity().GetComponent<Gradient>()->SetEnabled(false);
  t.text = "abc";
  t.caretPosition = 0;
  // With the gradient off, draw 0 is the text and draw 1 the untextured caret. The text's left
  // edge is kept as the base for the caret's place after the third character.
  float start = Draw().at(0).Bounds().x;
  ASSERT_EQ(backend.draws.size(), 2u);
  EXPECT_EQ(backend.draws[1].texture, nullptr);
  EXPECT_NEAR(backend.draws[1].Bounds().x, 0, 0.01f);
  t.caretPosition = 3;
  Draw();
  EXPECT_NEAR(backend.draws[1].Bounds().x, start + t.CurrentLayout().lines[0].width, 1.01f);
}

}  // namespace
}  // namespace engine::uitest
