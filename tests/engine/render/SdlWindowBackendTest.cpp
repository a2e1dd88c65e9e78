/*
 * Runs the window backend against a hidden SDL window and checks what it draws, when it presents
 * and what it captures. Each frame goes through BeginFrame, Clear, DrawTriangles and EndFrame, and
 * PresentedCount() tells whether it was drawn or skipped as unchanged. Pixels can be read back
 * only after a capture was requested ahead of a frame.
 */
#include "engine/render/SdlWindowBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// The platform module owns the window; here a dummy-driver window stands in for it.
class SdlWindowBackendTest : public ::testing::Test {
 protected:
  // A machine without a video driver skips these tests. TearDown still runs after a skip, so
  // window may be null there.
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
  }
  void TearDown() override {
    // The backend draws into the window, so it has to go first.
    backend.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlWindowBackend> backend;
};

TEST_F(SdlWindowBackendTest, DrawsPresentsAndCapturesOnRequest) {
  auto created = SdlWindowBackend::Create(window);
  ASSERT_TRUE(created.Ok()) << created.ErrorText();
  backend = std::move(created).Value();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "dummy") {
    EXPECT_FALSE(backend->Accelerated()) << "the dummy driver has no accelerated renderer";
  }
  Color red{1, 0, 0, 1};
  // Covers the half of the screen below the diagonal from top-left to bottom-right.
  Vertex v[3] = {{{0, 0}, red, {}}, {{64, 0}, red, {}}, {{0, 48}, red, {}}};
  const int idx[3] = {0, 1, 2};
  auto frame = [&] {
    backend->BeginFrame(64, 48);
    backend->Clear(Color::Black());
    backend->DrawTriangles(nullptr, v, idx, BlendMode::Alpha, {});
    backend->EndFrame();
  };
  Image img;
  frame();
  EXPECT_FALSE(backend->ReadPixels(img)) << "nothing captured yet";
  backend->CaptureNextFrame();
  frame();
  ASSERT_TRUE(backend->ReadPixels(img));
  ASSERT_EQ(img.width, 64);
  // Image rows run from the top: row 45 of 48 is 2 px above the bottom.
  EXPECT_EQ(img.GetPixel(2, 45), red);  // near the bottom-left corner
  EXPECT_EQ(img.GetPixel(60, 2), Color::Black());
}

// A frame like the one on screen is left there; any change, a texture's new pixels, a capture or
// the window asking to be painted draws it again.
TEST_F(SdlWindowBackendTest, AnUnchangedFrameIsNotDrawnAgain) {
  auto created = SdlWindowBackend::Create(window);
  ASSERT_TRUE(created.Ok()) << created.ErrorText();
  backend = std::move(created).Value();
  auto texture = Texture::Create(Image(2, 2, Color::White()));
  Color red{1, 0, 0, 1};
  Vertex v[3] = {{{0, 0}, red, {0, 0}}, {{64, 0}, red, {1, 0}}, {{0, 48}, red, {0, 1}}};
  const int idx[3] = {0, 1, 2};
  // Captures v by reference, so a step's edits reach the next frame.
  auto frame = [&] {
    backend->BeginFrame(64, 48);
    backend->Clear(Color::Black());
    backend->DrawTriangles(texture.get(), v, idx, BlendMode::Alpha, {});
    backend->EndFrame();
  };
  struct Step {
    const char* what;
    std::function<void()> before;
    bool drawn;
  };
  // Order matters: each step is compared with the frame its predecessor left on screen.
  const Step steps[] = {
      {"the first frame", [] {}, true},
      {"the same again", [] {}, false},
      {"a vertex moves", [&] { v[1].position.x = 60; }, true},
      {"a colour changes", [&] { v[2].color = Color::White(); }, true},
      {"the texture's pixels change", [&] { texture->SetAlpha(0, 0, 0.5f); }, true},
      {"nothing changes", [] {}, false},
      {"a capture is asked for", [&] { backend->CaptureNextFrame(); }, true},
      {"the window is shown", [&] { SDL_ShowWindow(window); SDL_PumpEvents(); }, true},
      {"still nothing", [] {}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Read before the step acts, so that only this step's present is counted.
    const int presented = backend->PresentedCount();
    step.before();
    frame();
    EXPECT_EQ(backend->PresentedCount(), presented + (step.drawn ? 1 : 0));
  }
  Image img;
  // Still returns the capture requested in an earlier step.
  ASSERT_TRUE(backend->ReadPixels(img));
  // The corner texel is half transparent over the black clear.
  const Color corner = img.GetPixel(2, 45);
  // Red at alpha 0.5 over black gives about 0.5; the white vertex adds only a little green this
  // close to the red corner.
  EXPECT_GT(corner.r, 0.4f) << "the captured frame was drawn whole";
  EXPECT_LT(corner.g, 0.1f);
}

// Creation reports the null window through its result, with no SDL setup needed.
TEST(SdlWindowBackend, NoWindowIsAnError) { EXPECT_FALSE(SdlWindowBackend::Create(nullptr).Ok()); }

}  // namespace
}  // namespace engine
