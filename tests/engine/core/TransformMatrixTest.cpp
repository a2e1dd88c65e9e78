#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The world matrix as the chain gives it now, multiplied in the order LocalToWorld uses (the
// parent's matrix on the left of what is below it), from the local values alone.
Mat4 ChainProduct(const Transform& t) {
  Mat4 m = Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  for (const Transform* p = t.Parent(); p; p = p->Parent()) m = Mat4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
  return m;
}

bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

struct Chain {
  Entity* root;
  Entity* mid;
  Entity* leaf;
  Entity* other;
};

struct MoveCase {
  const char* what;
  std::function<void(Chain&)> change;
};

std::vector<MoveCase> Cases() {
  return {
      {"the root moved", [](Chain& c) { c.root->GetTransform().SetLocalPosition({5, -2, 1}); }},
      {"the root moved in world space", [](Chain& c) { c.root->GetTransform().SetPosition({-3, 7, 0}); }},
      {"the middle turned", [](Chain& c) { c.mid->GetTransform().SetLocalEuler({0, 0, 33}); }},
      {"the middle turned by a rotation", [](Chain& c) { c.mid->GetTransform().SetLocalRotation(Quat::Euler({10, 0, 5})); }},
      {"the root scaled", [](Chain& c) { c.root->GetTransform().SetLocalScale({2, 0.5f, 1}); }},
      {"the leaf moved", [](Chain& c) { c.leaf->GetTransform().SetLocalPosition({0.25f, 0.5f, 0}); }},
      {"a zero set again as minus zero (equal, other bits)",
       [](Chain& c) {
         c.mid->GetTransform().SetLocalPosition({0, 2, 0});
         (void)c.leaf->GetTransform().LocalToWorld();
         (void)c.mid->GetTransform().LocalMatrix();
         c.mid->GetTransform().SetLocalPosition({-0.0f, 2, 0});
       }},
      {"the leaf moved under another parent keeping its local values",
       [](Chain& c) { c.leaf->GetTransform().SetParent(&c.other->GetTransform(), false); }},
      {"the leaf moved under another parent keeping its world place",
       [](Chain& c) { c.leaf->GetTransform().SetParent(&c.other->GetTransform(), true); }},
      {"the middle moved under another root", [](Chain& c) { c.mid->GetTransform().SetParent(&c.other->GetTransform(), false); }},
      {"the middle made a root", [](Chain& c) { c.mid->GetTransform().SetParent(nullptr, false); }},
      {"the other root moved after the leaf went under it",
       [](Chain& c) {
         c.leaf->GetTransform().SetParent(&c.other->GetTransform(), false);
         (void)c.leaf->GetTransform().LocalToWorld();
         c.other->GetTransform().SetLocalEuler({0, 0, -90});
       }},
  };
}

TEST(TransformMatrix, AKeptWorldMatrixFollowsEveryChangeAboveAndAtIt) {
  for (const MoveCase& mc : Cases()) {
    SCOPED_TRACE(mc.what);
    Runtime rt;
    Chain c;
    c.root = &Entity::Create("root");
    c.root->GetTransform().SetLocalPosition({1, 2, 0});
    c.root->GetTransform().SetLocalEuler({0, 0, 15});
    c.mid = &Entity::Create("mid", &c.root->GetTransform());
    c.mid->GetTransform().SetLocalPosition({0.5f, 0, 0});
    c.mid->GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    c.leaf = &Entity::Create("leaf", &c.mid->GetTransform());
    c.leaf->GetTransform().SetLocalPosition({0.1f, 0.3f, 0});
    c.other = &Entity::Create("other");
    c.other->GetTransform().SetLocalPosition({-4, 0, 0});
    c.other->GetTransform().SetLocalScale({0.75f, 1.25f, 1});
    // Read once so that every matrix on the chain is kept, then change one thing.
    (void)c.leaf->GetTransform().LocalToWorld();
    (void)c.mid->GetTransform().LocalToWorld();
    mc.change(c);
    for (Entity* e : {c.root, c.mid, c.leaf, c.other}) {
      SCOPED_TRACE(e->Name());
      const Transform& t = e->GetTransform();
      EXPECT_TRUE(SameBits(t.LocalToWorld(), ChainProduct(t)));
      EXPECT_TRUE(SameBits(t.LocalMatrix(), Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale())));
      const Vec3 p = t.Position();
      const Vec3 q = t.Parent() ? ChainProduct(*t.Parent()).MultiplyPoint(t.LocalPosition()) : t.LocalPosition();
      EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0);
    }
  }
}

TEST(TransformMatrix, AChildRectFollowsItsParentsNewSize) {
  Runtime rt;
  Entity& panel = Entity::Create("panel", nullptr, true);
  RectTransform& pr = *panel.GetRectTransform();
  pr.SetSizeDelta({200, 100});
  Entity& corner = Entity::Create("corner", &pr, true);
  RectTransform& cr = *corner.GetRectTransform();
  cr.SetAnchors({1, 1}, {1, 1});
  cr.SetAnchoredPosition({-10, -10});
  const Mat4 before = cr.LocalToWorld();
  pr.SetSizeDelta({400, 300});  // the anchored child's local position moves with the parent's size
  EXPECT_FALSE(SameBits(before, cr.LocalToWorld()));
  EXPECT_TRUE(SameBits(cr.LocalToWorld(), ChainProduct(cr)));
  Vec3 corners[4];
  cr.GetWorldCorners(corners);
  EXPECT_FLOAT_EQ(corners[0].x + 50, 200 - 10);  // child is 100 wide around its centre pivot
}

// Setting a world position under a parent uses the inverse of the parent's world matrix, which may
// be kept from an earlier call; every change of the parent's chain, and a new parent in the same
// object slot, must give the local position a fresh inverse gives.
TEST(TransformMatrix, AWorldPositionSetUnderAParentFollowsEveryChangeAbove) {
  struct Case {
    const char* what;
    std::function<Transform*(Runtime& rt, Entity& root, Entity& parent, Entity& other)> change;  // the parent after it
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](Runtime&, Entity&, Entity& p, Entity&) { return &p.GetTransform(); }},
      {"the parent moved",
       [](Runtime&, Entity&, Entity& p, Entity&) {
         p.GetTransform().SetLocalPosition({3, -1, 0});
         return &p.GetTransform();
       }},
      {"the parent turned",
       [](Runtime&, Entity&, Entity& p, Entity&) {
         p.GetTransform().SetLocalEuler({0, 0, 30});
         return &p.GetTransform();
       }},
      {"the parent scaled",
       [](Runtime&, Entity&, Entity& p, Entity&) {
         p.GetTransform().SetLocalScale({2, 0.5f, 1});
         return &p.GetTransform();
       }},
      {"the root above moved",
       [](Runtime&, Entity& r, Entity& p, Entity&) {
         r.GetTransform().SetLocalPosition({-4, 9, 0});
         return &p.GetTransform();
       }},
      {"the parent went under another root",
       [](Runtime&, Entity&, Entity& p, Entity& o) {
         p.GetTransform().SetParent(&o.GetTransform(), false);
         return &p.GetTransform();
       }},
      {"the parent was freed and another took its place",
       [](Runtime& rt, Entity& r, Entity& p, Entity&) {
         Object::Destroy(&p);
         rt.Step();
         // Unmoved since it was made, and likely at the freed one's address and slot.
         return &Entity::Create("again", &r.GetTransform()).GetTransform();
       }},
  };
  for (const Case& c : cases) {
    Runtime rt;
    Entity& root = Entity::Create("root");
    root.GetTransform().SetLocalPosition({10, 0, 0});
    Entity& other = Entity::Create("other");
    other.GetTransform().SetLocalPosition({0, 5, 0});
    other.GetTransform().SetLocalScale({3, 3, 1});
    Entity& parent = Entity::Create("parent", &root.GetTransform());
    parent.GetTransform().SetLocalPosition({1, 2, 0});
    Entity& first = Entity::Create("first", &parent.GetTransform());
    first.GetTransform().SetPosition({5, 6, 0});
    Transform* now = c.change(rt, root, parent, other);
    Entity& child = Entity::Create("child", now);
    const Vec3 world{-2.5f, 8.25f, 1};
    child.GetTransform().SetPosition(world);
    const Vec3 expected = now->LocalToWorld().Inverse().MultiplyPoint(world);
    const Vec3 got = child.GetTransform().LocalPosition();
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << c.what;
  }
}

bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The world rotation is the product of the chain's rotations taken from the leaf up; a chain that
// turns nowhere may be answered without the products, so every way a chain can hold other bits
// (a turn at the leaf, in the middle, at the root, a -0, an unnormalised write) must still get the
// product, to the bit.
TEST(TransformMatrix, AWorldRotationIsTheChainsProductToTheBit) {
  const Quat turned = Quat::Euler({10, 20, 30});
  const Quat minusZero{-0.0f, 0.0f, 0.0f, 1.0f};
  const Quat identity = Quat::Identity();
  struct Case {
    const char* what;
    Quat root, mid, leaf;
  };
  const Case cases[] = {
      {"nothing turns", identity, identity, identity},
      {"the leaf turns", identity, identity, turned},
      {"the middle turns", identity, turned, identity},
      {"the root turns", turned, identity, identity},
      {"the leaf holds a -0", identity, identity, minusZero},
      {"the root holds a -0", minusZero, identity, identity},
      {"everything turns", turned, Quat::Euler({0, 0, 90}), turned},
  };
  for (const Case& c : cases) {
    Runtime rt;
    Entity& root = Entity::Create("root");
    Entity& mid = Entity::Create("mid", &root.GetTransform());
    Entity& leaf = Entity::Create("leaf", &mid.GetTransform());
    root.GetTransform().SetLocalRotation(c.root);
    mid.GetTransform().SetLocalRotation(c.mid);
    leaf.GetTransform().SetLocalRotation(c.leaf);
    const Quat product = root.GetTransform().LocalRotation() *
                         (mid.GetTransform().LocalRotation() * leaf.GetTransform().LocalRotation());
    EXPECT_TRUE(SameBits(leaf.GetTransform().Rotation(), product)) << c.what;
    EXPECT_TRUE(SameBits(mid.GetTransform().Rotation(), root.GetTransform().LocalRotation() * mid.GetTransform().LocalRotation()))
        << c.what;
  }
}

// Setting a world rotation writes the chain's inverse times it as the local rotation. The identity
// under a chain that turns nowhere is answered without the product when the transform already
// holds its bits; every way the chain, the rotation asked for or the transform's own rotation can
// differ from that must still get the product, to the bit, and the local Euler angles it implies.
TEST(TransformMatrix, AWorldRotationSetUnderAChainIsTheInverseProductToTheBit) {
  const Quat turned = Quat::Euler({10, 20, 30});
  const Quat minusZero{-0.0f, 0.0f, 0.0f, 1.0f};
  const Quat identity = Quat::Identity();
  struct Case {
    const char* what;
    Quat root, mid, leafBefore, world;
    bool leafByEuler;  // the leaf's rotation was last written as Euler angles
  };
  const Case cases[] = {
      {"nothing turns and the leaf holds the identity", identity, identity, identity, identity, false},
      {"the leaf was turned", identity, identity, turned, identity, false},
      {"the parent turns", identity, turned, identity, identity, false},
      {"the grandparent turns", turned, identity, identity, identity, false},
      {"the parent holds a -0", identity, minusZero, identity, identity, false},
      {"the leaf holds a -0", identity, identity, minusZero, identity, false},
      {"a -0 is asked for", identity, identity, identity, minusZero, false},
      {"a turn is asked for", identity, identity, identity, turned, false},
      {"the leaf's angles were written", identity, identity, identity, identity, true},
  };
  for (const Case& c : cases) {
    Runtime rt;
    Entity& root = Entity::Create("root");
    Entity& mid = Entity::Create("mid", &root.GetTransform());
    Entity& leaf = Entity::Create("leaf", &mid.GetTransform());
    Entity& twin = Entity::Create("twin", &mid.GetTransform());
    root.GetTransform().SetLocalRotation(c.root);
    mid.GetTransform().SetLocalRotation(c.mid);
    for (Entity* e : {&leaf, &twin}) {
      if (c.leafByEuler)
        e->GetTransform().SetLocalEuler({-0.0f, 0, -0.0f});  // the identity's bits, angles of other bits
      else
        e->GetTransform().SetLocalRotation(c.leafBefore);
    }
    leaf.GetTransform().SetRotation(c.world);
    twin.GetTransform().SetLocalRotation(mid.GetTransform().Rotation().Inverse() * c.world);
    const Quat got = leaf.GetTransform().LocalRotation();
    const Quat want = twin.GetTransform().LocalRotation();
    EXPECT_TRUE(SameBits(got, want)) << c.what;
    const Vec3 gotEuler = leaf.GetTransform().LocalEuler();
    const Vec3 wantEuler = twin.GetTransform().LocalEuler();
    EXPECT_EQ(std::memcmp(&gotEuler, &wantEuler, sizeof gotEuler), 0) << c.what;
    EXPECT_TRUE(SameBits(leaf.GetTransform().Rotation(), twin.GetTransform().Rotation())) << c.what;
  }
}

}  // namespace
}  // namespace engine
