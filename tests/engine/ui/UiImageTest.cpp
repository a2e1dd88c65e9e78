/*
 * Checks the meshes that images emit: their bounds, vertex positions, texture coordinates and
 * colours. Each test sets up a picture on the fixture's canvas, draws it into a capture backend
 * and inspects the one draw that results. The backend expands indices into vertices, so a quad
 * counts as six.
 */
#include <gtest/gtest.h>

#include <set>

#include "UiFixture.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/RawImage.h"

namespace engine::uitest {
namespace {

// The sprite covers its whole white texture and has the same border on all four sides.
SpriteRef MakeSprite(int w, int h, float ppu = 100, float border = 0) {
  auto s = std::make_shared<Sprite>();
  s->texture = Texture::Create(engine::Image(w, h, Color::White()), TextureFilter::Point, "tex");
  s->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  s->pixelsPerUnit = ppu;
  for (float& b : s->border) b = border;
  s->name = "sprite";
  return s;
}

void ExpectBounds(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

class UiImageTest : public UiTest {
 protected:
  // Returns a copy, so a later draw can't change it. A missing draw fails the expectation but
  // still yields an empty one, because a fatal assertion can't be used in a function that returns
  // a value.
  CaptureBackend::Draw DrawOne() {
    backend.draws.clear();
    DrawOverlays(backend);
    EXPECT_EQ(backend.draws.size(), 1u);
    return backend.draws.empty() ? CaptureBackend::Draw{} : backend.draws.front();
  }
  CaptureBackend backend;
};

TEST_F(UiImageTest, AHalfFilledImageCoversHalfItsRectangleFromTheOrigin) {
  using M = UiImage::FillMethod;
  // The meaning of origin depends on the method: 1 is the right for horizontal, the top for
  // vertical and the right for radial. Half a clockwise turn from the bottom sweeps the left half,
  // x 100-200; from the right it sweeps the lower half, y 100-150.
  struct Case {
    const char* name;
    M method;
    int origin;
    bool clockwise;
    Rect want;
  };
  // The image spans (100, 100)-(300, 200).
  const Case cases[] = {
      {"horizontal from the left", M::Horizontal, 0, true, {100, 100, 100, 100}},
      {"horizontal from the right", M::Horizontal, 1, true, {200, 100, 100, 100}},
      {"vertical from the bottom", M::Vertical, 0, true, {100, 100, 200, 50}},
      {"vertical from the top", M::Vertical, 1, true, {100, 150, 200, 50}},
      {"radial from the bottom, clockwise", M::Radial360, 0, true, {100, 100, 100, 100}},
      {"radial from the bottom, counter-clockwise", M::Radial360, 0, false, {200, 100, 100, 100}},
      {"radial from the right, clockwise", M::Radial360, 1, true, {100, 100, 200, 50}},
  };
  UiImage& img = ImageBox("Bar", {100, 100, 200, 100});
  img.sprite = MakeSprite(64, 64);
  img.type = UiImage::Type::Filled;
  img.fillAmount = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    CaptureBackend::Draw d = DrawOne();
    ExpectBounds(d.Bounds(), c.want);
    EXPECT_EQ(d.texture, img.sprite->texture.get());
    // Texture coordinates follow the positions: u = (x - 100) / 200, v = 1 - (y - 100) / 100.
    for (const auto& v : d.vertices) {
      EXPECT_NEAR(v.uv.x, (v.position.x - 100) / 200, 1e-4f);
      EXPECT_NEAR(v.uv.y, 1 - (v.position.y - 100) / 100, 1e-4f);
    }
  }
  img.fillAmount = 0;
  // DrawOne expects exactly one draw, so the empty case has to draw by itself.
  backend.draws.clear();
  DrawOverlays(backend);
  EXPECT_TRUE(backend.draws.empty());
}

TEST_F(UiImageTest, SlicedKeepsTheBorderSizeAndShrinksItWhenTheRectangleIsTooSmall) {
  UiImage& img = ImageBox("Panel", {100, 100, 200, 100});
  img.sprite = MakeSprite(30, 30, 100, 10);
  img.type = UiImage::Type::Sliced;
  auto xs = [](const CaptureBackend::Draw& d) {
    std::set<float> out;
    for (const auto& v : d.vertices) out.insert(v.position.x);
    return out;
  };
  CaptureBackend::Draw d = DrawOne();
  EXPECT_EQ(xs(d), (std::set<float>{100, 110, 290, 300}));
  // Nine cells of two triangles make 54 vertices; without the centre cell 48 remain.
  EXPECT_EQ(d.vertices.size(), 9u * 6u);
  img.fillCenter = false;
  EXPECT_EQ(DrawOne().vertices.size(), 8u * 6u);
  img.GetRect()->SetSizeDelta({15, 100});
  // Two borders of 10 don't fit into 15, so each shrinks to 7.5. The middle column has no width
  // left and its two edges fall together in the set.
  EXPECT_EQ(xs(DrawOne()), (std::set<float>{100, 107.5f, 115})) << "the borders meet in the middle";
}

TEST_F(UiImageTest, NativeSizeAndPreservedAspectFollowTheSprite) {
  UiImage& img = ImageBox("Icon", {100, 100, 100, 100});
  img.sprite = MakeSprite(64, 32, 50);
  img.preserveAspect = true;
  // The 2:1 sprite fits a 100 x 100 box as 100 x 50, resting on the bottom edge, where Box puts
  // the pivot.
  ExpectBounds(DrawOne().Bounds(), {100, 100, 100, 50});
  img.SetNativeSize();
  // At 50 pixels per unit the 64 x 32 sprite comes out twice as large, 128 x 64.
  EXPECT_EQ(img.GetRect()->Size(), (Vec2{128, 64}));
  EXPECT_FLOAT_EQ(img.PreferredSize(0), 128);
}

TEST_F(UiImageTest, RawImageShowsItsUvWindow) {
  auto& raw = Box("Raw", {0, 0, 100, 100}).AddComponent<RawImage>();
  raw.texture = Texture::Create(engine::Image(8, 8, Color::White()));
  raw.uvRect = {0.5f, 0, 0.5f, 0.25f};
  CaptureBackend::Draw d = DrawOne();
  for (const auto& v : d.vertices) {
    EXPECT_NEAR(v.uv.x, 0.5f + v.position.x / 100 * 0.5f, 1e-4f);
    // The window's y counts from the bottom: v runs from 1 at y 0 to 0.75 at y 100.
    EXPECT_NEAR(v.uv.y, 1 - v.position.y / 100 * 0.25f, 1e-4f) << "rows count from the top of the texture";
  }
}

TEST_F(UiImageTest, AGradientModifierShadesTheMeshBottomToTop) {
  UiImage& img = ImageBox("Shaded", {0, 0, 100, 100});
  img.color = {1, 1, 1, 0.5f};
  auto& g = img.GetEntity().AddComponent<Gradient>();
  g.top = {1, 0, 0, 1};
  g.bottom = {0, 0, 1, 1};
  g.mode = Gradient::Mode::WholeRect;
  for (const auto& v : DrawOne().vertices) {
    // The gradient multiplies the image's colour, so the half alpha survives; the vertices lie at
    // the bottom or top edge, and 50 just tells them apart.
    Color want = v.position.y > 50 ? Color{1, 0, 0, 0.5f} : Color{0, 0, 1, 0.5f};
    EXPECT_EQ(v.color, want);
  }
  g.SetEnabled(false);
  for (const auto& v : DrawOne().vertices) EXPECT_EQ(v.color, img.color);
}

}  // namespace
}  // namespace engine::uitest
