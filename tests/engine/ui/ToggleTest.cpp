/*
 * Drives toggles with scripted taps and compares their states and the log of change events, with
 * and without a group. Taps are only queued, so frames must run before their effect can be
 * checked. Setting a toggle from code acts at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::uitest {
namespace {

class ToggleTest : public UiTest {
 protected:
  // The check graphic is a child, so its position counts from the toggle's corner. The listener
  // copies the name, as the reference may be gone when an event fires.
  Toggle& MakeToggle(const std::string& name, float x, ToggleGroup* group) {
    Entity& e = ImageBox(name, {x, 0, 100, 100}).GetEntity();
    auto& t = e.AddComponent<Toggle>();
    t.graphic = &ImageBox(name + "Check", {25, 25, 50, 50}, &e.GetTransform());
    t.SetGroup(group);
    t.onValueChanged.AddListener([this, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
    return t;
  }
  std::vector<bool> States(const std::vector<Toggle*>& ts) const {
    std::vector<bool> out;
    for (auto* t : ts) out.push_back(t->IsOn());
    return out;
  }
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, AGroupKeepsExactlyOneOnUnlessItAllowsSwitchingOff) {
  auto& group = Box("Group", {0, 0, 1, 1}).AddComponent<ToggleGroup>();
  std::vector<Toggle*> ts = {&MakeToggle("A", 0, &group), &MakeToggle("B", 100, &group), &MakeToggle("C", 200, &group)};
  Frames(1);
  EXPECT_EQ(States(ts), (std::vector<bool>{true, false, false})) << "the first is turned on at start";

  // Drops what the start-up selection logged, so that only the tap on C, which spans x 200-300, is
  // compared, including the order: off before on.
  changes.clear();
  input->Tap({250, 50});
  Frames(3);
  EXPECT_EQ(States(ts), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(changes, (std::vector<std::string>{"A off", "C on"}));
  EXPECT_FALSE(ts[0]->graphic->IsEnabled());
  EXPECT_TRUE(ts[2]->graphic->IsEnabled());

  changes.clear();
  input->Tap({250, 50});
  Frames(3);
  EXPECT_EQ(States(ts), (std::vector<bool>{false, false, true})) << "the last one on stays on";
  EXPECT_TRUE(changes.empty());

  group.allowSwitchOff = true;
  input->Tap({250, 50});
  Frames(3);
  EXPECT_EQ(States(ts), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(group.AnyTogglesOn());

  // B comes on without an event, yet turning A on must still switch it off.
  ts[1]->SetIsOnWithoutNotify(true);
  ts[0]->SetIsOn(true);
  EXPECT_EQ(States(ts), (std::vector<bool>{true, false, false}));
}

TEST_F(ToggleTest, WithoutAGroupAClickFlipsIt) {
  Toggle& t = MakeToggle("T", 0, nullptr);
  input->Tap({50, 50});
  input->Tap({50, 50});
  // Both taps are already queued, but three frames complete only the first; the next three
  // complete the second.
  Frames(3);
  EXPECT_TRUE(t.IsOn());
  Frames(3);
  EXPECT_FALSE(t.IsOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"T on", "T off"}));
}

}  // namespace
}  // namespace engine::uitest
