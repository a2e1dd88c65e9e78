#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/ObjectDeaths.h"
#include "engine/core/Runtime.h"
#include "engine/core/TreeChanges.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiKind.h"

namespace engine {

UiSystem::UiSystem() {
  Runtime* rt = Runtime::Installed();
  if (!rt) return;
  // Layout must precede drawing: the pipeline's pre-render step when it draws this frame, the
  // render-phase hook otherwise (headless frames that draw nothing still lay out).
  RenderPipeline::Get().AddPreRender([this]() { EnsureUpdated(); });
  rt->AddHook(Phase::Render, [this]() { EnsureUpdated(); });
}

UiSystem* UiSystem::Get() {
  Runtime* rt = Runtime::Installed();
  return rt ? &rt->Service<UiSystem>() : nullptr;
}

void UiSystem::Register(Canvas& canvas) {
  for (const auto& c : canvases_) {
    if (c.Get() == &canvas) return;
  }
  canvases_.emplace_back(canvas);
  ++registrations_;
  MarkDirty();
}

void UiSystem::Unregister(const Canvas& canvas) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [&canvas](const Ref<Canvas>& c) {
                                   Canvas* p = c.Get();
                                   return !p || p == &canvas;
                                 }),
                  canvases_.end());
  ++registrations_;
}

std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> out;
  Canvases(out);
  return out;
}

void UiSystem::ReadCanvases(std::vector<Canvas*>& out) const {
  out.clear();
  for (const auto& c : canvases_) {
    Canvas* p = c.Get();
    if (p && p->IsActiveAndEnabled()) out.push_back(p);
  }
}

void UiSystem::Canvases(std::vector<Canvas*>& out) const { out = EnabledCanvases(); }

const std::vector<Canvas*>& UiSystem::EnabledCanvases() const {
  // Asked several times a frame (the pointer's hit test, the render pass), and most frames no
  // canvas comes, goes, or is switched on or off.
  const std::uint64_t structure = TreeChanges::interfaceStructure, deaths = ObjectDeaths();
  if (keptValid_ && keptRegistrations_ == registrations_ && keptStructure_ == structure && keptDeaths_ == deaths) {
#ifndef NDEBUG
    // The kept list is proved by a fresh read in debug and sanitizer builds.
    std::vector<Canvas*> fresh;
    ReadCanvases(fresh);
    if (fresh != kept_) {
      LogError("the interface kept a list of canvases that a fresh read contradicts: a change went unseen");
      std::abort();
    }
#endif
    return kept_;
  }
  ReadCanvases(kept_);
  keptValid_ = std::all_of(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) {
    const Canvas* p = c.Get();
    return !p || p->GetTransform().IsRect();
  });
  keptRegistrations_ = registrations_;
  keptStructure_ = structure;
  keptDeaths_ = deaths;
  return kept_;
}

void UiSystem::UpdateCanvas(Canvas& root) {
  // Every root, every frame: the kind kept on each component answers without a dynamic_cast.
  if (auto* scaler = UiKind::Find<CanvasScaler>(root.GetEntity(), UiKind::CANVAS_SCALER); scaler && scaler->IsEnabled()) {
    scaler->Apply();
  }
  root.PlaceRoot();
  if (RectTransform* rt = root.GetEntity().GetRectTransform()) LayoutGroup::RunLayout(*rt);
}

void UiSystem::UpdateCanvases() {
  // The list is kept between frames (no allocation per frame); taken out while in use, so a
  // canvas update that updates the canvases again gets a list of its own.
  std::vector<Canvas*> list;
  list.swap(updateList_);
  Canvases(list);
  for (Canvas* c : list) {
    if (c->IsRootCanvas()) UpdateCanvas(*c);
  }
  updateList_.swap(list);
}

void UiSystem::EnsureUpdated() {
  Runtime* rt = Runtime::Installed();
  int frame = rt ? rt->FramesRun() : 0;
  if (updatedFrame_ == frame) return;
  updatedFrame_ = frame;
  UpdateCanvases();
}

}  // namespace engine
