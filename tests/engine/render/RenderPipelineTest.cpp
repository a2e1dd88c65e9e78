/*
 * Checks which renderers a frame draws, in what order and into which part of the screen. Tests
 * build a small scene on the fixture camera, render it, and sample pixels where sprites overlap or
 * stand alone; where order or tags matter, a RecordingBackend takes the place of the software one.
 * Frames are either rendered directly or driven by runtime.Step() through an attached backend. The
 * pipeline is reached through RenderPipeline::Get(), so what a test attaches or registers there is
 * taken off again before it ends.
 */
#include "engine/render/RenderPipeline.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

#include "RenderFixture.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/TextureIO.h"
#include "engine/render/WorldClip.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using test_render::ColorNear;
using test_render::RenderFixture;

constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};

// Two 2-unit squares, red centred at x = -0.5 and green at x = +0.5, overlapping around x = 0.
struct OverlapCase {
  const char* name;
  // Runs once both sprites exist and before the frame is rendered, so it can change any sort key,
  // mask or active state.
  std::function<void(SpriteRenderer& red, SpriteRenderer& green, Camera& cam)> arrange;
  // Red spans x = -1.5 to 0.5 and green -0.5 to 1.5, so the sample at x = 0.05 is covered by both.
  Color atOverlap;
  // Sampled at x = 1.2, beyond red's edge. BACKGROUND here means green was not drawn at all, not
  // merely hidden behind red.
  Color atGreenOnly;
};
// GoogleTest finds this overload by argument lookup and prints the case name in place of the
// object's raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class SortOrder : public RenderFixture, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(SortOrder, DecidesWhichColourShowsAtTheOverlap) {
  // Red has to be created before green: the case with equal keys expects the later one on top.
  SpriteRenderer& red = AddSprite("Red", {-0.5f, 0, 0}, RED, 2);
  SpriteRenderer& green = AddSprite("Green", {0.5f, 0, 0}, GREEN, 2);
  GetParam().arrange(red, green, *camera);
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(0.05f, 0.05f), GetParam().atOverlap));
  EXPECT_TRUE(ColorNear(WorldPixel(1.2f, 0.05f), GetParam().atGreenOnly));
  EXPECT_TRUE(ColorNear(WorldPixel(-4, -4), BACKGROUND));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortOrder,
    ::testing::Values(
        OverlapCase{"LaterCreatedOnTopOnEqualKeys", [](auto&, auto&, auto&) {}, GREEN, GREEN},
        OverlapCase{"HigherSortingOrderOnTop", [](auto& red, auto&, auto&) { red.sortingOrder = 1; }, RED, GREEN},
        OverlapCase{"SortingLayerBeatsSortingOrder",
                    [](auto& red, auto& green, auto&) {
                      // Green stays in its default layer, below this one, so its order of 1000 is
                      // never weighed against red's.
                      SortingLayers::Register("RenderTestFront");
                      red.SetSortingLayerName("RenderTestFront");
                      green.sortingOrder = 1000;
                    },
                    RED, GREEN},
        OverlapCase{"FartherDrawsFirstOnEqualSortKeys",
                    [](auto&, auto& green, auto&) {
                      // The camera sits at z = -10, so green is now 11 units away against red's
                      // 10; it is drawn first and red covers it.
                      green.GetTransform().SetPosition({0.5f, 0, 1});
                    },
                    RED, GREEN},
        OverlapCase{"CullingMaskHidesALayer",
                    [](auto&, auto& green, auto& cam) {
                      green.GetEntity().layer = 5;
                      // Clears bit 5 alone, so the camera still sees red's layer.
                      cam.cullingMask = ~(1u << 5);
                    },
                    RED, RenderFixture::BACKGROUND},
        OverlapCase{"DisabledRendererIsSkipped", [](auto&, auto& green, auto&) { green.SetEnabled(false); }, RED,
                    RenderFixture::BACKGROUND},
        OverlapCase{"InactiveEntityIsSkipped", [](auto&, auto& green, auto&) { green.GetEntity().SetActive(false); },
                    RED, RenderFixture::BACKGROUND}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RenderFixture, ChangingSortingOrderBetweenFramesSwapsTheVisibleColour) {
  SpriteRenderer& red = AddSprite("Red", {-0.5f, 0, 0}, RED, 2);
  AddSprite("Green", {0.5f, 0, 0}, GREEN, 2);
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(0.05f, 0.05f), GREEN));
  // Green keeps its default order. The new value takes effect without recreating anything, since
  // sorting reads it afresh for the next frame.
  red.sortingOrder = 5;
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(0.05f, 0.05f), RED));
  EXPECT_TRUE(SavePng(frame, test::ArtifactDir() / "render_sort_order.png").Ok());
}

TEST_F(RenderFixture, CamerasDrawByDepthIntoTheirViewports) {
  // At 20 units the sprite overfills the 10-unit view, so every pixel the fixture camera draws is
  // red.
  AddSprite("Red", {0, 0, 0}, RED, 20);
  Entity& e = Entity::Create("RightCamera");
  e.GetTransform().SetPosition({0, 0, -10});
  Camera& right = e.AddComponent<Camera>();
  // Fractions of the screen: the right half, pixels 50 to 99 across. The sample at x = 90 falls
  // inside it and the one at x = 10 outside.
  right.viewport = {0.5f, 0, 0.5f, 1};
  right.depth = 1;
  right.cullingMask = 0;  // sees nothing: only its clear shows
  right.backgroundColor = GREEN;
  Render();
  EXPECT_TRUE(ColorNear(PixelAt(10, 50), RED));
  EXPECT_TRUE(ColorNear(PixelAt(90, 50), GREEN));
  right.depth = -1;  // now the full-screen camera draws over it
  Render();
  EXPECT_TRUE(ColorNear(PixelAt(90, 50), RED));
}

TEST_F(RenderFixture, DepthOnlyCameraKeepsWhatIsBeneath) {
  // One layer per camera: the first camera draws only red, the second only green.
  AddSprite("Red", {-2, 0, 0}, RED, 2).GetEntity().layer = 1;
  AddSprite("Green", {2, 0, 0}, GREEN, 2).GetEntity().layer = 2;
  camera->cullingMask = 1u << 1;
  Entity& e = Entity::Create("Second");
  e.GetTransform().SetPosition({0, 0, -10});
  Camera& second = e.AddComponent<Camera>();
  second.depth = 1;
  second.cullingMask = 1u << 2;
  // A colour clear here would wipe out the red sprite and the first camera's background, both of
  // which are checked below.
  second.clearFlags = CameraClearFlags::DepthOnly;
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(-2, 0), RED));
  EXPECT_TRUE(ColorNear(WorldPixel(2, 0), GREEN));
  EXPECT_TRUE(ColorNear(WorldPixel(0, 4), BACKGROUND));
}

// Screen-space entries: the pipeline hands overlays an identity matrix and no camera.
class OverlayBox : public Renderer {
 public:
  Rect rect;
  Color color;
  // Starts true, so reading false afterwards proves that Emit ran and was given no camera.
  bool sawCamera = true;
  bool IsOverlay() const override { return true; }
  void Emit(RenderContext& ctx) override {
    sawCamera = ctx.camera != nullptr;
    // With the identity matrix the rect's units are already pixels counted from the bottom-left
    // corner.
    Vec2 a = ctx.WorldToScreen({rect.x, rect.y, 0}), b = ctx.WorldToScreen({rect.XMax(), rect.YMax(), 0});
    Vertex v[4] = {{a, color, {}}, {{a.x, b.y}, color, {}}, {b, color, {}}, {{b.x, a.y}, color, {}}};
    const int idx[6] = {0, 1, 2, 2, 3, 0};
    DrawTag tag;
    // RecordingBackend lists and finds draws by this path.
    tag.path = GetTransform().Path();
    ctx.backend->DrawTriangles(nullptr, v, idx, BlendMode::Alpha, tag);
  }
};

TEST_F(RenderFixture, OverlaysDrawAfterEveryCameraInScreenPixels) {
  // The high order shows that no sorting order lifts a sprite above an overlay.
  AddSprite("Red", {0, 0, 0}, RED, 20).sortingOrder = 30000;
  auto& overlay = Entity::Create("Overlay").AddComponent<OverlayBox>();
  // Covers x 0 to 20 and y 0 to 10: (5, 5) is inside, (5, 15) above it and (25, 5) to its right.
  overlay.rect = {0, 0, 20, 10};
  overlay.color = GREEN;
  Render();
  EXPECT_FALSE(overlay.sawCamera);
  EXPECT_TRUE(ColorNear(PixelAt(5, 5), GREEN));
  EXPECT_TRUE(ColorNear(PixelAt(5, 15), RED));
  EXPECT_TRUE(ColorNear(PixelAt(25, 5), RED));
}

TEST_F(RenderFixture, RecordingBackendListsDrawsInSortOrderWithTags) {
  SortingLayers::Register("RenderTestFront");
  auto& front = AddSprite("Front", {0, 0, 0}, RED);
  front.SetSortingLayerName("RenderTestFront");
  AddSprite("Late", {1, 0, 0}, RED).sortingOrder = 2;
  AddSprite("Early", {2, 0, 0}, RED).sortingOrder = 1;
  AddSprite("Far", {3, 0, 5}, RED).sortingOrder = 1;
  Entity::Create("Overlay").AddComponent<OverlayBox>().color = GREEN;
  RecordingBackend rec;
  RenderPipeline::Get().RenderFrame(rec);
  // Creation order differs from this list, so only sorting can produce it. Far and Early share
  // order 1 and distance puts Far first; Late follows with order 2, then Front by its layer, and
  // the overlay comes after the camera's draws.
  EXPECT_EQ(rec.Paths(), (std::vector<std::string>{"Far", "Early", "Late", "Front", "Overlay"}));
  const DrawRecord* late = rec.Find("Late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->texture, "solid");
  EXPECT_EQ(late->tag.sprite, "solid");
  EXPECT_EQ(late->tag.sortingOrder, 2);
  EXPECT_EQ(late->vertexCount, 4);
  // One unit at x = 1 is pixels 55..65 through the fixture camera; world rect in units.
  EXPECT_NEAR(late->bounds.x, 55, 0.01);
  EXPECT_NEAR(late->bounds.width, 10, 0.01);
  // The sprite is centred at x = 1 and 1 unit wide, so its left edge is 1 - 0.5 = 0.5.
  EXPECT_NEAR(late->tag.worldRect.x, 0.5, 1e-4);
  EXPECT_EQ(rec.FramesEnded(), 1);
  // A recording holds draw calls and no pixels, so there is nothing to read back.
  EXPECT_FALSE(rec.ReadPixels(frame));
}

// A world clip cuts what its entity draws until the entity leaves the scene (as a pooled object
// going back does); coming back, it is drawn whole.
TEST_F(RenderFixture, AWorldClipCutsItsSubtreeUntilItsEntityLeavesTheScene) {
  SpriteRenderer& red = AddSprite("Red", {0, 0, 0}, RED, 2);
  WorldClip& clip = red.GetEntity().AddComponent<WorldClip>();
  // Keeps x from 0 to 100, which halves the sprite spanning -1 to 1; the y range is too tall to
  // cut anything.
  clip.Set({0, -100, 100, 200});
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(0.5f, 0.5f), RED));
  EXPECT_TRUE(ColorNear(WorldPixel(-0.5f, 0.5f), BACKGROUND)) << "left of the clip";
  red.GetEntity().SetActive(false);
  red.GetEntity().SetActive(true);
  EXPECT_FALSE(clip.IsSet());
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(-0.5f, 0.5f), RED));
}

class ThrowingRenderer : public Renderer {
 public:
  void Emit(RenderContext&) override { throw std::runtime_error("broken"); }
};

TEST_F(RenderFixture, AThrowingRendererDoesNotStopTheFrame) {
  // Created before the sprite and equal to it in sort keys, so the exception comes before the
  // sprite's turn to draw.
  Entity::Create("Broken").AddComponent<ThrowingRenderer>();
  AddSprite("Red", {0, 0, 0}, RED);
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(0, 0), RED));
}

TEST_F(RenderFixture, AttachedOnRequestDrawsOnlyRequestedFrames) {
  RecordingBackend rec;
  auto& pipeline = RenderPipeline::Get();
  // From here Step() renders into rec, but only when a frame has been requested.
  pipeline.Attach(&rec, RenderPipeline::Mode::OnRequest);
  runtime.Step();
  EXPECT_EQ(rec.FramesEnded(), 0);
  pipeline.RequestFrame();
  runtime.Step();
  // The request was used up by the step before, so this one draws nothing.
  runtime.Step();
  EXPECT_EQ(rec.FramesEnded(), 1);
  // Attaching the same backend again switches its mode; the frame count carries on from 1.
  pipeline.Attach(&rec, RenderPipeline::Mode::EveryFrame);
  runtime.Step();
  runtime.Step();
  EXPECT_EQ(rec.FramesEnded(), 3);
  // Detaches rec, a local passed by address, before it goes out of scope.
  pipeline.Attach(nullptr, RenderPipeline::Mode::EveryFrame);
  runtime.Step();
  EXPECT_EQ(rec.FramesEnded(), 3);
}

TEST_F(RenderFixture, PreRenderStepsRunBeforeCameras) {
  auto& red = AddSprite("Red", {0, 0, 0}, GREEN);
  // The callback holds a reference to this test's sprite, so it must be removed by its id before
  // the sprite is gone.
  int id = RenderPipeline::Get().AddPreRender([&red]() { red.color = RED; });
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(0, 0), RED));
  RenderPipeline::Get().RemovePreRender(id);
  // If the step were still registered, it would turn the sprite red again before drawing.
  red.color = GREEN;
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(0, 0), GREEN));
}

}  // namespace
}  // namespace engine
