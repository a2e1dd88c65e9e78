#include "play/ScoreEffect.h"

#include <gtest/gtest.h>

#include <string>

#include "data/util/PoolManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/pool/Pool.h"
#include "pieces/common/PieceTemplates.h"

namespace game {
namespace {

int ShownDigits(const engine::Entity& e) {
  std::vector<engine::SpriteRenderer*> renderers;
  e.CollectInChildren(renderers, false);
  int digits = 0;
  for (const engine::SpriteRenderer* r : renderers) {
    if (r->GetEntity().Name() == "Digit" && r->IsEnabled()) ++digits;
  }
  return digits;
}

TEST(ScoreEffect, TheScoreRisesInItsChipColourFadesAndGoesBackToItsPool) {
  engine::Runtime rt;
  const engine::Vec3 at{10, 20, 0};
  ScoreEffect* effect = ScoreEffect::SetScoreEffect(180, at, 1);
  ASSERT_NE(effect, nullptr);
  engine::Entity& e = effect->GetEntity();
  engine::Pool& pool = PoolManager::PoolGameEffect();
  EXPECT_TRUE(pool.Owns(e));
  EXPECT_EQ(effect->Text(), "180");
  EXPECT_EQ(ShownDigits(e), 3);
  EXPECT_EQ(e.GetTransform().Position(), at);

  const float lifeFrames = ScoreEffect::LIFE_TIME * 60.0f;
  for (int i = 0; i < static_cast<int>(lifeFrames * 0.8f); ++i) rt.Step();
  ASSERT_TRUE(pool.Owns(e)) << "not before its time";
  EXPECT_GT(e.GetTransform().Position().y, at.y);
  EXPECT_LE(e.GetTransform().Position().y, at.y + ScoreEffect::RISE);
  std::vector<engine::SpriteRenderer*> renderers;
  e.CollectInChildren(renderers, false);
  for (const engine::SpriteRenderer* r : renderers) {
    if (r->GetEntity().Name() != "Digit") continue;
    EXPECT_LT(r->color.a, 1.0f) << "fading";
    EXPECT_EQ(r->color.r, ChipColourLook(1).color.r) << "in the chip's colour";
  }
  for (int i = 0; i < static_cast<int>(lifeFrames); ++i) rt.Step();
  EXPECT_FALSE(pool.Owns(e));
}

TEST(ScoreEffect, AReusedEffectShowsOnlyItsNewNumberInWhiteWithoutColour) {
  engine::Runtime rt;
  ScoreEffect* first = ScoreEffect::SetScoreEffect(4000, {0, 0, 0}, 3);
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 120; ++i) rt.Step();
  ScoreEffect* again = ScoreEffect::SetScoreEffect(60, {0, 0, 0}, -1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ShownDigits(again->GetEntity()), 2);
  std::vector<engine::SpriteRenderer*> renderers;
  again->GetEntity().CollectInChildren(renderers, false);
  for (const engine::SpriteRenderer* r : renderers) {
    if (r->GetEntity().Name() == "Digit") {
      EXPECT_EQ(r->color, engine::Color::White());
    }
  }
}

}  // namespace
}  // namespace game
