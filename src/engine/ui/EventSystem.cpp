#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/ObjectDeaths.h"
#include "engine/core/TreeChanges.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Sort key of a canvas entry for hit testing: larger is nearer the viewer.
struct EntryOrder {
  Canvas* canvas;
  bool overlay;
  float cameraDepth;
  int layerOrder;
  int order;
  std::uint64_t serial;
};

bool Above(const EntryOrder& a, const EntryOrder& b) {
  if (a.overlay != b.overlay) return a.overlay;
  if (!a.overlay && a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
  if (a.layerOrder != b.layerOrder) return a.layerOrder > b.layerOrder;
  if (a.order != b.order) return a.order > b.order;
  return a.serial > b.serial;
}

}  // namespace

EventSystem::EventSystem() {
  if (Runtime* rt = Runtime::Installed()) {
    rt->AddHook(Phase::Platform, []() { Input::EnsureFrame(); });
    rt->AddHook(Phase::Events, [this]() { Process(); });
  }
  for (int b = 0; b < POINTER_BUTTONS; ++b) pointers_[static_cast<size_t>(b)].button = b;
}

EventSystem& EventSystem::Get() { return Runtime::Current().Service<EventSystem>(); }

void EventSystem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  if (!enabled) ReleaseAll();
  enabled_ = enabled;
}

bool EventSystem::Wants(const Component& c, EventTriggerType type) {
  auto* filter = ObjectCast<const IEventFilter>(&c);
  return !filter || filter->WantsEvent(type);
}

std::vector<UiHit> EventSystem::HitTestAll(Vec2 screenPoint) const { return HitTest(screenPoint, false); }

std::vector<UiHit> EventSystem::HitTest(Vec2 screenPoint, bool topOnly, HitReach* reach, KeptLists* kept) const {
  std::vector<UiHit> hits;
  UiSystem* ui = UiSystem::Get();
  if (!ui) return hits;
  std::vector<Canvas*> sorted;
  if (!kept || !kept->valid) {
    std::vector<EntryOrder> entries;
    for (Canvas* c : ui->Canvases()) {
      if (!c->IsSortEntry()) continue;
      const Camera* cam = c->ViewCamera();
      bool overlay = c->EffectiveMode() == CanvasRenderMode::ScreenSpaceOverlay;
      entries.push_back(
          {c, overlay, cam ? cam->depth : 0.0f, SortingLayers::Order(c->sortingLayer), c->sortingOrder, c->Serial()});
    }
    std::stable_sort(entries.begin(), entries.end(), Above);
    for (const auto& entry : entries) sorted.push_back(entry.canvas);
    if (kept) {
      kept->valid = true;
      kept->mark.Take();
      kept->deaths = ObjectDeaths();
      kept->entries = sorted;
      kept->items.resize(sorted.size());
      kept->collected.assign(sorted.size(), 0);
    }
  }
  const std::vector<Canvas*>& order = kept ? kept->entries : sorted;
  std::vector<CanvasDrawItem> own;
  for (std::size_t e = 0; e < order.size(); ++e) {
    Canvas* canvas = order[e];
    std::vector<CanvasDrawItem>& items = kept ? kept->items[e] : own;
    if (!kept || !kept->collected[e]) {
      canvas->CollectDrawList(items);
      if (kept) kept->collected[e] = 1;
    }
    Vec3 world = canvas->ScreenToWorld(screenPoint);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      Graphic* g = it->graphic;
      if (reach && !g->raycastTarget && it->blocksRaycasts) reach->watched.push_back(g);
      if (!g->raycastTarget || !it->blocksRaycasts) continue;
      if (reach) {
        for (const Transform* t = &g->GetTransform(); t; t = t->Parent()) reach->transforms.push_back(t);
      }
      if (it->clipped && !it->clip.Contains(screenPoint)) continue;
      Vec2 local = it->localToWorld.Inverse().MultiplyPoint(world).XY();
      if (!g->HitTestLocal(local)) continue;
      hits.push_back({&g->GetEntity(), g, canvas});
      if (reach && hits.size() == 1) reach->watched.push_back(g);
      // Entries go topmost first and a canvas's items last drawn first, so the first hit is the
      // top one: the canvases below need no walk.
      if (topOnly) return hits;
    }
  }
  return hits;
}

Entity* EventSystem::HitTestTop(Vec2 screenPoint) const {
  auto hits = HitTest(screenPoint, true);
  return hits.empty() ? nullptr : hits.front().entity;
}

EventSystem::CanvasInputs EventSystem::ReadCanvasInputs(const Canvas& c) {
  CanvasInputs in;
  in.canvas = &c;
  in.overrideSorting = c.overrideSorting;
  const Canvas* root = c.RootCanvas();
  const Camera* cam = root->renderMode == CanvasRenderMode::ScreenSpaceOverlay ? nullptr : root->worldCamera.Get();
  in.overlay = cam == nullptr && root->renderMode != CanvasRenderMode::WorldSpace;
  in.layerOrder = SortingLayers::Order(c.sortingLayer);
  in.order = c.sortingOrder;
  in.planeDistance = root->planeDistance;
  if (cam != nullptr) {
    in.camera = cam;
    in.depth = cam->depth;
    in.camera3d = cam->ReadViewNumbers();
  }
  return in;
}

inline bool EventSystem::CanvasInputsUnchanged(const Canvas& c, const CanvasInputs& was) {
  // ReadCanvasInputs compared as it reads, without building the record (every canvas, every frame).
  const Canvas* root = c.RootCanvas();
  const Camera* cam = root->renderMode == CanvasRenderMode::ScreenSpaceOverlay ? nullptr : root->worldCamera.Get();
  if (was.canvas != &c || was.overrideSorting != c.overrideSorting || was.camera != cam ||
      was.overlay != (cam == nullptr && root->renderMode != CanvasRenderMode::WorldSpace) ||
      was.order != c.sortingOrder || was.planeDistance != root->planeDistance ||
      was.layerOrder != SortingLayers::Order(c.sortingLayer)) {
    return false;
  }
  // Without a camera a reading leaves the camera's numbers at zero, so the pointers say it all.
  if (cam == nullptr) return true;
  return was.depth == cam->depth && cam->ViewNumbersAre(was.camera3d);
}

UiSystem* EventSystem::Ui() {
  const Runtime* rt = Runtime::Installed();
  if (rt != uiRuntime_) {
    uiRuntime_ = rt;
    ui_ = UiSystem::Get();
  }
#ifndef NDEBUG
  // The kept service is proved by a fresh look-up in debug and sanitizer builds.
  if (ui_ != UiSystem::Get()) {
    LogError("the event system kept an interface service that a fresh look-up contradicts");
    std::abort();
  }
#endif
  return ui_;
}

void EventSystem::ReadHitInputs(Vec2 point, HitInputs& out) {
  out.deaths = ObjectDeaths();
  out.point = point;
  out.screenWidth = Screen::Width();
  out.screenHeight = Screen::Height();
  out.canvases.clear();
  if (UiSystem* ui = Ui()) {
    for (Canvas* c : ui->EnabledCanvases()) out.canvases.push_back(ReadCanvasInputs(*c));
  }
  const std::vector<const Graphic*>& watched = hitReach_.watched;
  out.raycastTargets.resize(watched.size());
  for (std::size_t i = 0; i < watched.size(); ++i) out.raycastTargets[i] = watched[i]->raycastTarget;
  out.groupFlags.resize(2 * CanvasGroup::LiveCount());
  for (std::size_t i = 0; i < CanvasGroup::LiveCount(); ++i) {
    const CanvasGroup& g = CanvasGroup::LiveAt(i);
    out.groupFlags[2 * i] = g.blocksRaycasts;
    out.groupFlags[2 * i + 1] = g.ignoreParentGroups;
  }
}

bool EventSystem::HitInputsUnchanged(Vec2 point) {
  // What ReadHitInputs would read, compared as it is read: most frames it is all the same, and
  // the first difference ends the look.
  const HitInputs& was = hitInputs_;
  if (was.deaths != ObjectDeaths() || !(was.point == point) || was.screenWidth != Screen::Width() ||
      was.screenHeight != Screen::Height()) {
    return false;
  }
  static const std::vector<Canvas*> none;
  UiSystem* ui = Ui();
  const std::vector<Canvas*>& canvases = ui ? ui->EnabledCanvases() : none;
  if (canvases.size() != was.canvases.size()) return false;
  for (std::size_t i = 0; i < canvases.size(); ++i) {
    if (!CanvasInputsUnchanged(*canvases[i], was.canvases[i])) return false;
  }
  const std::vector<const Graphic*>& watched = hitReach_.watched;
  const std::size_t n = watched.size();
  if (was.raycastTargets.size() != n) return false;
  // The flags that read off come first (the graphics looked at above the topmost hit, which was
  // on): those are gathered four at a time and looked at once, as a branch for each cost more than
  // the look itself; the rest are compared one by one.
  const Graphic* const* graphics = watched.data();
  const std::size_t offRun = hitOffRun_;
  unsigned on = 0;
  std::size_t i = 0;
  for (; i + 4 <= offRun; i += 4) {
    on |= static_cast<unsigned>(graphics[i]->raycastTarget) | static_cast<unsigned>(graphics[i + 1]->raycastTarget) |
          static_cast<unsigned>(graphics[i + 2]->raycastTarget) | static_cast<unsigned>(graphics[i + 3]->raycastTarget);
  }
  for (; i < offRun; ++i) on |= static_cast<unsigned>(graphics[i]->raycastTarget);
  if (on != 0) return false;
  for (; i < n; ++i) {
    if (was.raycastTargets[i] != static_cast<std::uint8_t>(graphics[i]->raycastTarget)) return false;
  }
  const std::size_t groups = CanvasGroup::LiveCount();
  if (was.groupFlags.size() != 2 * groups) return false;
  for (std::size_t k = 0; k < groups; ++k) {
    const CanvasGroup& g = CanvasGroup::LiveAt(k);
    if (was.groupFlags[2 * k] != static_cast<std::uint8_t>(g.blocksRaycasts) ||
        was.groupFlags[2 * k + 1] != static_cast<std::uint8_t>(g.ignoreParentGroups)) {
      return false;
    }
  }
#ifndef NDEBUG
  // The in-place look is proved by a full read in debug and sanitizer builds.
  ReadHitInputs(point, hitRead_);
  if (!(hitRead_ == hitInputs_)) {
    LogError("the pointer's hit inputs compared unchanged in place but a full read differs");
    std::abort();
  }
#endif
  return true;
}

bool EventSystem::DropMovedLists(KeptLists& kept) {
  // An entry's list reads the transforms of its tree and of those above it. A moved transform
  // above an entry reaches all of its list; one inside its tree reaches only the items of its own
  // subtree, which are walked again where they sit (a panel sliding in the head-up display leaves
  // the rest of the display's list as it was).
  thread_local std::vector<std::pair<std::size_t, const Transform*>> inside;
  inside.clear();
  const bool logged = kept.mark.Since([&kept](const Transform* moved) {
    for (std::size_t e = 0; e < kept.entries.size(); ++e) {
      if (!kept.collected[e]) continue;
      const Transform* root = &kept.entries[e]->GetTransform();
      bool reached = false;
      for (const Transform* t = root->Parent(); t && !reached; t = t->Parent()) reached = t == moved;
      if (reached) {
        kept.collected[e] = 0;
        continue;
      }
      for (const Transform* t = moved; t && !reached; t = t->Parent()) reached = t == root;
      const std::pair<std::size_t, const Transform*> at{e, moved};
      if (reached && std::find(inside.begin(), inside.end(), at) == inside.end()) inside.push_back(at);
    }
    return true;
  });
  if (!logged) return false;
  for (const auto& [e, moved] : inside) {
    // A subtree inside another moved one of the same entry is walked with it (a popup's view and
    // its background sliding in together).
    const bool withParent = std::any_of(inside.begin(), inside.end(), [e = e, moved = moved](const auto& other) {
      return other.first == e && other.second != moved && moved->IsChildOf(other.second);
    });
    if (withParent || !kept.collected[e]) continue;
    if (!kept.entries[e]->RefreshDrawList(kept.items[e], *moved)) kept.collected[e] = 0;
  }
#ifndef NDEBUG
  // Each list that stands is proved by a fresh walk in debug and sanitizer builds: the same
  // graphics with the same matrices, hit flags and clips (the fades are not kept: no hit test
  // reads them).
  for (std::size_t e = 0; e < kept.entries.size(); ++e) {
    if (!kept.collected[e]) continue;
    std::vector<CanvasDrawItem> fresh;
    kept.entries[e]->CollectDrawList(fresh);
    const std::vector<CanvasDrawItem>& was = kept.items[e];
    bool same = fresh.size() == was.size();
    for (std::size_t i = 0; same && i < fresh.size(); ++i) {
      const CanvasDrawItem &a = fresh[i], &b = was[i];
      same = a.graphic == b.graphic && std::memcmp(a.localToWorld.m, b.localToWorld.m, sizeof a.localToWorld.m) == 0 &&
             a.blocksRaycasts == b.blocksRaycasts && a.clipped == b.clipped &&
             (!a.clipped || std::memcmp(&a.clip, &b.clip, sizeof a.clip) == 0);
    }
    if (!same) {
      LogError("the pointer's kept draw list differs from a fresh walk after the moves since: a change went unseen");
      std::abort();
    }
  }
#endif
  return true;
}

Entity* EventSystem::TopUnderPointer(Vec2 point) {
  // The tree walk of a full test costs more than the rest of an idle frame; most frames change
  // nothing it reads (the board's chips are no interface elements, a score gauge filling holds
  // nothing hit-testable), so the last answer stands.
  const bool topGone = lastHadTop_ && !lastTop_.Get();
  // A death may have freed a graphic the last test looked at: test again before reading it.
  bool reuse = hitKnown_ && !topGone && hitInputs_.deaths == ObjectDeaths();
  if (reuse) reuse = HitInputsUnchanged(point);
  if (reuse && !hitMark_.Quiet()) {
    reuse = hitMark_.Since([this](const Transform* moved) {
      return !std::binary_search(hitReach_.transforms.begin(), hitReach_.transforms.end(), moved);
    });
    if (reuse) ++reachSkips_;
  }
  if (reuse) {
    hitMark_.Take();
    Entity* top = lastTop_.Get();
#ifndef NDEBUG
    // A reused answer is proved right by a full test in debug and sanitizer builds.
    if (HitTestTop(point) != top) {
      LogError("the pointer's hit test reused an answer that a full test contradicts: a change went unseen");
      std::abort();
    }
#endif
    return top;
  }
  // Only the pointer and some transforms moved since the kept lists were taken: the walk of the
  // canvases none of those moves reach is not needed again (checked before the mark is taken).
  bool keepLists = keptLists_.valid && hitKnown_ && !topGone && keptLists_.deaths == ObjectDeaths() &&
                   hitInputs_.deaths == ObjectDeaths() && HitInputsUnchanged(hitInputs_.point);
  if (keepLists && !keptLists_.mark.Quiet()) keepLists = DropMovedLists(keptLists_);
  if (!keepLists) keptLists_.valid = false;
  hitKnown_ = true;
  ++pointerHitTests_;
  hitMark_.Take();
  hitReach_.transforms.clear();
  hitReach_.watched.clear();
  auto hits = HitTest(point, true, &hitReach_, &keptLists_);
#ifndef NDEBUG
  if (keepLists) {
    // A test from kept lists is proved by one walking every canvas again in debug and sanitizer
    // builds: the same answer and the same reach.
    HitReach fresh;
    auto full = HitTest(point, true, &fresh);
    const bool sameTop = full.empty() == hits.empty() && (full.empty() || full.front().graphic == hits.front().graphic);
    if (!sameTop || fresh.transforms != hitReach_.transforms || fresh.watched != hitReach_.watched) {
      LogError("the pointer's hit test from kept draw lists differs from a full walk: a change went unseen");
      std::abort();
    }
  }
#endif
  keptLists_.mark.Take();
  auto& reach = hitReach_.transforms;
  std::sort(reach.begin(), reach.end());
  reach.erase(std::unique(reach.begin(), reach.end()), reach.end());
  ReadHitInputs(point, hitInputs_);
  const std::vector<std::uint8_t>& flags = hitInputs_.raycastTargets;
  hitOffRun_ = static_cast<std::size_t>(std::find(flags.begin(), flags.end(), std::uint8_t{1}) - flags.begin());
  Entity* top = hits.empty() ? nullptr : hits.front().entity;
  lastTop_ = top ? Ref<Entity>(top) : Ref<Entity>();
  lastHadTop_ = top != nullptr;
  return top;
}

bool EventSystem::IsPointerOverUI() const { return HitTestTop(Input::PointerPosition()) != nullptr; }

void EventSystem::SetSelected(Entity* entity) {
  Entity* old = selected_.Get();
  if (old == entity) return;
  selected_ = entity ? Ref<Entity>(entity) : Ref<Entity>();
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(entity, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process() {
  if (!enabled_) return;
  Vec2 pos = Input::PointerPosition();
  Entity* top = TopUnderPointer(pos);
  Ref<Entity> topRef(top);
  for (int b = 0; b < POINTER_BUTTONS; ++b) {
    PointerEventData& d = pointers_[static_cast<size_t>(b)];
    d.delta = hadPosition_ ? pos - d.position : Vec2{};
    d.position = pos;
    d.pointerCurrent = topRef;
  }
  hadPosition_ = true;
  UpdateHover(topRef.Get(), pointers_[0]);
  for (int b = 0; b < POINTER_BUTTONS; ++b) {
    PointerEventData& d = pointers_[static_cast<size_t>(b)];
    if (Input::ButtonDown(b)) Press(d, topRef.Get());
    Move(d);
    if (Input::ButtonUp(b)) Release(d, topRef.Get());
  }
  Vec2 wheel = Input::Wheel();
  if (wheel.SqrLength() > 0) {
    PointerEventData& d = pointers_[0];
    d.scrollDelta = wheel;
    Entity* handler = HandlerEntity<IScrollHandler>(topRef.Get());
    Execute<IScrollHandler>(handler, [&d](IScrollHandler& h) { h.OnScroll(d); });
    d.scrollDelta = {};
  }
}

void EventSystem::UpdateHover(Entity* target, PointerEventData& data) {
  if (target == data.pointerEnter.Get() && target) return;
  std::vector<Ref<Entity>> chain;
  for (Entity* e = target; e; e = e->Parent()) chain.emplace_back(e);
  auto inChain = [](const std::vector<Ref<Entity>>& list, const Entity* e) {
    return std::any_of(list.begin(), list.end(), [e](const Ref<Entity>& r) { return r.Get() == e; });
  };
  auto old = std::move(hovered_);
  hovered_ = chain;
  data.pointerEnter = target ? Ref<Entity>(target) : Ref<Entity>();
  for (const auto& r : old) {
    Entity* e = r.Get();
    if (!e) continue;
    if (inChain(chain, e)) break;
    Execute<IPointerExitHandler>(e, [&data](IPointerExitHandler& h) { h.OnPointerExit(data); });
  }
  for (const auto& r : chain) {
    Entity* e = r.Get();
    if (!e || inChain(old, e)) break;
    Execute<IPointerEnterHandler>(e, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

void EventSystem::Press(PointerEventData& d, Entity* target) {
  size_t b = static_cast<size_t>(d.button);
  if (pressed_[b]) Release(d, target);
  pressed_[b] = true;
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.rawPointerPress = target ? Ref<Entity>(target) : Ref<Entity>();

  if (d.button == 0) {
    Entity* selectable = HandlerEntity<ISelectHandler>(target);
    if (selectable != selected_.Get()) SetSelected(selectable);
  }

  // The down handler and the click handler may differ (a click-only trigger on a button's icon):
  // the first gets down and up, the second the click.
  Entity* clickable = HandlerEntity<IPointerClickHandler>(target);
  Entity* pressed = HandlerEntity<IPointerDownHandler>(target);
  if (pressed)
    Execute<IPointerDownHandler>(pressed, [&d](IPointerDownHandler& h) { h.OnPointerDown(d); });
  else
    pressed = clickable;
  float now = Time::UnscaledElapsed();
  Ref<Entity>& last = clickTarget_[b];
  if (clickable && last.Get() == clickable && now - d.clickTime < MULTI_CLICK_SECONDS) {
    d.clickCount++;
  } else {
    d.clickCount = 1;
  }
  d.clickTime = now;
  last = clickable ? Ref<Entity>(clickable) : Ref<Entity>();
  d.pointerPress = pressed ? Ref<Entity>(pressed) : Ref<Entity>();

  Entity* drag = HandlerEntity<IDragHandler>(target);
  d.pointerDrag = drag ? Ref<Entity>(drag) : Ref<Entity>();
  if (drag) {
    Execute<IInitializePotentialDragHandler>(
        drag, [&d](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
  }
}

void EventSystem::Move(PointerEventData& d) {
  if (!pressed_[static_cast<size_t>(d.button)]) return;
  if (d.delta.SqrLength() <= 0) return;
  Entity* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging) {
    float moved = (d.position - d.pressPosition).SqrLength();
    if (d.useDragThreshold && moved < DRAG_THRESHOLD_PX * DRAG_THRESHOLD_PX) return;
    Execute<IBeginDragHandler>(drag, [&d](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
    d.eligibleForClick = false;
    Entity* pressed = d.pointerPress.Get();
    if (pressed && pressed != drag) {
      Execute<IPointerUpHandler>(pressed, [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.pointerPress = {};
      d.rawPointerPress = {};
    }
  }
  drag = d.pointerDrag.Get();
  Execute<IDragHandler>(drag, [&d](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerEventData& d, Entity* target) {
  size_t b = static_cast<size_t>(d.button);
  if (!pressed_[b]) return;
  pressed_[b] = false;
  Entity* pressed = d.pointerPress.Get();
  Execute<IPointerUpHandler>(pressed, [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
  Entity* clickable = clickTarget_[b].Get();
  if (clickable && clickable == HandlerEntity<IPointerClickHandler>(target) && d.eligibleForClick) {
    Execute<IPointerClickHandler>(clickable, [&d](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  Entity* drag = d.pointerDrag.Get();
  if (drag && d.dragging) Execute<IEndDragHandler>(drag, [&d](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.pointerPress = {};
  d.rawPointerPress = {};
  d.pointerDrag = {};
  d.dragging = false;
  d.eligibleForClick = false;
}

void EventSystem::ReleaseAll() {
  for (int b = 0; b < POINTER_BUTTONS; ++b) {
    PointerEventData& d = pointers_[static_cast<size_t>(b)];
    if (!pressed_[static_cast<size_t>(b)]) continue;
    d.eligibleForClick = false;
    Release(d, nullptr);
  }
  UpdateHover(nullptr, pointers_[0]);
}

}  // namespace engine
