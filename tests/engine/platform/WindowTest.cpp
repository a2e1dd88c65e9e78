/*
 * Drives an SDL window by putting made-up events on SDL's queue and then calling PumpEvents, which
 * is when they take effect. The outcome shows in three places: the WindowEvents returned for that
 * pump, the state the window keeps between pumps, and the sink that receives input events and
 * sizes. The fixture pumps once after attaching the sink, so events left over from creation are
 * not taken for a test's own. The remaining tests cover fitting a size into an area, creation and
 * display detection.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/SdlInputSource.h"

namespace engine {
namespace {

// Records what the window feeds its input. Only the interface is used, so this module's tests
// link no input code.
struct RecordingSink final : SdlEventSink {
  // Only the type is copied out, so the event need not outlive the call.
  void Push(const void* e) override { types.push_back(static_cast<const SDL_Event*>(e)->type); }
  void SetWindowSize(int w, int h, int pw, int ph) override { sizes.push_back({w, h, pw, ph}); }
  std::vector<Uint32> types;
  std::vector<std::vector<int>> sizes;
};

// Tests run with SDL_VIDEODRIVER=dummy, which makes windows that show nothing.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = Window::Create("chipfall test", 320, 480, true, false);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use window without
    // a null check.
    ASSERT_TRUE(made.Ok()) << made.ErrorText();
    window = std::move(made).Value();
    sink = std::make_shared<RecordingSink>();
    window->SetEventSink(sink);
    window->PumpEvents();  // whatever creating the window queued
  }
  void PushWindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The event carries this window's id, as SDL's own window events do.
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->NativeHandle()));
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    // SDL copies the event into its queue, so a local is enough.
    SDL_PushEvent(&e);
  }
  std::unique_ptr<Window> window;
  std::shared_ptr<RecordingSink> sink;
};

TEST_F(WindowFixture, CreatesWithItsSizeAndTellsTheSink) {
  EXPECT_NE(window->NativeHandle(), nullptr);
  EXPECT_EQ(window->Size(), (PixelSize{320, 480}));
  EXPECT_EQ(window->DrawableSize(), (PixelSize{320, 480}));
  ASSERT_FALSE(sink->sizes.empty());
  // Window size first, then drawable size; the two are equal here because nothing scales the
  // pixels.
  EXPECT_EQ(sink->sizes.back(), (std::vector<int>{320, 480, 320, 480}));
  window->SetTitle("renamed");
  EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(window->NativeHandle())), "renamed");
}

TEST_F(WindowFixture, QuitStaysRequestedUntilCleared) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(window->PumpEvents().quit);
  EXPECT_TRUE(window->CloseRequested());
  // Two lifetimes meet here: the returned events cover one pump, while the close request lasts
  // until it is cleared.
  EXPECT_FALSE(window->PumpEvents().Any()) << "events are only those since the last pump";
  EXPECT_TRUE(window->CloseRequested());
  window->ClearCloseRequest();
  EXPECT_FALSE(window->CloseRequested());
  // Closing the window must raise the request by itself, without SDL_QUIT.
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  window->PumpEvents();
  EXPECT_TRUE(window->CloseRequested());
}

TEST_F(WindowFixture, FocusMinimiseAndResizeSetFlagsAndEvents) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Both events were queued before this one pump, so neither flag may displace the other.
  WindowEvents e = window->PumpEvents();
  EXPECT_TRUE(e.focusLost && e.minimized);
  EXPECT_FALSE(e.focusGained || e.restored || e.quit);
  EXPECT_FALSE(window->Focused());
  EXPECT_TRUE(window->Minimized());

  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  e = window->PumpEvents();
  EXPECT_TRUE(e.restored && e.focusGained);
  EXPECT_TRUE(window->Focused());
  EXPECT_FALSE(window->Minimized());

  // The call gives the window its new size, and the pushed event tells the pump about it.
  SDL_SetWindowSize(static_cast<SDL_Window*>(window->NativeHandle()), 400, 300);
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300);
  e = window->PumpEvents();
  EXPECT_TRUE(window->Resized());
  EXPECT_EQ(e.newSize, (PixelSize{400, 300}));
  EXPECT_EQ(sink->sizes.back(), (std::vector<int>{400, 300, 400, 300}));
  // A pump that finds no resize resets Resized.
  window->PumpEvents();
  EXPECT_FALSE(window->Resized());
}

TEST_F(WindowFixture, InputEventsGoToTheSinkAndOthersDoNot) {
  const Uint32 types[] = {SDL_MOUSEBUTTONDOWN, SDL_KEYDOWN, SDL_TEXTINPUT, SDL_FINGERDOWN, SDL_JOYAXISMOTION};
  for (Uint32 t : types) {
    SDL_Event e{};
    e.type = t;
    SDL_PushEvent(&e);
  }
  window->PumpEvents();
  // The joystick event is the one held back; the other four arrive in the order they were pushed.
  EXPECT_EQ(sink->types, (std::vector<Uint32>{SDL_MOUSEBUTTONDOWN, SDL_KEYDOWN, SDL_TEXTINPUT, SDL_FINGERDOWN}));
}

TEST_F(WindowFixture, FullscreenTogglesAtRuntime) {
  window->SetFullscreen(true);
  EXPECT_TRUE(window->Fullscreen());
  window->PumpEvents();
  window->SetFullscreen(false);
  EXPECT_FALSE(window->Fullscreen());
}

TEST_F(WindowFixture, SetSizeResizesTheWindowAndTellsTheSink) {
  window->SetSize(640, 960);
  // There is no pump in between: size and sink must be up to date as soon as SetSize returns.
  EXPECT_EQ(window->Size(), (PixelSize{640, 960}));
  EXPECT_EQ(window->DrawableSize(), (PixelSize{640, 960}));
  ASSERT_FALSE(sink->sizes.empty());
  EXPECT_EQ(sink->sizes.back(), (std::vector<int>{640, 960, 640, 960}));
  // One bad side rejects the whole call, so the valid height of 720 is not applied either.
  window->SetSize(0, 720);
  EXPECT_EQ(window->Size(), (PixelSize{640, 960})) << "a size that is no size is ignored";
}

TEST(WindowFit, ALargerSizeShrinksToTheAreaKeepingItsProportions) {
  struct Case {
    PixelSize wanted, area, fitted;
  };
  // The tighter side sets the scale. For 1280 x 720 in 800 x 600 that is 800/1280 = 0.625, giving
  // 800 x 450. For 640 x 960 in 1280 x 800 it is 800/960, giving 533.3, cut to 533. A size that
  // already fits is not enlarged.
  for (const Case& c : {Case{{1280, 720}, {800, 600}, {800, 450}}, Case{{640, 960}, {1280, 800}, {533, 800}},
                        Case{{640, 960}, {1280, 1280}, {640, 960}}, Case{{1280, 720}, {1280, 720}, {1280, 720}}}) {
    EXPECT_EQ(FitInside(c.wanted, c.area), c.fitted) << c.wanted.width << "x" << c.wanted.height;
  }
}

TEST(WindowCreate, FullscreenAtCreationAndBadSizes) {
  auto full = Window::Create("full", 320, 240, false, true);
  ASSERT_TRUE(full.Ok()) << full.ErrorText();
  EXPECT_TRUE((*full)->Fullscreen());
  (*full)->PumpEvents();
  // A zero width must come back as an error, not as a window.
  EXPECT_FALSE(Window::Create("zero", 0, 240, false, false).Ok());
}

TEST(WindowCreate, DummyVideoIsNoDisplay) {
  std::optional<std::string> old;
  if (const char* d = getenv("DISPLAY")) old = d;
  // With DISPLAY set, a check that looks at this variable alone would report a display; under the
  // dummy driver the answer must still be no.
  setenv("DISPLAY", ":99", 1);
  const char* driver = getenv("SDL_VIDEODRIVER");
  bool dummy = driver && std::string(driver) == "dummy";
  bool available = Window::DisplayAvailable();
  if (old)
    setenv("DISPLAY", old->c_str(), 1);
  else
    unsetenv("DISPLAY");
  // With another driver the answer depends on the machine, so nothing is expected then.
  if (dummy) {
    EXPECT_FALSE(available);
  }
}

}  // namespace
}  // namespace engine
