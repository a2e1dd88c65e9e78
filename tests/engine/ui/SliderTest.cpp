#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Slider.h"

namespace engine::uitest {
namespace {

class SliderTest : public UiTest {
 protected:
  // A 200 x 20 track at (100, 100) with a fill area and a handle area covering it.
  Slider& MakeSlider() {
    Entity& track = ImageBox("Track", {100, 100, 200, 20}).GetEntity();
    auto& s = track.AddComponent<Slider>();
    Entity& fill = Entity::Create("Fill", track.GetRectTransform(), true);
    fill.AddComponent<UiImage>();
    fill.GetRectTransform()->SetSizeDelta({0, 0});
    Entity& handle = Entity::Create("Handle", track.GetRectTransform(), true);
    handle.AddComponent<UiImage>();
    handle.GetRectTransform()->SetSizeDelta({10, 0});
    s.fillRect = fill.GetRectTransform();
    s.handleRect = handle.GetRectTransform();
    s.onValueChanged.AddListener([this](float v) { values.push_back(v); });
    return s;
  }
  std::vector<float> values;
};

TEST_F(SliderTest, WholeNumbersRoundEveryValueSetOrDragged) {
  Slider& s = MakeSlider();
  s.SetRange(0, 10);
  s.SetWholeNumbers(true);
  s.SetValue(2.4f);
  EXPECT_FLOAT_EQ(s.Value(), 2);
  s.SetValue(2.6f);
  EXPECT_FLOAT_EQ(s.Value(), 3);
  s.SetValue(42);
  EXPECT_FLOAT_EQ(s.Value(), 10);
  values.clear();

  // Pressing at 63 % of the track (off the handle) jumps there; dragging follows.
  input->PointerDown({226, 110});
  input->PointerMove({231, 110});
  input->PointerMove({149, 110});
  input->PointerUp({149, 110});
  Frames(4);
  EXPECT_EQ(values, (std::vector<float>{6, 7, 2}));
  EXPECT_FLOAT_EQ(s.Value(), 2);
  EXPECT_FLOAT_EQ(s.fillRect->AnchorMax().x, 0.2f);
  EXPECT_FLOAT_EQ(s.handleRect->AnchorMin().x, 0.2f);
}

TEST_F(SliderTest, ReversedDirectionsFillFromTheFarEnd) {
  Slider& s = MakeSlider();
  s.direction = Slider::Direction::RightToLeft;
  s.SetValue(0.25f);
  EXPECT_FLOAT_EQ(s.fillRect->AnchorMin().x, 0.75f);
  EXPECT_FLOAT_EQ(s.fillRect->AnchorMax().x, 1);
  input->PointerDown({150, 110});  // a quarter of the way from the left: three quarters from the right
  input->PointerUp({150, 110});
  Frames(3);
  EXPECT_FLOAT_EQ(s.Value(), 0.75f);
}

}  // namespace
}  // namespace engine::uitest
