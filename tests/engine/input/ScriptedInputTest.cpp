/*
 * Drives the input snapshot from a scripted source and checks what each frame reports. A test
 * queues gestures on the script, and each BeginFrame moves on by one step, after which the queries
 * describe that frame alone. Input is shared by all the tests, so the fixture installs a new
 * script before each one and detaches it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"

namespace engine {
namespace {

class ScriptedFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    script = std::make_shared<ScriptedInput>();
    Input::Reset();
    Input::SetSource(script);
  }
  void TearDown() override {
    Input::SetSource(nullptr);
    Input::Reset();
  }
  std::shared_ptr<ScriptedInput> script;
};

TEST_F(ScriptedFrames, DragReportsDownHeldMovesAndUpOnSuccessiveFrames) {
  // Three steps from x 10 to 40 give moves to 20, 30 and 40. With the press before and the release
  // after, the drag takes five frames.
  script->Drag({10, 10}, {40, 10}, 3);
  Input::BeginFrame();
  EXPECT_TRUE(Input::ButtonDown(0));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
  Input::BeginFrame();
  EXPECT_FALSE(Input::ButtonDown(0));
  EXPECT_TRUE(Input::ButtonHeld(0));
  EXPECT_EQ(Input::PointerPosition(), (Vec2{20, 10}));
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Moved);
  Input::BeginFrame();
  Input::BeginFrame();
  EXPECT_EQ(Input::PointerPosition(), (Vec2{40, 10}));
  Input::BeginFrame();
  EXPECT_TRUE(Input::ButtonUp(0));
  EXPECT_FALSE(Input::ButtonHeld(0));
  // The ended touch is still listed in the frame of the release and leaves the list in the next.
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(script->Pending(), 0);
}

TEST_F(ScriptedFrames, EscapeReleasedIsTheBackKeyUnlessSwitchedOff) {
  script->Back();
  Input::BeginFrame();
  EXPECT_TRUE(Input::KeyDown(Key::Escape));
  EXPECT_FALSE(Input::BackPressed()) << "back fires on release";
  Input::BeginFrame();
  EXPECT_TRUE(Input::BackPressed());
  Input::SetBackKeyEnabled(false);
  script->Back();
  Input::BeginFrame();
  // Two frames are needed, as the first brings only the press; the second holds the release that
  // would count as back.
  Input::BeginFrame();
  EXPECT_FALSE(Input::BackPressed());
  // Switched on again because the setting belongs to the shared Input, not to this fixture.
  Input::SetBackKeyEnabled(true);
}

TEST_F(ScriptedFrames, RightButtonIsNoTouch) {
  script->PointerDown({5, 5}, 1);
  Input::BeginFrame();
  EXPECT_TRUE(Input::ButtonDown(1));
  EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace engine
