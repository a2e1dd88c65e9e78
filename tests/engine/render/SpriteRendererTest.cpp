#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <ostream>

#include "RenderFixture.h"
#include "engine/render/TextureIO.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using test_render::ColorNear;
using test_render::RenderFixture;

constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};
constexpr Color YELLOW{1, 1, 0, 1};
constexpr Color WHITE{1, 1, 1, 1};

// Image rows run from the top; fills by a function of (x, y from the bottom).
template <class F>
TexturePtr Painted(int w, int h, F colourAt) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) img.SetPixel(x, h - 1 - y, colourAt(x, y));
  }
  return Texture::Create(std::move(img), TextureFilter::Point, "painted");
}

class SpriteRendererTest : public RenderFixture {
 protected:
  SpriteRenderer& Add(SpriteRef sprite, Vec3 position = {}) {
    auto& r = Entity::Create("Sprite").AddComponent<SpriteRenderer>();
    r.GetTransform().SetPosition(position);
    r.sprite = std::move(sprite);
    return r;
  }
};

TEST_F(SpriteRendererTest, SlicedSpriteKeepsItsCornersWhileStretching) {
  // 12 px with a 4 px frame: each corner its own colour, edges green, centre white.
  auto tex = Painted(12, 12, [](int x, int y) {
    bool left = x < 4, right = x >= 8, bottom = y < 4, top = y >= 8;
    if (left && bottom) return RED;
    if (left && top) return YELLOW;
    if (right && bottom) return BLUE;
    if (right && top) return Color{1, 0, 1, 1};
    if (left || right || bottom || top) return GREEN;
    return WHITE;
  });
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = tex;
  sprite->rect = {0, 0, 12, 12};
  sprite->pixelsPerUnit = 10;  // the frame is 0.4 units
  for (float& b : sprite->border) b = 4;
  auto& r = Add(sprite);
  r.drawMode = SpriteDrawMode::Sliced;
  r.size = {6, 4};
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(-2.8f, -1.8f), RED));
  EXPECT_TRUE(ColorNear(WorldPixel(-2.8f, 1.8f), YELLOW));
  EXPECT_TRUE(ColorNear(WorldPixel(2.8f, -1.8f), BLUE));
  EXPECT_TRUE(ColorNear(WorldPixel(2.8f, 1.8f), Color(1, 0, 1, 1)));
  // Just past a corner's 0.4 units the edge begins; a plain stretch would still show the corner.
  EXPECT_TRUE(ColorNear(WorldPixel(-2.4f, -1.8f), GREEN));
  EXPECT_TRUE(ColorNear(WorldPixel(-2.8f, -1.4f), GREEN));
  EXPECT_TRUE(ColorNear(WorldPixel(0, 0), WHITE));
  EXPECT_TRUE(ColorNear(WorldPixel(-3.2f, 0), BACKGROUND));
  EXPECT_TRUE(SavePng(frame, test::ArtifactDir() / "render_sliced.png").Ok());
}

struct UvCase {
  const char* name;
  int texW, texH;
  Rect rect;
  bool flipX;
  Color left, right;  // colours seen at the left and right of the drawn sprite
};
void PrintTo(const UvCase& c, std::ostream* os) { *os << c.name; }

class SpriteUvWindow : public SpriteRendererTest, public ::testing::WithParamInterface<UvCase> {};

// Textures split in halves: left red / right green, and bottom red / top green.
TEST_P(SpriteUvWindow, ShowsTheSpriteRectOfItsTexture) {
  const UvCase& c = GetParam();
  bool vertical = c.texH > c.texW;
  auto tex = Painted(c.texW, c.texH, [&](int x, int y) {
    bool first = vertical ? y < c.texH / 2 : x < c.texW / 2;
    return first ? RED : GREEN;
  });
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = tex;
  sprite->rect = c.rect;
  sprite->pixelsPerUnit = c.rect.width / 4;  // 4 units wide
  auto& r = Add(sprite);
  r.flipX = c.flipX;
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(-1.5f, 0.1f), c.left));
  EXPECT_TRUE(ColorNear(WorldPixel(1.5f, 0.1f), c.right));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteUvWindow,
                         ::testing::Values(UvCase{"WholeTexture", 16, 8, {0, 0, 16, 8}, false, RED, GREEN},
                                           UvCase{"RightHalf", 16, 8, {8, 0, 8, 8}, false, GREEN, GREEN},
                                           // Sprite rects count from the bottom of the texture.
                                           UvCase{"BottomHalf", 8, 16, {0, 0, 8, 8}, false, RED, RED},
                                           UvCase{"TopHalf", 8, 16, {0, 8, 8, 8}, false, GREEN, GREEN},
                                           UvCase{"FlippedX", 16, 8, {0, 0, 16, 8}, true, GREEN, RED}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpriteRendererTest, TransformRotatesAndScalesThroughParents) {
  Entity& parent = Entity::Create("Parent");
  parent.GetTransform().SetLocalScale({2, 2, 1});
  auto& r = Add(test_render::SolidSprite(1));
  r.color = RED;
  r.GetTransform().SetParent(&parent.GetTransform(), false);
  r.GetTransform().SetLocalScale({1, 3, 1});   // 1 x 3 units, then doubled
  r.GetTransform().SetLocalEuler({0, 0, 90});  // lying on its side: 6 wide, 2 tall
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(2.7f, 0.5f), RED));
  EXPECT_TRUE(ColorNear(WorldPixel(0, 1.3f), BACKGROUND));
  EXPECT_TRUE(ColorNear(WorldPixel(3.3f, 0), BACKGROUND));
}

TEST_F(SpriteRendererTest, PivotPlacesTheSpriteAndColourTints) {
  auto sprite = std::make_shared<Sprite>(*test_render::SolidSprite(2));
  sprite->pivot = {0, 0};  // bottom-left at the entity
  auto& r = Add(sprite, {1, 1, 0});
  r.color = Color{1, 1, 1, 0.5f};
  Render();
  // Half-transparent white over the blue background.
  EXPECT_TRUE(ColorNear(WorldPixel(2.5f, 2.5f), Color(0.5f, 0.5f, 1, 1), 0.03f));
  EXPECT_TRUE(ColorNear(WorldPixel(0.5f, 0.5f), BACKGROUND));
  Rect b = r.WorldBounds();
  EXPECT_NEAR(b.x, 1, 1e-5f);
  EXPECT_NEAR(b.width, 2, 1e-5f);
}

TEST_F(SpriteRendererTest, NoSpriteDrawsNothing) {
  auto& r = Entity::Create("Empty").AddComponent<SpriteRenderer>();
  r.color = RED;
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(0, 0), BACKGROUND));
}

}  // namespace
}  // namespace engine
