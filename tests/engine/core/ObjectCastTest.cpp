#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/ObjectCast.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// An interface ahead of the component base, so a cast to it moves the pointer backwards.
struct Marker {
  virtual ~Marker() = default;
  int mark = 7;
};
struct Base : Component {};
struct Mid : Base {
  ~Mid() override;
};
struct Leaf final : Mid {};
struct Tagged : Marker, Base {};
struct Other : Component {};

// What a cast of the half-destroyed component to its most-derived type answered in ~Mid.
std::vector<bool>* g_seenAsLeafWhileDying = nullptr;
Mid::~Mid() {
  if (g_seenAsLeafWhileDying) {
    Component* self = this;
    g_seenAsLeafWhileDying->push_back(ObjectCast<Leaf>(self) != nullptr);
    EXPECT_EQ(ObjectCast<Leaf>(self), dynamic_cast<Leaf*>(self));
  }
}

// The answers of a walk that asks dynamic_cast itself, in the engine's documented orders.
template <class T>
void ReferenceCollect(const Entity& e, std::vector<T*>& out, bool includeInactive) {
  if (!includeInactive && !e.IsActiveInTree()) return;
  for (const auto& c : e.Components()) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (int i = 0; i < e.GetTransform().ChildCount(); ++i) {
    ReferenceCollect(e.GetTransform().GetChild(i)->GetEntity(), out, includeInactive);
  }
}

template <class T>
T* ReferenceInParents(const Entity& e) {
  for (const Entity* p = &e; p; p = p->Parent()) {
    for (const auto& c : p->Components()) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
  }
  return nullptr;
}

// Every look-up, asked twice (the second time from kept answers), against the reference.
template <class T>
void ExpectLookupsAsDynamicCast(const std::vector<Entity*>& all, const char* type) {
  SCOPED_TRACE(type);
  for (int round = 0; round < 2; ++round) {
    for (Entity* e : all) {
      SCOPED_TRACE(e->GetTransform().Path());
      for (bool inactive : {false, true}) {
        std::vector<T*> got, want;
        e->CollectInChildren(got, inactive);
        ReferenceCollect(*e, want, inactive);
        EXPECT_EQ(got, want);
        EXPECT_EQ(e->GetComponentInChildren<T>(inactive), want.empty() ? nullptr : want.front());
      }
      std::vector<T*> own, ownWant;
      e->CollectComponents(own);
      for (const auto& c : e->Components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) ownWant.push_back(t);
      }
      EXPECT_EQ(own, ownWant);
      EXPECT_EQ(e->GetComponent<T>(), ownWant.empty() ? nullptr : ownWant.front());
      EXPECT_EQ(e->FindInParents<T>(), ReferenceInParents<T>(*e));
      const Object* asObject = e;
      EXPECT_EQ(ObjectCast<const T>(asObject), dynamic_cast<const T*>(asObject));
    }
  }
}

TEST(ObjectCast, ComponentLookUpsAnswerAsDynamicCastInTheSameOrder) {
  Runtime rt;
  // root: Leaf, Tagged, Other
  //   a: Base, Tagged      (inactive)
  //     a1: Leaf, Mid
  //   b: Other, Mid
  //     b1: Tagged, Leaf, Base
  Entity& root = Entity::Create("root");
  root.AddComponent<Leaf>();
  root.AddComponent<Tagged>().mark = 1;
  root.AddComponent<Other>();
  Entity& a = Entity::Create("a", &root.GetTransform());
  a.AddComponent<Base>();
  a.AddComponent<Tagged>().mark = 2;
  Entity& a1 = Entity::Create("a1", &a.GetTransform());
  a1.AddComponent<Leaf>();
  a1.AddComponent<Mid>();
  a.SetActive(false);
  Entity& b = Entity::Create("b", &root.GetTransform());
  b.AddComponent<Other>();
  b.AddComponent<Mid>();
  Entity& b1 = Entity::Create("b1", &b.GetTransform());
  b1.AddComponent<Tagged>().mark = 3;
  b1.AddComponent<Leaf>();
  b1.AddComponent<Base>();
  const std::vector<Entity*> all{&root, &a, &a1, &b, &b1};

  ExpectLookupsAsDynamicCast<Component>(all, "Component");
  ExpectLookupsAsDynamicCast<Transform>(all, "Transform");
  ExpectLookupsAsDynamicCast<Base>(all, "Base");
  ExpectLookupsAsDynamicCast<Mid>(all, "Mid");
  ExpectLookupsAsDynamicCast<Leaf>(all, "Leaf");
  ExpectLookupsAsDynamicCast<Tagged>(all, "Tagged");
  ExpectLookupsAsDynamicCast<Marker>(all, "Marker");
  ExpectLookupsAsDynamicCast<Other>(all, "Other");

  // The interface pointer is the object's own, not one off by the base's offset.
  std::vector<Marker*> marks;
  root.CollectInChildren(marks, true);
  std::vector<int> seen;
  for (Marker* m : marks) seen.push_back(m->mark);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  // Objects that are not components.
  const Object* entity = &b1;
  EXPECT_EQ(ObjectCast<const Entity>(entity), &b1);
  EXPECT_EQ(ObjectCast<const Component>(entity), nullptr);
  Object* transform = &b1.GetTransform();
  EXPECT_EQ(ObjectCast<Entity>(transform), nullptr);
  EXPECT_EQ(ObjectCast<Transform>(transform), &b1.GetTransform());
}

TEST(ObjectCast, AComponentBeingDestroyedIsAnsweredForWhatItIsAtThatMoment) {
  Runtime rt;
  std::vector<bool> seen;
  g_seenAsLeafWhileDying = &seen;
  {
    Entity& e = Entity::Create("e");
    Leaf& leaf = e.AddComponent<Leaf>();
    Component* asComponent = &leaf;
    ASSERT_EQ(ObjectCast<Leaf>(asComponent), &leaf);  // the kept answer for Leaf is now "yes"
    e.AddComponent<Mid>();
    Object::Destroy(&leaf);
    rt.StepMicros(16'667);  // the destroy phase frees it: in ~Mid it is a Mid no longer a Leaf
    Object::Destroy(&e);
    rt.StepMicros(16'667);
  }
  g_seenAsLeafWhileDying = nullptr;
  EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace engine
