#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test_render {

// A solid white square sprite of `units` world units, tinted by the renderer's colour.
inline SpriteRef SolidSprite(float units = 1, std::string name = "solid") {
  auto tex = Texture::Create(Image(8, 8, Color::White()), TextureFilter::Point, name);
  return Sprite::FromTexture(tex, 8.0f / units, std::move(name));
}

inline ::testing::AssertionResult ColorNear(Color actual, Color expected, float tolerance = 0.02f) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                       << actual.a << "), want (" << expected.r << ", " << expected.g << ", "
                                       << expected.b << ", " << expected.a << ")";
}

// A 100 x 100 px screen seen by one camera 10 units tall at the origin: 10 px per unit, the world
// origin at pixel (50, 50).
class RenderFixture : public ::testing::Test {
 public:
  static constexpr int SIZE = 100;
  static constexpr Color BACKGROUND{0, 0, 1, 1};

 protected:
  void SetUp() override {
    Screen::SetSize(SIZE, SIZE);
    Entity& e = Entity::Create("Camera");
    e.GetTransform().SetPosition({0, 0, -10});
    camera = &e.AddComponent<Camera>();
    camera->orthoSize = 5;
    camera->backgroundColor = BACKGROUND;
  }

  SpriteRenderer& AddSprite(const std::string& name, Vec3 position, Color color, float units = 1) {
    Entity& e = Entity::Create(name);
    e.GetTransform().SetPosition(position);
    auto& r = e.AddComponent<SpriteRenderer>();
    r.sprite = SolidSprite(units);
    r.color = color;
    return r;
  }

  // Pixel at screen coordinates with the origin bottom-left (the image's rows run from the top).
  Color PixelAt(int x, int y) { return frame.GetPixel(x, frame.height - 1 - y); }
  // The pixel showing world point (x, y) through the fixture camera.
  Color WorldPixel(float x, float y) {
    Vec3 s = camera->WorldToScreen({x, y, 0});
    return PixelAt(FloorToInt(s.x), FloorToInt(s.y));
  }

  void Render() {
    RenderPipeline::Get().RenderFrame(backend);
    ASSERT_TRUE(backend.ReadPixels(frame));
  }

  Runtime runtime;
  SoftwareBackend backend;
  Camera* camera = nullptr;
  Image frame;
};

}  // namespace engine::test_render
