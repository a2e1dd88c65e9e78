/*
 * Implements the tree of entities together with the components, transforms and rect transforms on
 * it. An entity owns its components, the first of which is its transform, and a transform owns the
 * child entities, so destroying an entity takes its subtree along. Activation changes run from
 * parent to child and call into components that may alter the tree, so the walks work on
 * snapshots. World matrices and rectangles are kept and reused until a move stamp or the shape
 * counter shows a change, so a write to position, rotation, scale, anchors, pivot or size has to
 * be noted as well.
 */
#include "engine/core/Entity.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/StackList.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace engine {

// Numbers convert into each other, with a float truncated toward zero (2.9 gives 2); text or an
// object reads as 0.
int MessageArg::Int() const {
  if (auto* i = std::get_if<int>(&value)) return *i;
  if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
  return 0;
}
float MessageArg::Float() const {
  if (auto* f = std::get_if<float>(&value)) return *f;
  if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
  return 0;
}
std::string MessageArg::Text() const {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  return {};
}
Object* MessageArg::ObjectArg() const {
  if (auto* r = std::get_if<Ref<Object>>(&value)) return r->Get();
  return nullptr;
}

// ---- Component

Transform& Component::GetTransform() const { return entity_->GetTransform(); }


// The flag and the world's bookkeeping change even on an inactive entity, but callbacks run only
// once the component is created and its entity active. enableCalled_ pairs each OnDisable with an
// earlier OnEnable, and it is set before the callback so that a nested call sees the new state.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled) World::NoteStopsRunning(this);
  if (entity_) entity_->transform_->NoteStructureChange();
  if (enabled) ++TreeChanges::activations;
  if (enabled && entity_) {
    // A component that has already started goes straight back to running; the others are queued
    // for their start first.
    if (started_) World::Current().NoteMayRun(this);
    else World::Current().NoteMayStart(this);
  }
  if (!entity_ || !entity_->IsActiveInTree() || !created_) return;
  if (enabled && !enableCalled_) {
    enableCalled_ = true;
    OnEnable();
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!entity_ || !entity_->IsActiveInTree() || PendingDestroy()) return {};  // the frame dies unrun
  // Lets StopAllRoutines skip the scheduler for a component that never started a routine.
  hadRoutines_ = true;
  return MainScheduler().StartOwned(std::move(routine), this, GetTransform().Path());
}

void Component::StopRoutine(RoutineHandle handle) { MainScheduler().Stop(handle); }

void Component::StopAllRoutines() {
  if (hadRoutines_) MainScheduler().StopOwnedBy(this);
}

void Component::InvokeAfter(float delay, std::function<void()> fn) {
  if (!entity_ || !entity_->IsActiveInTree()) return;
  World::Current().AddInvoke(this, delay, -1, std::move(fn), {});
}

void Component::InvokeAfter(float delay, std::string messageName) {
  if (!entity_ || !entity_->IsActiveInTree()) return;
  // The handler captures its own copy, since messageName is moved away in the same call and the
  // order in which arguments are evaluated is not fixed. The handler is looked up when the timer
  // fires, so it may be bound after this call, and a name without one does nothing.
  std::string name = messageName;
  World::Current().AddInvoke(this, delay, -1, [this, name]() { HandleMessage(name, {}); }, std::move(messageName));
}

void Component::InvokeRepeating(std::string messageName, float delay, float interval) {
  if (!entity_ || !entity_->IsActiveInTree()) return;
  std::string name = messageName;
  World::Current().AddInvoke(this, delay, interval, [this, name]() { HandleMessage(name, {}); },
                             std::move(messageName));
}

void Component::CancelInvoke(std::string_view messageName) { World::Current().CancelInvokes(this, messageName); }

bool Component::IsInvoking(std::string_view messageName) const {
  return World::Current().HasInvokes(this, messageName);
}

// Keeps one handler per name: binding a name again replaces the handler in its old place.
void Component::BindMessage(std::string name, MessageHandler handler) {
  for (auto& [n, h] : handlers_) {
    if (n == name) {
      h = std::move(handler);
      return;
    }
  }
  handlers_.emplace_back(std::move(name), std::move(handler));
}

// Returns whether a handler ran; a name bound to an empty function counts as unhandled.
bool Component::HandleMessage(std::string_view name, const MessageArg& arg) {
  for (auto& [n, h] : handlers_) {
    if (n == name && h) {
      auto copy = h;  // the handler may rebind itself
      copy(arg);
      return true;
    }
  }
  return false;
}

// ---- Entity

Entity& Entity::Create(std::string name, Transform* parent, bool rect) {
  auto owned = std::unique_ptr<Entity>(new Entity(std::move(name)));
  Entity& e = *owned;
  std::unique_ptr<Transform> t = rect ? std::unique_ptr<Transform>(new RectTransform()) : std::make_unique<Transform>();
  t->entity_ = &e;
  // The transform does not pass through Attach, so its life-cycle flags are set by hand; otherwise
  // the first activation would treat it as not yet created.
  t->created_ = true;
  t->enableCalled_ = true;
  t->started_ = true;
  e.transform_ = t.get();
  e.NoteComplete();
  t->NoteComplete();
  // The transform has to be the first component: RemoveComponent refuses the first entry, and the
  // destructor relies on it going last.
  e.components_.push_back(std::move(t));
  if (rect) {
    ++TreeChanges::interfaceTree;
    ++TreeChanges::interfaceStructure;
  }
  World& world = World::Current();
  if (parent) {
    Entity& pe = parent->GetEntity();
    e.sceneTag_ = pe.sceneTag_;
    // Activity is copied without callbacks, as the entity has no component but its transform yet.
    e.activeInTree_ = pe.activeInTree_;
    e.transform_->parent_ = parent;
    parent->children_.push_back(std::move(owned));
    // Runs after parent_ is set, so the count reaches every ancestor as well.
    if (e.transform_->isRect_) e.transform_->AddRectsBelow(1);
    if (e.transform_->isRect_) static_cast<Transform*>(e.transform_)->OnParentRectChanged();
  } else {
    e.sceneTag_ = world.BuildingSceneTag();
    world.AdoptRoot(std::move(owned));
    if (e.transform_->isRect_) e.transform_->AddRectsBelow(1);
  }
  return e;
}

Entity::~Entity() {
  // Components go in reverse order; the transform (first) goes last, taking the children with it.
  while (!components_.empty()) {
    // The component is still whole while the world forgets it and its destruction is announced;
    // only then is it destroyed.
    World::NoteStopsRunning(components_.back().get());
    components_.back()->NoteDestructionBegins();
    components_.pop_back();
  }
}

// Takes ownership and links the component to its entity before any callback can run. On an
// inactive entity OnCreate and OnEnable wait for ActivateTree.
void Entity::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->NoteComplete();
  raw->entity_ = this;
  components_.push_back(std::move(c));
  transform_->NoteStructureChange();
  World::Current().RegisterComponent(raw);
  if (activeInTree_) {
    raw->created_ = true;
    raw->OnCreate();
    // OnCreate may have disabled the component, switched the entity off or asked for destruction,
    // so the conditions are read again here.
    if (raw->enabled_ && activeInTree_ && !raw->enableCalled_ && !raw->PendingDestroy()) {
      raw->enableCalled_ = true;
      raw->OnEnable();
    }
  }
}

// Destroys the component at once. Returns false for one that is not on this entity, and for the
// transform, which cannot be removed.
bool Entity::RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
  if (it == components_.end() || it == components_.begin()) return false;
  World::NoteStopsRunning(it->get());
  (*it)->NoteDestructionBegins();
  components_.erase(it);
  transform_->NoteStructureChange();
  return true;
}

// activeSelf_ is the entity's own switch, while activeInTree_ also needs every ancestor to be on.
// Under an inactive parent only the switch is stored, and the parent's ActivateTree acts on it
// later.
void Entity::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Entity* p = Parent();
  bool parentActive = p ? p->activeInTree_ : true;
  if (!parentActive) return;
  if (active) ActivateTree();
  else DeactivateTree();
}

// Switches on this entity first, then its components in order, then those children whose own
// switch is on. OnCreate runs once in a component's life, OnEnable on each activation while it is
// enabled.
void Entity::ActivateTree() {
  activeInTree_ = true;
  ++TreeChanges::activations;
  transform_->NoteStructureChange();
  StackList<Component*, 8> compList;
  auto& comps = compList.items;
  World& world = World::Current();
  for (auto& c : components_) {
    comps.push_back(c.get());
    if (!c->started_) world.NoteMayStart(c.get());
    else if (c->enabled_) world.NoteMayRun(c.get());
  }
  PersistentRef<Entity> self(this);
  for (Component* c : comps) {
    if (!self.Get() || !activeInTree_) return;  // a callback switched us off again
    // An earlier callback may have removed c, so its address is searched for in the live list
    // before anything is read through it.
    if (std::none_of(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; })) continue;
    if (!c->created_) {
      // Set before the call, so that a nested activation does not create the component twice.
      c->created_ = true;
      c->OnCreate();
    }
    if (c->enabled_ && !c->enableCalled_ && activeInTree_) {
      c->enableCalled_ = true;
      c->OnEnable();
    }
  }
  StackList<PersistentRef<Entity>, 8> kidList;
  auto& kids = kidList.items;
  for (auto& ch : transform_->children_) kids.emplace_back(ch.get());
  for (auto& k : kids) {
    Entity* child = k.Get();
    // Callbacks of an earlier child may have destroyed this one, moved it elsewhere or switched
    // the parent off.
    if (!child || !activeInTree_ || child->Parent() != this) continue;
    if (child->activeSelf_ && !child->activeInTree_) child->ActivateTree();
  }
}

// The reverse of ActivateTree, also from parent to child. created_ and enabled_ are left alone, so
// a later activation calls OnEnable again but not OnCreate.
void Entity::DeactivateTree() {
  activeInTree_ = false;
  transform_->NoteStructureChange();
  StackList<Component*, 8> compList;
  auto& comps = compList.items;
  for (auto& c : components_) {
    World::NoteStopsRunning(c.get());
    comps.push_back(c.get());
  }
  World& world = World::Current();
  for (Component* c : comps) {
    // Routines and pending invokes end before OnDisable runs, so the callback finds them already
    // stopped.
    world.StopEverythingOwnedBy(c);
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  }
  StackList<PersistentRef<Entity>, 8> kidList;
  auto& kids = kidList.items;
  for (auto& ch : transform_->children_) kids.emplace_back(ch.get());
  for (auto& k : kids) {
    Entity* child = k.Get();
    if (!child || child->Parent() != this) continue;
    if (child->activeInTree_) child->DeactivateTree();
  }
}

// Each component with a handler for the name gets the message, whether or not the entity is
// active. References are collected first because a handler may destroy other components.
void Entity::SendByName(std::string_view name, const MessageArg& arg) {
  std::vector<PersistentRef<Component>> comps;
  for (auto& c : components_) {
    if (!c->handlers_.empty()) comps.emplace_back(c.get());
  }
  for (auto& r : comps) {
    if (Component* c = r.Get()) c->HandleMessage(name, arg);
  }
}

void Entity::BroadcastByName(std::string_view name, const MessageArg& arg, bool includeInactive) {
  if (!includeInactive && !activeInTree_) return;
  PersistentRef<Entity> self(this);
  SendByName(name, arg);
  // One of the handlers may have destroyed this entity, and its children with it.
  if (!self.Get()) return;
  // Taken after this entity's own handlers have run, so a child they added hears the message too.
  std::vector<PersistentRef<Entity>> kids;
  for (auto& ch : transform_->children_) kids.emplace_back(ch.get());
  for (auto& k : kids) {
    if (Entity* child = k.Get()) child->BroadcastByName(name, arg, includeInactive);
  }
}

void Entity::MarkPersistent() {
  if (Parent()) {
    // A persistent entity has to be a root, since a child would be destroyed along with its
    // parent. The world placement is kept.
    transform_->SetParent(nullptr, true);
  }
  sceneTag_ = PERSISTENT_SCENE;
}

// ---- Transform

Transform::~Transform() {
  while (!children_.empty()) children_.pop_back();
}

RectTransform* Transform::AsRect() { return isRect_ ? static_cast<RectTransform*>(this) : nullptr; }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return &children_[static_cast<size_t>(index)]->GetTransform();
}

int Transform::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : World::Current().roots_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == entity_) return static_cast<int>(i);
  }
  return 0;
}

// The index counts positions after the entity is taken out: moving A to 2 in A B C D leaves B C D
// and then gives B C A D. Values out of range are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : World::Current().roots_;
  int from = SiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  NoteStructureChange();
  auto owned = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(owned));
}

// Follows one child name per path segment and takes the first match without going back: "a/b"
// fails if the first "a" has no "b", even when a later "a" has one. An empty path finds nothing.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& c : cur->children_) {
      if (c->Name() == part) {
        next = &c->GetTransform();
        break;
      }
    }
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// A transform counts as a child of itself, which is how SetParent also refuses to put one under
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

std::string Transform::Path() const {
  // Sized first and filled from the leaf back, in one allocation: every routine a component starts
  // is labelled with its path.
  const std::string_view own = entity_ ? std::string_view(entity_->Name()) : std::string_view();
  std::size_t end = own.size();
  for (const Transform* t = parent_; t; t = t->parent_) end += t->GetEntity().Name().size() + 1;
  // Filling with '/' puts the separators in place beforehand. For Root/Board/Cell the length is 4
  // + 6 + 5 = 15, and the names are copied to 11, 5 and 0.
  std::string path(end, '/');
  end -= own.size();
  own.copy(path.data() + end, own.size());
  for (const Transform* t = parent_; t; t = t->parent_) {
    const std::string& name = t->GetEntity().Name();
    end -= name.size() + 1;
    name.copy(path.data() + end, name.size());
  }
  return path;
}

void Transform::SetLocalRotation(Quat q) {
  const Quat was = localRotation_;
  localRotation_ = q.Normalized();
  // Records which form was written last, the quaternion or the Euler angles; SetLocalEuler clears
  // it and stores the degrees as given.
  eulerFromRotation_ = true;
  // Kept matrices must match to the bit, so even a change from 0 to -0 counts as a move; the
  // comparison by value below treats the two as equal.
  if (!SameBits(was, localRotation_)) NoteMoved();
  if (!(was.x == localRotation_.x && was.y == localRotation_.y && was.z == localRotation_.z && was.w == localRotation_.w)) {
    NoteTreeChange();
  }
}

void Transform::SetLocalEuler(Vec3 degrees) {
  const Quat was = localRotation_;
  localEuler_ = degrees;
  eulerFromRotation_ = false;
  localRotation_ = Quat::Euler(degrees);
  if (!SameBits(was, localRotation_)) NoteMoved();
  if (!(was.x == localRotation_.x && was.y == localRotation_.y && was.z == localRotation_.z && was.w == localRotation_.w)) {
    NoteTreeChange();
  }
}

// rectsBelow_ counts the rect transforms in a subtree, its top included. SetParent passes a
// negative n to take a leaving subtree off its old ancestors.
void Transform::AddRectsBelow(int n) {
  // Most subtrees moved about (chips, effects) hold no rect transform: nothing to walk up with.
  if (n == 0) return;
  for (Transform* t = this; t; t = t->parent_) t->rectsBelow_ += n;
}

Mat4 Transform::ComputeLocalToWorld() const {
  Mat4 m = LocalMatrix();
  // Each parent multiplies from the left, so a point goes through the innermost transform first.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

void Transform::VerifyKeptLocalMatrix() const {
  const Mat4 full = Mat4::TRS(localPosition_, localRotation_, localScale_);
  if (!SameBits(full, localMatrix_)) {
    LogError("the kept local matrix of " + Path() + " differs from its position, rotation and scale: a write went unseen");
    std::abort();
  }
}

const Mat4& Transform::LocalToWorld() const {
  // A stamp of 0 means that no matrix was worked out yet. Otherwise the kept one holds while
  // nothing on the chain has moved later: with worldAt_ at 40, an ancestor moved at 38 changes
  // nothing, one moved at 41 forces a new product.
  bool kept = worldAt_ != 0;
  for (const Transform* t = this; t && kept; t = t->parent_) kept = t->movedAt_ <= worldAt_;
  if (kept) {
#ifndef NDEBUG
    if (!SameBits(ComputeLocalToWorld(), localToWorld_)) {
      LogError("the kept world matrix of " + Path() + " differs from the product of its chain: a move went unseen");
      std::abort();
    }
#endif
    return localToWorld_;
  }
  localToWorld_ = ComputeLocalToWorld();
  worldAt_ = moves_;
  return localToWorld_;
}

Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  // The local position is expressed in the parent's space, so the transform's own rotation and
  // scale play no part.
  return parent_->LocalToWorld().MultiplyPoint(localPosition_);
}

namespace {

// The inverse world matrices of parents lately placed under, by object-table slot. A world position
// is mostly set under a parent that has not moved for many frames (a chip handed on to a cell, an
// effect put beside one), and reading its chain's move stamps costs far less than an inverse.
struct KeptInverse {
  const Transform* of = nullptr;
  std::uint64_t serial = 0;  // tells a later object in the same slot, even at the same address
  std::uint64_t stamp = 0;   // the move stamp it was worked out at
  Mat4 inverse;
};
constexpr std::size_t KEPT_INVERSES = 256;
KeptInverse g_keptInverses[KEPT_INVERSES];

Mat4 KeptWorldToLocal(const Transform& t) {
  // Slots are shared: table indices 5 and 261 both use slot 5, and the later one displaces the
  // earlier. A displaced entry costs only a new inverse, as the address, serial and stamp are
  // compared first.
  KeptInverse& k = g_keptInverses[t.TableIndex() % KEPT_INVERSES];
  if (k.of == &t && k.serial == t.Serial() && t.UnmovedSince(k.stamp)) {
#ifndef NDEBUG
    const Mat4 fresh = t.WorldToLocal();
    if (std::memcmp(fresh.m, k.inverse.m, sizeof fresh.m) != 0) {
      LogError("the kept inverse world matrix of " + t.Path() + " differs from the inverse of its chain: a move went unseen");
      std::abort();
    }
#endif
    return k.inverse;
  }
  k.inverse = t.WorldToLocal();
  k.of = &t;
  k.serial = t.Serial();
  k.stamp = Transform::MoveStamp();
  return k.inverse;
}

}  // namespace

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? KeptWorldToLocal(*parent_).MultiplyPoint(p) : p);
}

namespace {

Quat ChainRotation(const Transform& t) {
  Quat q = t.LocalRotation();
  for (const Transform* p = t.Parent(); p; p = p->Parent()) q = p->LocalRotation() * q;
  return q;
}

bool IsIdentityBits(const Quat& q) {
  static constexpr Quat IDENTITY = Quat::Identity();
  // Compares bits rather than values, since -0 equals 0 yet may give a product with other bits.
  return std::memcmp(&q, &IDENTITY, sizeof q) == 0;
}

}  // namespace

Quat Transform::Rotation() const {
  // Most chains (the board, its cells, the chips on them) turn nowhere. A product of identities is
  // the identity to the bit, as each of its terms is an exact 0 or 1, so the products are taken
  // only where some transform of the chain holds other bits (a turn, or even a -0).
  const Transform* t = this;
  while (t && IsIdentityBits(t->localRotation_)) t = t->parent_;
  if (t) return ChainRotation(*this);
#ifndef NDEBUG
  if (!IsIdentityBits(ChainRotation(*this))) {
    LogError("the rotation of " + Path() + " was taken as the identity, which its chain's product is not");
    std::abort();
  }
#endif
  return Quat::Identity();
}

void Transform::SetRotation(Quat q) {
  // A move that keeps the world placement (a chip into its cell, an effect under its camera) sets
  // the identity under a chain that turns nowhere: the local rotation that gives is the same bits
  // every time, and most such transforms already hold them.
  if (parent_ && IsIdentityBits(q) && IsIdentityBits(parent_->Rotation())) {
    // Built with the same expression as the general path, so it holds exactly the bits that path
    // would store, signs of zeros included.
    static const Quat UNDER_NO_TURN = (Quat::Identity().Inverse() * Quat::Identity()).Normalized();
#ifndef NDEBUG
    if (!SameBits((parent_->Rotation().Inverse() * q).Normalized(), UNDER_NO_TURN)) {
      LogError("the identity under " + parent_->Path() + " was taken to have other bits than its product gives");
      std::abort();
    }
#endif
    if (SameBits(localRotation_, UNDER_NO_TURN)) {
      // SetLocalRotation would find the same bits and note no move, so its flag is all that is
      // left to set.
      eulerFromRotation_ = true;
      return;
    }
  }
  SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

// Multiplies the scales axis by axis and ignores rotation, so below a turned parent with uneven
// scale it only approximates the real world scale.
Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = s.Scaled(p->localScale_);
  return s;
}

void Transform::NotifyChildrenRectChanged() {
  for (auto& c : children_) c->GetTransform().OnParentRectChanged();
}

// Measures the world placement if it is to be kept, moves the owning pointer from one list to the
// other, restores the placement, and only then runs activation callbacks, which therefore see the
// final tree. Returns false only when the move would form a cycle; the present parent counts as
// success.
bool Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return true;
  if (parent && parent->IsChildOf(this)) {
    LogWarning("refused to parent " + Path() + " under its own descendant " + parent->Path());
    return false;
  }
  // Only a move that keeps the world placement needs it, and the chain walks it takes cost more
  // than the rest of a pool's park or hand-out.
  Vec3 worldPos{}, worldScale{};
  Quat worldRot = Quat::Identity();
  if (keepWorld) {
    // Has to be read before parent_ changes, as all three walk up the old chain.
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  World& world = World::Current();
  NoteStructureChange();
  // The subtree's rect count leaves the old ancestors while parent_ still leads to them, and joins
  // the new ones further down.
  if (parent_) parent_->AddRectsBelow(-rectsBelow_);
  std::unique_ptr<Entity> owned;
  if (parent_) {
    // From the back: what leaves a crowded list (a pool's parked instances) mostly came last.
    auto& list = parent_->children_;
    auto rit = std::find_if(list.rbegin(), list.rend(), [this](const auto& p) { return p.get() == entity_; });
    // base() of a reverse iterator points one past its element, so prev gives the element itself.
    auto it = std::prev(rit.base());
    owned = std::move(*it);
    list.erase(it);
  } else {
    owned = world.ReleaseRoot(entity_);
  }
  bool wasActive = entity_->activeInTree_;
  parent_ = parent;
  // A rectangle depends on the parent's, so the ones kept under the old parent must no longer pass
  // as current.
  if (isRect_) ++RectTransform::shapeChanges;
  // The new ancestors may not have moved for a long time, and their stamps alone would let the old
  // world matrix pass. Stamping this transform makes it and its descendants work theirs out again.
  NoteMoved();
  NotePlaced();
  if (parent) parent->AddRectsBelow(rectsBelow_);
  if (parent) {
    parent->children_.push_back(std::move(owned));
  } else {
    world.roots_.push_back(std::move(owned));
  }
  if (keepWorld) {
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-8f ? a : a / b; };
    // World scale 2 under a parent scale of 4 gives 0.5 locally. A parent scale below 1e-8 cannot
    // be divided by, so the world value is then used unchanged.
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    // The scale was written directly above, so the move is noted here by hand.
    NoteMoved();
    SetRotation(worldRot);
    SetPosition(worldPos);
  } else if (isRect_) {
    // Without a placement to keep, a rect transform is laid out afresh against its new parent.
    OnParentRectChanged();
  }
  bool nowActive = entity_->activeSelf_ && (!parent || parent->GetEntity().activeInTree_);
  if (nowActive != wasActive) {
    if (nowActive) entity_->ActivateTree();
    else entity_->DeactivateTree();
  }
  for (auto& c : entity_->components_) c->OnParentChanged();
  return true;
}

// ---- RectTransform

Rect RectTransform::ParentRect() const {
  if (parent_ && parent_->IsRect()) return static_cast<const RectTransform*>(parent_)->LocalRect();
  // Without a rect transform as parent there is no area to anchor to, and a default Rect stands
  // in.
  return {};
}

Vec2 RectTransform::Size() const {
  const Rect r = LocalRect();
  return {r.width, r.height};
}

Rect RectTransform::ComputeLocalRect() const {
  Rect pr = ParentRect();
  // The anchors take a share of the parent's size and sizeDelta_ is added: a parent 200 wide,
  // anchors 0.25 and 0.75 and a delta of 20 give 120. With the pivot at 0.5 the rectangle then
  // starts at x = -60, since its origin is the pivot.
  const Vec2 s{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::LocalRect() const {
  // One counter serves all rect transforms, so a shape change anywhere makes every kept rectangle
  // stale; each is worked out again when next asked for.
  if (rectKeptAt_ == shapeChanges) {
#ifndef NDEBUG
    // A kept rectangle is proved by working it out again in debug and sanitizer builds (up the
    // chain, each parent proving its own).
    const Rect fresh = ComputeLocalRect();
    if (!SameBits(fresh.x, rectKept_.x) || !SameBits(fresh.y, rectKept_.y) || !SameBits(fresh.width, rectKept_.width) ||
        !SameBits(fresh.height, rectKept_.height)) {
      LogError("a rect transform kept a rectangle that working it out again contradicts: a change went unseen");
      std::abort();
    }
#endif
    return rectKept_;
  }
  rectKept_ = ComputeLocalRect();
  rectKeptAt_ = shapeChanges;
  return rectKept_;
}

// Finds the point in the parent's rectangle from which anchoredPosition_ is measured. With a
// parent from x = -100 and 200 wide, anchors 0 and 1 and pivot 0.25 it lies at -100 + 50 = -50.
Vec2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  Vec2 a{Lerp(anchorMin_.x, anchorMax_.x, pivot_.x), Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

// Derives the local position from the anchored one and leaves z as it is. The setters call it
// after storing their new values.
void RectTransform::Relayout() {
  Vec2 ref = AnchorReference();
  const Vec3 p{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z};
  if (!SameBits(p, localPosition_)) {
    NoteMoved();
    NotePlaced();
  }
  localPosition_ = p;
  // Children are told even if the position stayed the same, because the size may have changed.
  NotifyChildrenRectChanged();
}

// Works the other way round from Relayout: the position is given and the anchored position follows
// from it. Children need no new layout, as this rectangle's size does not depend on where it lies.
void RectTransform::SetLocalPosition(Vec3 p) {
  Vec2 ref = AnchorReference();
  const Vec2 anchored{p.x - ref.x, p.y - ref.y};
  if (!(anchored == anchoredPosition_ && p == localPosition_)) TreeChanges::NoteMove(this);
  if (!SameBits(p, localPosition_)) {
    NoteMoved();
    NotePlaced();
  }
  anchoredPosition_ = anchored;
  localPosition_ = p;
}

void RectTransform::SetAnchorMin(Vec2 v) {
  // Counted before Relayout, which makes the children read this rectangle; they would otherwise
  // get the kept old one.
  if (!SameBits(v, anchorMin_)) ++shapeChanges;
  if (!(v == anchorMin_)) TreeChanges::NoteMove(this);
  anchorMin_ = v;
  Relayout();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  if (!SameBits(v, anchorMax_)) ++shapeChanges;
  if (!(v == anchorMax_)) TreeChanges::NoteMove(this);
  anchorMax_ = v;
  Relayout();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  if (!SameBits(min, anchorMin_) || !SameBits(max, anchorMax_)) ++shapeChanges;
  if (!(min == anchorMin_ && max == anchorMax_)) TreeChanges::NoteMove(this);
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout();
}
void RectTransform::SetPivot(Vec2 v) {
  if (!SameBits(v, pivot_)) ++shapeChanges;
  if (!(v == pivot_)) TreeChanges::NoteMove(this);
  pivot_ = v;
  Relayout();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  if (!(v == anchoredPosition_)) TreeChanges::NoteMove(this);
  // Leaves shapeChanges alone, as the anchored position has no part in ComputeLocalRect.
  anchoredPosition_ = v;
  Relayout();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  if (!SameBits(v, sizeDelta_)) ++shapeChanges;
  if (!(v == sizeDelta_)) TreeChanges::NoteMove(this);
  sizeDelta_ = v;
  Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  TreeChanges::NoteMove(this);
  ++shapeChanges;
  Rect pr = ParentRect();
  // Solves the size formula of ComputeLocalRect for the delta: a size of 150 with anchors spanning
  // 100 of the parent gives 50. Axis 0 is the width, any other value the height.
  if (axis == 0) sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  Relayout();
}

// The offsets are the distances of the rectangle's corners from their anchors: position 10, delta
// 100 and pivot 0.5 give -40 and 60.
Vec2 RectTransform::OffsetMin() const { return anchoredPosition_ - sizeDelta_.Scaled(pivot_); }
Vec2 RectTransform::OffsetMax() const { return anchoredPosition_ + sizeDelta_.Scaled(Vec2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
  TreeChanges::NoteMove(this);
  ++shapeChanges;
  // Shrinks the delta by the shift and moves the position by the pivot's share, so the opposite
  // edge stays. From offsets -40 and 60, a new minimum of -20 gives off = 20, delta 80 and
  // position 20, and the maximum is still 60.
  Vec2 off = v - OffsetMin();
  sizeDelta_ -= off;
  anchoredPosition_ += off.Scaled(Vec2{1, 1} - pivot_);
  Relayout();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  TreeChanges::NoteMove(this);
  ++shapeChanges;
  // The counterpart of SetOffsetMin: from -40 and 60, a new maximum of 80 gives delta 120 and
  // position 20, which leaves the minimum at -40.
  Vec2 off = v - OffsetMax();
  sizeDelta_ += off;
  anchoredPosition_ += off.Scaled(pivot_);
  Relayout();
}

// Writes four corners, so out must have room for them. They start at the least x and y and go
// round by way of the greatest y.
void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = LocalRect();
  Mat4 m = LocalToWorld();
  out[0] = m.MultiplyPoint({r.x, r.y, 0});
  out[1] = m.MultiplyPoint({r.x, r.YMax(), 0});
  out[2] = m.MultiplyPoint({r.XMax(), r.YMax(), 0});
  out[3] = m.MultiplyPoint({r.XMax(), r.y, 0});
}

}  // namespace engine
