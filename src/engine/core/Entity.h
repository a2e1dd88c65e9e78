#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectCast.h"
#include "engine/core/TreeChanges.h"
#include "engine/routine/Routine.h"

namespace engine {

class Entity;
class Transform;
class RectTransform;
class World;

// The argument of a message sent by name (animation events, delayed invokes, SendByName).
struct MessageArg {
  std::variant<std::monostate, int, float, std::string, Ref<Object>> value;
  MessageArg() = default;
  MessageArg(int v) : value(v) {}                  // NOLINT(google-explicit-constructor)
  MessageArg(float v) : value(v) {}                // NOLINT(google-explicit-constructor)
  MessageArg(std::string v) : value(std::move(v)) {}  // NOLINT(google-explicit-constructor)
  MessageArg(const char* v) : value(std::string(v)) {}  // NOLINT(google-explicit-constructor)
  MessageArg(Ref<Object> v) : value(v) {}          // NOLINT(google-explicit-constructor)
  int Int() const;
  float Float() const;
  std::string Text() const;
  Object* ObjectArg() const;
};

using MessageHandler = std::function<void(const MessageArg&)>;

// Behaviour attached to an Entity. Hooks run on the main thread in the frame phases; a hook a
// subclass does not override costs nothing after its first call.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  Entity& GetEntity() const { return *entity_; }
  Transform& GetTransform() const;
  template <class T>
  T* GetComponent() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Runs the routine at once up to its first wait, on the main scheduler, owned by this component:
  // deactivating, destroying or despawning the entity stops it. On an inactive entity nothing
  // starts and the frame is destroyed unrun.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed calls in game time, cancelled when the entity is deactivated or destroyed.
  void InvokeAfter(float delay, std::function<void()> fn);
  void InvokeAfter(float delay, std::string messageName);
  void InvokeRepeating(std::string messageName, float delay, float interval);
  void CancelInvoke(std::string_view messageName = {});
  bool IsInvoking(std::string_view messageName = {}) const;

  // Named messages (SendByName, animation events, invokes by name) reach handlers bound here.
  void BindMessage(std::string name, MessageHandler handler);
  bool HandleMessage(std::string_view name, const MessageArg& arg);

  // A classification of the component by its dynamic type, worked out once by a layer above and
  // kept here so that walks over every component each frame read a field instead of the type.
  // 0 until set; the layer keeps its own bit to tell "worked out" from "nothing".
  std::uint32_t KindCache() const { return kindCache_; }
  void SetKindCache(std::uint32_t kind) const { kindCache_ = kind; }

  // A sleeping component (see SleepUntilPlaced) back on the update pass: for every write of what
  // its update reads, other than its transform's place.
  void Wake() {
    if (liveHooks_ & SLEEPING) WakeNow();
  }
  bool Asleep() const { return (liveHooks_ & SLEEPING) != 0; }

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() { missingHooks_ |= HOOK_UPDATE; }
  virtual void OnLateUpdate() { missingHooks_ |= HOOK_LATE; }
  virtual void OnFixedStep() { missingHooks_ |= HOOK_FIXED; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnAppPause(bool /*paused*/) { missingHooks_ |= HOOK_PAUSE; }
  virtual void OnAppFocus(bool /*focused*/) { missingHooks_ |= HOOK_FOCUS; }
  virtual void OnAppQuit() { missingHooks_ |= HOOK_QUIT; }
  virtual void OnParentChanged() {}

  // For an update that would change nothing until something it reads is written: the component
  // sits out the update pass until Wake(), a change of its own transform's local position or
  // parent, or its being disabled or deactivated and enabled or activated again, and then takes
  // its old place in the pass. Only a component on the pass can sleep.
  void SleepUntilPlaced();
  // Debug and sanitizer builds call it at each turn of the update pass that a sleeping component
  // sits out: it works out the update beside it and aborts if that would have changed anything.
  virtual void CheckAsleep() {}

 private:
  friend class Entity;
  friend class World;
  friend class Transform;
  static constexpr std::uint32_t HOOK_UPDATE = 1, HOOK_LATE = 2, HOOK_FIXED = 4, HOOK_PAUSE = 8, HOOK_FOCUS = 16,
                                 HOOK_QUIT = 32;
  // In liveHooks_: off the update pass by SleepUntilPlaced; and, on a transform, a component of
  // its entity sleeps until the transform is placed.
  static constexpr std::uint32_t SLEEPING = 1u << 9, WAKE_ON_PLACE = 1u << 10;
  void WakeNow();
  Entity* entity_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool hadRoutines_ = false;
  std::uint32_t missingHooks_ = 0;
  // Hooks whose world list of live candidates holds this component, and that world: the entry is
  // taken out as soon as the component stops qualifying, so the pass need not ask.
  std::uint32_t liveHooks_ = 0;
  World* liveWorld_ = nullptr;
  // Place in the world's hook order (registration order); 0 until registered.
  std::uint64_t hookSeq_ = 0;
  mutable std::uint32_t kindCache_ = 0;
  std::vector<std::pair<std::string, MessageHandler>> handlers_;
};

// Position, rotation and scale in a parent's space, and the tree of entities. The transform owns
// its children.
class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Transform* Parent() const { return parent_; }
  // Moves this entity under `parent` (nullptr: a root). keepWorld keeps the world position,
  // rotation and scale; otherwise the local values stay. A parent inside this subtree is refused.
  bool SetParent(Transform* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // Child by name, or by path "A/B/C" below this transform; nullptr when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  // "Root/Child/Leaf".
  std::string Path() const;

  Vec3 LocalPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vec3 p) {
    if (!(p == localPosition_)) NoteTreeChange();
    if (!SameBits(p, localPosition_)) {
      NoteMoved();
      NotePlaced();
    }
    localPosition_ = p;
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  // Euler angles as last set (so 370 reads back as 370), else derived from the rotation.
  Vec3 LocalEuler() const {
    // Worked out from the rotation when first asked: most rotations set are never read as angles.
    if (eulerFromRotation_) {
      localEuler_ = localRotation_.ToEuler();
      eulerFromRotation_ = false;
    }
    return localEuler_;
  }
  void SetLocalEuler(Vec3 degrees);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    if (!(s == localScale_)) NoteTreeChange();
    if (!SameBits(s, localScale_)) NoteMoved();
    localScale_ = s;
  }

  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 Euler() const { return Rotation().ToEuler(); }
  void SetEuler(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 LossyScale() const;

  // Kept from the last change of position, rotation or scale: the same TRS of the same values.
  Mat4 LocalMatrix() const {
    if (localMatrixStale_) {
      localMatrix_ = Mat4::TRS(localPosition_, localRotation_, localScale_);
      localMatrixStale_ = false;
    }
#ifndef NDEBUG
    VerifyKeptLocalMatrix();
#endif
    return localMatrix_;
  }
  // The kept matrix itself, not a copy: it changes when the chain moves, so keep a copy across moves.
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().MultiplyPoint(p); }
  Vec3 Right() const { return Rotation().Rotate({1, 0, 0}); }
  Vec3 Up() const { return Rotation().Rotate({0, 1, 0}); }

  // The transforms' move count now: every write that changes a bit of a local position, rotation
  // or scale, and every change of parent, moves it.
  static std::uint64_t MoveStamp() { return moves_; }
  // Neither this transform nor any above it moved after `stamp` (a MoveStamp() value), so its world
  // position, rotation and matrices read as they did then.
  bool UnmovedSince(std::uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_) {
      if (t->movedAt_ > stamp) return false;
    }
    return true;
  }

  bool IsRect() const { return isRect_; }
  RectTransform* AsRect();
  // A change to a subtree with no rect transform in it changes nothing the interface reads (a
  // chip falling, reparented or parked), so only the others move the interface counter.
  void NoteTreeChange() const {
    if (rectsBelow_ > 0) TreeChanges::NoteMove(this);
  }
  // The same for a change of what is in the tree and shown, not of where it is.
  void NoteStructureChange() const {
    if (rectsBelow_ == 0) return;
    ++TreeChanges::interfaceTree;
    ++TreeChanges::interfaceStructure;
  }

 protected:
  friend class Entity;
  friend class World;
  virtual void OnParentRectChanged() {}
  void NotifyChildrenRectChanged();
  // Every write of the local position, rotation or scale that changes a bit, and every change of
  // parent, goes through here: it is what the kept matrices are checked against.
  void NoteMoved() {
    localMatrixStale_ = true;
    movedAt_ = ++moves_;
  }
  // Every change of the local position's bits or of the parent: wakes what sleeps until then.
  void NotePlaced() {
    if (liveHooks_ & WAKE_ON_PLACE) [[unlikely]] WakeSleepers();
  }
  void WakeSleepers();
  template <class V>
  static bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
  }
  // Adds n rect transforms to the counts of this transform and its ancestors.
  void AddRectsBelow(int n);
  Vec3 localPosition_{};
  Quat localRotation_{};
  mutable Vec3 localEuler_{};
  mutable bool eulerFromRotation_ = false;
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<Entity>> children_;
  bool isRect_ = false;
  // Rect transforms in this subtree, this one included.
  int rectsBelow_ = 0;

 private:
  // The world matrix of the last LocalToWorld stays right while neither this transform nor any
  // above it moved since (each one's movedAt_ no later than worldAt_): reading the chain's stamps
  // is far cheaper than its matrices, and the product is taken in the same order when recomputed.
  Mat4 ComputeLocalToWorld() const;
  void VerifyKeptLocalMatrix() const;
  static inline std::uint64_t moves_ = 0;
  std::uint64_t movedAt_ = 0;
  mutable std::uint64_t worldAt_ = 0;
  mutable Mat4 localMatrix_;
  mutable Mat4 localToWorld_;
  mutable bool localMatrixStale_ = true;
};

// A transform for interface elements: a rectangle placed by anchors in its parent's rectangle.
class RectTransform final : public Transform {
 public:
  RectTransform() { isRect_ = true; }

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // Size along one axis, keeping the anchors (like setting the size in an editor).
  void SetSizeWithCurrentAnchors(int axis, float size);
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // The rectangle in local space: origin at the pivot.
  Rect LocalRect() const;
  Vec2 Size() const;
  // Moves whenever any rect transform's anchors, pivot or size delta change, or a rect transform
  // gets another parent: every rectangle is a function of those along its chain of parents.
  static inline std::uint64_t shapeChanges = 0;
  // Bottom-left, top-left, top-right, bottom-right in world space.
  void GetWorldCorners(Vec3 out[4]) const;

  void SetLocalPosition(Vec3 p) override;

 protected:
  void OnParentRectChanged() override { Relayout(); }

 private:
  Vec2 AnchorReference() const;
  Rect ParentRect() const;
  Rect ComputeLocalRect() const;
  void Relayout();
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
  // The last LocalRect() and the shape changes it was worked out under: the rectangle is read
  // up the whole chain of parents, by every child's placement and each layout, many times a frame.
  mutable Rect rectKept_{};
  mutable std::uint64_t rectKeptAt_ = ~std::uint64_t{0};
};

// A named node of the scene tree: a Transform, components, children, an active flag.
class Entity final : public Object {
 public:
  static constexpr int PERSISTENT_SCENE = -1;

  // A new active entity under `parent`, or a root of the scene being built.
  static Entity& Create(std::string name, Transform* parent = nullptr, bool rect = false);
  ~Entity() override;

  Transform& GetTransform() const { return *transform_; }
  RectTransform* GetRectTransform() const { return transform_->AsRect(); }
  Entity* Parent() const {
    Transform* p = transform_->Parent();
    return p ? &p->GetEntity() : nullptr;
  }

  bool IsActive() const { return activeSelf_; }
  bool IsActiveInTree() const { return activeInTree_; }
  void SetActive(bool active);

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = ObjectCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  void CollectComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = ObjectCast<T>(c.get())) out.push_back(t);
    }
  }
  // Self first, then children depth-first in sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // Self, then each ancestor.
  template <class T>
  T* FindInParents() const;

  // Calls the handlers bound under `name` on this entity's components; no receiver is fine.
  void SendByName(std::string_view name, const MessageArg& arg = {});
  // The same over the whole subtree (active entities only unless asked).
  void BroadcastByName(std::string_view name, const MessageArg& arg = {}, bool includeInactive = false);

  int SceneTag() const { return sceneTag_; }
  void SetSceneTag(int tag) { sceneTag_ = tag; }
  // Survives scene changes (lives for the process).
  void MarkPersistent();
  bool IsPersistent() const { return sceneTag_ == PERSISTENT_SCENE; }
  bool hidden = false;
  // Render layer index 0-31; cameras cull by a mask of these.
  int layer = 0;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  explicit Entity(std::string name) : Object(std::move(name)) {}
  void Attach(std::unique_ptr<Component> c);
  bool RemoveComponent(Component* c);
  void ActivateTree();
  void DeactivateTree();
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  bool activeSelf_ = true;
  bool activeInTree_ = true;
  int sceneTag_ = 0;
};

// Inline: every per-frame pass asks it of every component it visits.
inline bool Component::IsActiveAndEnabled() const { return enabled_ && entity_ && entity_->IsActiveInTree(); }

template <class T>
T* Component::GetComponent() const {
  return entity_->GetComponent<T>();
}

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInTree_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (int i = 0; i < transform_->ChildCount(); ++i) {
    if (auto* t = transform_->GetChild(i)->GetEntity().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void Entity::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInTree_) return;
  CollectComponents(out);
  for (int i = 0; i < transform_->ChildCount(); ++i) {
    transform_->GetChild(i)->GetEntity().CollectInChildren(out, includeInactive);
  }
}

template <class T>
T* Entity::FindInParents() const {
  for (const Entity* e = this; e; e = e->Parent()) {
    if (auto* t = e->GetComponent<T>()) return t;
  }
  return nullptr;
}

// First live component of type T in creation order (active entities only unless asked).
template <class T>
T* FindFirst(bool includeInactive = false) {
  // One pass keeping the earliest-created match answers as a walk in creation order would,
  // without sorting every live object on each call (some callers ask every frame and find none).
  const ObjectTable& table = ObjectTable::Get();
  T* best = nullptr;
  std::uint64_t bestSerial = 0;
  for (std::uint32_t i = 0; i < table.Size(); ++i) {
    Object* o = table.At(i).ptr;
    if (!o || (best && o->Serial() > bestSerial)) continue;
    auto* t = ObjectCast<T>(o);
    if (!t || o->PendingDestroy()) continue;
    if constexpr (std::is_base_of_v<Component, T>) {
      if (!includeInactive && !t->GetEntity().IsActiveInTree()) continue;
    }
    best = t;
    bestSerial = o->Serial();
  }
  return best;
}

}  // namespace engine
