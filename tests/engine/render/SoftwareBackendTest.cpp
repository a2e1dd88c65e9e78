/*
 * Drives the software backend directly, without a scene, and checks the pixels it leaves. Each
 * test brackets its draws with BeginFrame and EndFrame and then reads the finished image through
 * Frame(). Draws use bottom-left screen coordinates while images store rows from the top, so At()
 * flips y. Texture caching is checked through changes in UploadCount(), not its absolute value.
 */
#include "engine/render/SoftwareBackend.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace engine {
namespace {

using test_render::ColorNear;

// The sides differ, so a swapped width and height would fail the size checks.
constexpr int W = 40, H = 30;

// Direct backend calls, no scene: a quad in screen pixels.
void DrawQuad(RenderBackend& b, const Texture* tex, Rect r, Color c, BlendMode blend = BlendMode::Alpha) {
  // Texture v runs downwards: the bottom corners take v = 1 and the top ones v = 0, which keeps
  // the texture upright on screen.
  Vertex v[4] = {
      {r.Min(), c, {0, 1}}, {{r.x, r.YMax()}, c, {0, 0}}, {r.Max(), c, {1, 0}}, {{r.XMax(), r.y}, c, {1, 1}}};
  // Two triangles that share the diagonal from the minimum to the maximum corner.
  const int idx[6] = {0, 1, 2, 2, 3, 0};
  b.DrawTriangles(tex, v, idx, blend, {});
}

class SoftwareBackendTest : public ::testing::Test {
 protected:
  // Call after EndFrame. The check is an EXPECT because GoogleTest's ASSERT macros need a function
  // returning void; if the read fails, the test goes on with whatever img holds.
  Image Frame() {
    Image img;
    EXPECT_TRUE(backend.ReadPixels(img));
    return img;
  }
  // Origin bottom-left, as the backend's screen coordinates.
  static Color At(const Image& img, int x, int y) { return img.GetPixel(x, img.height - 1 - y); }
  SoftwareBackend backend;
};

TEST_F(SoftwareBackendTest, ScreenOriginIsBottomLeft) {
  backend.BeginFrame(W, H);
  backend.Clear(Color::Black());
  DrawQuad(backend, nullptr, {0, 0, 10, 5}, Color{1, 0, 0, 1});
  backend.EndFrame();
  Image img = Frame();
  ASSERT_EQ(img.width, W);
  ASSERT_EQ(img.height, H);
  // Image row H - 2 = 28 is screen y = 1, inside the quad's 5 px height; row 1 is screen y = 28,
  // far above it.
  EXPECT_TRUE(ColorNear(img.GetPixel(2, H - 2), Color(1, 0, 0, 1)));  // bottom row of the image
  EXPECT_TRUE(ColorNear(img.GetPixel(2, 1), Color::Black()));
}

TEST_F(SoftwareBackendTest, AlphaTextureWriteShowsAfterReupload) {
  auto mask = Texture::CreateAlpha(W, H, "mask");
  auto frame = [&] {
    backend.BeginFrame(W, H);
    backend.Clear(Color::Black());
    // The quad is as large as the mask, so one texel maps to one pixel.
    DrawQuad(backend, mask.get(), {0, 0, W, H}, Color{0, 1, 0, 1});
    backend.EndFrame();
    return Frame();
  };
  Image first = frame();
  EXPECT_TRUE(ColorNear(At(first, 7, 3), Color::Black()));
  // Taken after the first frame has uploaded the mask, so the checks below count only what comes
  // later.
  int uploads = backend.UploadCount();
  frame();
  EXPECT_EQ(backend.UploadCount(), uploads) << "an unchanged texture must not upload again";
  // Texture rows count from the top, so screen row 3 is texture row H-1-3. A 3 x 3 block, since
  // SDL's software sampler may land a texel one pixel off.
  for (int dy = -1; dy <= 1; ++dy) {
    // Centred on texture row 30 - 1 - 3 = 26: columns 6 to 8, rows 25 to 27.
    for (int dx = -1; dx <= 1; ++dx) mask->SetAlpha(7 + dx, H - 1 - 3 + dy, 1);
  }
  Image second = frame();
  // Nine writes between two frames cost one upload.
  EXPECT_EQ(backend.UploadCount(), uploads + 1);
  EXPECT_TRUE(ColorNear(At(second, 7, 3), Color(0, 1, 0, 1)));
  EXPECT_TRUE(ColorNear(At(second, 12, 3), Color::Black()));
}

TEST_F(SoftwareBackendTest, ViewportClearsOnlyItsRectAndClipsDraws) {
  backend.BeginFrame(W, H);
  backend.Clear(Color::Black());
  // The right half of the screen. Pixels at x = 5 and x = 1 must stay black through the clear and
  // all three draws below.
  backend.SetViewport({20, 0, 20, 30});
  backend.Clear(Color{0, 0, 1, 1});
  DrawQuad(backend, nullptr, {0, 0, W, H}, Color{1, 0, 0, 1});
  // Narrows drawing to x 25 to 29 and y 10 to 14: (27, 12) turns green while (35, 25) keeps the
  // red drawn before.
  backend.SetClip(RectInt{25, 10, 5, 5});
  DrawQuad(backend, nullptr, {0, 0, W, H}, Color{0, 1, 0, 1});
  backend.SetClip(RectInt{0, 0, 5, 5});  // outside the viewport: nothing may show
  // If the empty overlap were taken as no clip at all, white would cover both samples in the
  // viewport.
  DrawQuad(backend, nullptr, {0, 0, W, H}, Color{1, 1, 1, 1});
  backend.EndFrame();
  Image img = Frame();
  EXPECT_TRUE(ColorNear(At(img, 5, 5), Color::Black()));
  EXPECT_TRUE(ColorNear(At(img, 1, 1), Color::Black()));
  EXPECT_TRUE(ColorNear(At(img, 35, 25), Color(1, 0, 0, 1)));
  EXPECT_TRUE(ColorNear(At(img, 27, 12), Color(0, 1, 0, 1)));
}

TEST_F(SoftwareBackendTest, AdditiveAndPremultipliedBlends) {
  backend.BeginFrame(W, H);
  backend.Clear(Color{0.5f, 0, 0, 1});
  // Channels add up: red 0.5 from the clear plus green 0.5 from the quad.
  DrawQuad(backend, nullptr, {0, 0, 10, 10}, Color{0, 0.5f, 0, 1}, BlendMode::Additive);
  DrawQuad(backend, nullptr, {20, 0, 10, 10}, Color{0, 0, 1, 0.5f}, BlendMode::Premultiplied);
  backend.EndFrame();
  Image img = Frame();
  EXPECT_TRUE(ColorNear(At(img, 5, 5), Color(0.5f, 0.5f, 0, 1), 0.03f));
  // Without custom blend modes the software renderer falls back to plain alpha: it still draws.
  Color p = At(img, 25, 5);
  // Plain alpha at 0.5 gives blue 1 x 0.5 = 0.5 and red 0.5 x 0.5 = 0.25. True premultiplied
  // blending would give blue 1 and the same red, so both pass these bounds.
  EXPECT_GT(p.b, 0.4f);
  EXPECT_LT(p.r, 0.3f);
}

TEST_F(SoftwareBackendTest, ResizingKeepsDrawingAndDestroyedTexturesAreForgotten) {
  auto tex = Texture::Create(Image(2, 2, Color{1, 1, 0, 1}), TextureFilter::Point, "yellow");
  backend.BeginFrame(W, H);
  // Gets the texture uploaded before the size changes, so the next frame shows that it still draws
  // afterwards.
  DrawQuad(backend, tex.get(), {0, 0, 10, 10}, Color::White());
  backend.EndFrame();
  backend.BeginFrame(W * 2, H * 2);
  backend.Clear(Color::Black());
  DrawQuad(backend, tex.get(), {0, 0, 10, 10}, Color::White());
  backend.EndFrame();
  Image img = Frame();
  EXPECT_EQ(img.width, W * 2);
  EXPECT_TRUE(ColorNear(At(img, 5, 5), Color(1, 1, 0, 1)));
  int uploads = backend.UploadCount();
  tex.reset();  // its uploaded copy goes with it
  // The new texture may land at the freed address. If the old copy were still found there, the
  // quad would come out yellow and no upload would be counted.
  auto other = Texture::Create(Image(2, 2, Color{0, 1, 1, 1}), TextureFilter::Point, "cyan");
  backend.BeginFrame(W * 2, H * 2);
  DrawQuad(backend, other.get(), {0, 0, 10, 10}, Color::White());
  backend.EndFrame();
  EXPECT_EQ(backend.UploadCount(), uploads + 1);
  EXPECT_TRUE(ColorNear(At(Frame(), 5, 5), Color(0, 1, 1, 1)));
}

TEST_F(SoftwareBackendTest, BadDrawsAreIgnored) {
  backend.BeginFrame(W, H);
  backend.Clear(Color::Black());
  // Pixel (2, 2) lies inside this triangle, so any of the three draws getting through would turn
  // it from black.
  Vertex v[3] = {{{0, 0}, Color::White(), {}}, {{10, 0}, Color::White(), {}}, {{0, 10}, Color::White(), {}}};
  // Index 7 points past the three vertices.
  const int outOfRange[3] = {0, 1, 7};
  backend.DrawTriangles(nullptr, v, outOfRange, BlendMode::Alpha, {});
  // Two indices do not make a whole triangle.
  const int partial[2] = {0, 1};
  backend.DrawTriangles(nullptr, v, partial, BlendMode::Alpha, {});
  // The vertices and indices are valid this time; only the texture, which has no pixels, makes the
  // draw bad.
  auto empty = Texture::Create(Image(), TextureFilter::Point, "empty");
  const int ok[3] = {0, 1, 2};
  backend.DrawTriangles(empty.get(), v, ok, BlendMode::Alpha, {});
  backend.EndFrame();
  EXPECT_TRUE(ColorNear(At(Frame(), 2, 2), Color::Black()));
  EXPECT_EQ(backend.MaxTextureSize(), 0) << "the software renderer reports no limit";
}

}  // namespace
}  // namespace engine
