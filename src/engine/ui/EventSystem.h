#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectCast.h"
#include "engine/core/TreeChanges.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class Runtime;
class UiSystem;

// One graphic under a screen point.
struct UiHit {
  Entity* entity = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

// Turns the frame's pointer input into interface events (per runtime; runs in the events phase).
// The topmost hit graphic decides where an event goes; the handler is the nearest
// ancestor-or-self with an active, enabled component implementing the event's interface.
class EventSystem {
 public:
  static constexpr float DRAG_THRESHOLD_PX = 10;
  // Presses on the same handler closer together than this count up clickCount.
  static constexpr float MULTI_CLICK_SECONDS = 0.3f;
  static constexpr int POINTER_BUTTONS = 3;

  EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The current runtime's event system (created on first use; every canvas asks for it).
  static EventSystem& Get();

  // While off, no events are sent; turning off releases presses and hovers first.
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return enabled_; }

  // Hit graphics under a screen point, topmost first: overlay canvases by sorting order (highest
  // first), then camera canvases (deepest camera first); in a canvas, the last drawn first.
  // Graphics that are not hit-testable, under a group that does not block hits, or clipped out
  // by a RectMask are skipped.
  std::vector<UiHit> HitTestAll(Vec2 screenPoint) const;
  Entity* HitTestTop(Vec2 screenPoint) const;
  // Full hit tests run by the events phase; a frame in which nothing the test reads has changed
  // reuses the last answer and runs none.
  std::uint64_t PointerHitTests() const { return pointerHitTests_; }
  // Frames whose interface changes all lay outside what the last full test depends on.
  std::uint64_t PointerHitReachSkips() const { return reachSkips_; }
  bool IsPointerOverUI() const;

  Entity* CurrentSelected() const { return selected_.Get(); }
  // Sends deselect to the old selection and select to the new one.
  void SetSelected(Entity* entity);

  // The state of one pointer button (0 left / first touch, 1 right, 2 middle).
  const PointerEventData& Pointer(int button) const { return pointers_[static_cast<size_t>(button)]; }

  template <class T>
  static T* GetHandler(Entity& entity) {
    Component* c = HandlerComponent<T>(entity);
    return c ? ObjectCast<T>(c) : nullptr;
  }
  // The entity holding GetHandler's answer.
  template <class T>
  static Entity* HandlerEntity(Entity* start) {
    if (!start) return nullptr;
    Component* c = HandlerComponent<T>(*start);
    return c ? &c->GetEntity() : nullptr;
  }
  // Calls `call` on every handler of T on the entity itself (not its parents). A handler that
  // throws is logged; the frame goes on. False when none handled it.
  template <class T, class F>
  static bool Execute(Entity* entity, F&& call) {
    if (!entity || !entity->IsActiveInTree()) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : entity->Components()) {
      if (ObjectCast<T>(c.get()) && Wants(*c, T::TYPE)) targets.emplace_back(c.get());
    }
    for (const auto& ref : targets) {
      Component* c = ref.Get();
      if (!c || !c->IsActiveAndEnabled()) continue;
      try {
        call(*ObjectCast<T>(c));
      } catch (const std::exception& e) {
        LogError("an interface event handler on " + entity->GetTransform().Path() + " threw: " + e.what());
      } catch (...) {
        LogError("an interface event handler on " + entity->GetTransform().Path() + " threw");
      }
    }
    return !targets.empty();
  }

  // One frame of pointer processing (the events-phase hook).
  void Process();

 private:
  // The component of GetHandler's answer. Casts go through the kept table: a press asks every
  // component up the tree for several interfaces.
  template <class T>
  static Component* HandlerComponent(Entity& entity) {
    for (Entity* e = &entity; e; e = e->Parent()) {
      if (!e->IsActiveInTree()) continue;
      for (const auto& c : e->Components()) {
        if (ObjectCast<T>(c.get()) && c->IsEnabled() && Wants(*c, T::TYPE)) return c.get();
      }
    }
    return nullptr;
  }
  static bool Wants(const Component& c, EventTriggerType type);
  // Every hit, topmost first; or only the topmost. With `reach`, the transforms whose change could
  // change the answer are added to it: every hit-testable graphic looked at up to the topmost hit
  // (those below it cannot come above it unless it moves), with its parents. `watched` gets the
  // graphics looked at whose raycastTarget can change the answer: one that was off where its
  // groups let it be hit (turned on, it may be hit above the last answer), and the topmost hit
  // itself; one that was on and not hit stays not hit when turned off, and below the topmost hit
  // nothing that becomes hit-testable changes the answer.
  struct HitReach {
    std::vector<const Transform*> transforms;
    std::vector<const Graphic*> watched;
  };
  // The canvas entries of a full test, topmost first, and the draw list of each looked at so far.
  // A test at another point reuses them while the interface's structure, the deaths and everything
  // else the test reads stand as they were when they were taken (a drag over the board moves only
  // the pointer); the entries are walked in the same order and each list is what a walk would
  // give. A move of a transform in an entry's tree or above it drops that entry's list only (a
  // popup sliding in leaves the head-up display's list as it was); `mark` is where the lists were
  // last known to stand.
  struct KeptLists {
    bool valid = false;
    MoveLogMark mark;
    std::uint64_t deaths = 0;
    std::vector<Canvas*> entries;
    std::vector<std::vector<CanvasDrawItem>> items;
    std::vector<std::uint8_t> collected;
  };
  std::vector<UiHit> HitTest(Vec2 screenPoint, bool topOnly, HitReach* reach = nullptr,
                             KeptLists* kept = nullptr) const;
  // Drops the kept lists of the entries that the moves since their mark reach; false when the
  // changes since are not all logged moves (then no list stands).
  static bool DropMovedLists(KeptLists& kept);
  // What the topmost hit depends on beyond the tree's counters: the point, the screen, each
  // canvas's sorting and view, the hit flags of the watched graphics and those of every group.
  struct CanvasInputs {
    const Canvas* canvas = nullptr;
    bool overrideSorting = false;
    bool overlay = false;
    int layerOrder = 0, order = 0;
    float depth = 0, planeDistance = 0;
    // What the camera's world-to-screen mapping is made of (with the screen's size).
    const Camera* camera = nullptr;
    Camera::ViewNumbers camera3d{};
    bool operator==(const CanvasInputs&) const = default;
  };
  struct HitInputs {
    std::uint64_t deaths = 0;
    Vec2 point;
    int screenWidth = 0, screenHeight = 0;
    std::vector<CanvasInputs> canvases;
    std::vector<std::uint8_t> raycastTargets;
    std::vector<std::uint8_t> groupFlags;
    bool operator==(const HitInputs&) const = default;
  };
  static CanvasInputs ReadCanvasInputs(const Canvas& canvas);
  // Whether ReadCanvasInputs(canvas) would read `was` (inlined into the per-frame look).
  [[gnu::always_inline]] static inline bool CanvasInputsUnchanged(const Canvas& canvas, const CanvasInputs& was);
  // Reads the flags of the graphics the last full test watched: call only while no object died.
  void ReadHitInputs(Vec2 point, HitInputs& out);
  // Whether ReadHitInputs would read what the last full test read (same call conditions).
  bool HitInputsUnchanged(Vec2 point);
  // HitTestTop(point), from the last answer when its inputs are unchanged.
  Entity* TopUnderPointer(Vec2 point);
  // The installed runtime's UiSystem, looked up once per runtime (the per-frame compares ask).
  UiSystem* Ui();
  void UpdateHover(Entity* target, PointerEventData& data);
  void Press(PointerEventData& data, Entity* target);
  void Move(PointerEventData& data);
  void Release(PointerEventData& data, Entity* target);
  void ReleaseAll();

  std::array<PointerEventData, POINTER_BUTTONS> pointers_;
  std::array<bool, POINTER_BUTTONS> pressed_{};
  // The click handler found at the press (kept after release for counting repeated clicks).
  std::array<Ref<Entity>, POINTER_BUTTONS> clickTarget_;
  std::vector<Ref<Entity>> hovered_;
  Ref<Entity> selected_;
  bool enabled_ = true;
  bool hadPosition_ = false;
  HitInputs hitInputs_, hitRead_;
  // How many of hitInputs_.raycastTargets, from the first, read off.
  std::size_t hitOffRun_ = 0;
  bool hitKnown_ = false;
  // The interface changes seen so far, and the transforms (sorted) whose move can change the last
  // full test's answer: a frame whose changes are all logged moves of other transforms keeps it.
  MoveLogMark hitMark_;
  HitReach hitReach_;
  KeptLists keptLists_;
  const Runtime* uiRuntime_ = nullptr;
  UiSystem* ui_ = nullptr;
  std::uint64_t reachSkips_ = 0;
  Ref<Entity> lastTop_;
  bool lastHadTop_ = false;
  std::uint64_t pointerHitTests_ = 0;
};

}  // namespace engine
