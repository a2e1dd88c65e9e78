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

UiSystem::PassEntry UiSystem::ReadPassEntry(Canvas& canvas) {
  PassEntry e;
  e.canvas = &canvas;
  e.root = canvas.IsRootCanvas();
  const Entity& entity = canvas.GetEntity();
  e.scaler = UiKind::Find<CanvasScaler>(entity, UiKind::CANVAS_SCALER);
  e.scaled = e.scaler ? UiKind::Find<Canvas>(entity, UiKind::CANVAS) : nullptr;
  e.rect = entity.GetRectTransform();
  // Asked of roots only: most have no layout group, and the pass then need not ask the layout.
  e.layout = e.root && e.rect && LayoutGroup::AnyGroupIn(*e.rect);
  return e;
}

bool UiSystem::PassEntriesStand() const {
  return passValid_ && passRegistrations_ == registrations_ && passStructure_ == TreeChanges::interfaceStructure &&
         passDeaths_ == ObjectDeaths();
}

void UiSystem::UpdateEntry(const PassEntry& e) {
  // UpdateCanvas without its look-ups.
  if (e.scaler && e.scaler->IsEnabled()) e.scaler->ApplyTo(e.scaled);
  e.canvas->PlaceKnownRoot(e.rect);
  if (e.layout) LayoutGroup::RunLayout(*e.rect);
}

void UiSystem::UpdateCanvases() {
  // Most frames no canvas comes, goes or changes its place in the tree, so what the pass looks up
  // on each canvas is kept with the list. The entries are taken out while in use, so a canvas
  // update that updates the canvases again looks them up for itself; an update that changes the
  // structure sends the rest of this pass back to looking each canvas up as it stands.
  std::vector<PassEntry> entries;
  entries.swap(pass_);
  bool keep = PassEntriesStand();
  passValid_ = false;
  std::uint64_t registrations = passRegistrations_, structure = passStructure_, deaths = passDeaths_;
  if (!keep) {
    entries.clear();
    keep = true;
    for (Canvas* c : EnabledCanvases()) {
      entries.push_back(ReadPassEntry(*c));
      keep = keep && c->GetTransform().IsRect();
    }
    registrations = registrations_;
    structure = TreeChanges::interfaceStructure;
    deaths = ObjectDeaths();
  }
#ifndef NDEBUG
  {
    // The kept list is proved by a fresh read in debug and sanitizer builds.
    std::vector<Canvas*> fresh;
    ReadCanvases(fresh);
    bool same = fresh.size() == entries.size();
    for (std::size_t i = 0; same && i < fresh.size(); ++i) same = fresh[i] == entries[i].canvas;
    if (!same) {
      LogError("the interface's update pass kept a list of canvases that a fresh read contradicts");
      std::abort();
    }
  }
#endif
  for (const PassEntry& e : entries) {
    if (keep && registrations_ == registrations && TreeChanges::interfaceStructure == structure &&
        ObjectDeaths() == deaths) {
#ifndef NDEBUG
      // Each kept entry is proved by a fresh look-up in debug and sanitizer builds.
      if (!(ReadPassEntry(*e.canvas) == e)) {
        LogError("the interface's update pass kept a look-up on a canvas that a fresh one contradicts");
        std::abort();
      }
#endif
      if (e.root) UpdateEntry(e);
    } else if (e.canvas->IsRootCanvas()) {
      UpdateCanvas(*e.canvas);
    }
  }
  pass_.swap(entries);
  passValid_ = keep;
  passRegistrations_ = registrations;
  passStructure_ = structure;
  passDeaths_ = deaths;
}

void UiSystem::EnsureUpdated() {
  Runtime* rt = Runtime::Installed();
  int frame = rt ? rt->FramesRun() : 0;
  if (updatedFrame_ == frame) return;
  updatedFrame_ = frame;
  UpdateCanvases();
}

}  // namespace engine
