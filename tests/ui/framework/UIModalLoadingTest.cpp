/*
 * Checks the loading overlay as the interface manager drives it. ShowLoading and HideLoading start
 * fades on the overlay, and frames then move the panel's alpha until the fade state returns to
 * None. Visibility is one state and not a count of callers, so requests may overlap or come within
 * a single frame.
 */
#include "ui/framework/UIModalLoading.h"

#include <gtest/gtest.h>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

// The interface manager's overlay, as the first-load scene sets it up: hidden until shown.
class UIModalLoadingTest : public ::testing::Test {
 protected:
  UIModalLoadingTest() {
    engine::Entity& e = engine::Entity::Create("ModalLoading", nullptr, true);
    overlay = &e.AddComponent<UIModalLoading>();
    engine::Entity& panel = engine::Entity::Create("Panel", &e.GetTransform(), true);
    overlay->PanelObject = &panel.AddComponent<engine::CanvasGroup>();
    // The overlay is hidden only after its panel is wired up, and the manager is given the pointer
    // because it does not find the overlay itself.
    e.SetActive(false);
    UIManager::Instance().modalLoading = overlay;
  }
  // Steps until the overlay's fade has ended; the frames it took.
  int RunFade() {
    int frames = 0;
    // The limit of 200 keeps a fade that never ends from hanging the test; the caller's checks
    // then fail instead.
    while (overlay->CurFadeState != UIModalLoading::FadeState::None && frames < 200) {
      rt.Step();
      ++frames;
    }
    return frames;
  }

  // Members are built in this order, so the runtime exists before the manager's instance is
  // requested.
  engine::Runtime rt;
  UIModalLoading* overlay = nullptr;
  UIManager& ui = UIManager::Instance();
};

TEST_F(UIModalLoadingTest, ShowFadesInAndStaysUntilHidden) {
  engine::Time::SetTargetFrameRate(10);
  ui.ShowLoading();
  EXPECT_TRUE(ui.IsModalLoading);
  EXPECT_TRUE(overlay->GetEntity().IsActive());
  EXPECT_EQ(RunFade(), 4) << "0.4 s at 0.1 s a frame";
  EXPECT_FLOAT_EQ(overlay->PanelObject->alpha, 1.0f);
  ui.HideLoading();
  EXPECT_EQ(RunFade(), 4);
  // The frame rate is a static setting, so it goes back to 60 for the tests that follow.
  engine::Time::SetTargetFrameRate(60);
  EXPECT_FALSE(ui.IsModalLoading);
  EXPECT_FALSE(overlay->GetEntity().IsActive());
}

TEST_F(UIModalLoadingTest, ShowAndHideInOneFrameJumpToOpaqueAndFadeOut) {
  // No frame runs between the two calls, so the fade-in has had no time to raise the alpha. The
  // hide completes it at once and fades out from 1.
  ui.ShowLoading();
  ui.HideLoading();
  EXPECT_FLOAT_EQ(overlay->PanelObject->alpha, 1.0f);
  EXPECT_EQ(overlay->CurFadeState, UIModalLoading::FadeState::FadeOut);
  RunFade();
  EXPECT_FALSE(overlay->GetEntity().IsActive());
}

TEST_F(UIModalLoadingTest, TheOverlayIsNotCounted) {
  ui.ShowLoading();
  ui.ShowLoading();
  RunFade();
  ui.HideLoading();
  EXPECT_EQ(overlay->CurFadeState, UIModalLoading::FadeState::FadeOut) << "the first hide hides it";
  RunFade();
  ui.HideLoading();
  EXPECT_EQ(overlay->CurFadeState, UIModalLoading::FadeState::None) << "a second hide does nothing";
  EXPECT_FALSE(overlay->GetEntity().IsActive());
}

}  // namespace
}  // namespace game
