/*
 * Times the render pipeline drawing a fixed scene into the software backend. The camera,
 * placeholder art and sprites are set up once, and one frame is drawn before the loop so that
 * texture uploads stay out of the timing. The scene does not change between iterations, and the
 * renderer count of the last frame is reported beside the time.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/art/ArtCatalog.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

// One frame of a busy board: 200 chip-sized sprites (placeholders, so no content folder is needed)
// over a 720 x 1280 screen, sorted and drawn by the software renderer.
void BM_SoftwareFrame200Sprites(benchmark::State& state) {
  Runtime runtime;
  Screen::SetSize(720, 1280);
  Entity& camEntity = Entity::Create("Camera");
  camEntity.GetTransform().SetPosition({0, 0, -10});
  camEntity.AddComponent<Camera>();
  camEntity.AddComponent<CameraFit>();
  const PlaceholderShape shapes[] = {PlaceholderShape::Circle,  PlaceholderShape::Hexagon,
                                     PlaceholderShape::Star,    PlaceholderShape::RoundedSquare,
                                     PlaceholderShape::Diamond, PlaceholderShape::Triangle};
  auto& art = ArtCatalog::Get();
  for (int i = 0; i < 6; ++i) {
    art.RegisterPlaceholder("bench_chip_" + std::to_string(i), shapes[i], ColorFromName(std::to_string(i)));
  }
  for (int i = 0; i < 200; ++i) {
    Entity& e = Entity::Create("Chip" + std::to_string(i));
    // Nine columns 0.8 apart run from -3.2 to 3.2, and rows rise by 0.55. Sprite 100 falls in
    // column 1 of row 11, at (-2.4, 0.55).
    float x = -3.2f + 0.8f * static_cast<float>(i % 9);
    float y = -5.5f + 0.55f * static_cast<float>(i / 9);
    e.GetTransform().SetPosition({x, y, 0});
    e.GetTransform().SetLocalScale({0.7f, 0.7f, 1});
    auto& r = e.AddComponent<SpriteRenderer>();
    r.sprite = art.Sprite("bench_chip_" + std::to_string(i % 6));
    // Neighbours get different orders, so draw order differs from creation order and the sort has
    // work to do.
    r.sortingOrder = i % 3;
  }
  SoftwareBackend backend;
  auto& pipeline = RenderPipeline::Get();
  pipeline.RenderFrame(backend);  // uploads the textures once
  for (auto _ : state) {
    pipeline.RenderFrame(backend);
    benchmark::ClobberMemory();
  }
  state.counters["renderers"] = static_cast<double>(pipeline.LastStats().renderers);
}
BENCHMARK(BM_SoftwareFrame200Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
