#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Window.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/render/SpriteMesh.h"
#include "engine/render/TextureIO.h"
#include "support/Screenshots.h"
#include "support/VirtualDisplay.h"

namespace engine {
namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 360;

// A picture whose every part says where it went: four quarters of different colours, the top-left
// one red, and a dark stripe one texel wide along its left edge.
TexturePtr QuarteredTexture(int w, int h, TextureFilter filter, const std::string& name) {
  Image img(w, h, Color{0, 0.8f, 0, 1});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool left = x < w / 2, top = y < h / 2;  // image rows run from the top
      Color c = left && top ? Color{1, 0, 0, 1} : left ? Color{0, 0, 1, 1} : top ? Color{1, 1, 0, 1} : Color{0, 0.8f, 0, 1};
      if (x == 0) c = Color{0.1f, 0.1f, 0.1f, 1};
      img.SetPixel(x, y, c);
    }
  }
  return Texture::Create(std::move(img), filter, name);
}

// One quad of the scene: a picture (or a plain colour without one) at a centre, of a size, turned
// counter-clockwise, mirrored, tinted and faded.
struct Piece {
  const char* what;
  int texture;  // index into the scene's textures; -1: a filled rectangle
  Vec2 centre;
  Vec2 size;
  float degrees = 0;
  bool mirrorX = false, mirrorY = false;
  Color color = Color::White();
  // Split along SDL's top-left to bottom-right diagonal, as world sprites are, which SDL's software
  // geometry copies as a rectangle itself.
  bool sdlDiagonal = false;
};

class WindowCopyPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    ASSERT_TRUE(display_.Start()) << "Xvfb did not start";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    oldDriver_ = driver != nullptr ? driver : "";
    setenv("DISPLAY", display_.Name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    // What a machine without a graphics driver gets: SDL's software renderer in the window.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    auto window = Window::Create("copy path", WIDTH, HEIGHT, false, false);
    ASSERT_TRUE(window.Ok()) << window.ErrorText();
    window_ = std::move(*window);
    auto backend = SdlWindowBackend::Create(window_->NativeHandle());
    ASSERT_TRUE(backend.Ok()) << backend.ErrorText();
    backend_ = std::move(*backend);
    EXPECT_FALSE(backend_->Accelerated()) << "the renderer named by SDL_RENDER_DRIVER is the software one";
    textures_ = {QuarteredTexture(8, 8, TextureFilter::Point, "eight"), QuarteredTexture(60, 40, TextureFilter::Linear, "natural"),
                 QuarteredTexture(30, 20, TextureFilter::Linear, "small")};
  }
  void TearDown() override {
    backend_.reset();
    window_.reset();
    unsetenv("SDL_RENDER_DRIVER");
    if (oldDriver_.empty()) {
      unsetenv("SDL_VIDEODRIVER");
    } else {
      setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
    }
  }

  // The scene drawn `frames` times, through copies or through triangles only, and the last frame
  // as the window shows it.
  Image Draw(const std::vector<Piece>& pieces, bool copies, int frames = 1) {
    backend_->SetCopyQuads(copies);
    const int fw = frameWidth_, fh = frameHeight_;
    // Each earlier frame differs in its background, so that the window draws it.
    for (int i = 1; i < frames; ++i) {
      backend_->BeginFrame(fw, fh);
      DrawPieces(pieces, Color{0.1f * static_cast<float>(i), 0, 0, 1});
      backend_->EndFrame();
    }
    backend_->CaptureNextFrame();
    backend_->BeginFrame(fw, fh);
    DrawPieces(pieces);
    backend_->EndFrame();
    Image frame;
    EXPECT_TRUE(backend_->ReadPixels(frame));
    return frame;
  }

  void DrawPieces(const std::vector<Piece>& pieces, Color background = Color{0.2f, 0.2f, 0.3f, 1}) {
    backend_->Clear(background);
    for (const Piece& p : pieces) {
      std::vector<Vertex> vertices;
      std::vector<int> indices;
      const Texture* texture = p.texture >= 0 ? textures_[static_cast<size_t>(p.texture)].get() : nullptr;
      Sprite sprite;
      if (texture != nullptr) {
        sprite.texture = textures_[static_cast<size_t>(p.texture)];
        sprite.rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
      }
      const Rect local{-p.size.x / 2, -p.size.y / 2, p.size.x, p.size.y};
      AppendSpriteQuad(sprite, local, p.color, vertices, indices);
      // Mirrored through its texture coordinates, as an interface picture is: its corners stay.
      for (Vertex& v : vertices) {
        if (p.mirrorX) v.uv.x = 1 - v.uv.x;
        if (p.mirrorY) v.uv.y = 1 - v.uv.y;
      }
      const float c = std::cos(p.degrees * 3.14159265f / 180), s = std::sin(p.degrees * 3.14159265f / 180);
      for (Vertex& v : vertices) {
        const Vec2 m = v.position;
        v.position = {p.centre.x + m.x * c - m.y * s, p.centre.y + m.x * s + m.y * c};
      }
      if (p.sdlDiagonal) AlignQuadDiagonals(vertices, indices);
      backend_->DrawTriangles(texture, vertices, indices, BlendMode::Alpha, {});
    }
  }

  // The frame's own size; the window scales it to its own.
  int frameWidth_ = WIDTH, frameHeight_ = HEIGHT;
  test::VirtualDisplay display_;
  std::string oldDriver_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<SdlWindowBackend> backend_;
  std::vector<TexturePtr> textures_;
};

bool Close(const std::uint8_t* a, const std::uint8_t* b) {
  // Copies and triangles blend with SDL's own two formulas, a step or two apart.
  constexpr int TOLERANCE = 6;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(int{a[k]} - int{b[k]}) > TOLERANCE) return false;
  }
  return true;
}

// Pixels of `a` whose colour is found nowhere within `reach` pixels of the same place in `b`:
// what a shape drawn smaller, larger, elsewhere or in another colour leaves, and an edge a pixel
// over does not.
int UnmatchedPixels(const Image& a, const Image& b, int& firstX, int& firstY, int reach = 1) {
  int unmatched = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      bool found = false;
      for (int dy = -reach; dy <= reach && !found; ++dy) {
        for (int dx = -reach; dx <= reach && !found; ++dx) {
          const int bx = x + dx, by = y + dy;
          if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
          found = Close(a.PixelAt(x, y), b.PixelAt(bx, by));
        }
      }
      if (!found && unmatched++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  return unmatched;
}

// Pixels whose colour differs at all (the window's pixels carry no alpha of their own).
int DifferingColours(const Image& a, const Image& b) {
  int differ = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    differ += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2] ? 1 : 0;
  }
  return differ;
}

// Whether the frame shows about this colour at a screen point (origin bottom-left; the frame's
// rows run from the top).
bool Shows(const Image& frame, Vec2 p, Color c) {
  const Color at = frame.GetPixel(static_cast<int>(p.x), frame.height - 1 - static_cast<int>(p.y));
  return std::abs(at.r - c.r) < 0.02f && std::abs(at.g - c.g) < 0.02f && std::abs(at.b - c.b) < 0.02f;
}

// Plain pictures drawn as copies of texture rectangles land where SDL's triangle blitter puts
// them: turned, mirrored, tinted, faded, magnified (a picture of eight texels twenty-five times
// over, where a copy that spreads texels otherwise draws its quarters seven pixels apart) or at
// about their own size, and filled rectangles with them.
TEST_F(WindowCopyPathTest, PlainQuadsCopiedLandWhereTheTrianglesDrawThem) {
  const std::vector<Piece> pieces = {
      {"magnified eight texels", 0, {100, 250}, {200, 100}},
      {"magnified, turned a quarter", 0, {60, 80}, {100, 50}, 90},
      {"at about its own size", 1, {290, 300}, {60, 40}},
      {"turned a quarter the other way", 1, {380, 300}, {61, 40}, -90},
      {"turned half round", 1, {440, 230}, {60, 40}, 180},
      {"mirrored across", 1, {290, 230}, {60, 40}, 0, true},
      {"mirrored upside down", 1, {360, 230}, {60, 40}, 0, false, true},
      {"mirrored and turned a quarter", 1, {200, 110}, {60, 40}, 90, true},
      {"tinted", 2, {170, 40}, {45, 30}, 0, false, false, Color{1, 0.5f, 0.25f, 1}},
      {"faded over another", 2, {190, 55}, {45, 30}, 0, false, false, Color{1, 1, 1, 0.5f}},
      {"turned thirty degrees", 1, {330, 120}, {90, 60}, 30},
      {"turned, tinted and faded", 2, {420, 70}, {60, 40}, -20, false, false, Color{0.5f, 1, 1, 0.6f}},
      {"a filled rectangle, faded", -1, {250, 180}, {120, 20}, 0, false, false, Color{1, 1, 1, 0.4f}},
      {"a filled rectangle at half pixels", -1, {40, 180}, {31, 15}, 0, false, false, Color{0.9f, 0.3f, 0.6f, 1}},
  };
  // Each piece alone, then all of them together (the faded one over another). Turned by a slanted
  // angle, SDL scales a copy and then turns it, each step to the nearest pixel, so a slanted edge
  // may stand a pixel further off along a row or column (a pixel across the edge itself).
  const auto reachFor = [](float degrees) { return std::fmod(std::fabs(degrees), 90.0f) == 0 ? 1 : 2; };
  int x = 0, y = 0;
  for (const Piece& piece : pieces) {
    const Image triangles = Draw({piece}, false);
    const int before = backend_->CopiedQuadCount();
    const Image copies = Draw({piece}, true);
    const int reach = reachFor(piece.degrees);
    EXPECT_EQ(backend_->CopiedQuadCount() - before, 1) << piece.what << " went as a copy";
    EXPECT_EQ(UnmatchedPixels(copies, triangles, x, y, reach), 0)
        << piece.what << ": the copy drew at (" << x << ", " << y << ") from the top left";
    EXPECT_EQ(UnmatchedPixels(triangles, copies, x, y, reach), 0)
        << piece.what << ": the copy left out (" << x << ", " << y << ") from the top left";
  }
  const Image triangles = Draw(pieces, false);
  const Image copies = Draw(pieces, true);
  std::filesystem::create_directories(test::ScreenshotDir());
  EXPECT_TRUE(SavePng(copies, test::ScreenshotDir() / "window_copy_path.png").Ok());
  EXPECT_TRUE(SavePng(triangles, test::ScreenshotDir() / "window_copy_path_triangles.png").Ok());
  ASSERT_EQ(copies.width, WIDTH);
  ASSERT_EQ(triangles.width, WIDTH);
  // The scene is really drawn: the magnified picture's red quarter at its top left, its green one
  // at the bottom right, and its own left stripe.
  EXPECT_TRUE(Shows(copies, {60, 280}, Color{1, 0, 0, 1}));
  EXPECT_TRUE(Shows(copies, {160, 220}, Color{0, 0.8f, 0, 1}));
  EXPECT_TRUE(Shows(copies, {10, 250}, Color{0.1f, 0.1f, 0.1f, 1}));
  EXPECT_EQ(UnmatchedPixels(copies, triangles, x, y, 2), 0) << "the copies drew at (" << x << ", " << y << ")";
  EXPECT_EQ(UnmatchedPixels(triangles, copies, x, y, 2), 0) << "the copies left out (" << x << ", " << y << ")";
}

// Upright pictures that SDL's software geometry copies as rectangles itself scale with linear
// filtering into a buffer it makes and frees on each draw; drawn from the scaled picture the
// window keeps once a size comes again, they are the same to the pixel, across the window's edge
// too.
TEST_F(WindowCopyPathTest, PicturesSdlCopiesItselfAreTheSameFromTheKeptScaledPictures) {
  const std::vector<Piece> pieces = {
      {"shrunk, as chips are", 1, {60, 60}, {45, 30}, 0, false, false, Color::White(), true},
      {"grown", 1, {160, 80}, {90, 61}, 0, false, false, Color::White(), true},
      {"at half pixels, tinted", 2, {260.5f, 60.25f}, {47.5f, 33}, 0, false, false, Color{1, 0.6f, 0.3f, 1}, true},
      {"faded over another", 2, {275, 70}, {40, 40}, 0, false, false, Color{1, 1, 1, 0.45f}, true},
      {"across the window's edge", 1, {470, 200}, {50, 35}, 0, false, false, Color::White(), true},
      {"across the top", 2, {300, 355}, {61, 30}, 0, false, false, Color::White(), true},
  };
  const Image triangles = Draw(pieces, false, 3);
  const int before = backend_->KeptScaledDrawCount();
  const Image copies = Draw(pieces, true, 3);
  EXPECT_EQ(backend_->KeptScaledDrawCount() - before, 2 * static_cast<int>(pieces.size()))
      << "every piece from its kept picture on the second and third frames";
  ASSERT_EQ(copies.width, triangles.width);
  ASSERT_EQ(copies.height, triangles.height);
  EXPECT_EQ(DifferingColours(copies, triangles), 0);
  EXPECT_TRUE(Shows(copies, {45, 70}, Color{1, 0, 0, 1})) << "the shrunk picture's red quarter";
}

// In a window of another size than the frame (one a player made larger) SDL scales every copy and
// triangle with the window: the copies still land where the triangles do.
TEST_F(WindowCopyPathTest, CopiesInAScaledWindowLandWhereTheTrianglesDrawThem) {
  frameWidth_ = WIDTH * 2 / 3;
  frameHeight_ = HEIGHT * 2 / 3;
  const std::vector<Piece> pieces = {
      {"magnified eight texels", 0, {70, 170}, {120, 60}},
      {"at about its own size", 1, {200, 180}, {60, 40}},
      {"mirrored and turned a quarter", 1, {250, 90}, {60, 40}, 90, true},
      {"tinted", 2, {90, 60}, {45, 30}, 0, false, false, Color{1, 0.5f, 0.25f, 1}},
      {"a filled rectangle, faded", -1, {160, 120}, {100, 17}, 0, false, false, Color{1, 1, 1, 0.4f}},
  };
  int x = 0, y = 0;
  for (const Piece& piece : pieces) {
    const Image triangles = Draw({piece}, false);
    const Image copies = Draw({piece}, true);
    EXPECT_EQ(UnmatchedPixels(copies, triangles, x, y, 1), 0)
        << piece.what << ": the copy drew at (" << x << ", " << y << ") from the top left";
    EXPECT_EQ(UnmatchedPixels(triangles, copies, x, y, 1), 0)
        << piece.what << ": the copy left out (" << x << ", " << y << ") from the top left";
  }
}

// A copy across the window's edge is scaled whole into a buffer SDL makes for it, then clipped;
// once its size comes again, the window's kept scaled picture draws the same pixels.
TEST_F(WindowCopyPathTest, CopiesAcrossTheWindowsEdgeAreTheSameFromTheKeptScaledPictures) {
  const std::vector<Piece> pieces = {
      {"magnified across the left edge", 0, {10, 250}, {200, 100}},
      {"faded across the right edge", 1, {470, 200}, {50, 35}, 0, false, false, Color{1, 1, 1, 0.5f}},
      {"tinted across the bottom", 2, {300, 5}, {61, 30}, 0, false, false, Color{0.3f, 1, 0.6f, 1}},
  };
  const Image scaledBySdl = Draw(pieces, true);
  const int before = backend_->KeptScaledDrawCount();
  const Image kept = Draw(pieces, true, 3);
  EXPECT_EQ(backend_->KeptScaledDrawCount() - before, 3 * static_cast<int>(pieces.size()));
  EXPECT_EQ(DifferingColours(kept, scaledBySdl), 0);
  EXPECT_TRUE(Shows(kept, {10, 280}, Color{1, 0, 0, 1})) << "the magnified picture's red quarter";
}

}  // namespace
}  // namespace engine
