#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"

namespace engine::uitest {

// A backend that keeps every draw (with the clip in force) for assertions.
class CaptureBackend final : public RenderBackend {
 public:
  struct Draw {
    const Texture* texture;
    std::vector<Vertex> vertices;  // only the ones the indices use, in index order
    DrawTag tag;
    std::optional<RectInt> clip;
    Rect Bounds() const {
      Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
      for (const auto& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
      }
      return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
  };
  std::vector<Draw> draws;
  std::optional<RectInt> clip;

  void BeginFrame(int, int) override { draws.clear(); }
  void Clear(Color) override {}
  void SetViewport(RectInt) override {}
  void SetClip(std::optional<RectInt> c) override { clip = c; }
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices, BlendMode,
                     const DrawTag& tag) override {
    Draw d{texture, {}, tag, clip};
    for (int i : indices) d.vertices.push_back(vertices[static_cast<size_t>(i)]);
    draws.push_back(std::move(d));
  }
  void EndFrame() override {}
  bool ReadPixels(Image&) override { return false; }
  bool RecordsTags() const override { return true; }
  // Entity names of the draws, in order (the last path segment).
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& d : draws) out.push_back(d.tag.path.substr(d.tag.path.rfind('/') + 1));
    return out;
  }
};

// A runtime, scripted input and an overlay canvas of 720 x 1280 at scale 1, so canvas units are
// screen pixels.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    Screen::SetSize(720, 1280);
    Input::Reset();
    Input::SetSource(input);
    canvasEntity = &Entity::Create("Canvas", nullptr, true);
    canvas = &canvasEntity->AddComponent<Canvas>();
  }
  ~UiTest() override { Input::SetSource(nullptr); }

  RectTransform& Root() { return *canvasEntity->GetRectTransform(); }
  // A rectangle at (x, y) from its parent's bottom-left corner.
  Entity& Box(const std::string& name, Rect r, Transform* parent = nullptr) {
    Entity& e = Entity::Create(name, parent ? parent : &Root(), true);
    RectTransform& rt = *e.GetRectTransform();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(r.Size());
    rt.SetAnchoredPosition(r.Min());
    return e;
  }
  UiImage& ImageBox(const std::string& name, Rect r, Transform* parent = nullptr) {
    return Box(name, r, parent).AddComponent<UiImage>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Step();
  }
  // Draws every sort entry the way the pipeline would: overlay canvases by sorting order.
  void DrawOverlays(RenderBackend& backend) {
    RenderContext ctx;
    ctx.backend = &backend;
    ctx.screenWidth = Screen::Width();
    ctx.screenHeight = Screen::Height();
    std::vector<Canvas*> entries;
    for (const auto& r : Renderer::All()) {
      auto* c = dynamic_cast<Canvas*>(r.Get());
      if (c && c->IsActiveAndEnabled() && c->IsSortEntry() && c->IsOverlay()) entries.push_back(c);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : entries) c->Emit(ctx);
  }

  Runtime runtime;
  std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
  Entity* canvasEntity = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace engine::uitest
