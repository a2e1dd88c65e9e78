/*
 * Feeds hand-built SDL events to the input source and checks the engine events that come out,
 * without opening a window. Events go in through Push and are converted by the time Poll hands
 * them over, using the sizes given to SetWindowSize, so a size must be set before positions mean
 * anything. The last test takes the whole path, with Input polling the source and building its
 * frame snapshot from the result.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace engine {
namespace {

// The default id stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID marks an event SDL made
// from a touch.
SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

// A 400 × 600 window of the same size in pixels: the top row is y 599, the bottom row y 0.
class SdlInput : public ::testing::Test {
 protected:
  // The first pair is the size in window units, in which mouse events arrive, the second the size
  // in pixels, in which positions are reported.
  void SetUp() override { source.SetWindowSize(400, 600, 400, 600); }
  // Returns what one batch turns into. The source lives as long as the test, so a finger or button
  // left down in one batch can still matter in the next.
  std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events) {
    for (const auto& e : events) source.Push(&e);
    std::vector<InputEvent> out;
    source.Poll(out);
    return out;
  }
  SdlInputSource source;
};

TEST_F(SdlInput, MousePositionsAreFlippedToABottomLeftOrigin) {
  struct Case {
    int x, y;
    Vec2 expected;
  };
  // The flip is 599 - y, the last row rather than the height, so row 100 becomes 499 and both
  // edges stay inside the window.
  const Case cases[] = {{0, 0, {0, 599}}, {399, 599, {399, 0}}, {10, 100, {10, 499}}};
  for (const auto& c : cases) {
    auto out = Feed({Motion(c.x, c.y)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::PointerMove);
    EXPECT_EQ(out[0].position, c.expected) << c.x << "," << c.y;
  }
}

TEST_F(SdlInput, HighDensityWindowsReportPixels) {
  source.SetWindowSize(400, 300, 800, 600);
  // Scaling comes before the flip: y 299 doubles to 598, and 599 - 598 leaves 1, not 0.
  auto out = Feed({Motion(100, 0), Motion(0, 299)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].position, (Vec2{200, 599}));
  EXPECT_EQ(out[1].position, (Vec2{0, 1}));
}

TEST_F(SdlInput, MouseButtonsMapToLeftRightMiddleAndOthersAreDropped) {
  // SDL counts the middle button before the right one, while the engine has right as 1 and middle
  // as 2. Four events go in and three come out, since X1 has no engine button.
  auto out = Feed(
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 599), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 599),
       Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 599), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 599)});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, InputEvent::Type::ButtonDown);
  EXPECT_EQ(out[0].button, 0);
  EXPECT_EQ(out[0].position, (Vec2{5, 0}));
  EXPECT_EQ(out[1].type, InputEvent::Type::ButtonUp);
  EXPECT_EQ(out[1].button, 1);
  EXPECT_EQ(out[2].button, 2);
}

TEST_F(SdlInput, FirstFingerIsButtonZeroAndOtherFingersAreIgnored) {
  // A press or a release is preceded by a move to its position, so finger 7 yields move, down,
  // move, move, up. Finger 8 yields nothing until it goes down again after 7 has lifted.
  auto out = Feed({
      Finger(SDL_FINGERDOWN, 7, 0.0f, 0.0f), Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f),  // a second finger
      Finger(SDL_FINGERMOTION, 8, 0.6f, 0.6f), Finger(SDL_FINGERMOTION, 7, 0.5f, 1.0f),
      Finger(SDL_FINGERUP, 8, 0.6f, 0.6f), Finger(SDL_FINGERUP, 7, 1.0f, 1.0f),
      Finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f),  // a new first finger once the old one lifted
  });
  using T = InputEvent::Type;
  std::vector<T> types;
  for (const auto& e : out) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<T>{T::PointerMove, T::ButtonDown, T::PointerMove, T::PointerMove, T::ButtonUp,
                                   T::PointerMove, T::ButtonDown}));
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[1].button, 0);
  EXPECT_EQ(out[1].position, (Vec2{0, 599}));
  // Fractions scale to the last pixel, not the size: 0.5 × 399 = 199.5, and y 1.0 gives 599 - 599
  // = 0.
  EXPECT_EQ(out[2].position, (Vec2{199.5f, 0}));
  EXPECT_EQ(out[4].button, 0);
  EXPECT_EQ(out[4].position, (Vec2{399, 0}));
  EXPECT_EQ(out[6].position, (Vec2{99.75f, 299.5f}));
}

TEST_F(SdlInput, EventsSdlSynthesisedFromTheOtherDeviceAreDropped) {
  // SDL can report one touch as mouse events too, and a mouse as touches; taking both would count
  // a single press twice.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.which = SDL_TOUCH_MOUSEID;
  auto out =
      Feed({Motion(1, 1, SDL_TOUCH_MOUSEID), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),
            wheel, Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
  EXPECT_TRUE(out.empty());
}

TEST_F(SdlInput, WheelFollowsTheFlippedSetting) {
  SDL_Event up{};
  up.type = SDL_MOUSEWHEEL;
  // Only the fractional amount is set and the whole-step field stays 0, so the expected 1.5 can
  // come from nowhere else.
  up.wheel.preciseY = 1.5f;
  up.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_Event flipped = up;
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  auto out = Feed({up, flipped});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, InputEvent::Type::Wheel);
  EXPECT_EQ(out[0].wheel, (Vec2{0, 1.5f}));
  EXPECT_EQ(out[1].wheel, (Vec2{0, -1.5f}));
}

TEST(SdlKeys, KeycodesMapToEngineKeys) {
  // Two keycodes may share one engine key, as the Android back key does with Escape. The letters,
  // digits and function keys are tried at the ends of their ranges, and F13 just past one must
  // give Unknown.
  const std::pair<SDL_Keycode, Key> cases[] = {
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_AC_BACK, Key::Escape},
      {SDLK_RETURN, Key::Return},
      {SDLK_KP_ENTER, Key::Return},
      {SDLK_a, Key::A},
      {SDLK_m, Key::M},
      {SDLK_z, Key::Z},
      {SDLK_0, Key::Num0},
      {SDLK_9, Key::Num9},
      {SDLK_F1, Key::F1},
      {SDLK_F12, Key::F12},
      {SDLK_LEFT, Key::Left},
      {SDLK_DOWN, Key::Down},
      {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_RALT, Key::RightAlt},
      {SDLK_LSHIFT, Key::LeftShift},
      {SDLK_PAGEDOWN, Key::PageDown},
      {SDLK_CAPSLOCK, Key::Unknown},
      {SDLK_F13, Key::Unknown},
      {SDLK_KP_1, Key::Unknown},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(SdlInputSource::KeyFromSdl(code), key) << SDL_GetKeyName(code);
}

TEST_F(SdlInput, KeysSkipRepeatsAndUnknownsAndTextPassesThrough) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "한");
  // Of five events three remain: the repeated press and Caps Lock, which has no engine key, are
  // dropped.
  auto out = Feed({KeyEvent(SDL_KEYDOWN, SDLK_a), KeyEvent(SDL_KEYDOWN, SDLK_a, 1),
                   KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK), KeyEvent(SDL_KEYUP, SDLK_a), text});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(out[0].key, Key::A);
  EXPECT_EQ(out[1].type, InputEvent::Type::KeyUp);
  EXPECT_EQ(out[2].type, InputEvent::Type::Text);
  EXPECT_EQ(out[2].text, "한");
  // Skipped events must not stay queued either.
  EXPECT_EQ(source.Pending(), 0);
}

TEST(SdlInputSnapshot, ConvertedEventsReachTheFrameSnapshot) {
  auto shared = std::make_shared<SdlInputSource>();
  shared->SetWindowSize(400, 600, 400, 600);
  Input::Reset();
  Input::SetSource(shared);
  SDL_Event down = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 100);
  // A release without a press before it is enough for back, which is judged on the key going up.
  SDL_Event escape = KeyEvent(SDL_KEYUP, SDLK_ESCAPE);
  shared->Push(&down);
  shared->Push(&escape);
  // One frame takes in both queued events, so the click and the back key show up together.
  Input::BeginFrame();
  EXPECT_TRUE(Input::ButtonDown(0));
  EXPECT_EQ(Input::PointerPosition(), (Vec2{40, 499}));
  EXPECT_TRUE(Input::BackPressed());
  Input::SetSource(nullptr);
  Input::Reset();
}

}  // namespace
}  // namespace engine
