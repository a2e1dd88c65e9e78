/*
 * Checks how a canvas scaler turns the screen size into the canvas's scale factor, and that the
 * root rect and its children follow it. The tests add a scaler to the fixture's canvas, change the
 * screen or the scaler's settings and run a frame before reading the result. The toggling test
 * runs no frame, because enabling the scaler has to apply the scale by itself.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"

namespace engine::uitest {
namespace {

class CanvasScalerTest : public UiTest {};

TEST_F(CanvasScalerTest, ScaleMatchesWidthHeightOrABlendOnALogScale) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  // A 720 by 1280 screen gives scale 1, so width alone gives 1080 / 720 = 1.5 and height alone
  // 2340 / 1280 = 1.828125. A linear blend at 0.5 would give 1.664, which the tolerance below
  // tells apart from 1.655955.
  const Case cases[] = {
      {1080, 2340, 0, 1.5f},      {1080, 2340, 0.5f, 1.655955f},  // sqrt(1.5 * 1.828125)
      {1080, 2340, 1, 1.828125f}, {720, 1280, 0, 1},
      {720, 1280, 0.5f, 1},       {720, 1280, 1, 1},
  };
  auto& scaler = canvasEntity->AddComponent<CanvasScaler>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
    Screen::SetSize(c.width, c.height);
    scaler.matchWidthOrHeight = c.match;
    Frames(1);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    // The root covers the screen: its size in canvas units times the scale is the screen.
    EXPECT_NEAR(Root().Size().x, static_cast<float>(c.width) / c.scale, 1e-2f);
    EXPECT_NEAR(Root().Size().y, static_cast<float>(c.height) / c.scale, 1e-2f);
    EXPECT_NEAR(Root().LocalScale().x, c.scale, 1e-4f);
    Rect screen = Canvas::ScreenRect(Root());
    EXPECT_NEAR(screen.width, static_cast<float>(c.width), 0.05f);
    EXPECT_NEAR(screen.height, static_cast<float>(c.height), 0.05f);
    EXPECT_NEAR(screen.x, 0, 0.05f);
    EXPECT_NEAR(screen.y, 0, 0.05f);
  }
}

TEST_F(CanvasScalerTest, ReappliesWhenToggledOffAndOnAfterTheScreenChanged) {
  auto& scaler = canvasEntity->AddComponent<CanvasScaler>();
  scaler.matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
  Screen::SetSize(1080, 2340);
  scaler.SetEnabled(false);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
  scaler.SetEnabled(true);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f) << "without a frame in between";
  // In canvas units the screen is 1080 / 1.5 = 720 wide and 2340 / 1.5 = 1560 high.
  EXPECT_NEAR(Root().Size().x, 720, 1e-3f);
  EXPECT_NEAR(Root().Size().y, 1560, 1e-3f);
}

TEST_F(CanvasScalerTest, ConstantPixelSizeUsesItsOwnFactor) {
  auto& scaler = canvasEntity->AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2;
  Screen::SetSize(1000, 800);
  Frames(1);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
  EXPECT_NEAR(Root().Size().x, 500, 1e-3f);
  EXPECT_NEAR(Root().Size().y, 400, 1e-3f);
}

TEST_F(CanvasScalerTest, ChildrenAnchoredToTheRootFollowTheScreen) {
  canvasEntity->AddComponent<CanvasScaler>().matchWidthOrHeight = 1;
  Entity& corner = Entity::Create("TopRight", &Root(), true);
  RectTransform& rt = *corner.GetRectTransform();
  // Both anchors and the pivot sit at (1, 1), so the rect's own corner stays on the root's corner
  // at any scale.
  rt.SetAnchors({1, 1}, {1, 1});
  rt.SetPivot({1, 1});
  rt.SetSizeDelta({100, 100});
  Screen::SetSize(1080, 2340);
  Frames(1);
  Rect r = Canvas::ScreenRect(rt);
  EXPECT_NEAR(r.XMax(), 1080, 0.05f);
  EXPECT_NEAR(r.YMax(), 2340, 0.05f);
  EXPECT_NEAR(r.width, 100 * 1.828125f, 0.05f);
}

}  // namespace
}  // namespace engine::uitest
