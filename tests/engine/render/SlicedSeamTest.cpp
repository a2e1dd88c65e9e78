#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "RenderFixture.h"
#include "engine/render/TextureIO.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using test_render::RenderFixture;

constexpr Color FILL{0.45f, 0.36f, 0.72f, 1};
constexpr Color OUTLINE{0.05f, 0.05f, 0.1f, 1};
constexpr Color DARK_BACKGROUND{0, 0, 0, 1};

// A panel as art has them: a one-pixel dark outline round an even fill, sliced 16 px in.
SpriteRef Panel(TextureFilter filter) {
  constexpr int SIDE = 64;
  Image img(SIDE, SIDE, FILL);
  for (int i = 0; i < SIDE; ++i) {
    img.SetPixel(i, 0, OUTLINE);
    img.SetPixel(i, SIDE - 1, OUTLINE);
    img.SetPixel(0, i, OUTLINE);
    img.SetPixel(SIDE - 1, i, OUTLINE);
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = Texture::Create(std::move(img), filter, "panel");
  sprite->rect = {0, 0, SIDE, SIDE};
  sprite->pixelsPerUnit = 100;
  for (float& b : sprite->border) b = 16;
  sprite->name = "panel";
  return sprite;
}

float Darkness(Color c) { return c.r + c.g + c.b; }

struct SeamCase {
  const char* name;
  int width, height;  // the screen in pixels
  float orthoSize;    // half the view's height in units
  Vec3 position;      // of the panel, off the pixel grid on purpose
  Vec2 size;          // of the panel in units
  TextureFilter filter;
};

void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

class SlicedSeams : public RenderFixture, public ::testing::WithParamInterface<SeamCase> {};

// Where slices meet, a gap shows the background and a slice that samples past its edge shows the
// outline; either is a line darker than the fill across the panel.
TEST_P(SlicedSeams, NoPixelInsideIsDarkerThanTheFill) {
  const SeamCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  camera->orthoSize = c.orthoSize;
  camera->backgroundColor = DARK_BACKGROUND;
  auto& r = Entity::Create("Panel").AddComponent<SpriteRenderer>();
  r.GetTransform().SetPosition(c.position);
  r.sprite = Panel(c.filter);
  r.drawMode = SpriteDrawMode::Sliced;
  r.size = c.size;
  Render();
  const Vec3 lo = camera->WorldToScreen({c.position.x - c.size.x / 2, c.position.y - c.size.y / 2, 0});
  const Vec3 hi = camera->WorldToScreen({c.position.x + c.size.x / 2, c.position.y + c.size.y / 2, 0});
  // The outline, scaled and softened by the filter, keeps to a few pixels at the rim.
  const float pixelsPerTexel = (hi.y - lo.y) / (c.size.y * 100);
  const int rim = static_cast<int>(std::ceil(2 * std::max(1.0f, pixelsPerTexel))) + 1;
  const int x0 = static_cast<int>(std::floor(lo.x)) + rim, x1 = static_cast<int>(std::ceil(hi.x)) - rim;
  const int y0 = static_cast<int>(std::floor(lo.y)) + rim, y1 = static_cast<int>(std::ceil(hi.y)) - rim;
  ASSERT_LT(x0, x1);
  ASSERT_LT(y0, y1);
  int dark = 0;
  std::string first;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (Darkness(PixelAt(x, y)) >= Darkness(FILL) - 0.03f) continue;
      if (dark++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  EXPECT_EQ(dark, 0) << dark << " pixels darker than the fill, the first at " << first;
  if (dark > 0) {
    EXPECT_TRUE(SavePng(frame, test::ArtifactDir() / ("seams_" + std::string(c.name) + ".png")).Ok());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, SlicedSeams,
    ::testing::Values(SeamCase{"Default720x1280", 720, 1280, 6.4f, {0, 0.3f, 0}, {6.6f, 3.0f}, TextureFilter::Linear},
                      SeamCase{"Small540x960", 540, 960, 6.4f, {0, 0.3f, 0}, {6.6f, 3.0f}, TextureFilter::Linear},
                      SeamCase{"Wide1280x1024", 1280, 1024, 6.4f, {0, 0.3f, 0}, {6.6f, 3.0f}, TextureFilter::Linear},
                      SeamCase{"OddSize613x877", 613, 877, 5.3f, {0.137f, -0.291f, 0}, {4.33f, 2.71f}, TextureFilter::Linear},
                      SeamCase{"PointFilter540x960", 540, 960, 6.4f, {0.05f, 0.3f, 0}, {6.6f, 3.0f}, TextureFilter::Point},
                      SeamCase{"Enlarged400x400", 400, 400, 1.7f, {0.011f, 0.023f, 0}, {2.3f, 1.9f}, TextureFilter::Linear}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace engine
