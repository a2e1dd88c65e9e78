#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"

namespace engine::uitest {
namespace {

class CanvasTest : public UiTest {
 protected:
  CaptureBackend backend;
};

TEST_F(CanvasTest, GraphicsDrawInHierarchyOrderSkippingInactiveAndDisabledOnes) {
  ImageBox("A", {0, 0, 10, 10});
  Entity& b = ImageBox("B", {0, 0, 10, 10}).GetEntity();
  ImageBox("B1", {0, 0, 10, 10}, &b.GetTransform());
  ImageBox("B2", {0, 0, 10, 10}, &b.GetTransform());
  Entity& c = ImageBox("C", {0, 0, 10, 10}).GetEntity();
  ImageBox("C1", {0, 0, 10, 10}, &c.GetTransform());
  c.SetActive(false);
  ImageBox("D", {0, 0, 10, 10}).SetEnabled(false);
  Entity& e = ImageBox("E", {0, 0, 10, 10}).GetEntity();
  DrawOverlays(backend);
  EXPECT_EQ(backend.Names(), (std::vector<std::string>{"A", "B", "B1", "B2", "E"}));

  e.GetTransform().SetAsFirstSibling();
  b.GetTransform().GetChild(1)->SetSiblingIndex(0);
  backend.draws.clear();
  DrawOverlays(backend);
  EXPECT_EQ(backend.Names(), (std::vector<std::string>{"E", "A", "B", "B2", "B1"}));
}

TEST_F(CanvasTest, ANestedCanvasDrawsInlineUnlessItOverridesSorting) {
  ImageBox("Before", {0, 0, 10, 10});
  Entity& inner = Box("Inner", {0, 0, 10, 10});
  auto& innerCanvas = inner.AddComponent<Canvas>();
  ImageBox("InInner", {0, 0, 10, 10}, &inner.GetTransform());
  ImageBox("After", {0, 0, 10, 10});
  DrawOverlays(backend);
  EXPECT_EQ(backend.Names(), (std::vector<std::string>{"Before", "InInner", "After"}));

  innerCanvas.overrideSorting = true;
  innerCanvas.sortingOrder = 3;
  backend.draws.clear();
  DrawOverlays(backend);
  EXPECT_EQ(backend.Names(), (std::vector<std::string>{"Before", "After", "InInner"}));
  EXPECT_EQ(backend.draws.back().tag.sortingOrder, 3);

  innerCanvas.sortingOrder = -1;
  backend.draws.clear();
  DrawOverlays(backend);
  EXPECT_EQ(backend.Names(), (std::vector<std::string>{"InInner", "Before", "After"}));
}

TEST_F(CanvasTest, GroupAlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
  Entity& outer = Box("Outer", {0, 0, 10, 10});
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  Entity& inner = Box("Inner", {0, 0, 10, 10}, &outer.GetTransform());
  auto& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.alpha = 0.5f;
  UiImage& img = ImageBox("Img", {0, 0, 10, 10}, &inner.GetTransform());
  img.color = {1, 1, 1, 0.8f};
  DrawOverlays(backend);
  ASSERT_EQ(backend.draws.size(), 1u);
  EXPECT_NEAR(backend.draws[0].vertices[0].color.a, 0.2f, 1e-6f);

  innerGroup.ignoreParentGroups = true;
  backend.draws.clear();
  DrawOverlays(backend);
  EXPECT_NEAR(backend.draws[0].vertices[0].color.a, 0.4f, 1e-6f);

  innerGroup.alpha = 0;
  backend.draws.clear();
  DrawOverlays(backend);
  EXPECT_TRUE(backend.draws.empty()) << "a fully faded group draws nothing";
}

TEST_F(CanvasTest, ARectMaskClipsItsSubtreeToItsScreenRectangle) {
  ImageBox("Outside", {0, 0, 10, 10});
  Entity& mask = Box("Mask", {100, 200, 300, 150});
  mask.AddComponent<RectMask>();
  Entity& inner = Box("InnerMask", {250, 0, 100, 100}, &mask.GetTransform());
  inner.AddComponent<RectMask>();
  ImageBox("Clipped", {0, 0, 500, 500}, &mask.GetTransform());
  ImageBox("Twice", {0, 0, 500, 500}, &inner.GetTransform());
  ImageBox("Last", {0, 0, 10, 10});
  DrawOverlays(backend);
  ASSERT_EQ(backend.Names(), (std::vector<std::string>{"Outside", "Twice", "Clipped", "Last"}));
  EXPECT_FALSE(backend.draws[0].clip);
  EXPECT_EQ(backend.draws[1].clip, (RectInt{350, 200, 50, 100})) << "nested masks intersect";
  EXPECT_EQ(backend.draws[2].clip, (RectInt{100, 200, 300, 150}));
  EXPECT_FALSE(backend.draws[3].clip);
  EXPECT_FALSE(backend.clip) << "no clip is left set after the canvas";
}

TEST_F(CanvasTest, ACameraCanvasFillsItsCameraViewAndIsHitThroughIt) {
  Entity& camEntity = Entity::Create("Camera");
  auto& cam = camEntity.AddComponent<Camera>();
  cam.orthoSize = 6.4f;
  camEntity.GetTransform().SetPosition({3, 4, -10});
  Entity& root = Entity::Create("CameraCanvas", nullptr, true);
  auto& cc = root.AddComponent<Canvas>();
  cc.renderMode = CanvasRenderMode::ScreenSpaceCamera;
  cc.worldCamera = &cam;
  cc.planeDistance = 10;
  cc.PlaceRoot();
  EXPECT_FALSE(cc.IsOverlay());
  Rect screen = Canvas::ScreenRect(*root.GetRectTransform());
  EXPECT_NEAR(screen.x, 0, 1e-2f);
  EXPECT_NEAR(screen.y, 0, 1e-2f);
  EXPECT_NEAR(screen.width, 720, 1e-2f);
  EXPECT_NEAR(screen.height, 1280, 1e-2f);
  EXPECT_NEAR(root.GetTransform().Position().z, 0, 1e-4f) << "plane distance in front of the camera";

  Entity& box = Box("InCamera", {100, 100, 50, 50}, &root.GetTransform());
  box.AddComponent<UiImage>();
  EXPECT_EQ(EventSystem::Get().HitTestTop({120, 120}), &box);
  EXPECT_EQ(EventSystem::Get().HitTestTop({160, 120}), nullptr);
  Vec2 local = Canvas::ScreenToLocal(*box.GetRectTransform(), {125, 130});
  EXPECT_NEAR(local.x, 25, 1e-2f);
  EXPECT_NEAR(local.y, 30, 1e-2f);

  // The canvas draws only through its camera, in that camera's screen mapping.
  RenderContext overlay;
  overlay.backend = &backend;
  cc.Emit(overlay);
  EXPECT_TRUE(backend.draws.empty());
  RenderContext viaCamera = overlay;
  viaCamera.camera = &cam;
  viaCamera.worldToScreen = cam.WorldToScreenMatrix();
  cc.Emit(viaCamera);
  ASSERT_EQ(backend.draws.size(), 1u);
  Rect drawn = backend.draws[0].Bounds();
  EXPECT_NEAR(drawn.x, 100, 1e-2f);
  EXPECT_NEAR(drawn.width, 50, 1e-2f);
}

TEST_F(CanvasTest, ThePipelineDrawsCameraCanvasesFirstThenOverlaysBySortingOrder) {
  ImageBox("A", {0, 0, 10, 10});
  ImageBox("B", {0, 0, 10, 10});
  Entity& below = Entity::Create("Below", nullptr, true);
  below.AddComponent<Canvas>().sortingOrder = -1;
  ImageBox("C", {0, 0, 10, 10}, &below.GetTransform());
  Entity& camEntity = Entity::Create("Camera");
  auto& cam = camEntity.AddComponent<Camera>();
  camEntity.GetTransform().SetPosition({0, 0, -10});
  Entity& world = Entity::Create("Behind", nullptr, true);
  auto& cc = world.AddComponent<Canvas>();
  cc.renderMode = CanvasRenderMode::ScreenSpaceCamera;
  cc.worldCamera = &cam;
  ImageBox("D", {0, 0, 10, 10}, &world.GetTransform());

  RecordingBackend recorder;
  RenderPipeline::Get().RenderFrame(recorder);
  EXPECT_EQ(recorder.Paths(), (std::vector<std::string>{"Behind/D", "Below/C", "Canvas/A", "Canvas/B"}));
  const DrawRecord* a = recorder.Find("Canvas/A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->bounds, (Rect{0, 0, 10, 10}));
}

}  // namespace
}  // namespace engine::uitest
