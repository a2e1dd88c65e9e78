#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CountingBackend.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using Configure = void (*)(ParticleSystem&);

// Builds the system on an inactive entity, as templates do, so it starts with its settings.
ParticleSystem& AddSystem(Entity& e, const std::function<void(ParticleSystem&)>& setup) {
  const bool wasActive = e.IsActive();
  e.SetActive(false);
  auto& ps = e.AddComponent<ParticleSystem>();
  if (setup) setup(ps);
  e.SetActive(wasActive);
  return ps;
}

void Steps(Runtime& rt, int n) {
  for (int i = 0; i < n; ++i) rt.Step();
}

std::vector<Vec3> Positions(const ParticleSystem& ps) {
  std::vector<Vec3> out;
  for (const auto& p : ps.Particles()) out.push_back(p.position);
  return out;
}

std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// A spawn's draws are worked out beside the generator rather than through it: each must give
// Random::Range's value to the bit and leave the generator where Range leaves it, or a seeded
// emission (and every level's particles) would change.
TEST(ParticleDraws, MatchTheGeneratorsRangeBitForBit) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {
      {0.0f, 360.0f},  // a point or circle's heading
      {-1.0f, 1.0f},   // where on a cone's base
      {0.2f, 0.55f},   {5.0f, -3.0f},    {-7.5f, -2.25f}, {1.0f, std::nextafter(1.0f, 2.0f)},
      {-1e30f, 1e30f}, {1e-40f, 3e-39f}, {0.0f, 0.0f},    {123456.7f, 123457.9f},
  };
  for (const Case& c : cases) {
    for (std::uint64_t seed : {1ULL, 7ULL, 0x9e3779b97f4a7c15ULL}) {
      Random viaRange(seed), viaDraw(seed), viaMinMax(seed);
      const MinMaxFloat between{c.min, c.max};
      for (int i = 0; i < 2000; ++i) {
        const float want = viaRange.Range(c.min, c.max);
        ASSERT_EQ(Bits(DrawBetween(viaDraw, c.min, c.max)), Bits(want))
            << "range " << c.min << ".." << c.max << " seed " << seed << " draw " << i;
        // A constant takes no draw; any other range takes exactly Range's one.
        if (c.min == c.max) {
          ASSERT_EQ(Bits(between.Draw(viaMinMax)), Bits(c.min));
          (void)viaMinMax.Range(c.min, c.max);
        } else {
          ASSERT_EQ(Bits(between.Draw(viaMinMax)), Bits(want)) << "range " << c.min << ".." << c.max << " draw " << i;
        }
      }
      const std::uint64_t next = viaRange.NextU64();
      EXPECT_EQ(viaDraw.NextU64(), next);
      EXPECT_EQ(viaMinMax.NextU64(), next);
    }
  }
}

TEST(ParticleCounts, EmissionOverTimeWithAFixedStep) {
  struct Case {
    const char* what;
    Configure setup;
    int frames;
    int expected;
  };
  const Case cases[] = {
      {"10 per second for one second", [](ParticleSystem&) {}, 60, 10},
      {"a system that does not loop stops emitting at its duration",
       [](ParticleSystem& ps) {
         ps.main.loop = false;
         ps.main.duration = 1;
         ps.main.startLifetime = 10;
       },
       120, 10},
      {"a burst at the start comes in the first frame",
       [](ParticleSystem& ps) {
         ps.emission.rateOverTime = 0;
         ps.emission.bursts = {{0, 5}};
       },
       1, 5},
      {"a burst waits for its time",
       [](ParticleSystem& ps) {
         ps.emission.rateOverTime = 0;
         ps.emission.bursts = {{0.5f, 7, 3, 0.1f}};
       },
       29, 0},
      {"a burst fires in the frame reaching its time",
       [](ParticleSystem& ps) {
         ps.emission.rateOverTime = 0;
         ps.emission.bursts = {{0.5f, 7, 3, 0.1f}};
       },
       30, 7},
      {"burst cycles repeat at their interval",
       [](ParticleSystem& ps) {
         ps.emission.rateOverTime = 0;
         ps.emission.bursts = {{0.5f, 7, 3, 0.1f}};
       },
       60, 21},
      {"bursts come again with each loop",
       [](ParticleSystem& ps) {
         ps.main.duration = 1;
         ps.main.startLifetime = 10;
         ps.emission.rateOverTime = 0;
         ps.emission.bursts = {{0, 3}};
       },
       61, 6},
      {"maxParticles caps the count",
       [](ParticleSystem& ps) {
         ps.emission.rateOverTime = 100;
         ps.main.maxParticles = 4;
       },
       60, 4},
      {"particles die at the end of their lifetime", [](ParticleSystem& ps) { ps.main.startLifetime = 0.5f; }, 120, 5},
      {"the start delay holds emission back", [](ParticleSystem& ps) { ps.main.startDelay = 0.5f; }, 60, 5},
      {"emission switched off emits nothing",
       [](ParticleSystem& ps) {
         ps.emission.enabled = false;
         ps.emission.bursts = {{0, 5}};
       },
       60, 0},
  };
  for (const auto& c : cases) {
    Runtime rt;
    Entity& e = Entity::Create("Fx");
    auto& ps = AddSystem(e, c.setup);
    Steps(rt, c.frames);
    EXPECT_EQ(ps.ParticleCount(), c.expected) << c.what;
  }
}

class ParticleFixture : public ::testing::Test {
 protected:
  Runtime rt;
  Entity& fx = Entity::Create("Fx");
};

TEST_F(ParticleFixture, StopWithoutClearLetsTheParticlesLiveOut) {
  auto& ps = AddSystem(fx, [](ParticleSystem& s) { s.main.startLifetime = 0.5f; });
  Steps(rt, 30);
  ASSERT_EQ(ps.ParticleCount(), 5);
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_TRUE(ps.IsAlive());
  Steps(rt, 29);
  EXPECT_EQ(ps.ParticleCount(), 1) << "no new ones; the old ones age on";
  Steps(rt, 1);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleFixture, StopWithClearAndClearEmptyAtOnce) {
  auto& ps = AddSystem(fx, nullptr);
  Steps(rt, 30);
  ps.Clear();
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_TRUE(ps.IsPlaying()) << "clearing does not stop emission";
  Steps(rt, 30);
  EXPECT_EQ(ps.ParticleCount(), 5);
  ps.Stop(true, /*clear*/ true);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleFixture, PauseFreezesAndPlayResumes) {
  auto& ps = AddSystem(fx, nullptr);
  Steps(rt, 30);
  const auto frozen = Positions(ps);
  ps.Pause();
  Steps(rt, 30);
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_EQ(Positions(ps), frozen);
  ps.Play();
  Steps(rt, 30);
  EXPECT_EQ(ps.ParticleCount(), 10) << "resumed, not restarted";
}

TEST_F(ParticleFixture, SimulateRunsNowAndLeavesTheSystemPaused) {
  auto& ps = AddSystem(fx, nullptr);
  ps.Simulate(1);
  EXPECT_EQ(ps.ParticleCount(), 10);
  EXPECT_TRUE(ps.IsPaused());
  Steps(rt, 6);
  EXPECT_EQ(ps.ParticleCount(), 10);
  ps.Play();
  Steps(rt, 6);
  EXPECT_EQ(ps.ParticleCount(), 11);
}

TEST_F(ParticleFixture, RestartClearsAndPlaysFromTheBeginning) {
  auto& ps = AddSystem(fx, [](ParticleSystem& s) {
    s.emission.rateOverTime = 0;
    s.emission.bursts = {{0, 4}};
  });
  Steps(rt, 10);
  ps.Restart();
  Steps(rt, 1);
  EXPECT_EQ(ps.ParticleCount(), 4) << "the start burst again, and nothing left from before";
}

TEST_F(ParticleFixture, ASeedReproducesTheEmission) {
  auto setup = [](std::uint32_t seed) {
    return [seed](ParticleSystem& s) {
      s.useAutoRandomSeed = false;
      s.randomSeed = seed;
      s.shape.type = ParticleShapeType::Circle;
      s.main.startSpeed = {1, 5};
      s.main.startLifetime = {0.5f, 2};
      s.emission.rateOverTime = 40;
    };
  };
  auto& a = AddSystem(fx, setup(7));
  auto& b = AddSystem(Entity::Create("Twin"), setup(7));
  auto& c = AddSystem(Entity::Create("Other"), setup(8));
  Steps(rt, 30);
  const auto first = Positions(a);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(Positions(b), first);
  EXPECT_NE(Positions(c), first);
  a.Restart(false);
  Steps(rt, 30);
  EXPECT_EQ(Positions(a), first) << "a restart replays the same emission";
}

TEST_F(ParticleFixture, AnAutomaticSeedComesFromTheEngineGenerator) {
  auto run = [&](const char* name) {
    Random::Engine().Seed(99);
    auto& ps = AddSystem(Entity::Create(name), [](ParticleSystem& s) { s.shape.type = ParticleShapeType::Point; });
    Steps(rt, 12);
    auto out = Positions(ps);
    ps.Stop(false, true);
    return out;
  };
  const auto once = run("A");
  ASSERT_EQ(once.size(), 2u);
  EXPECT_EQ(run("B"), once);
}

TEST_F(ParticleFixture, ControlsReachChildSystemsOnlyWithChildren) {
  auto& parent = AddSystem(fx, nullptr);
  Entity& sparks = Entity::Create("Sparks", &fx.GetTransform());
  auto& child = AddSystem(sparks, nullptr);
  Steps(rt, 6);
  parent.Stop(/*withChildren*/ false, true);
  EXPECT_TRUE(child.IsPlaying());
  parent.Stop(true, true);
  EXPECT_FALSE(child.IsPlaying());
  parent.Play(false);
  EXPECT_TRUE(parent.IsPlaying());
  EXPECT_FALSE(child.IsPlaying());
  parent.Play();
  Steps(rt, 6);
  EXPECT_EQ(child.ParticleCount(), 1);
  EXPECT_TRUE(parent.IsAlive());
  parent.Clear();
  EXPECT_EQ(child.ParticleCount(), 0);
}

TEST_F(ParticleFixture, PlayOnEnableRestartsOnEveryActivation) {
  auto& ps = AddSystem(fx, nullptr);
  auto& idle = AddSystem(Entity::Create("Idle"), [](ParticleSystem& s) { s.main.playOnEnable = false; });
  Steps(rt, 30);
  EXPECT_EQ(idle.ParticleCount(), 0);
  EXPECT_FALSE(idle.IsPlaying());
  fx.SetActive(false);
  Steps(rt, 30);
  fx.SetActive(true);
  EXPECT_EQ(ps.ParticleCount(), 0);
  Steps(rt, 6);
  EXPECT_EQ(ps.ParticleCount(), 1);
}

TEST_F(ParticleFixture, SimulatesInTheAnimationPhase) {
  struct Probe : Component {
    std::function<void()> update, late;
    void OnUpdate() override { update(); }
    void OnLateUpdate() override { late(); }
  };
  auto& ps = AddSystem(fx, [](ParticleSystem& s) {
    s.emission.rateOverTime = 0;
    s.emission.bursts = {{0, 2}};
  });
  auto& probe = fx.AddComponent<Probe>();
  int inUpdate = -1, inLate = -1;
  probe.update = [&] { inUpdate = ps.ParticleCount(); };
  probe.late = [&] { inLate = ps.ParticleCount(); };
  rt.Step();
  EXPECT_EQ(inUpdate, 0);
  EXPECT_EQ(inLate, 2);
}

TEST_F(ParticleFixture, UnscaledSystemsRunAtTimeScaleZero) {
  auto& scaled = AddSystem(fx, nullptr);
  auto& unscaled = AddSystem(Entity::Create("Ui"), [](ParticleSystem& s) { s.main.useUnscaledTime = true; });
  Time::SetScale(0);
  Steps(rt, 30);
  Time::SetScale(1);
  EXPECT_EQ(scaled.ParticleCount(), 0);
  EXPECT_EQ(unscaled.ParticleCount(), 5);
}

TEST_F(ParticleFixture, GravityPullsDownTheWorldY) {
  auto& ps = AddSystem(fx, [](ParticleSystem& s) {
    s.main.startSpeed = 0;
    s.main.gravityModifier = 1;
    s.emission.rateOverTime = 0;
    s.emission.bursts = {{0, 1}};
  });
  fx.GetTransform().SetLocalEuler({0, 0, 90});
  Steps(rt, 60);
  ASSERT_EQ(ps.ParticleCount(), 1);
  // Local space: the pull is turned into the rotated system's own axes.
  Vec3 worldVelocity = fx.GetTransform().Rotation().Rotate(ps.Particles()[0].velocity);
  EXPECT_NEAR(worldVelocity.y, -9.81f, 1e-3);
  EXPECT_NEAR(worldVelocity.x, 0, 1e-3);
}

// Motion read late (at a draw, or only at the end) is bit for bit the motion of a step at a time,
// worked out here beside the system: the same particles, turned, pulled, born and dying at the
// same times.
TEST(ParticleMotion, ReadLateIsMotionAStepAtATime) {
  struct Case {
    const char* what;
    SimulationSpace space;
    float gravity;
    int frames;
    bool turnEveryFrame;  // the pull of a local system follows its rotation
    int drawAt;           // the system is drawn after this frame (0: never)
    int restartAt;        // the system restarts after this frame (0: never)
    float speed = 0;      // 0: a newborn's velocity is exactly the pull over its age
  };
  const Case cases[] = {
      {"world space under gravity, born at many frames", SimulationSpace::World, 1, 90, false, 0, 0, 3},
      {"local space whose pull turns every frame", SimulationSpace::Local, 1, 90, true, 0, 0, 3},
      {"no gravity", SimulationSpace::Local, 0, 60, true, 0, 0, 3},
      {"drawn part way, then more steps", SimulationSpace::Local, 1, 90, true, 37, 0, 3},
      {"longer than the log holds, so it catches up by itself", SimulationSpace::World, 0.5f, 150, false, 0, 0, 3},
      {"restarted part way", SimulationSpace::Local, 1, 90, true, 0, 40, 3},
      {"born while the older ones have steps to take", SimulationSpace::Local, 1, 90, true, 0, 0, 0},
  };
  struct Moving {
    Vec3 position, velocity;
    std::int64_t ageUs, lifetimeUs;
  };
  const auto sameBits = [](Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; };
  for (const auto& c : cases) {
    Runtime rt;
    Entity& e = Entity::Create("Fx");
    auto& ps = AddSystem(e, [&c](ParticleSystem& s) {
      s.main.simulationSpace = c.space;
      s.main.gravityModifier = c.gravity;
      s.main.startSpeed = c.speed == 0 ? MinMaxFloat(0) : MinMaxFloat(1, c.speed + 1);
      s.main.startLifetime = MinMaxFloat(0.2f, 3);
      s.shape.type = ParticleShapeType::Point;
      // Births only in a few frames, so most frames leave the motion unread.
      s.emission.rateOverTime = 0;
      s.emission.bursts = {{0, 5}, {0.3f, 4, 3, 0.25f}};
    });
    std::vector<Moving> expected;
    for (int f = 1; f <= c.frames; ++f) {
      if (c.turnEveryFrame) e.GetTransform().SetLocalEuler({0, 0, 7.0f * static_cast<float>(f)});
      rt.Step();
      // The step as the system takes it: age, drop the dead, move the rest; then the newborn.
      const std::int64_t dUs = Time::State().deltaUs;
      const float dt = MicrosToSeconds(dUs);
      Vec3 g{0, -9.81f * c.gravity, 0};
      if (c.space == SimulationSpace::Local && c.gravity != 0) g = e.GetTransform().Rotation().Inverse().Rotate(g);
      std::vector<Moving> next;
      for (Moving m : expected) {
        m.ageUs += dUs;
        if (m.ageUs >= m.lifetimeUs) continue;
        m.velocity += g * dt;
        m.position += m.velocity * dt;
        next.push_back(m);
      }
      // A newborn is read in the frame it is born, when it has taken no step; the older ones are
      // read then too, late.
      ASSERT_GE(static_cast<std::size_t>(ps.ParticleCount()), next.size()) << c.what;
      if (static_cast<std::size_t>(ps.ParticleCount()) > next.size()) {
        const auto& now = ps.Particles();
        for (std::size_t i = 0; i < next.size(); ++i) {
          EXPECT_TRUE(sameBits(now[i].position, next[i].position)) << c.what << ", frame " << f << ", particle " << i;
        }
        for (std::size_t i = next.size(); i < now.size(); ++i) {
          // Born part way through the step, it has lived the rest of it, and no step before (equal
          // up to the sign of a zero: the spawn adds the pull to a still start).
          if (c.speed == 0) {
            EXPECT_TRUE(now[i].velocity == g * MicrosToSeconds(now[i].ageUs))
                << c.what << ", frame " << f << ", newborn " << i;
          }
          next.push_back({now[i].position, now[i].velocity, now[i].ageUs, now[i].lifetimeUs});
        }
      }
      expected = next;
      if (f == c.drawAt) {
        particletest::CountingBackend backend;
        RenderContext ctx;
        ctx.backend = &backend;
        ps.Emit(ctx);
        ASSERT_EQ(backend.draws.size(), 1u) << c.what;
        // Unrotated quads a unit across around each particle, in world space.
        const Mat4& toWorld = e.GetTransform().LocalToWorld();
        Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        for (const Moving& m : expected) {
          const Vec3 centre = toWorld.MultiplyPoint(m.position);
          lo = {std::min(lo.x, centre.x - 0.5f), std::min(lo.y, centre.y - 0.5f)};
          hi = {std::max(hi.x, centre.x + 0.5f), std::max(hi.y, centre.y + 0.5f)};
        }
        const Rect drawn = backend.draws[0].tag.worldRect;
        EXPECT_NEAR(drawn.x, lo.x, 1e-4) << c.what;
        EXPECT_NEAR(drawn.y, lo.y, 1e-4) << c.what;
        EXPECT_NEAR(drawn.XMax(), hi.x, 1e-4) << c.what;
        EXPECT_NEAR(drawn.YMax(), hi.y, 1e-4) << c.what;
      }
      if (f == c.restartAt) {
        ps.Restart();
        expected.clear();
      }
    }
    const auto& last = ps.Particles();
    ASSERT_EQ(last.size(), expected.size()) << c.what;
    ASSERT_FALSE(last.empty()) << c.what;
    for (std::size_t i = 0; i < last.size(); ++i) {
      EXPECT_TRUE(sameBits(last[i].position, expected[i].position)) << c.what << ", particle " << i;
      EXPECT_TRUE(sameBits(last[i].velocity, expected[i].velocity)) << c.what << ", particle " << i;
    }
  }
}

// A particle's start is worked out when it is first read, from what its spawn drew and saw: a
// change to the system between its birth and that read must not reach it. The twin read after
// every step or emission is the answer worked out at birth.
TEST(ParticleMotion, ReadLateStartsAsAtBirth) {
  using Change = std::function<void(ParticleSystem&, Entity&)>;
  struct Case {
    const char* what;
    ParticleShapeType shape;
    SimulationSpace space;
    float gravity;
    Change change;  // after frame 10, to both twins
    int frames = 40;
    int byHand = 0;      // emissions of one particle by hand, with no step between, after the change
    bool clear = false;  // cleared after the change, before the emissions by hand
  };
  const Case cases[] = {
      {"nothing changes", ParticleShapeType::Circle, SimulationSpace::World, 1, nullptr},
      {"the shape changes kind", ParticleShapeType::Circle, SimulationSpace::World, 0,
       [](ParticleSystem& s, Entity&) { s.shape.type = ParticleShapeType::Cone; }},
      {"a point becomes a circle", ParticleShapeType::Point, SimulationSpace::Local, 0,
       [](ParticleSystem& s, Entity&) { s.shape.type = ParticleShapeType::Circle; }},
      {"the cone's radius and angle change", ParticleShapeType::Cone, SimulationSpace::World, 1,
       [](ParticleSystem& s, Entity&) {
         s.shape.radius = 3;
         s.shape.angle = 70;
       }},
      {"the circle's radius changes", ParticleShapeType::Circle, SimulationSpace::Local, 1,
       [](ParticleSystem& s, Entity&) { s.shape.radius = 0.25f; }},
      {"world space becomes local", ParticleShapeType::Circle, SimulationSpace::World, 1,
       [](ParticleSystem& s, Entity&) { s.main.simulationSpace = SimulationSpace::Local; }},
      {"local space becomes world", ParticleShapeType::Cone, SimulationSpace::Local, 1,
       [](ParticleSystem& s, Entity&) { s.main.simulationSpace = SimulationSpace::World; }},
      {"the pull changes", ParticleShapeType::Circle, SimulationSpace::Local, 1,
       [](ParticleSystem& s, Entity&) { s.main.gravityModifier = -2; }},
      {"the pull starts", ParticleShapeType::Circle, SimulationSpace::Local, 0,
       [](ParticleSystem& s, Entity&) { s.main.gravityModifier = 1; }},
      {"a world system moves and turns", ParticleShapeType::Cone, SimulationSpace::World, 1,
       [](ParticleSystem&, Entity& e) {
         e.GetTransform().SetLocalPosition({4, -2, 0});
         e.GetTransform().SetLocalEuler({0, 0, 33});
       }},
      {"a pulled local system turns", ParticleShapeType::Cone, SimulationSpace::Local, 1,
       [](ParticleSystem&, Entity& e) {
         e.GetTransform().SetLocalEuler({0, 0, -50});
       }},
      {"longer than the log holds", ParticleShapeType::Circle, SimulationSpace::World, 1,
       [](ParticleSystem& s, Entity&) { s.shape.type = ParticleShapeType::Point; }, 90},
      {"more emissions by hand than a log holds, then a change", ParticleShapeType::Circle, SimulationSpace::World, 1,
       [](ParticleSystem& s, Entity&) { s.shape.radius = 2; }, 40, 150},
      {"cleared, then emitted again", ParticleShapeType::Cone, SimulationSpace::World, 1,
       [](ParticleSystem& s, Entity&) { s.shape.type = ParticleShapeType::Circle; }, 40, 5, true},
  };
  const auto sameBits = [](Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; };
  for (const auto& c : cases) {
    Runtime rt;
    auto make = [&c](const char* name) -> std::pair<Entity*, ParticleSystem*> {
      Entity& e = Entity::Create(name);
      e.GetTransform().SetLocalPosition({1, 2, 0});
      e.GetTransform().SetLocalEuler({0, 0, 20});
      auto& ps = AddSystem(e, [&c](ParticleSystem& s) {
        s.useAutoRandomSeed = false;
        s.randomSeed = 11;
        s.shape.type = c.shape;
        s.shape.radius = 1.5f;
        s.shape.angle = 30;
        s.main.simulationSpace = c.space;
        s.main.gravityModifier = c.gravity;
        s.main.startSpeed = {1, 4};
        s.main.startLifetime = {1.5f, 3};
        s.emission.rateOverTime = 20;
        s.emission.bursts = {{0, 6}, {0.1f, 3}};
      });
      return {&e, &ps};
    };
    const auto [eagerEntity, eager] = make("ReadAlways");
    const auto [lateEntity, late] = make("ReadLate");
    auto both = [&](const std::function<void(ParticleSystem&, Entity&)>& fn) {
      fn(*eager, *eagerEntity);
      fn(*late, *lateEntity);
      (void)eager->Particles();
    };
    for (int f = 1; f <= c.frames; ++f) {
      rt.Step();
      (void)eager->Particles();
      if (f != 10) continue;
      if (c.change) both(c.change);
      if (c.clear) both([](ParticleSystem& s, Entity&) { s.Clear(false); });
      for (int i = 0; i < c.byHand; ++i) both([](ParticleSystem& s, Entity&) { s.EmitNow(1); });
      if (c.byHand > 0 && c.change) both(c.change);
    }
    const auto& want = eager->Particles();
    const auto& got = late->Particles();
    ASSERT_EQ(got.size(), want.size()) << c.what;
    ASSERT_FALSE(got.empty()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(sameBits(got[i].position, want[i].position)) << c.what << ", particle " << i;
      EXPECT_TRUE(sameBits(got[i].velocity, want[i].velocity)) << c.what << ", particle " << i;
      EXPECT_EQ(got[i].ageUs, want[i].ageUs) << c.what << ", particle " << i;
    }
  }
}

// A particle dies at the step its age reaches its life, however the system came by it: ages
// counted here a step at a time beside a system read after every step and action, and a twin read
// only at the end that must lose the same particles at the same steps.
TEST(ParticleLife, EachDiesAtTheStepItsAgeReachesItsLife) {
  using Action = std::function<void(ParticleSystem&)>;
  struct Case {
    const char* what;
    Action at10;             // after frame 10, to both twins
    Action at25;             // after frame 25
    bool dropsAt10 = false;  // the first drops every particle there was
  };
  const auto shortLives = [](ParticleSystem& s) { s.main.startLifetime = MinMaxFloat(0.02f, 0.05f); };
  const Case cases[] = {
      {"lives drawn at random, many births and deaths", nullptr, nullptr},
      {"newborns live shorter than every particle before them", shortLives, nullptr},
      {"emitted by hand between steps, shorter lived",
       [shortLives](ParticleSystem& s) {
         shortLives(s);
         s.EmitNow(3);
       },
       nullptr},
      {"emitted by hand to live less than a step",
       [](ParticleSystem& s) {
         s.main.startLifetime = 0.0166f;
         s.EmitNow(2);
         s.main.startLifetime = MinMaxFloat(0.1f, 0.6f);
       },
       nullptr},
      {"cleared, then short-lived ones",
       [shortLives](ParticleSystem& s) {
         s.Clear(false);
         shortLives(s);
         s.EmitNow(4);
       },
       nullptr, true},
      {"stopped and cleared until all is gone, then played again", [](ParticleSystem& s) { s.Stop(false, true); },
       [shortLives](ParticleSystem& s) {
         shortLives(s);
         s.Play(false);
       },
       true},
      {"every particle dies out, then new ones come", [](ParticleSystem& s) { s.Stop(false); },
       [shortLives](ParticleSystem& s) {
         shortLives(s);
         s.Play(false);
       }},
      {"restarted with shorter lives",
       [shortLives](ParticleSystem& s) {
         shortLives(s);
         s.Restart(false);
       },
       nullptr, true},
      {"simulated ahead, then played on",
       [](ParticleSystem& s) {
         s.Simulate(0.5f, false);
         s.Play(false);
       },
       shortLives, true},
  };
  struct Aging {
    std::int64_t ageUs, lifetimeUs;
  };
  for (const auto& c : cases) {
    Runtime rt;
    auto make = [](const char* name) {
      Entity& e = Entity::Create(name);
      return &AddSystem(e, [](ParticleSystem& s) {
        s.useAutoRandomSeed = false;
        s.randomSeed = 5;
        s.shape.type = ParticleShapeType::Point;
        s.main.startLifetime = MinMaxFloat(0.1f, 0.6f);
        s.emission.rateOverTime = 40;
        s.emission.bursts = {{0, 8}, {0.2f, 6}};
      });
    };
    ParticleSystem* read = make("ReadAlways");
    ParticleSystem* late = make("ReadLate");
    std::vector<Aging> expected;
    // Takes the newborns at the end of what the system holds, after checking the others.
    auto reconcile = [&](const char* when, int f) {
      const auto& now = read->Particles();
      ASSERT_GE(now.size(), expected.size()) << c.what << ", " << when << " frame " << f;
      for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(now[i].lifetimeUs, expected[i].lifetimeUs) << c.what << ", " << when << " frame " << f;
        ASSERT_EQ(now[i].ageUs, expected[i].ageUs) << c.what << ", " << when << " frame " << f << ", particle " << i;
      }
      for (std::size_t i = expected.size(); i < now.size(); ++i) expected.push_back({now[i].ageUs, now[i].lifetimeUs});
      ASSERT_EQ(late->ParticleCount(), read->ParticleCount()) << c.what << ", " << when << " frame " << f;
    };
    for (int f = 1; f <= 60; ++f) {
      rt.Step();
      const std::int64_t dUs = Time::State().deltaUs;
      std::vector<Aging> next;
      for (Aging a : expected) {
        a.ageUs += dUs;
        if (a.ageUs < a.lifetimeUs) next.push_back(a);
      }
      expected = next;
      reconcile("after", f);
      const Action& action = f == 10 ? c.at10 : f == 25 ? c.at25 : Action();
      if (!action) continue;
      action(*read);
      action(*late);
      // What the system holds after an action that drops the rest is the start of what comes.
      if (f == 10 && c.dropsAt10) expected.clear();
      reconcile("at an action on", f);
    }
    const auto& want = read->Particles();
    const auto& got = late->Particles();
    ASSERT_EQ(got.size(), want.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].ageUs, want[i].ageUs) << c.what << ", particle " << i;
      EXPECT_EQ(got[i].lifetimeUs, want[i].lifetimeUs) << c.what << ", particle " << i;
    }
  }
}

// A stopped system with nothing left is not stepped; whatever gives it particles or starts it
// again must bring its steps back: the particles then age, move and die as in any system.
TEST(ParticleLife, AStoppedEmptySystemComesBackToLife) {
  using Action = std::function<void(ParticleSystem&)>;
  struct Case {
    const char* what;
    Action wake;
    int lastAlive;  // the last step after the action at which its particles live (a quarter second)
  };
  const Case cases[] = {
      {"particles emitted by hand", [](ParticleSystem& s) { s.EmitNow(3); }, 14},
      {"played again", [](ParticleSystem& s) { s.Play(false); }, 14},
      {"restarted", [](ParticleSystem& s) { s.Restart(false); }, 14},
      {"simulated a tenth of a second ahead and played on",
       [](ParticleSystem& s) {
         s.Simulate(0.1f, false);
         s.Play(false);
       },
       8},
  };
  for (const auto& c : cases) {
    Runtime rt;
    Entity& e = Entity::Create("Fx");
    auto& ps = AddSystem(e, [](ParticleSystem& s) {
      s.useAutoRandomSeed = false;
      s.randomSeed = 3;
      s.shape.type = ParticleShapeType::Point;
      s.main.gravityModifier = 1;
      s.main.startLifetime = 0.25f;
      s.main.startSpeed = 2;
      s.emission.rateOverTime = 0;
      s.emission.bursts = {{0, 4}};
    });
    Steps(rt, 2);
    ps.Stop(false, true);
    Steps(rt, 30);
    ASSERT_EQ(ps.ParticleCount(), 0) << c.what;
    ASSERT_FALSE(ps.IsAlive(false)) << c.what;
    c.wake(ps);
    Particle first;
    std::int64_t livedUs = 0;  // since the first step after the action
    for (int f = 1; f <= c.lastAlive + 1; ++f) {
      rt.Step();
      if (f > 1) livedUs += Time::State().deltaUs;
      if (f == 1) {
        ASSERT_GT(ps.ParticleCount(), 0) << c.what;
        first = ps.Particles()[0];
      }
      if (f == c.lastAlive) {
        ASSERT_GT(ps.ParticleCount(), 0) << c.what;
        const Particle& now = ps.Particles()[0];
        EXPECT_LT(now.velocity.y, first.velocity.y) << c.what << ": the pull works on it";
        EXPECT_FALSE(now.position == first.position) << c.what << ": it moves";
        EXPECT_EQ(now.ageUs, first.ageUs + livedUs) << c.what;
      }
    }
    EXPECT_EQ(ps.ParticleCount(), 0) << c.what << ": every particle dies at the step its life ends";
  }
}

TEST_F(ParticleFixture, LocalParticlesFollowTheSystemAndWorldOnesStay) {
  for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
    Entity& e = Entity::Create("Space");
    auto& ps = AddSystem(e, [space](ParticleSystem& s) {
      s.main.simulationSpace = space;
      s.shape.type = ParticleShapeType::Point;
      s.main.startSpeed = 0;
      s.emission.rateOverTime = 0;
      s.emission.bursts = {{0, 1}};
    });
    rt.Step();
    e.GetTransform().SetLocalPosition({3, 0, 0});
    particletest::CountingBackend backend;
    RenderContext ctx;
    ctx.backend = &backend;
    ps.Emit(ctx);
    ASSERT_EQ(backend.draws.size(), 1u);
    const Rect r = backend.draws[0].tag.worldRect;
    EXPECT_FLOAT_EQ(r.Center().x, space == SimulationSpace::Local ? 3 : 0);
  }
}

class ParticleDrawing : public ParticleFixture {
 protected:
  ParticleSystem& Burst(int count, const std::function<void(ParticleSystem&)>& more = nullptr) {
    auto& ps = AddSystem(fx, [&](ParticleSystem& s) {
      s.shape.type = ParticleShapeType::Point;
      s.main.startSpeed = 0;
      s.main.startColor = Color{1, 0.5f, 0, 1};
      s.emission.rateOverTime = 0;
      s.emission.bursts = {{0, count}};
      if (more) more(s);
    });
    fx.GetTransform().SetLocalPosition({1, 2, 0});
    rt.Step();
    return ps;
  }
  const particletest::CountingBackend::Draw& DrawOnce(ParticleSystem& ps) {
    ps.Emit(ctx);
    EXPECT_EQ(backend.draws.size(), 1u);
    return backend.draws.back();
  }
  static Rect Bounds(const std::vector<Vertex>& vs) {
    Vec2 lo = vs[0].position, hi = lo;
    for (const auto& v : vs) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }

  particletest::CountingBackend backend;
  RenderContext ctx = [this] {
    RenderContext c;
    c.backend = &backend;
    c.worldToScreen = Mat4::TRS({100, 100, 0}, Quat::Identity(), {10, 10, 1});  // 10 px a unit
    return c;
  }();
};

TEST_F(ParticleDrawing, AllParticlesGoInOneCallAsTexturedQuadsOnScreen) {
  auto& ps = Burst(3);
  const auto& d = DrawOnce(ps);
  EXPECT_EQ(d.texture, ParticleSystem::DefaultTexture().get()) << "no sprite: the soft disc";
  EXPECT_EQ(d.vertices.size(), 12u);
  EXPECT_EQ(d.indices.size(), 18u);
  EXPECT_EQ(Bounds(d.vertices), (Rect{105, 115, 10, 10})) << "a unit quad about world (1, 2)";
  EXPECT_EQ(d.vertices[0].color, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(d.tag.path, "Fx");
}

TEST_F(ParticleDrawing, ASpriteGivesItsTextureWindowAndShape) {
  auto tex = Texture::Create(Image(64, 64, Color::White()), TextureFilter::Point, "sheet");
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = tex;
  sprite->rect = {0, 0, 32, 16};
  sprite->name = "spark";
  auto& ps = Burst(1, [&](ParticleSystem& s) { s.sprite = sprite; });
  const auto& d = DrawOnce(ps);
  EXPECT_EQ(d.texture, tex.get());
  EXPECT_EQ(Bounds(d.vertices), (Rect{100, 115, 20, 10})) << "twice as wide as tall, like the sprite";
  Vec2 uvLo{1, 1}, uvHi{0, 0};
  for (const auto& v : d.vertices) {
    uvLo = {std::min(uvLo.x, v.uv.x), std::min(uvLo.y, v.uv.y)};
    uvHi = {std::max(uvHi.x, v.uv.x), std::max(uvHi.y, v.uv.y)};
  }
  EXPECT_EQ(uvLo, (Vec2{0, 0.75f}));
  EXPECT_EQ(uvHi, (Vec2{0.5f, 1}));
}

TEST_F(ParticleDrawing, OverLifetimeModulesScaleAndTint) {
  auto& ps = Burst(1, [](ParticleSystem& s) {
    s.sizeOverLifetime.enabled = true;
    s.sizeOverLifetime.size = AnimationCurve::Straight(0, 0.5f, 1, 0.5f);
    s.colorOverLifetime.enabled = true;
    s.colorOverLifetime.gradient.keys = {{0, Color{1, 1, 1, 0.5f}}, {1, Color{1, 1, 1, 0.5f}}};
  });
  const auto& d = DrawOnce(ps);
  EXPECT_EQ(Bounds(d.vertices), (Rect{107.5f, 117.5f, 5, 5}));
  EXPECT_EQ(d.vertices[0].color, (Color{1, 0.5f, 0, 0.5f}));

  ps.colorOverLifetime.gradient.keys = {{0, Color::Clear()}};
  backend.draws.clear();
  ps.Emit(ctx);
  EXPECT_TRUE(backend.draws.empty()) << "invisible particles draw nothing";
}

}  // namespace
}  // namespace engine
