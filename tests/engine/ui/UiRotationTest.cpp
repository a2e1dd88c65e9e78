#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "UiFixture.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/render/TextureIO.h"
#include "engine/ui/Text.h"
#include "support/Screenshots.h"

namespace engine::uitest {
namespace {

constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};
constexpr int SIZE = 600;

// A picture that shows how it is turned and whether it is mirrored: green with a red top-left
// quarter.
SpriteRef TwoToneSprite() {
  Image pixels(8, 8, GREEN);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) pixels.SetPixel(x, y, RED);  // image rows run from the top
  }
  auto s = std::make_shared<Sprite>();
  s->texture = Texture::Create(std::move(pixels), TextureFilter::Point, "two-tone");
  s->rect = {0, 0, 8, 8};
  s->name = "two-tone";
  return s;
}

bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
}

// An image of 200 x 100 at (150, 0) and a text line of 200 x 40 at (300, 150), both turned a
// quarter counter-clockwise about their bottom-left corners: the image then spans x 50-150,
// y 0-200 with its red quarter at the bottom left, and the text runs up the column x 260-300 from
// y 150. At these places the turned corners land on whole pixels, where SDL's software renderer
// takes two triangles for an upright rectangle.
class UiRotationTest : public UiTest {
 protected:
  UiRotationTest() {
    Screen::SetSize(SIZE, SIZE);
    canvas->SetScaleFactor(1);
    UiImage& image = ImageBox("Arrow", {150, 0, 200, 100});
    image.sprite = TwoToneSprite();
    image.GetTransform().SetLocalEuler({0, 0, 90});
    label = &Box("Label", {300, 150, 200, 40}).AddComponent<Text>();
    label->text = "Turned";
    label->fontSize = 30;
    label->color = Color::White();
    label->GetTransform().SetLocalEuler({0, 0, 90});
    Frames(2);
  }

  // One frame through a pixel backend.
  static Image DrawPixels(UiRotationTest& t, RenderBackend& backend, const std::function<void()>& capture) {
    if (capture) capture();
    backend.BeginFrame(SIZE, SIZE);
    backend.Clear(Color::Black());
    t.DrawOverlays(backend);
    backend.EndFrame();
    Image frame;
    EXPECT_TRUE(backend.ReadPixels(frame));
    return frame;
  }

  static Color At(const Image& frame, int x, int y) { return frame.GetPixel(x, frame.height - 1 - y); }
  static bool Lit(const Image& frame, int x, int y) { return At(frame, x, y).r > 0.5f && At(frame, x, y).b > 0.5f; }

  // Draws the text turned, then upright, and checks the turned picture on its own and against the
  // upright one turned by hand; the turned frame is kept as a screenshot.
  void ExpectTurned(RenderBackend& backend, const std::function<void()>& capture, const std::string& shot) {
    const Image frame = DrawPixels(*this, backend, capture);
    label->GetTransform().SetLocalEuler({0, 0, 0});
    Frames(1);
    const Image upright = DrawPixels(*this, backend, capture);
    std::filesystem::create_directories(::test::ScreenshotDir());
    EXPECT_TRUE(SavePng(frame, ::test::ScreenshotDir() / shot).Ok());
    ASSERT_EQ(frame.width, SIZE);
    ASSERT_EQ(upright.width, SIZE);
    EXPECT_TRUE(Near(At(frame, 75, 50), RED)) << "the top-left quarter turned to the bottom left";
    EXPECT_TRUE(Near(At(frame, 75, 150), GREEN)) << "a mirrored picture would have it at the top left";
    EXPECT_TRUE(Near(At(frame, 125, 50), GREEN));
    EXPECT_TRUE(Near(At(frame, 250, 50), Color::Black())) << "nothing where the upright picture would be";
    // Local pixel (x, y) of the line is at (300 + x, 150 + y) upright and at (299 - y, 150 + x)
    // turned.
    int ink = 0, differ = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 200; ++x) {
        const bool was = Lit(upright, 300 + x, 150 + y);
        ink += was ? 1 : 0;
        differ += was != Lit(frame, 299 - y, 150 + x) ? 1 : 0;
      }
    }
    EXPECT_GT(ink, 100) << "the upright text was drawn";
    EXPECT_LT(differ, ink / 5) << "the turned text is the upright one turned";
  }

  Text* label = nullptr;
};

TEST_F(UiRotationTest, TheSoftwareRasterDrawsTurnedImagesAndTexts) {
  SoftwareBackend backend;
  ExpectTurned(backend, {}, "ui_rotation_software.png");
}

TEST_F(UiRotationTest, TheWindowDrawsTurnedImagesAndTexts) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("rotation", 0, 0, SIZE, SIZE, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    auto made = SdlWindowBackend::Create(window);
    ASSERT_TRUE(made.Ok()) << made.ErrorText();
    std::unique_ptr<SdlWindowBackend> backend = std::move(made).Value();
    SdlWindowBackend* b = backend.get();
    ExpectTurned(*backend, [b] { b->CaptureNextFrame(); }, "ui_rotation_window.png");
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(UiRotationTest, TheRecorderKeepsTheTurnAndTheTurnedBounds) {
  RecordingBackend backend;
  backend.BeginFrame(SIZE, SIZE);
  DrawOverlays(backend);
  const DrawRecord* image = backend.Find("Canvas/Arrow");
  const DrawRecord* text = backend.Find("Canvas/Label");
  ASSERT_NE(image, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_NEAR(image->tag.rotation, 90, 1e-3f);
  EXPECT_NEAR(image->bounds.x, 50, 1e-3f);
  EXPECT_NEAR(image->bounds.width, 100, 1e-3f);
  EXPECT_NEAR(image->bounds.height, 200, 1e-3f);
  EXPECT_NEAR(text->tag.rotation, 90, 1e-3f);
  EXPECT_GT(text->bounds.height, text->bounds.width) << "the line stands upright";
  // Upright pictures say so.
  UiImage& upright = ImageBox("Upright", {0, 0, 20, 20});
  upright.sprite = TwoToneSprite();
  backend.BeginFrame(SIZE, SIZE);
  DrawOverlays(backend);
  ASSERT_NE(backend.Find("Canvas/Upright"), nullptr);
  EXPECT_EQ(backend.Find("Canvas/Upright")->tag.rotation, 0);
}

}  // namespace
}  // namespace engine::uitest
