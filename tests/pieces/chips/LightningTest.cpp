/*
 * Follows a bolt between two transforms, from the line it draws while both ends are there to its
 * removal once one end is switched off. The runtime is stepped by hand, and the line is read after
 * two steps.
 */
#include "pieces/chips/Lightning.h"

#include <gtest/gtest.h>

#include "board/live/HandBuiltBoard.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"

namespace game {
namespace {

using test::HandBuiltBoard;

TEST(Lightning, ABoltRunsBetweenItsEndsWithTheBendPointsStrayingAtMostATenthOfItsLength) {
  HandBuiltBoard b({".."});
  engine::Transform& from = b.At(0, 0)->GetTransform();
  engine::Transform& to = b.At(1, 0)->GetTransform();
  Lightning* bolt = Lightning::CreateLightning(5, &from, &to, Chip::LightningColor(1));
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(bolt->GetTransform().Parent(), &b.board->slotGroup->GetTransform());
  b.rt.Step();
  b.rt.Step();
  engine::LineRenderer* line = bolt->line.Get();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->startColor, Chip::LightningColor(1));
  // Five bend points and the two ends make seven positions.
  ASSERT_EQ(line->positions.size(), 7u);
  EXPECT_EQ(line->positions.front(), from.Position());
  EXPECT_EQ(line->positions.back(), to.Position());
  const float length = engine::Vec3::Distance(from.Position(), to.Position());
  // Bend point i belongs near i/6 of the way, so point 3 is measured from the middle. The limit
  // holds for x and y separately, with 1e-3 added for rounding.
  for (std::size_t i = 1; i < 6; ++i) {
    const engine::Vec3 straight = from.Position() + (to.Position() - from.Position()) * (static_cast<float>(i) / 6.0f);
    const engine::Vec3 off = line->positions[i] - straight;
    EXPECT_LE(std::abs(off.x), 0.1f * length + 1e-3f);
    EXPECT_LE(std::abs(off.y), 0.1f * length + 1e-3f);
  }
}

TEST(Lightning, ABoltWhoseEndGoesAwayFadesAndIsDestroyed) {
  HandBuiltBoard b({"."});
  engine::Entity& end = engine::Entity::Create("End");
  Lightning* bolt = Lightning::CreateLightning(2, &b.At(0, 0)->GetTransform(), &end.GetTransform(),
                                               engine::Color::White());
  ASSERT_NE(bolt, nullptr);
  // The bolt is destroyed inside the loop, so it is watched through a Ref, which then reads null,
  // and not through the raw pointer.
  engine::Ref<Lightning> ref = bolt;
  b.rt.Step();
  // Deactivating the end is enough; the entity itself still exists.
  end.SetActive(false);
  for (int i = 0; i < 10 && ref.Get() != nullptr; ++i) b.rt.Step();
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
}  // namespace game
