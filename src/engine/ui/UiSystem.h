#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Canvas;
class CanvasScaler;
class RectTransform;

// Per-runtime bookkeeping of the interface: the enabled canvases, and the render-phase pass that
// scales, places and lays them out before anything draws them.
class UiSystem {
 public:
  UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // nullptr when no Runtime is running.
  static UiSystem* Get();

  void Register(Canvas& canvas);
  void Unregister(const Canvas& canvas);
  // Enabled canvases on active entities, in the order they were enabled.
  std::vector<Canvas*> Canvases() const;
  // The same into `out` (cleared first), for per-frame readers that keep their buffer.
  void Canvases(std::vector<Canvas*>& out) const;
  // The same without a copy, for readers that neither keep it nor change the interface while
  // they walk it (the next call may change it).
  const std::vector<Canvas*>& EnabledCanvases() const;

  // Scalers, root placement and layout of every root canvas, now.
  void UpdateCanvases();
  // The same at most once per frame (the render hook, and the first canvas to draw).
  void EnsureUpdated();
  // The next EnsureUpdated runs again (a canvas was enabled after this frame's pass).
  void MarkDirty() { updatedFrame_ = -1; }
  static void UpdateCanvas(Canvas& root);

 private:
  std::vector<Ref<Canvas>> canvases_;
  int updatedFrame_ = -1;
  // Moves whenever a canvas is registered or unregistered.
  std::uint64_t registrations_ = 0;
  // The last answer of Canvases() and what it was read under: while no canvas is (un)registered or
  // dies and the interface's structure stands, no canvas's active-and-enabled state has changed,
  // as long as every canvas sits on a rect transform (only those move the structure counter).
  mutable bool keptValid_ = false;
  mutable std::uint64_t keptRegistrations_ = 0, keptStructure_ = 0, keptDeaths_ = 0;
  mutable std::vector<Canvas*> kept_;
  void ReadCanvases(std::vector<Canvas*>& out) const;
  // What the update pass looks up on each enabled canvas (in the order of Canvases()): whether it
  // is a root, the scaler on its entity and the canvas that scaler would find there, its rect
  // transform and whether a layout group is under it. All of it changes only with the interface's
  // structure, a (un)registration or a death, as long as every canvas sits on a rect transform
  // (the same conditions as the list).
  struct PassEntry {
    Canvas* canvas = nullptr;
    bool root = false;
    CanvasScaler* scaler = nullptr;
    Canvas* scaled = nullptr;
    RectTransform* rect = nullptr;
    bool layout = false;
    bool operator==(const PassEntry&) const = default;
  };
  static PassEntry ReadPassEntry(Canvas& canvas);
  bool PassEntriesStand() const;
  static void UpdateEntry(const PassEntry& e);
  std::vector<PassEntry> pass_;
  bool passValid_ = false;
  std::uint64_t passRegistrations_ = 0, passStructure_ = 0, passDeaths_ = 0;
};

}  // namespace engine
