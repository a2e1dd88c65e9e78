/*
 * Draws lines and trails through the render pipeline and checks the result at chosen world points,
 * where 1 unit is 10 px. Most line checks read pixels from a rendered frame; the sharp-turn test
 * records the draw to read its bounds and vertex count. Trails take their points from
 * runtime.Step(), so those tests move the entity first, step, and then read PointCount().
 */
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

using test_render::ColorNear;
using test_render::RenderFixture;

constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};

class LineRendererTest : public RenderFixture {
 protected:
  // Tests go on changing the returned line, since its fields are read when a frame is rendered.
  LineRenderer& AddLine(std::vector<Vec3> points) {
    auto& line = Entity::Create("Line").AddComponent<LineRenderer>();
    line.positions = std::move(points);
    line.startWidth = line.endWidth = 1;
    return line;
  }
};

TEST_F(LineRendererTest, CoversItsPathAtItsWidthWithAGradient) {
  auto& line = AddLine({{-4, 0, 0}, {4, 0, 0}});
  line.startColor = RED;
  line.endColor = GREEN;
  line.endWidth = 3;
  Render();
  // The sample lies 0.2 units along an 8-unit line: 0.2 / 8 = 0.025 of the way from red to green.
  EXPECT_TRUE(ColorNear(WorldPixel(-3.8f, 0.1f), Color(0.975f, 0.025f, 0, 1), 0.04f));
  EXPECT_TRUE(ColorNear(WorldPixel(3.8f, 0.1f), Color(0.025f, 0.975f, 0, 1), 0.04f));
  EXPECT_TRUE(ColorNear(WorldPixel(-3.8f, 0.8f), BACKGROUND));  // half the start width is 0.5
  EXPECT_FALSE(ColorNear(WorldPixel(3.8f, 1.3f), BACKGROUND));  // half the end width is 1.5
}

TEST_F(LineRendererTest, LocalSpaceFollowsTheEntityAndLoopCloses) {
  auto& line = AddLine({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}});
  line.useWorldSpace = false;
  line.loop = true;
  line.startColor = line.endColor = RED;
  // The square's sides at x = -2 and x = 2 move to x = -1 and x = 3.
  line.GetTransform().SetPosition({1, 0, 0});
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(-1, 0.1f), RED));  // the closing side, moved with the entity
  EXPECT_TRUE(ColorNear(WorldPixel(3, 0.1f), RED));
  EXPECT_TRUE(ColorNear(WorldPixel(1, 0.1f), BACKGROUND));
  line.loop = false;
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(-1, 0.1f), BACKGROUND));
}

TEST_F(LineRendererTest, SharpTurnsAndRepeatedPointsStayBounded) {
  // The path doubles back on itself, a turn where an uncapped mitre would reach far past x = 3.
  auto& line = AddLine({{-3, 0, 0}, {3, 0, 0}, {3, 0, 0}, {-3, 0.01f, 0}});
  RecordingBackend rec;
  RenderPipeline::Get().RenderFrame(rec);
  const DrawRecord* d = rec.Find("Line");
  ASSERT_NE(d, nullptr);
  // The mitre is capped at twice the width: 1 unit of half-width x 2 = 20 px at most past the turn.
  EXPECT_LE(d->bounds.XMax(), 50 + 30 + 20 + 0.5f);
  // Three distinct points give two vertices each.
  EXPECT_EQ(d->vertexCount, 6);  // the repeated point counts once
  // A single point has no segment to draw. A null result also shows that the recording dropped the
  // previous frame's draws.
  line.positions = {{0, 0, 0}};
  RenderPipeline::Get().RenderFrame(rec);
  EXPECT_EQ(rec.Find("Line"), nullptr);
}

class TrailRendererTest : public RenderFixture {};

TEST_F(TrailRendererTest, DropsPointsAsItMovesAndAgesThemOut) {
  Entity& e = Entity::Create("Mover");
  auto& trail = e.AddComponent<TrailRenderer>();
  trail.time = 0.1f;
  trail.minVertexDistance = 0.5f;
  trail.startWidth = trail.endWidth = 1;
  trail.startColor = trail.endColor = RED;
  // Each move of 1 unit exceeds minVertexDistance, so every step adds a point.
  for (int i = 0; i < 5; ++i) {
    e.GetTransform().SetPosition({-4.0f + static_cast<float>(i), 0, 0});
    runtime.Step();
  }
  EXPECT_EQ(trail.PointCount(), 5);
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(-2.5f, 0.1f), RED));
  e.GetTransform().SetPosition({0.2f, 0, 0});  // closer than minVertexDistance: no new point
  runtime.Step();
  EXPECT_EQ(trail.PointCount(), 5);
  for (int i = 0; i < 10; ++i) runtime.Step();
  // Everything older than 0.1 s is gone; standing still keeps one point where the entity is.
  EXPECT_EQ(trail.PointCount(), 1);
  // Without emission nothing replaces the last point once it ages out.
  trail.emitting = false;
  for (int i = 0; i < 10; ++i) runtime.Step();
  EXPECT_EQ(trail.PointCount(), 0);
  Render();
  EXPECT_TRUE(ColorNear(WorldPixel(-2.5f, 0.1f), BACKGROUND));
}

TEST_F(TrailRendererTest, ClearAndReactivationStartAFreshTrail) {
  Entity& e = Entity::Create("Mover");
  auto& trail = e.AddComponent<TrailRenderer>();
  // Long enough that no point ages out here.
  trail.time = 5;
  for (int i = 0; i < 3; ++i) {
    e.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
    runtime.Step();
  }
  EXPECT_EQ(trail.PointCount(), 3);
  trail.Clear();
  EXPECT_EQ(trail.PointCount(), 0);
  runtime.Step();
  EXPECT_EQ(trail.PointCount(), 1);
  e.SetActive(false);
  e.GetTransform().SetPosition({-4, 0, 0});
  e.SetActive(true);
  // Read before any step: a kept point would join x = 2 to x = -4 with a streak.
  EXPECT_EQ(trail.PointCount(), 0);
}

}  // namespace
}  // namespace engine
