/*
 * Measures the interface code on a generated screen of widgets, first without drawing and then
 * through the whole render pipeline. Each benchmark creates a Runtime, then calls BuildScreen,
 * which sets the screen size and fills the canvas. The layout benchmark drives the canvas directly
 * and sends its meshes to a backend that only counts vertices; the other two draw into the
 * software backend, the last with a board of sprites as well.
 */
#include <benchmark/benchmark.h>

#include <optional>
#include <span>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/art/ArtCatalog.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace {

using namespace engine;

// Layout and mesh building without any rasterisation.
class NullBackend final : public RenderBackend {
 public:
  void BeginFrame(int, int) override {}
  void Clear(Color) override {}
  void SetViewport(RectInt) override {}
  void SetClip(std::optional<RectInt>) override {}
  void DrawTriangles(const Texture*, std::span<const Vertex> v, std::span<const int>, BlendMode,
                     const DrawTag&) override {
    // The running total gives the emitted meshes a visible use, so building them cannot be
    // optimised away.
    vertices += static_cast<int64_t>(v.size());
  }
  void EndFrame() override {}
  // Nothing is ever drawn, so there are no pixels to hand back.
  bool ReadPixels(Image&) override { return false; }
  int64_t vertices = 0;
};

SpriteRef PanelSprite() {
  auto s = std::make_shared<Sprite>();
  s->texture = Texture::Create(Image(32, 32, Color::White()), TextureFilter::Linear, "panel");
  s->rect = {0, 0, 32, 32};
  // Borders of 8 on a 32 x 32 sprite leave a 16 x 16 centre to stretch when the image is sliced,
  // while the corners keep their shape.
  for (float& b : s->border) b = 8;
  s->name = "panel";
  return s;
}

// A screen of 50 widgets in a column: a third sliced images, a third labels, a third buttons
// with a label each.
Canvas& BuildScreen() {
  Screen::SetSize(1080, 2340);
  Entity& root = Entity::Create("Canvas", nullptr, true);
  auto& canvas = root.AddComponent<Canvas>();
  root.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;
  auto& column = root.AddComponent<VerticalLayoutGroup>();
  column.childControlWidth = true;
  column.childForceExpandWidth = true;
  // Fifty widgets 20 high, 49 gaps of 4 and the padding of 20 above and below come to 1000 + 196 +
  // 40 = 1236 units.
  column.spacing = 4;
  column.padding = {20, 20, 20, 20};
  // One sprite, and so one texture, is shared by all the images and buttons.
  SpriteRef panel = PanelSprite();
  for (int i = 0; i < 50; ++i) {
    Entity& e = Entity::Create("Widget" + std::to_string(i), root.GetRectTransform(), true);
    e.GetRectTransform()->SetSizeDelta({600, 20});
    auto label = [&](Entity& parent, const std::string& s) {
      Entity& t = Entity::Create("Label", parent.GetRectTransform(), true);
      // Anchored to the parent's corners with no size of its own, the label fills its widget
      // whatever width the column gives it.
      t.GetRectTransform()->SetAnchors({0, 0}, {1, 1});
      t.GetRectTransform()->SetSizeDelta({0, 0});
      auto& text = t.AddComponent<Text>();
      text.text = s;
      text.fontSize = 16;
      text.alignment = TextAnchor::MiddleCenter;
    };
    // For 50 widgets this makes 17 images, 17 plain labels and 16 buttons, and so 33 texts in
    // total.
    switch (i % 3) {
      case 0: {
        auto& img = e.AddComponent<UiImage>();
        img.sprite = panel;
        img.type = UiImage::Type::Sliced;
        break;
      }
      case 1:
        label(e, "Level " + std::to_string(i) + " cleared with three stars");
        break;
      default: {
        e.AddComponent<UiImage>().sprite = panel;
        e.AddComponent<Button>();
        label(e, "Play");
        break;
      }
    }
  }
  return canvas;
}

void BM_UiLayoutAndEmit(benchmark::State& state) {
  Runtime rt;
  Canvas& canvas = BuildScreen();
  NullBackend backend;
  RenderContext ctx;
  ctx.backend = &backend;
  for (auto _ : state) {
    // Nothing on the screen changes between iterations, so layout is forced to make it part of the
    // measured work each time.
    canvas.ForceLayout();
    canvas.Emit(ctx);
  }
  benchmark::DoNotOptimize(backend.vertices);
  // An item is one widget, so the rate reads as widgets laid out and emitted per second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 50);
}
BENCHMARK(BM_UiLayoutAndEmit);

// The whole frame on the software rasteriser at 1080 x 2340.
void BM_UiSoftwareFrame(benchmark::State& state) {
  Runtime rt;
  BuildScreen();
  SoftwareBackend backend;
  for (auto _ : state) RenderPipeline::Get().RenderFrame(backend);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 50);
}
BENCHMARK(BM_UiSoftwareFrame)->Unit(benchmark::kMillisecond);

// The game's typical frame: a board of 200 sprites under a camera and a 50-widget interface on top,
// at the reference 720 x 1280, on the software rasteriser.
void BM_SoftwareFrame200SpritesAnd50Widgets(benchmark::State& state) {
  Runtime rt;
  BuildScreen();
  // Must come after BuildScreen, which sets 1080 x 2340; the other way round the frame would be
  // drawn at that larger size.
  Screen::SetSize(720, 1280);
  Entity& camEntity = Entity::Create("Camera");
  camEntity.GetTransform().SetPosition({0, 0, -10});
  camEntity.AddComponent<Camera>();
  camEntity.AddComponent<CameraFit>();
  auto& art = ArtCatalog::Get();
  for (int i = 0; i < 200; ++i) {
    Entity& e = Entity::Create("Chip" + std::to_string(i));
    // Nine columns from -3.2 to 3.2 and 23 rows from -5.5 up to 6.6; the last row holds only two
    // chips.
    e.GetTransform().SetPosition({-3.2f + 0.8f * static_cast<float>(i % 9), -5.5f + 0.55f * static_cast<float>(i / 9), 0});
    e.GetTransform().SetLocalScale({0.7f, 0.7f, 1});
    e.AddComponent<SpriteRenderer>().sprite = art.Sprite("bench_chip_" + std::to_string(i % 6));
  }
  SoftwareBackend backend;
  RenderPipeline::Get().RenderFrame(backend);  // uploads once
  for (auto _ : state) RenderPipeline::Get().RenderFrame(backend);
}
BENCHMARK(BM_SoftwareFrame200SpritesAnd50Widgets)->Unit(benchmark::kMillisecond);

}  // namespace
