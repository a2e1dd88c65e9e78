/*
 * Drives the entity pool through whole frames of a real runtime. A template builds a small entity
 * tree whose probes count the spawn and despawn hooks; tests spawn it, ask for despawns and step
 * the runtime, because a despawn takes effect in a frame's destroy phase and not at the call. From
 * then on the instance waits under the pool's holder until a spawn of the same template takes it
 * out again. The tests cover the reset on reuse, the timing and order of despawns, ownership,
 * destruction from outside, and finding pools by name.
 */
#include "engine/pool/Pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/pool/PoolManager.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Templates.h"

namespace {

using engine::Entity;
using engine::Phase;
using engine::Pool;
using engine::Pools;
using engine::Ref;
using engine::Transform;
using engine::Vec3;

// Shared by every probe of a test, so the numbers are sums over all instances and their children.
// The two inactive counts are parts of spawns and despawns, not additions to them.
struct Counters {
  int builds = 0;
  int spawns = 0;
  int despawns = 0;
  int spawnsWhileInactive = 0;
  int despawnsWhileInactive = 0;
};

class Probe final : public engine::Component, public engine::IPoolable {
 public:
  explicit Probe(Counters* counters) : counters_(counters) {}
  void OnSpawn() override {
    counters_->spawns++;
    if (!GetEntity().IsActive()) counters_->spawnsWhileInactive++;
  }
  void OnDespawn() override {
    counters_->despawns++;
    if (!GetEntity().IsActive()) counters_->despawnsWhileInactive++;
  }

 private:
  Counters* counters_;
};

// A component without pool hooks, used as the owner of a routine.
class Plain final : public engine::Component {};

// Waits before it counts, so the number is how many frames resumed it: one Step after the start
// gives 1. It never ends by itself, so something else has to stop it, and the counter must outlive
// it.
engine::Routine CountFrames(int* frames) {
  for (;;) {
    co_await engine::NextFrame{};
    ++*frames;
  }
}

// Differs from the usual scale of 1, so that restoring the built scale can be told from resetting
// to a default.
const Vec3 BUILT_SCALE{2, 2, 2};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A chip with a visible child and a switched-off one, each with a poolable probe.
    engine::Templates::Get().Add("Chip", [this](Transform* parent) -> Entity& {
      // Goes up per built instance and not per spawn, which is how the tests tell reuse from a new
      // build.
      counters.builds++;
      Entity& chip = Entity::Create("Chip", parent);
      // An offset that a spawn has to override: instances must come out at the origin even when
      // the builder put them elsewhere.
      chip.GetTransform().SetLocalPosition({5, 5, 0});
      chip.GetTransform().SetLocalScale(BUILT_SCALE);
      chip.AddComponent<Probe>(&counters);
      chip.AddComponent<Plain>();
      Entity& glow = Entity::Create("Glow", &chip.GetTransform());
      glow.AddComponent<Probe>(&counters);
      Entity& shadow = Entity::Create("Shadow", &chip.GetTransform());
      shadow.SetActive(false);
      shadow.AddComponent<Probe>(&counters);
      return chip;
    });
    engine::Templates::Get().Add("Broken", [](Transform* parent) -> Entity& {
      // Leaves a half-made entity behind before throwing, so the pool has something to clean up.
      Entity::Create("Half", parent);
      throw std::runtime_error("no sprite");
    });
  }
  // The child is not checked for null, so this is for instances of the "Chip" template.
  Entity* Glow(Entity* chip) { return &chip->GetTransform().Find("Glow")->GetEntity(); }

  // Members are built in this order. The pool's holder lives in the runtime's world, so the
  // runtime must exist before the pool is asked for.
  engine::Runtime rt;
  Counters counters;
  Pool& pool = Pools::Get("GameEffect");
};

TEST_F(PoolTest, ReusesTheSameEntityWithAFreshIncarnation) {
  Entity* chip = pool.Spawn("Chip");
  ASSERT_NE(chip, nullptr);
  // The references cover the root, a component, a child and a transform, since each must go dead
  // on its own account when the instance is parked.
  Ref<Entity> oldEntity(chip);
  Ref<Probe> oldComponent(chip->GetComponent<Probe>());
  Ref<Entity> oldChild(Glow(chip));
  Ref<Transform> oldTransform(&chip->GetTransform());

  pool.Despawn(*chip);
  rt.Step();
  EXPECT_FALSE(oldEntity);
  EXPECT_FALSE(oldComponent);
  EXPECT_FALSE(oldChild);
  EXPECT_FALSE(oldTransform);

  Entity* again = pool.Spawn("Chip");
  // The address is the same as before, so a raw pointer cannot tell the two lives apart; a Ref
  // can.
  EXPECT_EQ(again, chip);
  EXPECT_EQ(counters.builds, 1);
  EXPECT_FALSE(oldEntity) << "an old Ref stays dead after the respawn";
  Ref<Entity> fresh(again);
  Ref<Probe> freshComponent(again->GetComponent<Probe>());
  EXPECT_EQ(fresh.Get(), chip);
  EXPECT_EQ(freshComponent.Get(), chip->GetComponent<Probe>());
}

// Parked instances wait by template: whatever order templates are first parked, spawned and
// parked again in, a spawn gets back only an instance of the template it names.
TEST_F(PoolTest, EachTemplateGetsBackOnlyItsOwnParkedInstances) {
  const std::vector<std::string> kinds{"Star", "Bead", "Coin"};
  for (const std::string& kind : kinds) {
    engine::Templates::Get().Add(kind, [kind](Transform* parent) -> Entity& { return Entity::Create(kind, parent); });
  }
  // Each round spawns the kinds in its own order, two of each, and parks them all.
  const std::vector<std::vector<int>> rounds{{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {0, 0, 2}};
  std::vector<Entity*> seen[3];
  for (const auto& order : rounds) {
    std::vector<Entity*> out;
    for (int k : order) {
      for (int twice = 0; twice < 2; ++twice) {
        Entity* e = pool.Spawn(kinds[static_cast<std::size_t>(k)]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Name(), kinds[static_cast<std::size_t>(k)]);
        auto& mine = seen[k];
        // Keeps each address once, so the size of the list is the number of different instances
        // ever handed out for that kind.
        if (std::find(mine.begin(), mine.end(), e) == mine.end()) mine.push_back(e);
        out.push_back(e);
      }
    }
    // Parking in the reverse of the spawn order mixes the kinds differently from the way they came
    // out.
    for (auto it = out.rbegin(); it != out.rend(); ++it) pool.Despawn(**it);
    rt.Step();
  }
  // No more built than were ever out at once: the fourth round spawns four stars from two parked.
  EXPECT_EQ(seen[0].size(), 4u);
  EXPECT_EQ(seen[1].size(), 2u);
  EXPECT_EQ(seen[2].size(), 2u);
  for (std::size_t k = 0; k < kinds.size(); ++k) EXPECT_EQ(pool.ParkedCount(kinds[k]), static_cast<int>(seen[k].size()));
}

TEST_F(PoolTest, SpawnsAtTheOriginUnparentedAndActiveWithItsBuiltScale) {
  Entity& board = Entity::Create("Board");
  // An ASSERT in here leaves only the lambda; the test goes on after it.
  auto expectPlaced = [](Entity* e, const char* when) {
    ASSERT_NE(e, nullptr) << when;
    const Transform& t = e->GetTransform();
    EXPECT_EQ(t.Parent(), nullptr) << when;
    EXPECT_EQ(t.LocalPosition(), Vec3{}) << when;
    // A w of 1 means no rotation. The 90 degree turn applied below would leave it at about 0.71.
    EXPECT_TRUE(engine::NearlyEqual(t.LocalRotation().w, 1.0f)) << when;
    EXPECT_EQ(t.LocalScale(), BUILT_SCALE) << when;
    EXPECT_TRUE(e->IsActiveInTree()) << when;
  };
  Entity* chip = pool.Spawn("Chip");
  expectPlaced(chip, "built");

  // Everything play does to an instance is undone by the next spawn.
  chip->GetTransform().SetParent(&board.GetTransform(), false);
  chip->GetTransform().SetLocalPosition({1, 2, 3});
  chip->GetTransform().SetLocalEuler({0, 0, 90});
  // A scale of zero would make a reused instance invisible if the built scale were not restored.
  chip->GetTransform().SetLocalScale({0, 0, 0});
  chip->SetActive(false);
  pool.Despawn(*chip);
  rt.Step();
  expectPlaced(pool.Spawn("Chip"), "reused");
}

TEST_F(PoolTest, SpawnUnderAParentSitsAtItsOrigin) {
  Entity& board = Entity::Create("Board");
  board.GetTransform().SetLocalPosition({3, 0, 0});
  // Round one is a fresh build and round two a reuse, as the single build counted at the end
  // confirms. With the builder's own offset still in place the x position would be 8 instead of 3.
  for (int round = 0; round < 2; ++round) {
    Entity* chip = pool.Spawn("Chip", &board.GetTransform());
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->Parent(), &board);
    EXPECT_EQ(chip->GetTransform().Position(), (Vec3{3, 0, 0}));
    pool.Despawn(*chip);
    rt.Step();
  }
  EXPECT_EQ(counters.builds, 1);
}

TEST_F(PoolTest, HooksReachEveryPoolableOfTheSubtree) {
  Entity* chip = pool.Spawn("Chip");
  EXPECT_EQ(counters.spawns, 3) << "root, active child and inactive child";
  EXPECT_EQ(counters.despawns, 0);
  pool.Despawn(*chip);
  EXPECT_EQ(counters.despawns, 0) << "the despawn waits for the destroy phase";
  rt.Step();
  EXPECT_EQ(counters.despawns, 3);
  pool.Spawn("Chip");
  EXPECT_EQ(counters.spawns, 6);
  // Only the switched-off child is inactive at either hook: the instance itself is live for both.
  EXPECT_EQ(counters.spawnsWhileInactive, 2);
  EXPECT_EQ(counters.despawnsWhileInactive, 1);
}

// Covers two ties: a routine started by a component of the instance, and one on the level
// scheduler that merely watches a child through a Ref. Both count once in the first frame and once
// more in the frame of the despawn, then stay at 2.
TEST_F(PoolTest, DespawnStopsTheSubtreesRoutines) {
  Entity* chip = pool.Spawn("Chip");
  int owned = 0;
  int watched = 0;
  chip->GetComponent<Plain>()->StartRoutine(CountFrames(&owned));
  engine::LevelScheduler().Start(CountFrames(&watched), Ref<engine::Object>(Glow(chip)));
  rt.Step();
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(watched, 1);
  pool.Despawn(*chip);
  rt.Step();  // the routines still run in this frame, before the destroy phase
  // The same entity is back in play, and the old routines must not wake up with it.
  pool.Spawn("Chip");
  rt.Step();
  rt.Step();
  EXPECT_EQ(owned, 2);
  EXPECT_EQ(watched, 2);
}

TEST_F(PoolTest, DespawnWaitsForThisFramesDestroyPhase) {
  Entity* chip = pool.Spawn("Chip");
  // The flags start with the opposite of the expected values, so a hook that did not run fails the
  // test.
  bool activeInLate = false;
  bool ownedInLate = false;
  bool activeInRender = true;
  // The request comes in Update, so Late of the same frame must still see the chip in play, while
  // Render, which follows the destroy phase, must not.
  rt.AddHook(Phase::Update, [&]() { pool.Despawn(*chip); });
  rt.AddHook(Phase::Late, [&]() {
    activeInLate = chip->IsActiveInTree();
    ownedInLate = pool.Owns(*chip);
  });
  rt.AddHook(Phase::Render, [&]() { activeInRender = chip->IsActiveInTree(); });
  rt.Step();
  EXPECT_TRUE(activeInLate);
  EXPECT_TRUE(ownedInLate);
  EXPECT_FALSE(activeInRender);
  EXPECT_EQ(pool.ParkedCount("Chip"), 1);
}

struct DelayCase {
  float delay;
  int fps;
  int frames;  // frames after the request in whose destroy phase the despawn lands
};

class PoolDelayTest : public PoolTest, public ::testing::WithParamInterface<DelayCase> {};

// The delay is game time turned into frames: 0.5 s at 60 fps is 30 frames, and 0.1 s is 6 frames
// at 60 fps but 5 at 50. A zero or negative delay still waits for the next destroy phase, hence 1.
TEST_P(PoolDelayTest, DelayedDespawnLandsOnTheFrameItsDelayEnds) {
  const DelayCase c = GetParam();
  engine::Time::SetTargetFrameRate(c.fps);
  Entity* chip = pool.Spawn("Chip");
  rt.Step();
  pool.Despawn(*chip, c.delay);
  // Runs one frame fewer than the delay needs, with the chip owned after each; the Step after the
  // loop is the one that lands it.
  for (int i = 1; i < c.frames; ++i) {
    rt.Step();
    ASSERT_TRUE(pool.Owns(*chip)) << "despawned early, at frame " << i;
  }
  rt.Step();
  EXPECT_FALSE(pool.Owns(*chip));
  EXPECT_EQ(pool.ParkedCount("Chip"), 1);
}

INSTANTIATE_TEST_SUITE_P(Delays, PoolDelayTest,
                         ::testing::Values(DelayCase{0.5f, 60, 30}, DelayCase{0.1f, 60, 6}, DelayCase{0.1f, 50, 5},
                                           DelayCase{0.0f, 60, 1}, DelayCase{-1.0f, 60, 1}));

TEST_F(PoolTest, OwnsHoldsFromSpawnUntilTheDespawnTakesEffect) {
  Entity* chip = pool.Spawn("Chip");
  Entity& stranger = Entity::Create("Stranger");
  Entity* other = Pools::Get("Blocks").Spawn("Chip");
  EXPECT_TRUE(pool.Owns(*chip));
  EXPECT_FALSE(pool.Owns(stranger));
  EXPECT_FALSE(pool.Owns(*other)) << "spawned by another pool";
  EXPECT_FALSE(pool.Owns(*Glow(chip))) << "a child is not an instance";
  pool.Despawn(*chip, 1.0f);
  EXPECT_TRUE(pool.Owns(*chip)) << "a pending despawn still counts";
  // The shorter request replaces the pending one of a second, so a single Step is enough.
  pool.Despawn(*chip, 0);
  rt.Step();
  EXPECT_FALSE(pool.Owns(*chip)) << "parked";
  EXPECT_EQ(pool.Spawn("Chip"), chip);
  EXPECT_TRUE(pool.Owns(*chip));
}

TEST_F(PoolTest, ForeignEntityIsRefusedWithAWarning) {
  Entity& stranger = Entity::Create("Stranger");
  Entity* blocksChip = Pools::Get("Blocks").Spawn("Chip");
  test::LogCapture log;
  pool.Despawn(stranger);
  pool.Despawn(*blocksChip);
  rt.Step();
  // One warning for each refused call: the entity no pool made, and the one that belongs to
  // another pool.
  EXPECT_EQ(log.Problems(), 2);
  EXPECT_TRUE(stranger.IsActiveInTree());
  EXPECT_TRUE(blocksChip->IsActiveInTree());
  EXPECT_TRUE(Pools::Get("Blocks").Owns(*blocksChip));
  EXPECT_EQ(pool.ParkedCount(), 0);
}

// Asking again is harmless and silent, both while the first request is pending and once the chip
// is parked. The hook count of 3 is one pass over the chip's three probes.
TEST_F(PoolTest, SecondDespawnIsIgnored) {
  Entity* chip = pool.Spawn("Chip");
  test::LogCapture log;
  pool.Despawn(*chip);
  pool.Despawn(*chip);
  rt.Step();
  pool.Despawn(*chip);  // already parked
  rt.Step();
  EXPECT_EQ(counters.despawns, 3);
  EXPECT_EQ(pool.ParkedCount("Chip"), 1);
  EXPECT_EQ(log.Problems(), 0);
}

TEST_F(PoolTest, EarlierOfTwoDespawnRequestsWins) {
  Entity* chip = pool.Spawn("Chip");
  pool.Despawn(*chip, 0.05f);  // 3 frames
  // The longer delay must not push the despawn back from frame 3.
  pool.Despawn(*chip, 1.0f);
  rt.Step();
  rt.Step();
  EXPECT_TRUE(pool.Owns(*chip));
  rt.Step();
  EXPECT_FALSE(pool.Owns(*chip));
}

struct DespawnRequest {
  int beforeFrame;  // asked just before this frame (1 = the first)
  // An index into the entities that the test spawned for the case, not an id known to the pool.
  int chip;
  float delay;
};

struct DespawnScheduleCase {
  const char* what;
  std::vector<DespawnRequest> requests;
  std::vector<int> landsOnFrame;  // per chip; 0 = still in play at the end
};

// The pool keeps only its earliest due time between frames, so every way that time can move must
// still let each despawn land on its own frame, no sooner and no later.
TEST_F(PoolTest, EachDespawnLandsOnItsFrameWhateverWasAskedAroundIt) {
  // A request before frame f with a delay of d frames lands on frame f + d - 1, and no delay
  // counts as one frame. At 60 fps 0.05 s is 3 frames, so {2, 1, 0.05f} lands on frame 4 and {5,
  // 1, 0.05f} on frame 7.
  const std::vector<DespawnScheduleCase> cases = {
      {"a later request after an earlier one", {{1, 0, 0.05f}, {1, 1, 0.5f}}, {3, 30, 0}},
      {"an earlier request after a later one", {{1, 0, 0.5f}, {2, 1, 0.05f}}, {30, 4, 0}},
      {"one served while the others wait for their own time", {{1, 0, 0}, {1, 1, 0.1f}, {4, 2, 0.05f}}, {1, 6, 6}},
      {"a request replaced by an earlier one for the same piece", {{1, 0, 0.5f}, {2, 0, 0.05f}, {1, 1, 0.1f}},
       {4, 6, 0}},
      {"a request after every earlier one was served", {{1, 0, 0}, {5, 1, 0.05f}}, {1, 7, 0}},
      {"a later request for a piece already due keeps the earlier", {{1, 0, 0.05f}, {2, 0, 0.5f}}, {3, 0, 0}},
  };
  // Longer than the latest landing expected, frame 30, so a 0 in the result means that the chip
  // really stayed in play.
  constexpr int FRAMES = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Entity*> chips;
    for (int i = 0; i < 3; ++i) chips.push_back(pool.Spawn("Chip"));
    std::vector<int> landed(chips.size(), 0);
    for (int frame = 1; frame <= FRAMES; ++frame) {
      for (const auto& r : c.requests) {
        if (r.beforeFrame == frame) pool.Despawn(*chips[static_cast<std::size_t>(r.chip)], r.delay);
      }
      rt.Step();
      for (std::size_t i = 0; i < chips.size(); ++i) {
        // Notes the first frame after which the pool no longer owns the chip; later frames leave
        // the number alone.
        if (landed[i] == 0 && !pool.Owns(*chips[i])) landed[i] = frame;
      }
    }
    EXPECT_EQ(landed, c.landsOnFrame);
    // All cases share one pool, so chips left in play are parked before the next case spawns its
    // own.
    pool.DespawnAll();
    rt.Step();
  }
}

// Says which piece was despawned, in the order the hooks ran; piece `chainTo` asks for the
// despawn of another piece from its own hook.
class ServeRecorder final : public engine::Component, public engine::IPoolable {
 public:
  int piece = -1;
  // Must be set before the piece is despawned, since the hook writes through it unchecked.
  std::vector<int>* served = nullptr;
  std::function<void()> onDespawn;
  void OnDespawn() override {
    served->push_back(piece);
    if (onDespawn) onDespawn();
  }
};

struct ServeCase {
  const char* what;
  std::vector<DespawnRequest> requests;
  int chainFrom = -1;  // this piece's despawn asks for that of chainTo, due at once
  int chainTo = -1;
  std::vector<int> served;  // the pieces, in the order their despawns ran
};

// Despawns that land on one frame are served by due time and then in the order asked, whatever the
// order the pool got them in; one asked for by a hook of that pass follows them in the same pass.
TEST_F(PoolTest, DespawnsLandingTogetherAreServedByDueTimeThenRequest) {
  // Landing on one frame does not mean being due at one time. In the fourth case piece 0 lands on
  // frame 2, pieces 1 and 2 on frame 3, and pieces 4 and 3 on frame 4: piece 4, asked for after
  // three frames without delay, is due at about 0.05 s and so goes before piece 3, due at 0.06 s.
  const std::vector<ServeCase> cases = {
      {"one due time, asked in order", {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}}, -1, -1, {0, 1, 2}},
      {"one due time, asked out of order", {{1, 2, 0}, {1, 0, 0}, {1, 1, 0}}, -1, -1, {2, 0, 1}},
      {"an earlier due time asked later", {{1, 0, 0.03f}, {2, 1, 0}}, -1, -1, {1, 0}},
      {"due times in reverse, over three frames", {{1, 3, 0.06f}, {1, 2, 0.05f}, {1, 1, 0.04f}, {1, 0, 0.03f}, {4, 4, 0}},
       -1, -1, {0, 1, 2, 4, 3}},
      {"a request replaced by an earlier one", {{1, 0, 0.5f}, {1, 1, 0.04f}, {2, 0, 0.01f}}, -1, -1, {0, 1}},
      {"a hook asks for another despawn", {{1, 0, 0}, {1, 1, 0}}, 0, 2, {0, 1, 2}},
      {"a hook asks for one already waiting longer", {{1, 0, 0}, {1, 1, 0.5f}}, 0, 1, {0, 1}},
  };
  constexpr int PIECES = 5;
  engine::Templates::Get().Add("Tagged", [](Transform* parent) -> Entity& {
    Entity& e = Entity::Create("Tagged", parent);
    e.AddComponent<ServeRecorder>();
    return e;
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> served;
    std::vector<Entity*> pieces;
    for (int i = 0; i < PIECES; ++i) {
      Entity* e = pool.Spawn("Tagged");
      auto* r = e->GetComponent<ServeRecorder>();
      // Instances come back from earlier cases with their old fields, so all three are set anew.
      // The list belongs to one pass of the loop, and a leftover pointer to it would dangle.
      r->piece = i;
      r->served = &served;
      r->onDespawn = nullptr;
      pieces.push_back(e);
    }
    if (c.chainFrom >= 0) {
      Entity* next = pieces[static_cast<std::size_t>(c.chainTo)];
      pieces[static_cast<std::size_t>(c.chainFrom)]->GetComponent<ServeRecorder>()->onDespawn = [this, next] {
        pool.Despawn(*next);
      };
    }
    // Ten frames are too few for a delay of 0.5 s, which takes 30. A piece first asked for with
    // that delay appears in the result only if a later request brought it forward.
    for (int frame = 1; frame <= 10; ++frame) {
      for (const auto& r : c.requests) {
        if (r.beforeFrame == frame) pool.Despawn(*pieces[static_cast<std::size_t>(r.chip)], r.delay);
      }
      rt.Step();
    }
    // Compared before the clean-up, because DespawnAll runs the same hooks and they would add to
    // the list.
    EXPECT_EQ(served, c.served);
    pool.DespawnAll();
    rt.Step();
  }
}

TEST_F(PoolTest, DespawnAllParksEveryInstanceInPlay) {
  std::vector<Entity*> chips;
  for (int i = 0; i < 3; ++i) chips.push_back(pool.Spawn("Chip"));
  pool.Despawn(*chips[0]);
  rt.Step();
  EXPECT_EQ(pool.ActiveCount(), 2);
  pool.DespawnAll();
  rt.Step();
  EXPECT_EQ(pool.ActiveCount(), 0);
  // Counts the chip despawned by itself as well as the two taken by DespawnAll. Three chips with
  // three probes each give the 9 hooks below.
  EXPECT_EQ(pool.ParkedCount("Chip"), 3);
  for (Entity* c : chips) EXPECT_FALSE(c->IsActiveInTree());
  EXPECT_EQ(counters.despawns, 9);
}

// Emptied of its parked instances, the pool builds anew, and what is still in play stays its own.
TEST_F(PoolTest, DestroyParkedLeavesAFreshPoolAndKeepsWhatIsInPlay) {
  Entity* parked = pool.Spawn("Chip");
  Entity* inPlay = pool.Spawn("Chip");
  pool.Despawn(*parked);
  rt.Step();
  // Taken after the chip was parked, so the parking is not what makes it go dead; the destruction
  // is.
  const engine::PersistentRef<Entity> gone(parked);
  pool.DestroyParked();
  rt.Step();
  EXPECT_FALSE(gone.Get()) << "the parked instance is destroyed";
  EXPECT_EQ(pool.ParkedCount(), 0);
  EXPECT_TRUE(pool.Owns(*inPlay));
  Entity* next = pool.Spawn("Chip");
  ASSERT_NE(next, nullptr);
  // Two builds for the first pair and one for this spawn, as no parked instance was left to hand
  // out.
  EXPECT_EQ(counters.builds, 3) << "the next spawn builds a new instance";
  pool.Despawn(*inPlay);
  rt.Step();
  EXPECT_EQ(pool.ParkedCount("Chip"), 1);
}

TEST_F(PoolTest, UnknownTemplateSpawnsNothing) {
  test::LogCapture log;
  EXPECT_EQ(pool.Spawn("Nothing"), nullptr);
  // The log must name the template, so that a misspelt name can be found.
  EXPECT_TRUE(log.Mentions("Nothing"));
  EXPECT_EQ(pool.ActiveCount(), 0);
}

// A lazily registering caller: the registrar runs only when a build is due and its template is
// still missing, never on the hand-out of a parked instance nor for a template already there.
int lateRegistrations = 0;
std::string lateName;
void RegisterLate() {
  ++lateRegistrations;
  // The registrar takes no arguments, so the name reaches it through a global. The builder
  // captures this copy and goes on making the same kind after the global changes.
  const std::string name = lateName;
  engine::Templates::Get().Add(name, [name](Transform* parent) -> Entity& { return Entity::Create(name, parent); });
}

TEST_F(PoolTest, RegistrarRunsOnlyBeforeABuildOfAMissingTemplate) {
  struct Case {
    const char* what;
    const char* name;
    bool parkOneFirst;
    int registrationsAtTheSpawn;
  };
  const Case cases[] = {
      {"missing template, nothing parked", "LateA", false, 1},
      {"registered template, nothing parked", "Chip", false, 0},
      {"parked instance of a lazily registered template", "LateB", true, 0},
      {"parked instance of a registered template", "Chip", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lateName = c.name;
    Entity* parked = nullptr;
    if (c.parkOneFirst) {
      // This spawn may itself run the registrar, as it does for "LateB". The counter is cleared
      // afterwards, so only the spawn under test is measured.
      parked = pool.Spawn(c.name, nullptr, &RegisterLate);
      ASSERT_NE(parked, nullptr);
      pool.Despawn(*parked);
      rt.Step();
      ASSERT_EQ(pool.ParkedCount(c.name), 1);
    }
    lateRegistrations = 0;
    Entity* e = pool.Spawn(c.name, nullptr, &RegisterLate);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Name(), c.name);
    EXPECT_TRUE(pool.Owns(*e));
    if (parked) EXPECT_EQ(e, parked) << "the parked instance is handed out again";
    EXPECT_EQ(lateRegistrations, c.registrationsAtTheSpawn);
    EXPECT_TRUE(engine::Templates::Get().Has(c.name));
  }
}

TEST_F(PoolTest, ThrowingBuilderFailsCleanly) {
  test::LogCapture log;
  // Counted before the spawn and compared after a frame, to show that the half-built entity does
  // not linger as a root in the world.
  const size_t roots = rt.GetWorld().Roots().size();
  EXPECT_EQ(pool.Spawn("Broken"), nullptr);
  rt.Step();
  EXPECT_EQ(rt.GetWorld().Roots().size(), roots);
  EXPECT_EQ(pool.ActiveCount(), 0);
  EXPECT_TRUE(log.Mentions("no sprite"));
}

TEST_F(PoolTest, InstanceDestroyedElsewhereIsForgotten) {
  Entity* inPlay = pool.Spawn("Chip");
  Entity* parked = pool.Spawn("Chip");
  pool.Despawn(*parked);
  rt.Step();
  // One instance is destroyed in play and one while parked, behind the pool's back. Both must drop
  // out of its counts, and the next spawn must build a third.
  engine::Object::Destroy(inPlay);
  engine::Object::Destroy(parked);
  rt.Step();
  EXPECT_EQ(pool.ActiveCount(), 0);
  EXPECT_EQ(pool.ParkedCount("Chip"), 0);
  EXPECT_NE(pool.Spawn("Chip"), nullptr);
  EXPECT_EQ(counters.builds, 3) << "nothing dead is handed out";
}

// Made in an OnDestroy hook that runs after the chip was freed, so it takes the chip's object slot
// before the pool has noticed the chip is gone.
class Newcomer final : public engine::Component {
 public:
  Newcomer(Pool* pool, Entity** made, bool* owned) : pool_(pool), made_(made), owned_(owned) {}

 protected:
  // Asks about ownership at once, within the destroy pass, where a pool that compared nothing but
  // slots would take the new entity for its chip.
  void OnDestroy() override {
    *made_ = &Entity::Create("Newcomer");
    *owned_ = pool_->Owns(**made_);
  }

 private:
  Pool* pool_;
  Entity** made_;
  bool* owned_;
};

TEST_F(PoolTest, RecycledSlotIsNotMistakenForTheOldInstance) {
  Entity* chip = pool.Spawn("Chip");
  // Read while the chip is alive, for comparison with the newcomer's slot later.
  const std::uint32_t slot = chip->TableIndex();
  Entity* newcomer = nullptr;
  bool ownedWhenMade = true;
  Entity& witness = Entity::Create("Witness");
  witness.AddComponent<Newcomer>(&pool, &newcomer, &ownedWhenMade);
  // The order matters: the chip has to go first, so that its slot is free by the time the
  // witness's hook creates the newcomer.
  engine::Object::Destroy(chip);
  engine::Object::Destroy(&witness);
  rt.Step();
  ASSERT_NE(newcomer, nullptr);
  ASSERT_EQ(newcomer->TableIndex(), slot) << "the test needs the slot to be reused";
  EXPECT_FALSE(ownedWhenMade);
  EXPECT_FALSE(pool.Owns(*newcomer));
  test::LogCapture log;
  pool.Despawn(*newcomer);
  rt.Step();
  EXPECT_EQ(log.Problems(), 1);
  EXPECT_TRUE(newcomer->IsActiveInTree());
}

TEST_F(PoolTest, ParksUnderAnInactivePersistentHolder) {
  Entity* chip = pool.Spawn("Chip");
  pool.Despawn(*chip);
  rt.Step();
  Entity* holder = rt.GetWorld().FindRoot("Pool_GameEffect");
  ASSERT_NE(holder, nullptr);
  // The holder is what hides parked instances: as children of an inactive entity they are inactive
  // in the tree as well.
  EXPECT_FALSE(holder->IsActive());
  EXPECT_TRUE(holder->IsPersistent());
  EXPECT_EQ(chip->Parent(), holder);
}

// Returning a piece to its own pool asks which pool spawned it: the answer follows Owns, pool by
// pool, from spawn until the despawn takes effect.
TEST_F(PoolTest, OwnerOfNamesThePoolThatSpawnedTheEntity) {
  engine::PoolManager& pools = engine::PoolManager::Instance();
  Pool& blocks = Pools::Get("Blocks");
  Entity* effect = pool.Spawn("Chip");
  Entity* block = blocks.Spawn("Chip");
  Entity* parked = blocks.Spawn("Chip");
  Entity* despawning = pool.Spawn("Chip");
  Entity& stranger = Entity::Create("Stranger");
  blocks.Despawn(*parked);
  rt.Step();
  // The delay is still running while the cases are checked, so this chip has to count as owned.
  pool.Despawn(*despawning, 1.0f);
  struct Case {
    const char* what;
    Entity* entity;
    Pool* owner;
  };
  const Case cases[] = {
      {"spawned from the first pool", effect, &pool},
      {"spawned from the second pool", block, &blocks},
      {"parked again", parked, nullptr},
      {"despawn asked for, not yet done", despawning, &pool},
      {"built by no pool", &stranger, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pools.OwnerOf(*c.entity), c.owner) << c.what;
    // Cross-checks the manager against the two pools: it names an owner exactly when one of them
    // claims the entity.
    EXPECT_EQ(pools.OwnerOf(*c.entity) != nullptr, pool.Owns(*c.entity) || blocks.Owns(*c.entity)) << c.what;
  }
  // Destroying the holder ends the Blocks pool, so the local reference to it must not be used from
  // here on. The block itself was in play and outlives its pool.
  engine::Object::Destroy(rt.GetWorld().FindRoot("Pool_Blocks"));
  rt.Step();
  EXPECT_EQ(pools.OwnerOf(*block), nullptr) << "a pool that died owns nothing";
  EXPECT_EQ(pools.OwnerOf(*effect), &pool);
}

// Find keeps the pool it found last; every way a name can come to mean another pool, or none,
// must show at once.
TEST_F(PoolTest, FindAnswersForTheNameAsItStandsNow) {
  engine::PoolManager& pools = engine::PoolManager::Instance();
  enum class Step { Find, Create, DestroyHolder };
  struct Case {
    const char* what;
    Step step;
    const char* name;
    bool found;  // for Find: whether a pool answers
  };
  // The cases form one script and not independent rows: each relies on the pools that the steps
  // before it made or destroyed, so their order matters.
  const Case cases[] = {
      {"the fixture's pool", Step::Find, "GameEffect", true},
      {"again", Step::Find, "GameEffect", true},
      {"a name never made", Step::Find, "Blocks", false},
      {"a name that starts the same", Step::Find, "Game", false},
      {"a longer name", Step::Find, "GameEffects", false},
      {"made now", Step::Create, "Blocks", true},
      {"the new one", Step::Find, "Blocks", true},
      {"back to the first", Step::Find, "GameEffect", true},
      {"its holder destroyed", Step::DestroyHolder, "GameEffect", false},
      {"gone with its holder", Step::Find, "GameEffect", false},
      {"the other lives on", Step::Find, "Blocks", true},
      {"made again", Step::Create, "GameEffect", true},
      {"the one made again", Step::Find, "GameEffect", true},
      {"the last found destroyed", Step::DestroyHolder, "GameEffect", false},
      {"gone again", Step::Find, "GameEffect", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    switch (c.step) {
      case Step::Find:
        break;
      case Step::Create:
        pools.Get(c.name);
        break;
      // The fixture's pool reference goes dead with the GameEffect holder, which is why this test
      // reaches its pools by name.
      case Step::DestroyHolder:
        engine::Object::Destroy(rt.GetWorld().FindRoot(std::string("Pool_") + c.name));
        rt.Step();
        break;
    }
    // Find is asked after every kind of step, so a creation or a destruction is checked at once
    // and not just by the next Find case.
    Pool* found = pools.Find(c.name);
    EXPECT_EQ(found != nullptr, c.found);
    if (found != nullptr) {
      // A non-null answer is not enough: it could be a remembered pool of another name, or one
      // whose holder is dead. The name and the component on the live holder rule out both.
      EXPECT_EQ(found->Name(), c.name);
      Entity* holder = rt.GetWorld().FindRoot(std::string("Pool_") + c.name);
      ASSERT_NE(holder, nullptr);
      EXPECT_EQ(holder->GetComponent<Pool>(), found) << "the pool its live holder carries";
    }
  }
}

TEST_F(PoolTest, PoolDiesWithItsHolder) {
  Entity* inPlay = pool.Spawn("Chip");
  Entity* parked = pool.Spawn("Chip");
  Ref<Entity> parkedRef;
  pool.Despawn(*parked);
  rt.Step();
  // Made while the chip is parked, since a Ref from its time in play would be dead already and
  // show nothing about the holder.
  parkedRef = Ref<Entity>(parked);
  engine::Object::Destroy(rt.GetWorld().FindRoot("Pool_GameEffect"));
  rt.Step();
  EXPECT_FALSE(parkedRef) << "parked instances go with the holder";
  EXPECT_TRUE(inPlay->IsActiveInTree()) << "instances in play live on";

  Pool& reborn = Pools::Get("GameEffect");
  EXPECT_NE(rt.GetWorld().FindRoot("Pool_GameEffect"), nullptr);
  EXPECT_EQ(reborn.ParkedCount(), 0);
  // Ownership does not pass on with the name: the new pool has no claim on instances that the old
  // one left in play.
  EXPECT_FALSE(reborn.Owns(*inPlay));
  EXPECT_NE(reborn.Spawn("Chip"), nullptr);
}

}  // namespace
