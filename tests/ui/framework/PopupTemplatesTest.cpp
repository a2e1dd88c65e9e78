/*
 * Opens popups from the real templates of the first-load scene in a headless app and checks their
 * names, layout, clicks and picture. Each kind is opened through the scene's popup manager, and
 * its transform tree is then searched by path for the parts a player needs. Clicks go through the
 * app's input at screen coordinates, so they pass the same route as a player's tap. The drawn
 * result is judged by the number of colours in a saved screenshot.
 */
#include "ui/framework/PopupTemplates.h"
#include "data/player/PlayerDataManager.h"
#include "ingame_ui/PopupGameStart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/input/Input.h"
#include "engine/render/TextureIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/framework/PopupCommon.h"
#include "support/HeadlessApp.h"
#include "ui/framework/PopupCombination.h"
#include "ui/framework/PopupManager.h"
#include "support/Screenshots.h"
#include "ui/scenes/GameScenes.h"

namespace game {
namespace {

// Takes the corner plus half the size: a rectangle at x 100 with width 40 gives 120. The result is
// in screen coordinates, as Tap needs.
engine::Vec2 ScreenCentre(engine::Entity& e) {
  const engine::Rect r = engine::Canvas::ScreenRect(*e.GetRectTransform());
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// The first-load scene's interface, in a headless app.
class PopupTemplatesTest : public ::testing::Test {
 protected:
  // The scenes must be registered before Boot can find one by its name, and the two frames after
  // it let the scene's objects wake. The app member is already built when this body runs.
  PopupTemplatesTest() {
    GameScenes::Register();
    app.Boot(GameScenes::SCENE_FIRST_LOAD);
    app.RunFrames(2);
  }
  engine::App app{::test::HeadlessGameConfig()};
  // The scene's manager, which wakes with the first-load scene.
  PopupManager& Manager() { return PopupManager::Instance(); }
};

TEST(PopupTemplateNames, TitlesAreTheKindsInWords) {
  EXPECT_EQ(PopupTemplates::KindName(PopupType::PopupGameOver), "PopupGameOver");
  // PopupNone and Max mark no kind and the end of the range, so both give an empty name.
  EXPECT_EQ(PopupTemplates::KindName(PopupType::PopupNone), "");
  EXPECT_EQ(PopupTemplates::KindName(PopupType::Max), "");
  EXPECT_EQ(PopupTemplates::Title(PopupType::PopupGameOver), "Game Over");
  // The Popup prefix is dropped, words are split at capitals, and an underscore becomes a space. A
  // run of capitals such as FB stays together as one word.
  EXPECT_EQ(PopupTemplates::Title(PopupType::PopupSpecialOffer_1), "Special Offer 1");
  EXPECT_EQ(PopupTemplates::Title(PopupType::PopupAskFBLoginByGetHelp), "Ask FB Login By Get Help");
}

TEST_F(PopupTemplatesTest, EveryKindOpensAsAFramedPanelWithItsTitle) {
  // Runs from 0 up to but not including Max, so a newly added kind is covered without a change
  // here and fails the test until it can be opened.
  for (int i = 0; i < static_cast<int>(PopupType::Max); ++i) {
    const auto type = static_cast<PopupType>(i);
    SCOPED_TRACE(PopupTemplates::KindName(type));
    Popup* popup = Manager().Open(type);
    ASSERT_NE(popup, nullptr);
    // Three sorts of layout follow: the shared combination frame, a template of the kind's own,
    // and the common panel. The later checks hold for the last sort alone.
    if (dynamic_cast<PopupCombination*>(popup) != nullptr) {
      // It stands on the shared frame, which its start places.
      Manager().Close();
      continue;
    }
    ASSERT_NE(popup->GetTransform().Find("Frame/TitleBar/Title"), nullptr) << "a framed panel with its ribbon";
    if (PopupTemplates::HasKindTemplate(type)) {
      // A kind with a layout of its own names itself on its ribbon.
      EXPECT_FALSE(popup->CloseTweeningButtons.empty());
      Manager().Close();
      continue;
    }
    auto* common = dynamic_cast<PopupCommon*>(popup);
    ASSERT_NE(common, nullptr);
    ASSERT_NE(common->TextTitle.Get(), nullptr);
    // The game start popup names its level instead.
    const std::string title = type == PopupType::PopupGameStart
                                  ? PopupGameStart::TitleOf(PlayerDataManager::Instance().CurrentLevelNo)
                                  : PopupTemplates::Title(type);
    EXPECT_EQ(common->TextTitle->text, title);
    EXPECT_FALSE(popup->DefaultTweeningButtons.empty());
    EXPECT_FALSE(popup->CloseTweeningButtons.empty());
    // Closing in each pass keeps the stack one deep, which the final check relies on.
    Manager().Close();
  }
  EXPECT_FALSE(Manager().IsOpenPopupNow());
}

TEST_F(PopupTemplatesTest, AClickOnTheOkButtonClosesThePopupAndRunsItsCallback) {
  int ok = 0;
  int negative = 0;
  PopupCommon* popup = Manager().OpenCommonPopup(
      PopupType::PopupCommonYesNo, "Quit?", "Leave the level?", {}, [&] { ++ok; }, [&] { ++negative; });
  ASSERT_NE(popup, nullptr);
  // Leaves time for the opening tween, so that the button has reached its final place and size
  // before its centre is measured.
  app.RunFrames(60);
  engine::Entity* yes = popup->GetTransform().Find("Frame/Button_Yes") != nullptr
                            ? &popup->GetTransform().Find("Frame/Button_Yes")->GetEntity()
                            : nullptr;
  ASSERT_NE(yes, nullptr);
  app.Input()->Tap(ScreenCentre(*yes));
  // The tap is handled in the frames that follow, not within Tap itself.
  app.RunFrames(3);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(negative, 0);
  EXPECT_FALSE(Manager().IsOpenPopupNow());
}

TEST_F(PopupTemplatesTest, AnOpenPopupIsDrawnOverTheDarkBlocker) {
  Manager().OpenCommonPopup(PopupType::PopupCommonYesNo, "Out of moves", "Play on with five more moves?");
  app.RunFrames(60);
  // The folder may not exist on a first run, and the screenshot needs it.
  std::filesystem::create_directories(test::ScreenshotDir());
  const std::filesystem::path file = test::ScreenshotDir() / "popup_common_yes_no.png";
  ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
  const auto colours = test::DistinctColours(file, 5);
  ASSERT_TRUE(colours.has_value());
  // A blank or merely darkened screen would have few colours, so the count shows that the popup
  // was really drawn.
  EXPECT_GT(*colours, 20u) << "frame, ribbon, buttons and texts";
}

}  // namespace
}  // namespace game
