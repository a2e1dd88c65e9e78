/*
 * Pins down the entity tree: when lifecycle hooks run, what handles read once their object is
 * gone, how reparenting treats transforms and siblings, how messages and queries pick targets, and
 * how rectangles follow their parents. The tests that touch entities build a Runtime first and
 * then use the static Entity::Create. Activation and parent changes take effect inside the call
 * and are checked directly, while start hooks, delayed calls and destruction need a Step. Small
 * components that log their hooks turn call order into a list to compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Keeps its own log, so a test reads one component's history in call order. The ref, message and
// query tests also use it simply as a component to attach.
struct Hooks : Component {
  std::vector<std::string> log;
  void OnCreate() override { log.push_back("create"); }
  void OnEnable() override { log.push_back("enable"); }
  void OnStart() override { log.push_back("start"); }
  void OnDisable() override { log.push_back("disable"); }
};

TEST(EntityLifecycle, AddingToAnInactiveEntityWaitsForTheFirstActivation) {
  Runtime rt;
  Entity& parent = Entity::Create("parent");
  parent.SetActive(false);
  Entity& child = Entity::Create("child", &parent.GetTransform());
  auto& h = child.AddComponent<Hooks>();
  // The two flags part here: the child's own flag is on, but being active in the tree needs its
  // ancestors on too.
  EXPECT_TRUE(child.IsActive());
  EXPECT_FALSE(child.IsActiveInTree());
  rt.Step();
  EXPECT_TRUE(h.log.empty());
  parent.SetActive(true);
  // Create and enable ran inside SetActive, before another frame; start is left to the next Step.
  EXPECT_EQ(h.log, (std::vector<std::string>{"create", "enable"}));
  rt.Step();
  EXPECT_EQ(h.log.back(), "start");
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(h.log, (std::vector<std::string>{"create", "enable", "start", "disable", "enable"}))
      << "create and start run once; enable on every activation";
}

TEST(EntityLifecycle, ChildOwnFlagSurvivesParentToggle) {
  Runtime rt;
  Entity& parent = Entity::Create("p");
  Entity& child = Entity::Create("c", &parent.GetTransform());
  child.SetActive(false);
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_FALSE(child.IsActiveInTree());
  child.SetActive(true);
  EXPECT_TRUE(child.IsActiveInTree());
}

TEST(EntityRefs, ReadNullAfterDestroyAndNeverHitARecycledSlot) {
  Runtime rt;
  Entity& e = Entity::Create("first");
  auto& h = e.AddComponent<Hooks>();
  Ref<Entity> re(e);
  Ref<Hooks> rh(h);
  // Destroy only marks the entity. Once Step has passed the destroy phase, `e` and `h` dangle, so
  // the later checks go through the refs alone.
  Object::Destroy(&e);
  EXPECT_TRUE(e.PendingDestroy());
  EXPECT_TRUE(re) << "usable until the destroy phase";
  rt.Step();
  EXPECT_FALSE(re);
  EXPECT_FALSE(rh);
  // New objects reuse the freed slots; the old refs must not see them.
  for (int i = 0; i < 10; ++i) Entity::Create("again" + std::to_string(i)).AddComponent<Hooks>();
  EXPECT_FALSE(re);
  EXPECT_FALSE(rh);
}

TEST(EntityRefs, EmptyAndStaleRefsReadNullWhateverHoldsTheirSlot) {
  Runtime rt;
  // Empty handles name slot 0, which the first object alive takes.
  EXPECT_EQ(Ref<Entity>().Get(), nullptr);
  EXPECT_EQ(PersistentRef<Entity>().Get(), nullptr);
  Entity& live = Entity::Create("live");
  EXPECT_EQ(Ref<Entity>().Get(), nullptr);
  EXPECT_EQ(PersistentRef<Entity>().Get(), nullptr);
  EXPECT_EQ(Ref<Entity>(nullptr).Get(), nullptr);
  // A retired incarnation (a despawn) reads null through Ref but not through PersistentRef; a new
  // handle reads the object again.
  Ref<Entity> before(live);
  PersistentRef<Entity> kept(&live);
  // Nothing is destroyed here, so `live` stays valid to use; only the incarnation that older Ref
  // handles carry goes out of date.
  ObjectTable::Get().BumpIncarnation(live.TableIndex());
  EXPECT_EQ(before.Get(), nullptr);
  EXPECT_EQ(kept.Get(), &live);
  EXPECT_EQ(Ref<Entity>(live).Get(), &live);
  Object::Destroy(&live);
  // One frame of 16,667 microseconds, about a sixtieth of a second, is enough to reach the destroy
  // phase. From here on even the persistent handle has to read null.
  rt.StepMicros(16'667);
  EXPECT_EQ(kept.Get(), nullptr);
  Entity& next = Entity::Create("next");  // may take the freed slot
  EXPECT_EQ(kept.Get(), nullptr);
  EXPECT_EQ(before.Get(), nullptr);
  EXPECT_EQ(Ref<Entity>(next).Get(), &next);
}

TEST(EntityTree, FindByPathSiblingOrderAndPath) {
  Runtime rt;
  Entity& root = Entity::Create("Root");
  Entity& a = Entity::Create("A", &root.GetTransform());
  Entity& b = Entity::Create("B", &root.GetTransform());
  Entity& leaf = Entity::Create("Leaf", &a.GetTransform());
  // Find starts below the transform it is called on, so the path leaves out "Root", whereas
  // FindByPath on the world starts at the roots and must name it.
  EXPECT_EQ(root.GetTransform().Find("A/Leaf"), &leaf.GetTransform());
  EXPECT_EQ(root.GetTransform().Find("A/Missing"), nullptr);
  EXPECT_EQ(World::Current().FindByPath("Root/A/Leaf"), &leaf);
  EXPECT_EQ(leaf.GetTransform().Path(), "Root/A/Leaf");
  EXPECT_EQ(b.GetTransform().SiblingIndex(), 1);
  b.GetTransform().SetAsFirstSibling();
  EXPECT_EQ(b.GetTransform().SiblingIndex(), 0);
  EXPECT_EQ(root.GetTransform().GetChild(1), &a.GetTransform());
}

// The path joins the names from the root down with one slash each, whatever their lengths, empty
// names included.
TEST(EntityTree, PathJoinsTheNamesFromTheRoot) {
  struct Case {
    std::vector<std::string> chain;  // root first
    std::string path;
  };
  const std::vector<Case> cases = {
      {{"Root"}, "Root"},
      {{"Root", "A", "Leaf"}, "Root/A/Leaf"},
      {{"", "A"}, "/A"},
      {{"Root", ""}, "Root/"},
      {{"Root", "", "Leaf"}, "Root//Leaf"},
      {{"GameMain", "Board", "Slot_3_4", "SlotForChip", "EffSimpleRemoveR_with_a_long_name"},
       "GameMain/Board/Slot_3_4/SlotForChip/EffSimpleRemoveR_with_a_long_name"},
  };
  for (const Case& c : cases) {
    Runtime rt;
    Transform* parent = nullptr;
    // The first name gets a null parent and becomes a root, and each entity is then the parent of
    // the next. A chain needs at least one name, since an empty one would leave `parent` null for
    // the check below.
    for (const std::string& name : c.chain) parent = &Entity::Create(name, parent).GetTransform();
    EXPECT_EQ(parent->Path(), c.path);
  }
}

// Taking one entity out of a list of siblings (or of the roots) must move that one only, wherever
// it stands, and leave the others in their order.
TEST(EntityTree, ReparentTakesOutOnlyTheMovedSibling) {
  for (int moved = 0; moved < 5; ++moved) {
    for (bool fromRoots : {false, true}) {
      Runtime rt;
      Entity& holder = Entity::Create("Holder");
      Entity& target = Entity::Create("Target");
      std::vector<Entity*> kids;
      for (int i = 0; i < 5; ++i) {
        kids.push_back(&Entity::Create("Kid" + std::to_string(i), fromRoots ? nullptr : &holder.GetTransform()));
      }
      kids[static_cast<size_t>(moved)]->GetTransform().SetParent(&target.GetTransform(), true);
      std::vector<Entity*> left;
      if (fromRoots) {
        for (const auto& r : World::Current().Roots()) {
          if (r->Name().rfind("Kid", 0) == 0) left.push_back(r.get());
        }
      } else {
        for (int i = 0; i < holder.GetTransform().ChildCount(); ++i) {
          left.push_back(&holder.GetTransform().GetChild(i)->GetEntity());
        }
      }
      std::vector<Entity*> expected = kids;
      expected.erase(expected.begin() + moved);
      EXPECT_EQ(left, expected) << "moved " << moved << (fromRoots ? " from the roots" : " from a parent");
      ASSERT_EQ(target.GetTransform().ChildCount(), 1);
      EXPECT_EQ(&target.GetTransform().GetChild(0)->GetEntity(), kids[static_cast<size_t>(moved)]);
      EXPECT_EQ(World::Current().FindRoot("Holder"), &holder);
    }
  }
}

TEST(EntityTree, ReparentKeepsWorldOrLocalValues) {
  Runtime rt;
  Entity& p = Entity::Create("p");
  p.GetTransform().SetLocalPosition({10, 0, 0});
  p.GetTransform().SetLocalScale({2, 2, 1});
  p.GetTransform().SetLocalEuler({0, 0, 90});
  Entity& c = Entity::Create("c");
  c.GetTransform().SetLocalPosition({10, 2, 0});

  // True keeps the world placement. The child stands (0, 2, 0) from the parent; undoing the
  // quarter turn about z gives (2, 0, 0), and dividing by the scale of 2 gives the local (1, 0,
  // 0). Its world scale stays 1, which takes a local scale of 0.5 in x and y.
  c.GetTransform().SetParent(&p.GetTransform(), true);
  EXPECT_TRUE(NearlyEqual(c.GetTransform().Position(), {10, 2, 0}));
  EXPECT_TRUE(NearlyEqual(c.GetTransform().LocalPosition(), {1, 0, 0}));
  EXPECT_TRUE(NearlyEqual(c.GetTransform().LossyScale(), {1, 1, 1}));

  // False keeps the local numbers instead, so the local (1, 0, 0) is now read as a world position
  // and the entity jumps.
  c.GetTransform().SetParent(nullptr, false);
  EXPECT_TRUE(NearlyEqual(c.GetTransform().Position(), {1, 0, 0}));
}

TEST(EntityTree, RefusesACycle) {
  Runtime rt;
  Entity& a = Entity::Create("a");
  Entity& b = Entity::Create("b", &a.GetTransform());
  // Hanging `a` below its own child would close a loop with no root above it. SetParent reports
  // the refusal by returning false, and the link from `b` to `a` must still stand afterwards.
  EXPECT_FALSE(a.GetTransform().SetParent(&b.GetTransform()));
  EXPECT_EQ(b.Parent(), &a);
}

TEST(EntityTree, ReparentUnderInactiveDeactivates) {
  Runtime rt;
  Entity& off = Entity::Create("off");
  off.SetActive(false);
  Entity& e = Entity::Create("e");
  auto& h = e.AddComponent<Hooks>();
  // SetActive is not called on `e`: the move alone makes it inactive in the tree, and disable has
  // to run inside SetParent, as no Step follows.
  e.GetTransform().SetParent(&off.GetTransform());
  EXPECT_FALSE(e.IsActiveInTree());
  EXPECT_EQ(h.log.back(), "disable");
}

TEST(EntityMessages, SendByNameReachesBoundHandlersAndNeedsNoReceiver) {
  Runtime rt;
  Entity& e = Entity::Create("e");
  auto& h = e.AddComponent<Hooks>();
  int got = 0;
  h.BindMessage("Hit", [&](const MessageArg& a) { got = a.Int(); });
  e.SendByName("Hit", 5);
  e.SendByName("Nobody");
  EXPECT_EQ(got, 5);
}

TEST(EntityMessages, InvokeByNameAfterDelayAndCancelledByDeactivation) {
  Runtime rt;
  Entity& e = Entity::Create("e");
  auto& h = e.AddComponent<Hooks>();
  int calls = 0;
  h.BindMessage("Ping", [&](const MessageArg&) { ++calls; });
  // A Step advances a sixtieth of a second, so five reach about 0.083 s, short of the 0.1 s asked
  // for, and the sixth brings the call due.
  h.InvokeAfter(0.1f, std::string("Ping"));
  EXPECT_TRUE(h.IsInvoking("Ping"));
  for (int i = 0; i < 5; ++i) rt.Step();
  EXPECT_EQ(calls, 0);
  rt.Step();
  EXPECT_EQ(calls, 1);
  // Left alone, this would fire several times within the ten frames below. Deactivation drops it
  // and activation does not bring it back, so the count stays 1.
  h.InvokeRepeating("Ping", 0, 0.05f);
  e.SetActive(false);
  e.SetActive(true);
  for (int i = 0; i < 10; ++i) rt.Step();
  EXPECT_EQ(calls, 1);
}

TEST(EntityQueries, FindFirstSkipsInactiveUnlessAsked) {
  Runtime rt;
  Entity& a = Entity::Create("a");
  auto& ha = a.AddComponent<Hooks>();
  Entity& b = Entity::Create("b");
  auto& hb = b.AddComponent<Hooks>();
  a.SetActive(false);
  EXPECT_EQ(FindFirst<Hooks>(), &hb);
  EXPECT_EQ(FindFirst<Hooks>(true), &ha);
}

// A destroyed object's table slot goes to the next one created: the answer stays the earliest
// created, not the lowest slot.
TEST(EntityQueries, FindFirstAnswersInCreationOrderWhenSlotsAreReused) {
  Runtime rt;
  // Slots freed by earlier tests are taken first, so that `a` and `b` get new, rising slots.
  for (int i = 0; i < 500; ++i) Entity::Create("filler");
  Entity& a = Entity::Create("a");
  a.AddComponent<Hooks>();
  Entity& b = Entity::Create("b");
  auto& hb = b.AddComponent<Hooks>();
  Object::Destroy(&a);
  rt.Step();
  Entity& c = Entity::Create("c");
  auto& hc = c.AddComponent<Hooks>();
  // Asserted as a precondition: only when the newer component has the lower slot do creation order
  // and slot order disagree, so that the checks after it can tell them apart.
  ASSERT_LT(hc.TableIndex(), hb.TableIndex());
  EXPECT_EQ(FindFirst<Hooks>(), &hb);
  b.SetActive(false);
  EXPECT_EQ(FindFirst<Hooks>(), &hc);
  EXPECT_EQ(FindFirst<Hooks>(true), &hb);
}

TEST(RectTransformLayout, StretchAnchorsFollowTheParentSize) {
  Runtime rt;
  Entity& canvas = Entity::Create("canvas", nullptr, true);
  RectTransform& cr = *canvas.GetRectTransform();
  cr.SetSizeDelta({720, 1280});
  Entity& panel = Entity::Create("panel", &cr.GetTransform(), true);
  RectTransform& pr = *panel.GetRectTransform();
  // Anchors from (0, 0) to (1, 1) stretch over the whole parent, and the size delta is added to
  // that: 720 - 20 = 700 wide and 1280 - 40 = 1240 high.
  pr.SetAnchors({0, 0}, {1, 1});
  pr.SetSizeDelta({-20, -40});
  EXPECT_EQ(pr.Size(), (Vec2{700, 1240}));
  pr.SetOffsetMin({10, 10});
  EXPECT_EQ(pr.OffsetMin(), (Vec2{10, 10}));
  Entity& corner = Entity::Create("corner", &pr.GetTransform(), true);
  RectTransform& k = *corner.GetRectTransform();
  // Both anchors and the pivot sit at (1, 1), so the corner's own top right is pinned to the
  // panel's, whatever the sizes.
  k.SetAnchors({1, 1}, {1, 1});
  k.SetPivot({1, 1});
  k.SetSizeDelta({50, 50});
  Vec3 corners[4];
  k.GetWorldCorners(corners);
  Vec3 panelCorners[4];
  pr.GetWorldCorners(panelCorners);
  EXPECT_TRUE(NearlyEqual(corners[2], panelCorners[2])) << "top-right corners meet";
  cr.SetSizeDelta({1080, 1920});
  k.GetWorldCorners(corners);
  pr.GetWorldCorners(panelCorners);
  EXPECT_TRUE(NearlyEqual(corners[2], panelCorners[2])) << "and still meet after the parent resizes";
}

// What a rectangle is by definition: its parent's rectangle stretched by its anchors, grown by
// its size delta, with its pivot at the origin.
Rect RectByDefinition(const RectTransform& rt) {
  // The recursion ends at the first ancestor that is missing or not a rectangle, which counts as
  // an empty one. Nothing is remembered between calls, so the answer cannot be stale.
  const Transform* parent = rt.Parent();
  const RectTransform* pr = parent && parent->IsRect() ? static_cast<const RectTransform*>(parent) : nullptr;
  const Rect p = pr ? RectByDefinition(*pr) : Rect{};
  const Vec2 lo = rt.AnchorMin(), hi = rt.AnchorMax(), d = rt.SizeDelta(), pivot = rt.Pivot();
  // For an item with anchors (0, 0) to (1, 0) and size delta (-10, 80) in a 700 by 1240 panel: 700
  // * 1 - 10 = 690 wide and 1240 * 0 + 80 = 80 high. With the pivot at (0, 1) the rectangle then
  // starts at x 0 and y -80.
  const Vec2 size{p.width * (hi.x - lo.x) + d.x, p.height * (hi.y - lo.y) + d.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

TEST(RectTransformLayout, AKeptRectangleFollowsEveryKindOfChangeAlongItsChain) {
  struct Chain {
    RectTransform *root, *panel, *item, *other;
  };
  struct Case {
    const char* name;
    std::function<void(Chain&)> change;
  };
  // Each row changes something a kept rectangle depends on, on the item itself or further up. With
  // the root at 1080 wide, the panel becomes 1060 and the item 1050, though neither was touched.
  const Case cases[] = {
      {"its anchors", [](Chain& c) { c.item->SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f}); }},
      {"its lower anchor", [](Chain& c) { c.item->SetAnchorMin({0.3f, 0}); }},
      {"its upper anchor", [](Chain& c) { c.item->SetAnchorMax({1, 0.5f}); }},
      {"its pivot", [](Chain& c) { c.item->SetPivot({0, 1}); }},
      {"its size", [](Chain& c) { c.item->SetSizeDelta({-30, 12}); }},
      {"its size along one axis", [](Chain& c) { c.item->SetSizeWithCurrentAnchors(1, 33); }},
      {"its lower offset", [](Chain& c) { c.item->SetOffsetMin({5, 7}); }},
      {"its upper offset", [](Chain& c) { c.item->SetOffsetMax({-9, -3}); }},
      {"its parent's size", [](Chain& c) { c.panel->SetSizeDelta({-100, 20}); }},
      {"its parent's anchors", [](Chain& c) { c.panel->SetAnchors({0.5f, 0}, {1, 1}); }},
      {"the root's size", [](Chain& c) { c.root->SetSizeDelta({1080, 1920}); }},
      {"moved under another parent", [](Chain& c) { c.item->GetTransform().SetParent(c.other, false); }},
      {"moved keeping its place", [](Chain& c) { c.item->GetTransform().SetParent(c.other, true); }},
      {"its parent taken out of the root", [](Chain& c) { c.panel->GetTransform().SetParent(nullptr, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    Chain chain{};
    chain.root = Entity::Create("root", nullptr, true).GetRectTransform();
    chain.root->SetSizeDelta({720, 1280});
    chain.panel = Entity::Create("panel", chain.root, true).GetRectTransform();
    chain.panel->SetAnchors({0, 0}, {1, 1});
    chain.panel->SetSizeDelta({-20, -40});
    chain.item = Entity::Create("item", chain.panel, true).GetRectTransform();
    chain.item->SetAnchors({0, 0}, {1, 0});
    chain.item->SetSizeDelta({-10, 80});
    chain.other = Entity::Create("other", chain.root, true).GetRectTransform();
    chain.other->SetSizeDelta({300, 200});
    // Read first, so that each rectangle is kept when the change comes.
    for (const RectTransform* r : {chain.root, chain.panel, chain.item, chain.other}) r->LocalRect();
    c.change(chain);
    // All four are compared after each change, since one that reached too few rectangles, or
    // spoiled one beside it, would otherwise pass.
    for (const RectTransform* r : {chain.root, chain.panel, chain.item, chain.other}) {
      const Rect want = RectByDefinition(*r), got = r->LocalRect();
      EXPECT_FLOAT_EQ(got.x, want.x) << r->GetEntity().Name();
      EXPECT_FLOAT_EQ(got.y, want.y) << r->GetEntity().Name();
      EXPECT_FLOAT_EQ(got.width, want.width) << r->GetEntity().Name();
      EXPECT_FLOAT_EQ(got.height, want.height) << r->GetEntity().Name();
      EXPECT_EQ(r->Size(), (Vec2{want.width, want.height})) << r->GetEntity().Name();
    }
  }
}

struct EulerCase {
  Vec3 euler;
};
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};
TEST_P(EulerRoundTrip, ToEulerGivesTheSameRotation) {
  Quat q = Quat::Euler(GetParam().euler);
  // The rotations are compared by what they do to a vector, as different angles can mean the same
  // turn, such as 270 and -90 about z.
  Quat back = Quat::Euler(q.ToEuler());
  Vec3 v{0.3f, -0.7f, 0.2f};
  EXPECT_TRUE(NearlyEqual(q.Rotate(v), back.Rotate(v), 1e-3f));
}
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 90}}, EulerCase{{0, 0, 270}}, EulerCase{{30, 45, 60}},
                                           EulerCase{{-20, 170, 5}}, EulerCase{{90, 10, 0}}, EulerCase{{0, 180, 0}}));

// The lifecycle walks keep an entity's components and children in short local lists; past their
// first few they move to the heap, and none may be lost, repeated or reordered on the way.
struct Logged : Component {
  // The log is borrowed and shared by the components of a test, which puts their calls in one
  // sequence; it must outlive the last hook that writes to it.
  Logged(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  std::vector<std::string>* log;
  std::string tag;
  void OnEnable() override { log->push_back("enable " + tag); }
  void OnDisable() override { log->push_back("disable " + tag); }
  void OnDestroy() override { log->push_back("destroy " + tag); }
};

TEST(EntityLifecycle, EveryComponentAndChildIsReachedInOrderHoweverManyThereAre) {
  for (int n : {1, 8, 9, 17, 40}) {
    SCOPED_TRACE("components and children: " + std::to_string(n));
    Runtime rt;
    std::vector<std::string> log;
    Entity& root = Entity::Create("root");
    std::vector<std::string> order;
    for (int i = 0; i < n; ++i) {
      order.push_back(root.AddComponent<Logged>(&log, "c" + std::to_string(i)).tag);
    }
    // The expected order is the root's own components as added, then its children as created: for
    // one of each, c0 then k0.
    for (int i = 0; i < n; ++i) {
      Entity& kid = Entity::Create("k" + std::to_string(i), &root.GetTransform());
      order.push_back(kid.AddComponent<Logged>(&log, "k" + std::to_string(i)).tag);
    }
    auto expect = [&](const std::string& what) {
      std::vector<std::string> out;
      for (const auto& tag : order) out.push_back(what + " " + tag);
      return out;
    };
    log.clear();
    root.SetActive(false);
    EXPECT_EQ(log, expect("disable"));
    log.clear();
    root.SetActive(true);
    EXPECT_EQ(log, expect("enable"));
    log.clear();
    Object::Destroy(&root);
    rt.Step();
    // The walk finishes one component before it goes to the next: for n = 1, disable c0, destroy
    // c0, disable k0, destroy k0.
    std::vector<std::string> gone;  // each component disabled, then destroyed
    for (const auto& tag : order) {
      gone.push_back("disable " + tag);
      gone.push_back("destroy " + tag);
    }
    EXPECT_EQ(log, gone);
  }
}

// The angles are worked out from a rotation only when read; whichever was set last must answer.
TEST(EntityTree, LocalEulerAnswersForWhicheverWasSetLast) {
  const Quat turned = Quat::Euler({10, 20, 30}) * Quat::Euler({0, 0, 45});
  struct Case {
    const char* name;
    bool rotationLast;
  };
  for (const Case& c : {Case{"rotation set last", true}, Case{"angles set last", false}}) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    Transform& t = Entity::Create("t").GetTransform();
    if (c.rotationLast) {
      t.SetLocalEuler({0, 0, 200});
      t.SetLocalRotation(turned);
      const Vec3 want = turned.Normalized().ToEuler();
      const Vec3 got = t.LocalEuler();
      EXPECT_EQ(got.x, want.x);
      EXPECT_EQ(got.y, want.y);
      EXPECT_EQ(got.z, want.z);
    } else {
      // The rotation is set first only to be overruled. An angle of 200 is the telling one, as a
      // turn of -160 is the same rotation and could come back in its place.
      t.SetLocalRotation(turned);
      t.SetLocalEuler({0, 0, 200});
      const Vec3 got = t.LocalEuler();
      EXPECT_EQ(got.z, 200.0f) << "the angles given, not ones worked out again from the rotation";
      EXPECT_EQ(got.x, 0.0f);
      EXPECT_EQ(got.y, 0.0f);
    }
  }
}

}  // namespace
}  // namespace engine
