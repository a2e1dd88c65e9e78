/*
 * Taps a three-option dropdown through the fixture's input and checks where its list opens, what a
 * pick changes and what closes it. MakeDropdown builds the widget and records the values it
 * reports in picked, so a test can tell a pick from a mere close.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace engine::uitest {
namespace {

class DropdownTest : public UiTest {
 protected:
  Dropdown& MakeDropdown(Rect r) {
    Entity& e = ImageBox("Dropdown", r).GetEntity();
    auto& d = e.AddComponent<Dropdown>();
    d.options = {"Easy", "Normal", "Hard"};
    d.itemHeight = 50;
    auto& caption = Box("Caption", {0, 0, r.width, r.height}, &e.GetTransform()).AddComponent<Text>();
    caption.raycastTarget = false;
    d.captionText = &caption;
    d.RefreshShownValue();
    d.onValueChanged.AddListener([this](int v) { picked.push_back(v); });
    return d;
  }
  std::vector<int> picked;
};

TEST_F(DropdownTest, OpensBelowPicksAnOptionAndCloses) {
  Dropdown& d = MakeDropdown({100, 600, 300, 60});
  EXPECT_EQ(d.captionText->text, "Easy");
  input->Tap({250, 630});
  Frames(3);
  ASSERT_TRUE(d.IsExpanded());
  Rect list = Canvas::ScreenRect(*d.List()->GetRectTransform());
  EXPECT_NEAR(list.YMax(), 600, 1e-3f) << "hangs below the dropdown";
  EXPECT_NEAR(list.height, 150, 1e-3f);
  EXPECT_NEAR(list.x, 100, 1e-3f);

  // Items are 50 high and the list spans y 450 to 600, so y 475 falls in the last one, index 2.
  input->Tap({250, 600 - 125});  // the third item
  Frames(3);
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(d.Value(), 2);
  EXPECT_EQ(d.captionText->text, "Hard");
  EXPECT_EQ(picked, (std::vector<int>{2}));
}

TEST_F(DropdownTest, OpensAboveWithoutRoomBelowAndAClickOutsideClosesIt) {
  Dropdown& d = MakeDropdown({100, 50, 300, 60});
  d.Show();
  ASSERT_TRUE(d.IsExpanded());
  // A list 150 high hung from y 50 would end at -100, off the screen, so it stands on the
  // dropdown's top edge instead: 50 + 60 = 110.
  EXPECT_NEAR(Canvas::ScreenRect(*d.List()->GetRectTransform()).y, 110, 1e-3f);
  input->Tap({600, 1000});
  Frames(3);
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_TRUE(picked.empty());
}

}  // namespace
}  // namespace engine::uitest
