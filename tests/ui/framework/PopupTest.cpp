/*
 * Measures a popup's opening tweens by stepping the runtime one frame at a time, and checks which
 * sounds go with them. Parts are given to the popup right after it opens and before the next step,
 * early enough for the opening to animate them. The tests then watch a part's scale or read the
 * list of played clips.
 */
#include "ui/framework/Popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "ui/Recorders.h"
#include "ui/framework/PopupManager.h"

namespace game {
namespace {

using test::PlayedClips;

// A popup with one default button, one timed part and one close button, opened by the manager.
class PopupTest : public ::testing::Test {
 protected:
  // The created parts are children of the popup, and the popup and part pointers are overwritten
  // by each call, so they refer to the latest popup only.
  Popup& Make(bool windowTween, bool partActive = true) {
    popup = manager.Open(PopupType::PopupGameStart);
    popup->ShowOpenCloseTweenEffect = windowTween;
    engine::Transform& t = popup->GetTransform();
    part = &engine::Entity::Create("Part", &t);
    part->SetActive(partActive);
    popup->tweeningObjects = {{part, 0.3f, 0.1f}};
    popup->DefaultTweeningButtons = {&engine::Entity::Create("Ok", &t)};
    popup->CloseTweeningButtons = {&engine::Entity::Create("Close", &t)};
    return *popup;
  }
  // Frames until the part has begun to grow back from zero.
  int FramesUntilPartGrows() {
    // Counts from 1 and gives up with -1 after 200 frames. It relies on the part having been
    // shrunk to zero by the first step; a part still at full size would end the count at once.
    for (int frame = 1; frame <= 200; ++frame) {
      rt.Step();
      if (part->GetTransform().LocalScale().x > 0) return frame;
    }
    return -1;
  }

  engine::Runtime rt;
  test::PopupRecorder popups{PopupType::PopupGameStart, PopupType::PopupRewardItems};
  PopupManager& manager = PopupManager::Instance();
  Popup* popup = nullptr;
  engine::Entity* part = nullptr;
};

TEST_F(PopupTest, PartsWaitForTheWindowsScaleIn) {
  Make(true);
  // Subtracting two such counts cancels the part's own delay and leaves just the wait for the
  // window.
  const int withWindow = FramesUntilPartGrows();
  manager.Close();
  // The first popup must be gone before Make runs again, or Open would return it instead of
  // starting a new opening.
  rt.Step();
  Make(false);
  const int without = FramesUntilPartGrows();
  // 0.2 s at 60 frames a second.
  EXPECT_EQ(withWindow - without, 12);
}

TEST_F(PopupTest, HiddenPartsDoNotPopButTheirListStillSounds) {
  Make(true, false);
  for (int i = 0; i < 60; ++i) rt.Step();
  // A tweened part would start from zero, so a full scale after 60 frames fits a part left alone.
  EXPECT_FLOAT_EQ(part->GetTransform().LocalScale().x, 1.0f) << "never tweened";
  EXPECT_FLOAT_EQ(popup->tweeningMaxDelay, 0.0f) << "a hidden part counts for no delay";
  const std::vector<std::string> clips = PlayedClips();
  EXPECT_EQ(clips.front(), "QZ_ingame_sfx_zoom_in");
  EXPECT_NE(std::find(clips.begin(), clips.end(), "QZ_lobby_sfx_popup_mid"), clips.end());
  EXPECT_NE(std::find(clips.begin(), clips.end(), "QZ_lobby_sfx_popup_high"), clips.end());
}

TEST_F(PopupTest, TheRewardPopupOpensWithoutTheZoomSound) {
  manager.Open(PopupType::PopupRewardItems);
  // Other kinds sound at once on opening; here the list stays empty right after Open, with no step
  // in between.
  EXPECT_TRUE(PlayedClips().empty());
}

}  // namespace
}  // namespace game
