/*
 * Checks the ready-made tweens for transforms, colours and plain properties: the path they take,
 * the limits they keep and the value they end on. Each test creates an object, starts a tween and
 * steps the fixture's runtime, reading the target between frames. Punches and shakes share one
 * table, since they must all return exactly to where they began. The random engine is seeded
 * before the tweens run, so the thresholds set for shakes meet the same numbers on every run.
 */
#include "engine/tween/Targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::DeltaAngle;
using engine::Ease;
using engine::Entity;
using engine::RotateMode;
using engine::Transform;
using engine::Tween;
using engine::Vec3;
namespace tw = engine::tw;

class TargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runtime member is constructed before SetUp runs, so the manager is asked for with a
    // runtime in place and before the first frame.
    engine::TweenManager::Get();
    engine::Random::Engine().Seed(42);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Step();
  }
  engine::Runtime rt;
};

// Reads the angle back through the rotation, which loses whole turns: 720 reads as 0. Callers
// compare with DeltaAngle, so that 355 and -5 count as equal.
float WrappedZ(const Transform& t) { return t.LocalRotation().ToEuler().z; }

struct RotateCase {
  const char* name;
  RotateMode mode;
  float startZ, endZ;
  std::map<int, float> zAtFrame;  // the rotation's angle, wrapped, after n frames of 60
  float finalZ;
};

// Full follows the numbers: after 10 of 60 frames 720 degrees has reached 120. Shortest turns by
// the smallest difference, so 350 to 10 is a turn of +20 that passes 355 after a quarter and ends
// on 370, not 10. Additive treats the target as an amount to add: 30 + 90 = 120.
TEST_F(TargetsTest, RotateModesChooseThePath) {
  const RotateCase cases[] = {
      // Two whole turns: a quarter of the way is half a turn.
      {"Full 0 to 720", RotateMode::Full, 0, 720, {{10, 120}, {15, 180}, {30, 0}, {45, 180}}, 720},
      {"Shortest 0 to 720 does not turn", RotateMode::Shortest, 0, 720, {{15, 0}, {30, 0}}, 0},
      {"Shortest 350 to 10 goes through 0", RotateMode::Shortest, 350, 10, {{30, 0}, {15, 355}}, 370},
      {"Additive adds 90", RotateMode::Additive, 30, 90, {{30, 75}}, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Entity::Create("Spinner").GetTransform();
    t.SetLocalEuler({0, 0, c.startZ});
    Tween tween = tw::Rotate(t, {0, 0, c.endZ}, 1.0f, c.mode).SetEase(Ease::Linear);
    for (int frame = 1; frame <= 60; ++frame) {
      rt.Step();
      auto it = c.zAtFrame.find(frame);
      if (it != c.zAtFrame.end()) {
        EXPECT_NEAR(DeltaAngle(WrappedZ(t), it->second), 0, 1e-3f) << "frame " << frame;
      }
    }
    EXPECT_TRUE(tween.IsDone());
    // For Additive the rotation is compared within a tolerance, and for the other modes the stored
    // angle exactly, which also tells 370 from 10.
    if (c.mode == RotateMode::Additive) {
      EXPECT_NEAR(DeltaAngle(WrappedZ(t), c.finalZ), 0, 1e-3f);
    } else {
      EXPECT_EQ(t.LocalEuler().z, c.finalZ);  // angles read back as the tween set them
    }
  }
}

TEST_F(TargetsTest, RotateUnderAParentEndsAtTheWorldAngle) {
  Transform& parent = Entity::Create("Board").GetTransform();
  parent.SetLocalEuler({0, 0, 90});
  Transform& t = Entity::Create("Chip", &parent).GetTransform();
  Tween world = tw::Rotate(t, {0, 0, 45}, 0.25f);
  Steps(15);
  ASSERT_TRUE(world.IsDone());
  EXPECT_NEAR(DeltaAngle(t.Euler().z, 45), 0, 1e-3f);
  // The parent is turned by 90, so a world angle of 45 needs a local angle of -45.
  EXPECT_NEAR(DeltaAngle(WrappedZ(t), -45), 0, 1e-3f);
}

struct ReturnCase {
  const char* name;
  // make starts the tween on a prepared transform, and read picks the property that the tween
  // disturbs, so one loop can test position, scale and rotation alike.
  std::function<Tween(Transform&)> make;
  std::function<Vec3(const Transform&)> read;
  Vec3 towards;  // direction of the first swing, zero when random
  float limit;   // no offset may exceed this
  bool fades;    // swings in the last quarter are smaller than in the first
};

// Punches and shakes: they move, stay within their strength and end exactly where they began.
TEST_F(TargetsTest, PunchAndShakeEndExactlyAtTheStart) {
  auto pos = [](const Transform& t) { return t.LocalPosition(); };
  auto scale = [](const Transform& t) { return t.LocalScale(); };
  auto euler = [](const Transform& t) { return t.LocalEuler(); };
  const ReturnCase cases[] = {
      {"PunchScale", [](Transform& t) { return tw::PunchScale(t, {0.3f, 0.3f, 0}, 0.5f); }, scale, {1, 1, 0}, 0.3f,
       true},
      {"PunchPosition", [](Transform& t) { return tw::PunchPosition(t, {0, 2, 0}, 0.5f, 6, 0.5f); }, pos, {0, 1, 0},
       2, true},
      {"PunchRotation", [](Transform& t) { return tw::PunchRotation(t, {0, 0, 30}, 0.4f); }, euler, {0, 0, 1}, 30,
       true},
      {"Shake", [](Transform& t) { return tw::Shake(t, 0.5f, 0.4f); }, pos, {}, 0.4f, true},
      {"Shake without fade", [](Transform& t) { return tw::Shake(t, 0.5f, {0.2f, 0.6f}, 20, 45, false, false); }, pos,
       {}, 0.6f, false},
      {"Shake snapping", [](Transform& t) { return tw::Shake(t, 0.5f, 3.0f, 10, 90, true); }, pos, {}, 3, false},
      {"ShakeRotation", [](Transform& t) { return tw::ShakeRotation(t, 0.5f, 15); }, euler, {}, 15, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Entity::Create("Chip").GetTransform();
    // Uneven start values make the exact comparison at the end meaningful: adding an offset to
    // -1.3 and taking it away again could leave a rounding error.
    t.SetLocalPosition({0.25f, -1.3f, 0.1f});
    t.SetLocalScale({1.5f, 0.7f, 1});
    t.SetLocalEuler({0, 0, 12.5f});
    const Vec3 start = c.read(t);
    Tween tween = c.make(t);
    std::vector<float> distance;
    // The limit of 100 frames keeps a tween that does not end from hanging the test, and the
    // assertion after the loop then reports it.
    for (int frame = 1; !tween.IsDone() && frame < 100; ++frame) {
      rt.Step();
      Vec3 off = c.read(t) - start;
      distance.push_back(off.Length());
      // The limit holds for each axis on its own, so the length of the offset may be larger.
      EXPECT_LE(std::max({std::fabs(off.x), std::fabs(off.y), std::fabs(off.z)}), c.limit + 1e-4f);
      if (frame == 1 && c.towards != Vec3{}) {
        EXPECT_GT(Vec3::Dot(off, c.towards), 0);
      }
      // The conversion to a string makes this compare the text and not two pointers. Snapping
      // applies to the offset and not to the position: x starts at 0.25, so the position itself is
      // not whole.
      if (c.name == std::string("Shake snapping")) {
        EXPECT_NEAR(off.x, std::round(off.x), 1e-5f);
        EXPECT_NEAR(off.y, std::round(off.y), 1e-5f);
      }
    }
    ASSERT_TRUE(tween.IsDone());
    const size_t n = distance.size();
    // The largest distance in the half-open range from..to. With 30 frames the first quarter is
    // entries 0 to 6 and the last is entries 22 to 29.
    auto peak = [&distance](size_t from, size_t to) {
      return *std::max_element(distance.begin() + static_cast<long>(from), distance.begin() + static_cast<long>(to));
    };
    // Staying at rest would satisfy the limit as well, so the motion must also reach 30 percent of
    // it.
    EXPECT_GT(peak(0, n), c.limit * 0.3f);
    if (c.fades) {
      EXPECT_LT(peak(3 * n / 4, n), 0.7f * peak(0, n / 4));
    }
    EXPECT_EQ(c.read(t), start);
  }
}

TEST_F(TargetsTest, PunchWithoutElasticityNeverSwingsPastTheStart) {
  Transform& t = Entity::Create("Chip").GetTransform();
  Tween tween = tw::PunchPosition(t, {1, 0, 0}, 0.5f, 10, 0);
  float least = 0, most = 0;
  while (!tween.IsDone()) {
    rt.Step();
    least = std::min(least, t.LocalPosition().x);
    most = std::max(most, t.LocalPosition().x);
  }
  EXPECT_GE(least, 0.0f);
  EXPECT_GT(most, 0.5f);
}

// Seeds before the tween is made, so that every random number the shake draws comes from the given
// seed. It moves a new object each time and leaves the engine in its changed state.
std::vector<Vec3> ShakePath(engine::Runtime& rt, std::uint64_t seed) {
  engine::Random::Engine().Seed(seed);
  Transform& t = Entity::Create("Chip").GetTransform();
  Tween tween = tw::Shake(t, 0.5f, 1.0f);
  std::vector<Vec3> path;
  while (!tween.IsDone()) {
    rt.Step();
    path.push_back(t.LocalPosition());
  }
  return path;
}

TEST_F(TargetsTest, ShakeIsReproducedBySeedAndFadesOut) {
  std::vector<Vec3> a = ShakePath(rt, 7), b = ShakePath(rt, 7), c = ShakePath(rt, 8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  auto peak = [&a](size_t from, size_t to) {
    float m = 0;
    for (size_t i = from; i < to; ++i) m = std::max(m, a[i].Length());
    return m;
  };
  const size_t n = a.size();
  EXPECT_LT(peak(3 * n / 4, n), peak(0, n / 4));
}

// Each tween may write just its own axis. If MoveX wrote back a whole position remembered from the
// start, it would undo the y that MoveY reached at frame 15.
TEST_F(TargetsTest, OneAxisMovesOfOneObjectRunTogether) {
  Transform& t = Entity::Create("Chip").GetTransform();
  t.SetPosition({1, 1, 5});
  Tween x = tw::MoveX(t, 4, 0.5f);
  Tween y = tw::MoveY(t, -2, 0.25f);
  Steps(30);
  EXPECT_TRUE(x.IsDone() && y.IsDone());
  EXPECT_EQ(t.Position(), (Vec3{4, -2, 5}));
}

TEST_F(TargetsTest, ScaleFromShowsTheFromValueAtOnce) {
  Transform& t = Entity::Create("Chip").GetTransform();
  tw::ScaleFrom(t, 0.0f, 0.5f);
  // Checked before any frame has run, so the object is not seen at full size first.
  EXPECT_EQ(t.LocalScale(), Vec3{});
  Steps(15);
  EXPECT_GT(t.LocalScale().x, 0.5f);
  EXPECT_LT(t.LocalScale().x, 1.0f);
}

TEST_F(TargetsTest, FadeWritesOnlyAlphaAndKeepsOtherChanges) {
  engine::Color colour{1, 0.5f, 0.25f, 1};
  Tween fade = tw::Fade([&] { return colour; }, [&](engine::Color c) { colour = c; }, 0, 0.5f);
  Steps(10);
  // The fade has to read the current colour each time it writes. With a colour remembered from its
  // start, red would come back.
  colour.r = 0;  // someone else recolours the sprite mid-fade
  Steps(20);
  ASSERT_TRUE(fade.IsDone());
  EXPECT_EQ(colour, (engine::Color{0, 0.5f, 0.25f, 0}));
}

// The end value 10.5 is not whole, so the last write must skip the rounding that the frames before
// it get.
TEST_F(TargetsTest, SnappingRoundsValuesInBetweenOnly) {
  float v = 0;
  Tween t = tw::Property([&] { return v; }, [&](float x) { v = x; }, 10.5f, 0.5f).SetSnapping();
  while (!t.IsDone()) {
    rt.Step();
    if (!t.IsDone()) {
      EXPECT_EQ(v, std::round(v));
    }
  }
  EXPECT_EQ(v, 10.5f);
}

}  // namespace
