/*
 * Checks what canvases draw and in which order, how masks and group alpha act on it, where root
 * canvases are placed, and whether the answers about roots and enabled canvases follow changes in
 * the tree. The drawing tests build boxes, draw them into a backend that records the calls and
 * compare the records in order. The later tests run tables of changes, with a frame between each
 * change and its checks. Some of them build a new scene for each case; others carry one scene
 * through all their steps, so there a step depends on the ones before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiSystem.h"

namespace engine::uitest {
namespace {

class CanvasTest : public UiTest {
 protected:
  // Tests that draw more than once clear its draws before the next pass, so the names compared
  // come from that pass alone.
  CaptureBackend backend;
};

TEST_F(CanvasTest, GraphicsDrawInHierarchyOrderSkippingInactiveAndDisabledOnes) {
  ImageBox("A", {0, 0, 10, 10});
  Entity& b = ImageBox("B", {0, 0, 10, 10}).GetEntity();
  ImageBox("B1", {0, 0, 10, 10}, &b.GetTransform());
  ImageBox("B2", {0, 0, 10, 10}, &b.GetTransform());
  Entity& c = ImageBox("C", {0, 0, 10, 10}).GetEntity();
  ImageBox("C1", {0, 0, 10, 10}, &c.GetTransform());
  // Deactivating the entity takes its child C1 out as well, while D below keeps its entity active
  // and has just its image disabled. None of the three may appear among the names.
  c.SetActive(false);
  ImageBox("D", {0, 0, 10, 10}).SetEnabled(false);
  Entity& e = ImageBox("E", {0, 0, 10, 10}).GetEntity();
  DrawOverlays(backend);
  EXPECT_EQ(backend.Names(), (std::vector<std::string>{"A", "B", "B1", "B2", "E"}));

  // E moves ahead of A, and B2, the child at index 1, moves ahead of B1. B still draws before both
  // of its children, since a parent comes before its subtree.
  e.GetTransform().SetAsFirstSibling();
  b.GetTransform().GetChild(1)->SetSiblingIndex(0);
  backend.draws.clear();
  DrawOverlays(backend);
  EXPECT_EQ(backend.Names(), (std::vector<std::string>{"E", "A", "B", "B2", "B1"}));
}

TEST_F(CanvasTest, ANestedCanvasDrawsInlineUnlessItOverridesSorting) {
  ImageBox("Before", {0, 0, 10, 10});
  Entity& inner = Box("Inner", {0, 0, 10, 10});
  // Inner has no image of its own, so its place in the order shows only through its child. Without
  // overrideSorting that child draws where the tree has it, between Before and After.
  auto& innerCanvas = inner.AddComponent<Canvas>();
  ImageBox("InInner", {0, 0, 10, 10}, &inner.GetTransform());
  ImageBox("After", {0, 0, 10, 10});
  DrawOverlays(backend);
  EXPECT_EQ(backend.Names(), (std::vector<std::string>{"Before", "InInner", "After"}));

  // With its own sorting the nested canvas leaves the tree order as a whole: order 3 puts it after
  // everything on the canvas around it, and -1 further down puts it before.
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
  // The alphas of both groups and of the image multiply into the vertex color: 0.5 * 0.5 * 0.8 =
  // 0.2.
  EXPECT_NEAR(backend.draws[0].vertices[0].color.a, 0.2f, 1e-6f);

  // The inner group now leaves out the outer 0.5, so 0.5 * 0.8 = 0.4 remains.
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
  // The box is placed relative to its parent, so on the screen it starts at (100 + 250, 200 + 0) =
  // (350, 200) and reaches past the right edge of the outer mask at 400.
  Entity& inner = Box("InnerMask", {250, 0, 100, 100}, &mask.GetTransform());
  inner.AddComponent<RectMask>();
  ImageBox("Clipped", {0, 0, 500, 500}, &mask.GetTransform());
  ImageBox("Twice", {0, 0, 500, 500}, &inner.GetTransform());
  ImageBox("Last", {0, 0, 10, 10});
  DrawOverlays(backend);
  // InnerMask is an earlier sibling than Clipped, so Twice draws first. This order also makes the
  // clip go from the inner mask back to the outer one within a single pass.
  ASSERT_EQ(backend.Names(), (std::vector<std::string>{"Outside", "Twice", "Clipped", "Last"}));
  EXPECT_FALSE(backend.draws[0].clip);
  // Across, 350..450 meets 100..400 in 350..400, which is 50 wide; upwards, 200..300 lies wholly
  // within 200..350, which leaves 100.
  EXPECT_EQ(backend.draws[1].clip, (RectInt{350, 200, 50, 100})) << "nested masks intersect";
  // Leaving the inner mask has to bring back the outer rectangle; keeping the intersection or
  // dropping the clip altogether would both fail here.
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
  // Places the root at once, so the checks below need no frame.
  cc.PlaceRoot();
  EXPECT_FALSE(cc.IsOverlay());
  Rect screen = Canvas::ScreenRect(*root.GetRectTransform());
  EXPECT_NEAR(screen.x, 0, 1e-2f);
  EXPECT_NEAR(screen.y, 0, 1e-2f);
  EXPECT_NEAR(screen.width, 720, 1e-2f);
  EXPECT_NEAR(screen.height, 1280, 1e-2f);
  // The camera stands at z = -10 and the plane is 10 in front of it, which puts the root at z = 0.
  EXPECT_NEAR(root.GetTransform().Position().z, 0, 1e-4f) << "plane distance in front of the camera";

  Entity& box = Box("InCamera", {100, 100, 50, 50}, &root.GetTransform());
  box.AddComponent<UiImage>();
  // The box covers 100 to 150 on both axes of the screen, so (120, 120) falls inside it and (160,
  // 120) lies 10 pixels past its right edge.
  EXPECT_EQ(EventSystem::Get().HitTestTop({120, 120}), &box);
  EXPECT_EQ(EventSystem::Get().HitTestTop({160, 120}), nullptr);
  // The local point is measured from the box's corner at (100, 100): (125 - 100, 130 - 100) = (25,
  // 30).
  Vec2 local = Canvas::ScreenToLocal(*box.GetRectTransform(), {125, 130});
  EXPECT_NEAR(local.x, 25, 1e-2f);
  EXPECT_NEAR(local.y, 30, 1e-2f);

  // The canvas draws only through its camera, in that camera's screen mapping.
  RenderContext overlay;
  overlay.backend = &backend;
  // This context names no camera, so the canvas has to emit nothing into it.
  cc.Emit(overlay);
  EXPECT_TRUE(backend.draws.empty());
  RenderContext viaCamera = overlay;
  viaCamera.camera = &cam;
  viaCamera.worldToScreen = cam.WorldToScreenMatrix();
  cc.Emit(viaCamera);
  ASSERT_EQ(backend.draws.size(), 1u);
  // The drawn bounds must agree with the rectangle that hit testing used above, or clicks would
  // miss what is seen.
  Rect drawn = backend.draws[0].Bounds();
  EXPECT_NEAR(drawn.x, 100, 1e-2f);
  EXPECT_NEAR(drawn.width, 50, 1e-2f);
}

TEST_F(CanvasTest, ThePipelineDrawsCameraCanvasesFirstThenOverlaysBySortingOrder) {
  ImageBox("A", {0, 0, 10, 10});
  ImageBox("B", {0, 0, 10, 10});
  Entity& below = Entity::Create("Below", nullptr, true);
  // Below gets a lower order than the fixture's canvas although it is created later, so creation
  // order alone would fail the check.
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
  // Behind is created last and does not have the lowest order, yet it comes first: being drawn
  // through a camera counts before the sorting order, which ranks only the overlays among
  // themselves.
  EXPECT_EQ(recorder.Paths(), (std::vector<std::string>{"Behind/D", "Below/C", "Canvas/A", "Canvas/B"}));
  const DrawRecord* a = recorder.Find("Canvas/A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->bounds, (Rect{0, 0, 10, 10}));
}

// A root canvas whose placement changed nothing is not placed again until something it reads
// changes; after each change below it must sit where a canvas placed afresh sits.
TEST_F(CanvasTest, ASettledCanvasIsPlacedAgainAfterEveryKindOfChangeItReads) {
  struct Scene {
    Entity* holder;  // a plain transform above the canvas
    Camera* camera;
    Canvas* canvas;
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
  };
  // Some entries change what the placement reads, such as the screen, the camera or the canvas's
  // settings. Others overwrite what it writes, the root's position, size and scale, and those
  // values have to be put back. The last one touches neither the canvas nor its camera, only the
  // transform above them.
  const Case cases[] = {
      {"the screen resized", [](Scene&) { Screen::SetSize(800, 1000); }},
      {"the scale factor", [](Scene& s) { s.canvas->SetScaleFactor(2); }},
      {"the camera moved", [](Scene& s) { s.camera->GetTransform().SetPosition({7, -2, -10}); }},
      {"the camera turned", [](Scene& s) { s.camera->GetTransform().SetEuler({0, 0, 30}); }},
      {"the camera zoomed", [](Scene& s) { s.camera->orthoSize = 9; }},
      {"the camera's viewport", [](Scene& s) { s.camera->viewport = {0, 0.25f, 1, 0.5f}; }},
      {"the plane distance", [](Scene& s) { s.canvas->planeDistance = 30; }},
      {"the camera taken away", [](Scene& s) { s.canvas->worldCamera = {}; }},
      {"an overlay now", [](Scene& s) { s.canvas->renderMode = CanvasRenderMode::ScreenSpaceOverlay; }},
      {"the root moved by hand", [](Scene& s) { s.canvas->GetTransform().SetLocalPosition({50, 60, 70}); }},
      {"the root resized by hand",
       [](Scene& s) { s.canvas->GetEntity().GetRectTransform()->SetSizeDelta({10, 10}); }},
      {"the root scaled by hand", [](Scene& s) { s.canvas->GetTransform().SetLocalScale({3, 3, 3}); }},
      {"the plain transform above it scaled", [](Scene& s) { s.holder->GetTransform().SetLocalScale({2, 2, 2}); }},
  };
  // Makes a root canvas under the holder. With a null like it gets the starting settings;
  // otherwise it copies the mode, camera, plane distance and scale factor of that canvas. The
  // transform is not copied, so a root moved by hand is compared with one that was never moved.
  auto make = [](Entity& holder, Camera& cam, const Canvas* like) -> Canvas& {
    Entity& root = Entity::Create("Placed", &holder.GetTransform(), true);
    auto& c = root.AddComponent<Canvas>();
    c.renderMode = like ? like->renderMode : CanvasRenderMode::ScreenSpaceCamera;
    c.worldCamera = like ? like->worldCamera : Ref<Camera>(&cam);
    c.planeDistance = like ? like->planeDistance : 10;
    c.SetScaleFactor(like ? like->ScaleFactor() : 1);
    return c;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, since the first case leaves the screen at another size.
    Screen::SetSize(720, 1280);
    Scene s{};
    Entity& camEntity = Entity::Create("Camera");
    s.camera = &camEntity.AddComponent<Camera>();
    s.camera->orthoSize = 6.4f;
    camEntity.GetTransform().SetPosition({3, 4, -10});
    s.holder = &Entity::Create("Holder");
    s.canvas = &make(*s.holder, *s.camera, nullptr);
    // Another element moving on another canvas.
    Entity& gauge = Box("Gauge", {500, 1000, 100, 20});
    // Two frames let the root settle, and one more runs with a change on a different canvas. The
    // change under test therefore reaches a root that has already had frames with nothing to do.
    Frames(2);
    gauge.GetRectTransform()->SetSizeDelta({150, 20});
    Frames(1);
    c.change(s);
    Frames(1);
    Canvas& fresh = make(*s.holder, *s.camera, s.canvas);
    const RectTransform& got = *s.canvas->GetEntity().GetRectTransform();
    const RectTransform& want = *fresh.GetEntity().GetRectTransform();
    EXPECT_TRUE(NearlyEqual(got.Position(), want.Position(), 1e-3f));
    EXPECT_TRUE(NearlyEqual(got.LocalScale(), want.LocalScale(), 1e-6f));
    // A quaternion and its negative stand for the same rotation, so the size of the dot product is
    // compared, not its sign.
    EXPECT_GT(std::fabs(Quat::Dot(got.Rotation(), want.Rotation())), 1 - 1e-5f);
    EXPECT_EQ(got.SizeDelta(), want.SizeDelta());
    // Both placed canvases hang under the holder and go with it. The frame below lets the
    // destruction take effect before the next case builds its scene.
    Object::Destroy(s.holder);
    Object::Destroy(&camEntity);
    Object::Destroy(&gauge);
    Frames(1);
  }
  Screen::SetSize(720, 1280);
}

TEST_F(CanvasTest, ANestedCanvasFollowsEveryChangeOfTheCanvasesAboveIt) {
  // Each case starts with Outer (a root canvas) holding Middle (a plain rect) holding Inner (a
  // canvas), and Other, a second root; the root is asked before and after the change.
  struct Scene {
    Entity* outer;
    Entity* middle;
    Entity* inner;
    Entity* other;
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    // Gives the entity whose canvas should be Inner's root once the change has taken effect.
    std::function<Entity*(Scene&)> root;
  };
  // The root is the topmost enabled canvas on the way up from Inner; disabled canvases and plain
  // rects do not count. So when Outer is off or gone the answer is Inner itself, unless Middle has
  // been given a canvas. The last case is the opposite check: moving a rect changes no parent, and
  // the root must stay as it was.
  const Case cases[] = {
      {"a canvas added between, the outer one disabled",
       [](Scene& s) {
         s.middle->AddComponent<Canvas>();
         s.outer->GetComponent<Canvas>()->SetEnabled(false);
       },
       [](Scene& s) { return s.middle; }},
      {"the outer canvas disabled", [](Scene& s) { s.outer->GetComponent<Canvas>()->SetEnabled(false); },
       [](Scene& s) { return s.inner; }},
      {"the outer canvas disabled and enabled again",
       [](Scene& s) {
         // The root is asked while Outer is off, when the answer is Inner itself, so enabling
         // Outer again has to replace an answer that was already given.
         s.outer->GetComponent<Canvas>()->SetEnabled(false);
         (void)s.inner->GetComponent<Canvas>()->RootCanvas();
         s.outer->GetComponent<Canvas>()->SetEnabled(true);
       },
       [](Scene& s) { return s.outer; }},
      {"the outer canvas destroyed", [](Scene& s) { Object::Destroy(s.outer->GetComponent<Canvas>()); },
       [](Scene& s) { return s.inner; }},
      {"moved under another root", [](Scene& s) { s.middle->GetTransform().SetParent(&s.other->GetTransform()); },
       [](Scene& s) { return s.other; }},
      {"moved out to the top", [](Scene& s) { s.middle->GetTransform().SetParent(nullptr); },
       [](Scene& s) { return s.inner; }},
      {"a plain rect above it moved", [](Scene& s) { s.middle->GetRectTransform()->SetAnchoredPosition({5, 5}); },
       [](Scene& s) { return s.outer; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s{};
    s.outer = &Entity::Create("Outer", nullptr, true);
    s.outer->AddComponent<Canvas>();
    s.middle = &Entity::Create("Middle", &s.outer->GetTransform(), true);
    s.inner = &Entity::Create("Inner", &s.middle->GetTransform(), true);
    Canvas& inner = s.inner->AddComponent<Canvas>();
    s.other = &Entity::Create("Other", nullptr, true);
    s.other->AddComponent<Canvas>();
    Frames(1);
    // Besides checking the start, this makes Inner answer once before the change, so an answer
    // wrongly kept from here shows up as a wrong root below.
    ASSERT_EQ(inner.RootCanvas(), s.outer->GetComponent<Canvas>());
    c.change(s);
    // A destruction takes effect at the frame's end; the root is asked again after it.
    Frames(1);
    Entity* want = c.root(s);
    EXPECT_EQ(&inner.RootCanvas()->GetEntity(), want);
    EXPECT_EQ(inner.IsRootCanvas(), want == s.inner);
    // Read before anything is destroyed. A Middle moved to the top no longer goes with Outer or
    // Other and needs its own destruction, or it would stay in the scene for later cases.
    const bool topLevel = s.middle->GetTransform().Parent() == nullptr;
    Object::Destroy(s.outer);
    Object::Destroy(s.other);
    if (topLevel) Object::Destroy(s.middle);
    Frames(1);
  }
}

TEST_F(CanvasTest, TheEnabledCanvasesFollowEveryKindOfChangeToThem) {
  // One scene changed step after step; after each, the interface's list holds exactly the canvases
  // that are alive, enabled and active in the tree.
  Entity& holder = Entity::Create("Holder", nullptr, true);
  Entity& first = Entity::Create("First", &holder.GetTransform(), true);
  Entity& second = Entity::Create("Second", nullptr, true);
  Entity& plain = Entity::Create("Plain");  // a canvas on a plain transform
  // Asks for the list while its entity is being switched off, before the canvas beside it hears.
  struct Asker : Component {
    std::vector<Canvas*> seen;
    void OnDisable() override { seen = UiSystem::Get()->Canvases(); }
  };
  // The order of these two lines matters: the asker has to hear of the deactivation ahead of the
  // canvas, or the list would be read after the canvas had already left it.
  Asker& asker = plain.AddComponent<Asker>();
  Canvas& plainCanvas = plain.AddComponent<Canvas>();
  // These are Refs because Second is destroyed in the last step: its Ref then gives null and drops
  // out of the expected list, where a plain pointer would dangle.
  std::vector<Ref<Canvas>> all = {Ref<Canvas>(canvas), Ref<Canvas>(&first.AddComponent<Canvas>()),
                                  Ref<Canvas>(&second.AddComponent<Canvas>()), Ref<Canvas>(&plainCanvas)};
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The steps build on each other. Most pairs switch something off and on again, so that both
  // directions are seen, while the canvas on Plain stays disabled once its last step has run.
  const Step steps[] = {
      {"a canvas disabled", [&] { first.GetComponent<Canvas>()->SetEnabled(false); }},
      {"and enabled again", [&] { first.GetComponent<Canvas>()->SetEnabled(true); }},
      {"its entity deactivated", [&] { first.SetActive(false); }},
      {"and activated again", [&] { first.SetActive(true); }},
      {"its parent deactivated", [&] { holder.SetActive(false); }},
      {"and activated again", [&] { holder.SetActive(true); }},
      {"a canvas added", [&] { all.emplace_back(&Entity::Create("Third", nullptr, true).AddComponent<Canvas>()); }},
      {"one on a plain transform deactivated",
       [&] {
         // The check has to look at what the asker stored during this call. The canvas must be
         // missing from the list as soon as its entity is inactive, even though it has not yet
         // been told.
         plain.SetActive(false);
         EXPECT_EQ(std::count(asker.seen.begin(), asker.seen.end(), &plainCanvas), 0) << "asked while it went off";
       }},
      {"and activated again", [&] { plain.SetActive(true); }},
      {"one on a plain transform disabled", [&] { plain.GetComponent<Canvas>()->SetEnabled(false); }},
      {"a canvas destroyed", [&] { Object::Destroy(&second); }},
  };
  UiSystem& ui = *UiSystem::Get();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    (void)ui.Canvases();
    // The list was read just before, so a copy kept from that read has to be renewed because of
    // this change.
    step.change();
    // A destruction takes effect at the frame's end.
    Frames(1);
    std::vector<Canvas*> want;
    for (const Ref<Canvas>& c : all) {
      // The expected list is worked out from each canvas's own state and not from the interface,
      // so the two can disagree.
      if (Canvas* p = c.Get(); p && p->IsActiveAndEnabled()) want.push_back(p);
    }
    std::vector<Canvas*> got = ui.Canvases();
    // The list read in place is the same list, in the same order.
    EXPECT_EQ(ui.EnabledCanvases(), got);
    // Which canvas comes first is not part of this check, so both lists are sorted by address.
    // That has to wait until after the comparison above, which does compare the order.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
  }
}

TEST_F(CanvasTest, TheUpdatePassFollowsEveryChangeToTheRootsAndTheirScalers) {
  // One scene changed step after step, the screen resized after each change so that only the
  // frame's pass can set things right: then every root covers the new screen at the scale its
  // scaler gives, and a nested canvas keeps the size it was given.
  Entity& second = Entity::Create("Second", nullptr, true);
  Canvas& secondCanvas = second.AddComponent<Canvas>();
  Entity& moved = Entity::Create("Moved", nullptr, true);
  Canvas& movedCanvas = moved.AddComponent<Canvas>();
  std::vector<Ref<Canvas>> all = {Ref<Canvas>(canvas), Ref<Canvas>(&secondCanvas), Ref<Canvas>(&movedCanvas)};
  const Vec2 NESTED_SIZE{50, 40};
  // A column under the second root, which has no layout group until it gets this one.
  Entity& column = Box("Column", {0, 0, 200, 300}, &second.GetTransform());
  Box("Upper", {0, 0, 80, 30}, &column.GetTransform());
  Box("Lower", {0, 0, 60, 50}, &column.GetTransform());
  // Empty until the step that adds the layout group, and null again once the group is destroyed
  // along with Second.
  Ref<LayoutGroup> group;
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // Later steps need the state left by earlier ones: Moved becomes nested, turns into a root while
  // Second is disabled, is nested again and finally goes to the top. The scaler it gets while
  // nested is checked only after that last move, because a nested canvas is checked for its size
  // alone.
  const Step steps[] = {
      {"a scaler added to a root", [&] { second.AddComponent<CanvasScaler>().matchWidthOrHeight = 1; }},
      {"the scaler disabled", [&] { second.GetComponent<CanvasScaler>()->SetEnabled(false); }},
      {"and enabled again", [&] { second.GetComponent<CanvasScaler>()->SetEnabled(true); }},
      {"a layout group added under a root without one",
       [&] { group = &column.AddComponent<VerticalLayoutGroup>(); }},
      {"the group's entity deactivated", [&] { column.SetActive(false); }},
      {"and activated again, its children moved by hand",
       [&] {
         // The child is put out of place after the group is active again, so the frame's layout
         // has to bring it back.
         column.SetActive(true);
         column.GetTransform().GetChild(0)->AsRect()->SetAnchoredPosition({90, 90});
       }},
      {"the scaler destroyed",
       [&] {
         // The frame lets the scaler go before the factor is set by hand. The root must then keep
         // 1.25: in this step the screen is 972 by 1448, so its size becomes 777.6 by 1158.4.
         Object::Destroy(second.GetComponent<CanvasScaler>());
         Frames(1);
         secondCanvas.SetScaleFactor(1.25f);
       }},
      {"a root moved under another canvas",
       [&] {
         moved.GetTransform().SetParent(&second.GetTransform(), false);
         moved.GetRectTransform()->SetSizeDelta(NESTED_SIZE);
       }},
      {"its new parent canvas disabled", [&] { secondCanvas.SetEnabled(false); }},
      {"and enabled again",
       [&] {
         // While Second was disabled, Moved was a root and was sized to the screen. It is nested
         // again now, so it needs its own size back for the check below.
         secondCanvas.SetEnabled(true);
         moved.GetRectTransform()->SetSizeDelta(NESTED_SIZE);
       }},
      {"a nested canvas given a scaler", [&] { moved.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f; }},
      {"the nested canvas taken out to the top", [&] { moved.GetTransform().SetParent(nullptr, false); }},
      {"a canvas with a scaler added",
       [&] {
         Entity& third = Entity::Create("Third", nullptr, true);
         all.emplace_back(&third.AddComponent<Canvas>());
         third.AddComponent<CanvasScaler>();
       }},
      {"a root canvas destroyed", [&] { Object::Destroy(&second); }},
  };
  int width = 720, height = 1280;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Frames(1);
    step.change();
    // The two sides grow by different shares, so matching the width or the height gives different
    // scales: the first step has 756 / 720 = 1.05 against 1304 / 1280 = 1.01875.
    width += 36;
    height += 24;
    Screen::SetSize(width, height);
    // Taken after the change and the resize but before the frame that applies them. A canvas that
    // is gone adds 0, which keeps the indexes in line with those of all.
    std::vector<float> before;
    for (const Ref<Canvas>& ref : all) before.push_back(ref.Get() ? ref.Get()->ScaleFactor() : 0.0f);
    Frames(1);
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    // Skipped before the group exists and while its column is deactivated, when no layout is due.
    if (LayoutGroup* g = group.Get(); g && g->IsActiveAndEnabled()) {
      // What the frame laid out is what a layout now gives: running it moves nothing.
      const std::uint64_t tree = TreeChanges::interfaceTree;
      g->SetLayout(0);
      g->SetLayout(1);
      EXPECT_EQ(TreeChanges::interfaceTree, tree) << "the column was not laid out";
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
      Canvas* c = all[i].Get();
      if (!c || !c->IsActiveAndEnabled()) continue;
      SCOPED_TRACE(c->GetEntity().Name());
      const RectTransform& rt = *c->GetEntity().GetRectTransform();
      if (!c->IsRootCanvas()) {
        EXPECT_EQ(rt.SizeDelta(), NESTED_SIZE) << "a nested canvas is not placed";
        continue;
      }
      const auto* scaler = c->GetComponent<CanvasScaler>();
      // Without a scaler a root keeps the factor it had.
      const float scale = scaler && scaler->IsEnabled() ? scaler->ComputeScale(screen) : before[i];
      EXPECT_NEAR(c->ScaleFactor(), scale, 1e-5f);
      EXPECT_NEAR(rt.Size().x * scale, screen.x, 1e-2f);
      EXPECT_NEAR(rt.Size().y * scale, screen.y, 1e-2f);
    }
  }
}

}  // namespace
}  // namespace engine::uitest
