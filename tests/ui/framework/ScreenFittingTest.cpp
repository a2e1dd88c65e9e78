/*
 * Checks how the game fits different screens: the camera's viewport band, the effect scale, the
 * canvas reference resolution, and components that hide or move elements by build or by notch. The
 * two pure calculations run on plain numbers. The other tests use a fixture whose runtime creates
 * entities, and most step a frame before reading results. Screen size and build id are static
 * state, so a test sets them before it adds the components that read them.
 */
#include "ui/framework/ScreenFitting.h"

#include <gtest/gtest.h>

#include "data/server/VorteGameSettings.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

class ScreenFittingTest : public ::testing::Test {
 protected:
  ~ScreenFittingTest() override {
    // Screen size and build id are static and outlive the runtime, so they are put back here or
    // the next test would start with this one's values.
    engine::Screen::SetSize(720, 1280);
    VorteGameSettings::VQCrossPromotionAppID.clear();
  }
  engine::Runtime rt;
};

TEST(ScreenFitting, TheCameraIsLetterboxedToNineBySixteen) {
  struct Case {
    int width, height;
    float a;
  };
  // The height is the 9:16 height for the given width, divided by the real height: 1080 * 16 / 9 =
  // 1920, and 1920 / 2340 = 0.8205. A screen wider than 9:16 is not clamped to 1: 1200 wide asks
  // for 2133.3, which over 1600 gives 1.3333.
  for (const Case c : {Case{1080, 1920, 1}, Case{1080, 2340, 0.8205f}, Case{720, 1280, 1}, Case{1200, 1600, 1.3333f}}) {
    EXPECT_NEAR(CameraControll::ViewportHeight(c.width, c.height), c.a, 1e-3) << c.width << "x" << c.height;
  }
}

TEST(ScreenFitting, EffectsScaleByTheScreensAspectInEitherOrientation) {
  struct Case {
    int width, height;
    float s;
  };
  // The scale is short side over long side, relative to 640:960. 1080 / 1920 = 0.5625, divided by
  // 0.6667, gives 0.84375, and swapping the sides changes nothing.
  for (const Case c : {Case{640, 960, 1}, Case{1080, 1920, 0.84375f}, Case{1920, 1080, 0.84375f}}) {
    EXPECT_FLOAT_EQ(UIEffectScaler::ScaleFor(c.width, c.height), c.s);
  }
}

TEST_F(ScreenFittingTest, TheCameraControlSetsTheViewportBand) {
  engine::Screen::SetSize(1080, 2340);
  engine::Entity& e = engine::Entity::Create("Camera");
  auto& cam = e.AddComponent<engine::Camera>();
  e.AddComponent<CameraControll>()._cam = &cam;
  rt.Step();
  EXPECT_NEAR(cam.viewport.height, 0.8205f, 1e-3);
  // The band is centred, so half of the unused height lies below it: (1 - 0.8205) / 2 = 0.0897.
  EXPECT_NEAR(cam.viewport.y, 0.0897f, 1e-3);
  EXPECT_EQ(cam.viewport.x, 0);
  EXPECT_EQ(cam.viewport.width, 1);
}

TEST_F(ScreenFittingTest, TheScalerFollowsTheReferenceResolutionAndConvertsPoints) {
  engine::Screen::SetSize(1080, 1920);
  engine::Entity& e = engine::Entity::Create("Canvas", nullptr, true);
  e.GetRectTransform()->SetSizeDelta({720, 1280});
  auto& scaler = e.AddComponent<engine::CanvasScaler>();
  auto& dynamic = e.AddComponent<DynamicCanvasScaler>();
  EXPECT_EQ(scaler.referenceResolution, (engine::Vec2{720, 1280}));
  UIManager::Instance().SetResolution({800, 1400});
  EXPECT_EQ(scaler.referenceResolution, (engine::Vec2{800, 1400}));
  UIManager::Instance().SetResolution({720, 1280});
  // Pixels are scaled by canvas size over screen size: 540 / 1080 * 720 = 360. Viewport points
  // skip the screen size: 0.25 * 1280 = 320.
  const engine::Vec2 centre = dynamic.ScreenToCansvasPos({540, 960});
  EXPECT_FLOAT_EQ(centre.x, 360);
  EXPECT_FLOAT_EQ(centre.y, 640);
  const engine::Vec2 corner = dynamic.ViewPortToCansvasPos({1, 0.25f});
  EXPECT_FLOAT_EQ(corner.x, 720);
  EXPECT_FLOAT_EQ(corner.y, 320);
  engine::Object::Destroy(&e);
  rt.Step();
  UIManager::Instance().SetResolution({720, 1280});  // no handler left to reach a dead scaler
}

TEST_F(ScreenFittingTest, BuildHoldersActOnlyInTheBuildsTheyList) {
  for (const char* build : {"", "CHK", "CHF"}) {
    SCOPED_TRACE(build);
    VorteGameSettings::VQCrossPromotionAppID = build;
    engine::Entity& root = engine::Entity::Create("Layout", nullptr, true);
    auto& image = root.AddComponent<engine::UiImage>();
    engine::Entity& moved = engine::Entity::Create("Moved", &root.GetTransform(), true);
    moved.GetRectTransform()->SetAnchoredPosition({10, 20});
    auto& hider = root.AddComponent<UIHider>();
    hider.vorteType = {VORTE_TYPE::CHF, VORTE_TYPE::CHG};
    hider.hideTargetObj = {&image};
    auto& mover = moved.AddComponent<UIRepositioner>();
    mover.vorteType = {VORTE_TYPE::CHF};
    mover.hideTargetObj = {moved.GetRectTransform()};
    // The offset is added to the authored position, so (10, 20) becomes (15, 15) in the listed
    // build.
    mover.diff = {{5, -5}};
    rt.Step();
    const bool listed = std::string(build) == "CHF";
    EXPECT_EQ(image.IsEnabled(), !listed);
    const engine::Vec2 want = listed ? engine::Vec2{15, 15} : engine::Vec2{10, 20};
    EXPECT_EQ(moved.GetRectTransform()->AnchoredPosition(), want);
    engine::Object::Destroy(&root);
    rt.Step();
  }
}

TEST_F(ScreenFittingTest, NotchHoldersKeepTheAuthoredLayout) {
  engine::Entity& e = engine::Entity::Create("Notch", nullptr, true);
  e.GetRectTransform()->SetAnchoredPosition({4, 8});
  auto& notch = e.AddComponent<SupportNotchScreenAnchoredPosition>();
  notch.yPosition = -40;
  rt.Step();
  EXPECT_FALSE(UIManager::IsNotchScreen());
  EXPECT_EQ(notch.orgAnchoredPosition, (engine::Vec2{4, 8}));
  EXPECT_EQ(e.GetRectTransform()->AnchoredPosition(), (engine::Vec2{4, 8}));
  // Called directly, the move happens even without a notch. It replaces y and leaves x at 4.
  notch.SetPosition();
  EXPECT_EQ(e.GetRectTransform()->AnchoredPosition(), (engine::Vec2{4, -40}));
  EXPECT_EQ(VorteTypeName(VORTE_TYPE::CHB), "CHB");
}

}  // namespace
}  // namespace game
