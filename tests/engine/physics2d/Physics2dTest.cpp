/*
 * Checks the 2D physics queries (point picks, single rays and rays that collect every hit) against
 * small scenes built from box and circle colliders. A test needs a live Runtime before it creates
 * entities: fixture tests get one as a member, while the two table-driven tests build a new one
 * per case. Box adds an entity with a collider, and NameAt turns a pick into a name that can be
 * compared directly. Scenes are changed between queries to show that masks, flags, enabled state
 * and transforms are read as they stand at query time.
 */
#include "engine/physics2d/Physics2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// Returns the collider rather than the entity, so a test can go on to change its shape or reach
// the entity through it. The position is local, which equals world here because the entity is
// created without a parent.
BoxCollider2D& Box(const char* name, Vec3 position = {}, Vec2 size = {1, 1}) {
  Entity& e = Entity::Create(name);
  e.GetTransform().SetLocalPosition(position);
  auto& box = e.AddComponent<BoxCollider2D>();
  box.size = size;
  return box;
}

// A miss gives an empty string, so hits and misses can be compared in the same way; test entities
// therefore need non-empty names. The default mask has every bit set and excludes no layer.
std::string NameAt(Vec2 p, std::uint32_t mask = ~0u) {
  Collider2D* c = Physics2d::OverlapPoint(p, mask);
  return c ? c->GetEntity().Name() : "";
}

class Physics2dFixture : public ::testing::Test {
 protected:
  Runtime rt;
};

// The rows run down the tie-breaks in order: smaller z, then sorting layer, then sorting order,
// then the newest collider. B is always created after A, so each row expecting A also shows that
// its rule outranks being newer.
TEST(Physics2dPicking, TheTopmostOfOverlappingCollidersIsPicked) {
  struct Sorting {
    const char* layer;
    int order;
  };
  struct Case {
    const char* what;
    float zA, zB;
    std::optional<Sorting> sortA, sortB;
    const char* expected;
  };
  const Case cases[] = {
      {"smaller z beats a newer collider", -1, 0, {}, {}, "A"},
      {"smaller z beats higher sorting", 0, 1, {}, Sorting{"Default", 100}, "A"},
      {"higher sorting order at equal z", 0, 0, Sorting{"Default", 5}, Sorting{"Default", 0}, "A"},
      {"sorting layer before sorting order", 0, 0, Sorting{"Front", 0}, Sorting{"Default", 10}, "A"},
      {"no renderer sorts as order 0", 0, 0, {}, Sorting{"Default", -1}, "A"},
      {"all else equal, the newest", 0, 0, Sorting{"Default", 2}, Sorting{"Default", 2}, "B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Runtime per case keeps colliders from earlier rows out of the pick.
    Runtime rt;
    auto& a = Box("A", {0, 0, c.zA});
    auto& b = Box("B", {0.25f, 0, c.zB});
    for (auto [box, sort] : {std::pair{&a, c.sortA}, std::pair{&b, c.sortB}}) {
      // Without sorting values the entity gets no SpriteRenderer at all, which is what the "no
      // renderer" row relies on.
      if (!sort) continue;
      auto& sr = box->GetEntity().AddComponent<SpriteRenderer>();
      sr.SetSortingLayerName(sort->layer);
      sr.sortingOrder = sort->order;
    }
    // A spans x from -0.5 to 0.5 and B from -0.25 to 0.75, so this point lies inside both.
    const Vec2 p{0.3f, 0.1f};
    EXPECT_EQ(NameAt(p), c.expected);
    auto hit = Physics2d::Raycast(p, {0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->entity->Name(), c.expected) << "a zero-length ray picks the same";
    EXPECT_EQ(hit->distance, 0);
    EXPECT_EQ(hit->point, p);
    EXPECT_EQ(Physics2d::RaycastAll(p, {1, 0}, 0).size(), 2u);
  }
}

TEST_F(Physics2dFixture, LayerMaskSelectsByTheEntityLayer) {
  auto& box = Box("Tile");
  box.GetEntity().layer = 3;
  EXPECT_EQ(NameAt({0, 0}), "Tile");
  EXPECT_EQ(NameAt({0, 0}, 1u << 3), "Tile");
  // With only bit 3 cleared, the mask accepts every layer but the tile's.
  EXPECT_EQ(NameAt({0, 0}, ~(1u << 3)), "");
}

TEST_F(Physics2dFixture, OnlyActiveEnabledLiveCollidersAreFound) {
  auto& box = Box("Tile");
  box.SetEnabled(false);
  EXPECT_EQ(NameAt({0, 0}), "") << "disabled";
  box.SetEnabled(true);
  EXPECT_EQ(NameAt({0, 0}), "Tile");
  box.GetEntity().SetActive(false);
  EXPECT_EQ(NameAt({0, 0}), "") << "inactive";
  // Made active again first, so that the last miss can only come from the destruction.
  box.GetEntity().SetActive(true);
  Object::Destroy(&box.GetEntity());
  rt.Step();
  EXPECT_EQ(NameAt({0, 0}), "") << "destroyed";
}

TEST_F(Physics2dFixture, TriggersAreFoundUnlessQueriesSkipThem) {
  auto& box = Box("Zone");
  box.isTrigger = true;
  EXPECT_EQ(NameAt({0, 0}), "Zone");
  Physics2d::queriesHitTriggers = false;
  EXPECT_EQ(NameAt({0, 0}), "");
  // The flag is not part of the fixture, so it is set back for later tests. The check above is an
  // EXPECT, which lets control reach this line even when it fails.
  Physics2d::queriesHitTriggers = true;
}

TEST_F(Physics2dFixture, ShapesFollowTheWorldTransform) {
  auto& rotated = Box("Rotated", {0, 0, 0}, {2, 0.5f});
  // A quarter turn swaps the extents: the box now reaches 0.25 along x and 1 along y.
  rotated.GetTransform().SetLocalEuler({0, 0, 90});
  Entity& parent = Entity::Create("Parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  Entity& child = Entity::Create("Scaled", &parent.GetTransform());
  child.AddComponent<BoxCollider2D>().offset = {1, 0};  // centre at x = 12, 2 units wide
  Entity& round = Entity::Create("Round");
  round.GetTransform().SetLocalPosition({-10, 0, 0});
  round.GetTransform().SetLocalScale({1, 3, 1});
  round.AddComponent<CircleCollider2D>().radius = 0.5f;  // the larger scale: radius 1.5

  struct Case {
    Vec2 point;
    const char* expected;
  };
  // The points lie just inside or outside the expected edges. The scaled box spans x from 11 to
  // 13, and the circle reaches from -11.5 to -8.5, so -8.6 hits and -8.4 misses.
  const Case cases[] = {
      {{0, 0.9f}, "Rotated"},    {{0.9f, 0}, ""},       {{0.2f, 0}, "Rotated"},
      {{12.9f, 0.9f}, "Scaled"}, {{10.9f, 0}, ""},      {{13.1f, 0}, ""},
      {{-10, 1.4f}, "Round"},    {{-8.6f, 0}, "Round"}, {{-8.4f, 0}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NameAt(c.point), c.expected) << c.point.x << ", " << c.point.y;
}

TEST_F(Physics2dFixture, RaysReportDistanceAndPointNearestFirst) {
  Box("Wall", {0, 0, 0}, {2, 2});
  Entity& ball = Entity::Create("Ball");
  ball.GetTransform().SetLocalPosition({5, 0, 0});
  ball.AddComponent<CircleCollider2D>().radius = 1;

  // The direction has length 2, yet the expected distance is 4, from x = -5 to the wall's edge at
  // -1. Distances are thus in world units, not multiples of the direction vector.
  auto hit = Physics2d::Raycast({-5, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->entity->Name(), "Wall");
  EXPECT_FLOAT_EQ(hit->distance, 4);
  EXPECT_EQ(hit->point, (Vec2{-1, 0}));

  auto all = Physics2d::RaycastAll({-5, 0}, {1, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].entity->Name(), "Ball");
  // The ball's near side is at 5 - 1 = 4, which is 9 from the start.
  EXPECT_FLOAT_EQ(all[1].distance, 9);

  EXPECT_FALSE(Physics2d::Raycast({-5, 0}, {1, 0}, 3)) << "too short";
  EXPECT_FALSE(Physics2d::Raycast({-5, 0}, {-1, 0})) << "pointing away";
  EXPECT_FALSE(Physics2d::Raycast({-5, 3}, {1, 0})) << "passing above";
  auto inside = Physics2d::Raycast({0.5f, 0.5f}, {1, 0});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->distance, 0) << "a ray starting inside hits at once";
  // Starting inside the wall does not end the search: the wall and the ball behind it are both
  // reported.
  EXPECT_EQ(Physics2d::RaycastAll({0.5f, 0.5f}, {1, 0}).size(), 2u);
}

// A box keeps its corners between picks; every kind of change to its shape or to the transforms
// above it must show in the next pick and the next ray.
TEST(Physics2dPicking, AKeptBoxFollowsEveryChangeOfItsShape) {
  // The box hangs under parent, which hangs under grand; other is a separate root at x = 4 for the
  // reparenting case.
  struct Chain {
    Transform& grand;
    Transform& parent;
    Transform& other;
    BoxCollider2D& box;
  };
  struct Case {
    const char* what;
    void (*change)(Chain&);
    Vec2 nowInside;   // outside before the change
    std::optional<Vec2> nowOutside;  // inside before the change
  };
  // Cases without a nowOutside point grow the box so that it still covers its old area. For the 45
  // degree turns, the corners reach about 0.71 along the axes, taking in 0.6, while (0.45, 0.45)
  // lies 0.64 from the centre along a face normal, beyond the half width of 0.5.
  const Case cases[] = {
      {"own move", [](Chain& c) { c.box.GetTransform().SetLocalPosition({2, 0, 0}); }, {2, 0}, Vec2{0, 0}},
      {"parent move", [](Chain& c) { c.parent.SetLocalPosition({2, 0, 0}); }, {2, 0}, Vec2{0, 0}},
      {"grandparent move", [](Chain& c) { c.grand.SetLocalPosition({0, -3, 0}); }, {0, -3}, Vec2{0, 0}},
      {"own scale", [](Chain& c) { c.box.GetTransform().SetLocalScale({5, 1, 1}); }, {2, 0}, {}},
      {"parent scale", [](Chain& c) { c.parent.SetLocalScale({1, 5, 1}); }, {0, 2}, {}},
      {"mirroring scale", [](Chain& c) { c.box.GetTransform().SetLocalScale({-5, 1, 1}); }, {-2, 0}, {}},
      {"own rotation", [](Chain& c) { c.box.GetTransform().SetLocalEuler({0, 0, 45}); }, {0.6f, 0}, Vec2{0.45f, 0.45f}},
      {"grandparent rotation", [](Chain& c) { c.grand.SetLocalEuler({0, 0, 45}); }, {0, 0.6f}, Vec2{-0.45f, 0.45f}},
      {"reparented, local kept", [](Chain& c) { c.box.GetTransform().SetParent(&c.other, false); }, {4, 0}, Vec2{0, 0}},
      {"size", [](Chain& c) { c.box.size = {1, 5}; }, {0, -2}, {}},
      {"size narrowed", [](Chain& c) { c.box.size = {0.2f, 3}; }, {0, 1.2f}, Vec2{0.3f, 0.3f}},
      {"offset", [](Chain& c) { c.box.offset = {0, 2}; }, {0, 2}, Vec2{0, 0}},
  };
  // A failed assertion ends only its own case.
  const auto run = [](const Case& k) {
    Runtime rt;
    Entity& grand = Entity::Create("Grand");
    Entity& parent = Entity::Create("Parent", &grand.GetTransform());
    Entity& other = Entity::Create("Other");
    other.GetTransform().SetLocalPosition({4, 0, 0});
    Entity& tile = Entity::Create("Tile", &parent.GetTransform());
    Chain chain{grand.GetTransform(), parent.GetTransform(), other.GetTransform(), tile.AddComponent<BoxCollider2D>()};
    const Vec2 probe = k.nowOutside.value_or(Vec2{0, 0});
    for (int ray = 0; ray < 2; ++ray) {
      // Picks before the change keep the corners; the ray round asks the kept shape by a ray.
      if (ray == 1) {
        // Undoes whatever the case changed in the first round. A new case that alters another
        // property, such as the scale of grand, needs its reset here too.
        chain.box.GetTransform().SetParent(&parent.GetTransform(), false);
        chain.box.GetTransform().SetLocalPosition({});
        chain.box.GetTransform().SetLocalScale({1, 1, 1});
        chain.box.GetTransform().SetLocalEuler({});
        grand.GetTransform().SetLocalPosition({});
        grand.GetTransform().SetLocalEuler({});
        parent.GetTransform().SetLocalPosition({});
        parent.GetTransform().SetLocalScale({1, 1, 1});
        chain.box.size = {1, 1};
        chain.box.offset = {};
      }
      // These two checks also prove that the box followed the reset, before the change is applied
      // again.
      ASSERT_EQ(NameAt(probe), "Tile");
      ASSERT_EQ(NameAt(k.nowInside), "");
      k.change(chain);
      if (ray == 0) {
        EXPECT_EQ(NameAt(k.nowInside), "Tile");
        if (k.nowOutside) EXPECT_EQ(NameAt(*k.nowOutside), "");
      } else {
        // A ray from a point inside the new shape starts inside it.
        auto at = Physics2d::Raycast(k.nowInside, {1, 0});
        ASSERT_TRUE(at);
        // Zero distance matters here: a ray that began outside and ran into the box would also
        // hit, but further along.
        EXPECT_EQ(at->distance, 0);
        if (k.nowOutside) {
          // The length limit keeps the ray from reaching the box in its new place. In the offset
          // case the box moves to y from 1.5 to 2.5, straight above the origin, and an unlimited
          // upward ray would hit it.
          auto from = Physics2d::Raycast(*k.nowOutside, {0, 0.001f}, 0.001f);
          EXPECT_FALSE(from) << "a short ray from a point the shape left";
        }
      }
    }
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    run(k);
  }
}

TEST_F(Physics2dFixture, ARayMeetsARotatedBoxAtItsCorner) {
  auto& box = Box("Diamond", {0, 0, 0}, {2, 2});
  box.GetTransform().SetLocalEuler({0, 0, 45});
  auto hit = Physics2d::Raycast({-5, 0}, {1, 0});
  ASSERT_TRUE(hit);
  // The corner of the turned box lies at x = -1.414, giving a distance of about 3.586; ignoring
  // the rotation would give 4.
  EXPECT_NEAR(hit->distance, 5 - std::sqrt(2.0f), 1e-4);
}

}  // namespace
}  // namespace engine
