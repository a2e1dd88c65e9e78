#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiKind.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

bool ActiveCanvas(const Canvas* c) { return c && c->IsEnabled(); }

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct WalkState {
  Mat4 localToWorld;
  CanvasGroup::State group;
  bool clipped = false;
  Rect clip;
};

Rect ScreenRectOf(const Canvas& canvas, const RectTransform& rt, const Mat4& localToWorld) {
  Rect r = rt.LocalRect();
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  const Vec3 corners[4] = {{r.x, r.y, 0}, {r.x, r.YMax(), 0}, {r.XMax(), r.YMax(), 0}, {r.XMax(), r.y, 0}};
  for (const Vec3& c : corners) {
    Vec2 s = canvas.WorldToScreen(localToWorld.MultiplyPoint(c));
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ApplyEntity(const Canvas& canvas, const Entity& e, WalkState& st, bool withTransform) {
  if (withTransform) st.localToWorld = st.localToWorld * e.GetTransform().LocalMatrix();
  bool masked = false;
  for (const auto& c : e.Components()) {
    std::uint32_t kind = UiKind::Of(*c);
    if (kind & UiKind::CANVAS_GROUP) static_cast<const CanvasGroup*>(c.get())->Apply(st.group);
    if ((kind & UiKind::RECT_MASK) && c->IsEnabled()) masked = true;
  }
  if (masked) {
    if (const RectTransform* rt = e.GetRectTransform()) {
      Rect r = ScreenRectOf(canvas, *rt, st.localToWorld);
      st.clip = st.clipped ? Intersect(st.clip, r) : r;
      st.clipped = true;
    }
  }
}

void Walk(const Canvas& canvas, const Entity& e, WalkState st, bool isEntry, std::vector<CanvasDrawItem>& out) {
  if (!e.IsActiveInTree()) return;
  if (!isEntry) {
    auto* nested = UiKind::Find<Canvas>(e, UiKind::CANVAS);
    if (ActiveCanvas(nested) && nested->overrideSorting) return;
  }
  ApplyEntity(canvas, e, st, true);
  for (const auto& c : e.Components()) {
    if (!(UiKind::Of(*c) & UiKind::GRAPHIC) || !c->IsEnabled()) continue;
    auto* g = static_cast<Graphic*>(c.get());
    out.push_back({g, st.localToWorld, st.group.alpha, st.group.blocksRaycasts, st.clipped, st.clip});
  }
  const Transform& t = e.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) Walk(canvas, t.GetChild(i)->GetEntity(), st, false, out);
}

}  // namespace

void Canvas::SetScaleFactor(float scale) {
  scaleFactor_ = std::max(scale, 1e-4f);
  PlaceRoot();
}

Canvas* Canvas::LookUpRootCanvas() const {
  // The answer depends only on which canvases sit above and whether they are enabled: above a
  // rect transform every such change (a canvas added, removed, enabled or disabled, a reparent, a
  // destruction) moves the interface structure, so the answer stands while it stays. Several
  // passes ask every canvas this each frame, and the walk looks at every component above.
  if (!GetTransform().IsRect()) return FindRootCanvas();
  rootKept_ = FindRootCanvas();
  rootStructure_ = TreeChanges::interfaceStructure;
  return rootKept_;
}

#ifndef NDEBUG
void Canvas::VerifyKeptRoot() const {
  // A kept root is proved right by a fresh walk in debug and sanitizer builds.
  if (!GetTransform().IsRect() || FindRootCanvas() != rootKept_) {
    LogError("a canvas kept a root canvas that a fresh walk contradicts: a change went unseen");
    std::abort();
  }
}
#endif

Canvas* Canvas::FindRootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Entity* p = GetEntity().Parent(); p; p = p->Parent()) {
    auto* c = UiKind::Find<Canvas>(*p, UiKind::CANVAS);
    if (ActiveCanvas(c)) root = c;
  }
  return root;
}

bool Canvas::IsSortEntry() const { return overrideSorting || IsRootCanvas(); }

CanvasRenderMode Canvas::EffectiveMode() const {
  const Canvas* root = RootCanvas();
  if (root->renderMode == CanvasRenderMode::ScreenSpaceCamera && !root->worldCamera) {
    return CanvasRenderMode::ScreenSpaceOverlay;
  }
  return root->renderMode;
}

const Camera* Canvas::ViewCamera() const {
  if (EffectiveMode() == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
  return RootCanvas()->worldCamera.Get();
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
  const Camera* cam = ViewCamera();
  if (!cam) return {screen.x, screen.y, 0};
  return cam->ScreenToWorld({screen.x, screen.y, RootCanvas()->planeDistance});
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  const Camera* cam = ViewCamera();
  if (!cam) return world.XY();
  return cam->WorldToScreen(world).XY();
}

Vec2 Canvas::ScreenToLocal(const RectTransform& rt, Vec2 screen) {
  const Canvas* canvas = Graphic::FindCanvas(rt.GetEntity());
  Vec3 world = canvas ? canvas->ScreenToWorld(screen) : Vec3{screen.x, screen.y, 0};
  return rt.InverseTransformPoint(world).XY();
}

Rect Canvas::ScreenRect(const RectTransform& rt) {
  const Canvas* canvas = Graphic::FindCanvas(rt.GetEntity());
  Vec3 corners[4];
  rt.GetWorldCorners(corners);
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec3& c : corners) {
    Vec2 s = canvas ? canvas->WorldToScreen(c) : c.XY();
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Canvas::CollectDrawList(std::vector<CanvasDrawItem>& out) const {
  out.clear();
  const Entity& self = GetEntity();
  if (!self.IsActiveInTree()) return;
  // A nested entry still takes the fades, locks and clips of the tree above it.
  std::vector<const Entity*> above;
  for (const Entity* p = self.Parent(); p; p = p->Parent()) above.push_back(p);
  WalkState st;
  for (auto it = above.rbegin(); it != above.rend(); ++it) ApplyEntity(*this, **it, st, true);
  Walk(*this, self, st, true, out);
}

bool Canvas::RefreshDrawList(std::vector<CanvasDrawItem>& items, const Transform& moved) const {
  // The items of a subtree are a run of the list (the walk is depth first), and what the walk gives
  // for them depends only on the subtree and on the state its parent hands down, which is worked
  // out here the way the walk reaches it: the tree above the entry, the entry, the path below.
  const Entity& self = GetEntity();
  if (&moved == &self.GetTransform() || !self.IsActiveInTree()) return false;
  // Kept between calls: several panels may move in a frame, and none of this may allocate then.
  thread_local std::vector<const Entity*> below, above;
  thread_local std::vector<CanvasDrawItem> fresh;
  below.clear();
  above.clear();
  fresh.clear();
  for (const Entity* p = moved.GetEntity().Parent(); p != &self; p = p->Parent()) {
    if (p == nullptr) return false;
    below.push_back(p);
  }
  for (const Entity* p = self.Parent(); p; p = p->Parent()) above.push_back(p);
  WalkState st;
  for (auto it = above.rbegin(); it != above.rend(); ++it) ApplyEntity(*this, **it, st, true);
  ApplyEntity(*this, self, st, true);
  for (auto it = below.rbegin(); it != below.rend(); ++it) {
    const Entity& e = **it;
    // An inactive entity or a nested canvas drawing for itself hides the subtree from this list: it
    // holds none of its items, before the move or after.
    if (!e.IsActiveInTree()) return true;
    auto* nested = UiKind::Find<Canvas>(e, UiKind::CANVAS);
    if (ActiveCanvas(nested) && nested->overrideSorting) return true;
    ApplyEntity(*this, e, st, true);
  }
  Walk(*this, moved.GetEntity(), st, false, fresh);
  if (fresh.empty()) return true;
  std::size_t at = 0;
  while (at < items.size() && items[at].graphic != fresh.front().graphic) ++at;
  if (items.size() - at < fresh.size()) return false;
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    if (items[at + i].graphic != fresh[i].graphic) return false;
  }
  std::copy(fresh.begin(), fresh.end(), items.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

void Canvas::Emit(RenderContext& ctx) {
  if (!ctx.backend || !IsSortEntry()) return;
  CanvasRenderMode mode = EffectiveMode();
  const Camera* cam = ViewCamera();
  if (mode == CanvasRenderMode::ScreenSpaceCamera && ctx.camera != cam) return;
  if (mode == CanvasRenderMode::ScreenSpaceOverlay && ctx.camera) return;
  if (UiSystem* ui = UiSystem::Get()) ui->EnsureUpdated();
  CollectDrawList(items_);
  Mat4 worldToScreen = mode == CanvasRenderMode::ScreenSpaceOverlay ? Mat4::Identity() : ctx.worldToScreen;
  UiDrawContext dc{ctx.backend, sortingLayer, sortingOrder, ScaleFactor()};
  std::optional<Rect> current;
  for (const auto& item : items_) {
    std::optional<Rect> want;
    if (item.clipped) {
      if (item.clip.width <= 0 || item.clip.height <= 0) continue;
      want = item.clip;
    }
    if (want != current) {
      if (want) {
        int x0 = FloorToInt(want->x), y0 = FloorToInt(want->y);
        int x1 = CeilToInt(want->XMax()), y1 = CeilToInt(want->YMax());
        ctx.backend->SetClip(RectInt{x0, y0, x1 - x0, y1 - y0});
      } else {
        ctx.backend->SetClip(std::nullopt);
      }
      current = want;
    }
    item.graphic->Draw(dc, worldToScreen * item.localToWorld, item.alpha);
  }
  if (current) ctx.backend->SetClip(std::nullopt);
}

bool Canvas::IsOverlay() const { return EffectiveMode() == CanvasRenderMode::ScreenSpaceOverlay; }

Canvas::PlaceInputs Canvas::ReadPlaceInputs() const {
  PlaceInputs in;
  in.screenWidth = Screen::Width();
  in.screenHeight = Screen::Height();
  in.scaleFactor = scaleFactor_;
  in.planeDistance = planeDistance;
  in.mode = renderMode;
  if (const Camera* cam = worldCamera.Get()) {
    in.camera = cam;
    in.camera3d = cam->ReadViewNumbers();
  }
  return in;
}

bool Canvas::PlaceInputsUnchanged() const {
  // What ReadPlaceInputs would read, compared as it is read (this runs for every root each frame).
  const PlaceInputs& was = placed_;
  bool same = was.screenWidth == Screen::Width() && was.screenHeight == Screen::Height() &&
              was.scaleFactor == scaleFactor_ && was.planeDistance == planeDistance && was.mode == renderMode;
  const Camera* cam = same ? worldCamera.Get() : nullptr;
  if (same && cam != was.camera) same = false;
  if (same && cam) same = cam->ViewNumbersAre(was.camera3d);
#ifndef NDEBUG
  // The in-place compare is proved by a full read in debug and sanitizer builds.
  if (same != (ReadPlaceInputs() == placed_)) {
    LogError("a canvas compared its placement inputs in place unlike a full read");
    std::abort();
  }
#endif
  return same;
}

void Canvas::PlaceRoot() {
  if (!IsRootCanvas()) return;
  PlaceKnownRoot(GetEntity().GetRectTransform());
}

void Canvas::PlaceKnownRoot(RectTransform* rt) {
#ifndef NDEBUG
  if (!IsRootCanvas() || rt != GetEntity().GetRectTransform()) {
    LogError("a canvas was placed as a root it is not, or on a rect transform not its own");
    std::abort();
  }
#endif
  // A root's effective mode is its own, but for a camera canvas without a camera, which places as
  // an overlay: only its own world-space mode is not placed.
  if (renderMode == CanvasRenderMode::WorldSpace) return;
  if (!rt) return;
  // Placing is a function of what it reads: once it changed nothing, it changes nothing again
  // while the root and those above it stay where they are and the screen, scale and camera read
  // the same.
  if (placeSettled_ && PlaceInputsUnchanged()) {
    const auto elsewhere = [rt](const Transform* moved) {
      for (const Transform* t = rt; t; t = t->Parent()) {
        if (t == moved) return false;
      }
      return true;
    };
    if (placeMark_.Quiet() || placeMark_.Since(elsewhere)) {
      placeMark_.Take();
#ifndef NDEBUG
      // A skipped placement is proved right in debug and sanitizer builds: placing moves nothing.
      const std::uint64_t before = TreeChanges::interfaceTree;
      Place();
      if (TreeChanges::interfaceTree != before) {
        LogError("a canvas kept its placement but placing it moves it: a change went unseen");
        std::abort();
      }
#endif
      return;
    }
  }
  const PlaceInputs in = ReadPlaceInputs();
  const std::uint64_t before = TreeChanges::interfaceTree;
  Place();
  placeSettled_ = TreeChanges::interfaceTree == before;
  placed_ = in;
  placeMark_.Take();
}

void Canvas::Place() {
  RectTransform* rt = GetEntity().GetRectTransform();
  float s = std::max(scaleFactor_, 1e-4f);
  Vec2 pixels{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  const Camera* cam = ViewCamera();
  float unitsPerPixel = 1;
  if (cam) {
    Rect vp = cam->PixelRectF();
    pixels = {vp.width, vp.height};
    // An orthographic view: the same world size per pixel at any distance.
    if (vp.height > 0) unitsPerPixel = cam->ViewSize().y / vp.height;
  }
  Vec2 center{0.5f, 0.5f};
  if (rt->AnchorMin() != center || rt->AnchorMax() != center) rt->SetAnchors(center, center);
  Vec2 size = pixels / s;
  if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
  Vec3 parentScale{1, 1, 1};
  if (Transform* p = rt->Parent()) parentScale = p->LossyScale();
  float k = s * unitsPerPixel;
  Vec3 scale{k / parentScale.x, k / parentScale.y, k / parentScale.z};
  if (!NearlyEqual(rt->LocalScale(), scale, 1e-6f)) rt->SetLocalScale(scale);
  Vec2 pivotOffset = (rt->Pivot() - center).Scaled(pixels) * unitsPerPixel;
  Vec3 position;
  Quat rotation;
  if (cam) {
    const Transform& ct = cam->GetTransform();
    rotation = ct.Rotation();
    position = ct.Position() + rotation.Rotate({pivotOffset.x, pivotOffset.y, planeDistance});
  } else {
    position = {pixels.x * rt->Pivot().x, pixels.y * rt->Pivot().y, 0};
  }
  if (!NearlyEqual(rt->Position(), position, 1e-4f)) rt->SetPosition(position);
  Quat r = rt->Rotation();
  if (std::fabs(Quat::Dot(r, rotation)) < 1 - 1e-6f) rt->SetRotation(rotation);
}

void Canvas::ForceLayout() { UiSystem::UpdateCanvas(*RootCanvas()); }

void Canvas::ForceUpdateCanvases() {
  if (UiSystem* ui = UiSystem::Get()) ui->UpdateCanvases();
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Get()) ui->Register(*this);
  if (Runtime::Installed()) EventSystem::Get();
  PlaceRoot();
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Get()) ui->Unregister(*this);
}

}  // namespace engine
