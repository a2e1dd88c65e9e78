/*
 * Checks the rising score number: which digits it lights, in which colour set, size and column,
 * and how it behaves when its pooled entity is used again. SetScoreEffect takes an effect from the
 * pool and starts it, and StartScoreEffect restarts one already in hand. Stepping the runtime
 * carries the rise to its end, when the effect goes back to the pool, so the reuse cases must let
 * enough frames pass before asking for the next one. A last case pins the score units that
 * ScoreManager gives for some kinds.
 */
#include "play/ScoreEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/util/PoolManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/pool/Pool.h"
#include "engine/tween/Targets.h"
#include "play/ScoreManager.h"

namespace game {
namespace {

// The digits an effect shows, units first, read back from the digit set of `colorId`.
std::string Shown(const ScoreEffect& effect, int colorId) {
  std::string digits;
  const auto& set = effect.DigitSet(colorId);
  for (const auto& image : effect.ImageScoresDigit) {
    const engine::SpriteRenderer* r = image.Get();
    // Hidden digits are skipped, so a digit wrongly left lit makes the string longer and the
    // comparison fails.
    if (r == nullptr || !r->GetEntity().IsActive()) continue;
    // Stays '?' when the sprite is not in the set asked for, so a digit in the wrong colour fails
    // too.
    char shown = '?';
    for (int d = 0; d <= 9; ++d) {
      if (r->sprite == set[static_cast<std::size_t>(d)]) shown = static_cast<char>('0' + d);
    }
    digits += shown;
  }
  return digits;
}

TEST(ScoreEffect, TheScoreRisesInItsColoursDigitsAndGoesBackToItsPool) {
  engine::Runtime rt;
  const engine::Vec3 at{10, 20, 0};
  ScoreEffect* effect = ScoreEffect::SetScoreEffect(180, at, 1);
  ASSERT_NE(effect, nullptr);
  engine::Entity& e = effect->GetEntity();
  engine::Pool& pool = PoolManager::PoolGameEffect();
  // Owns is true while the effect is handed out and false once it has gone back, which is how the
  // checks below tell the end of its life.
  EXPECT_TRUE(pool.Owns(e));
  EXPECT_EQ(Shown(*effect, 1), "081") << "units first, in the orange set";
  EXPECT_EQ(e.GetTransform().Position(), at);
  EXPECT_EQ(e.GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));

  // The two loops bracket the end of the rise: the first stops 6 frames short of it and the second
  // runs 12 more, so the return may be a few frames off but not more.
  const int lifeFrames = static_cast<int>(ScoreEffect::TweenTimeValue * 60.0f);
  for (int i = 0; i < lifeFrames - 6; ++i) rt.Step();
  ASSERT_TRUE(pool.Owns(e)) << "not before its time";
  EXPECT_GT(e.GetTransform().Position().y, at.y + 0.9f * effect->TweenPosYValue);
  for (int i = 0; i < 12; ++i) rt.Step();
  EXPECT_FALSE(pool.Owns(e));
}

struct DigitCase {
  int score;
  int colorId;
  const char* shownUnitsFirst;
  float scale;
};

TEST(ScoreEffect, DigitsSizeAndColourFollowTheScore) {
  // 1999 and 2000 stand on either side of the step from scale 1.0 to 1.4. 1234567 has one digit
  // too many and keeps its lowest six. The colours 0, 9 and -1 lie outside 1 to 5.
  const DigitCase cases[] = {
      {1999, 3, "9991", 1.0f},    {2000, 3, "0002", 1.4f},   {1234567, 5, "765432", 1.4f},
      {60, 0, "06", 1.0f},        {60, 9, "06", 1.0f},       {60, -1, "06", 1.0f},
  };
  for (const DigitCase& c : cases) {
    SCOPED_TRACE(c.score);
    engine::Runtime rt;
    ScoreEffect* effect = ScoreEffect::SetScoreEffect(c.score, {0, 0, 0}, c.colorId);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(Shown(*effect, c.colorId), c.shownUnitsFirst);
    EXPECT_FLOAT_EQ(effect->GetTransform().LocalScale().x, c.scale);
    if (c.colorId < 1 || c.colorId > 5) {
      // The addresses are compared, so the fallback has to be the red set itself and not one with
      // equal sprites.
      EXPECT_EQ(&effect->DigitSet(c.colorId), &effect->SpriteImageFontRed) << "red for any other colour";
    }
  }
}

TEST(ScoreEffect, AReusedEffectShowsOnlyItsNewNumber) {
  engine::Runtime rt;
  ScoreEffect* first = ScoreEffect::SetScoreEffect(4000, {0, 0, 0}, 3);
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 120; ++i) rt.Step();
  ScoreEffect* again = ScoreEffect::SetScoreEffect(60, {0, 0, 0}, 2);
  ASSERT_NE(again, nullptr);
  // 4000 lit four digits and 60 needs two. If the other two stayed lit, the string would have four
  // characters.
  EXPECT_EQ(Shown(*again, 2), "06");
}

struct ReuseCase {
  const char* what;
  int firstScore;
  int firstColour;
  int score;
  int colour;
  const char* shownUnitsFirst;
};

// A reused effect keeps the digits it showed lit where it shows a digit again; every kind of
// difference from the earlier number must still come out right.
TEST(ScoreEffect, AReusedEffectShowsExactlyItsNewDigits) {
  const ReuseCase cases[] = {
      {"fewer digits", 4000, 3, 60, 2, "06"},
      {"more digits", 60, 2, 4000, 3, "0004"},
      {"all six to one", 123456, 1, 7, 4, "7"},
      {"one to all six", 7, 4, 987654, 1, "456789"},
      {"same length, other digits and colour", 1999, 0, 2000, 5, "0002"},
      {"the same number again", 180, 1, 180, 1, "081"},
      {"more digits than show", 55, 2, 31415926, 2, "629514"},
  };
  for (const ReuseCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Runtime rt;
    ScoreEffect* first = ScoreEffect::SetScoreEffect(c.firstScore, {0, 0, 0}, c.firstColour);
    ASSERT_NE(first, nullptr);
    // The address is kept because the effect goes back to the pool during the frames below. It is
    // only compared, to prove that the case really tests reuse.
    engine::Entity* firstEntity = &first->GetEntity();
    for (int i = 0; i < 120; ++i) rt.Step();
    ScoreEffect* again = ScoreEffect::SetScoreEffect(c.score, {0, 0, 0}, c.colour);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(&again->GetEntity(), firstEntity) << "the pool hands the same effect out again";
    EXPECT_EQ(Shown(*again, c.colour), c.shownUnitsFirst);
    // The call returns how many tweens it stopped. A second one would be the first number's rise,
    // still moving the same entity.
    EXPECT_EQ(engine::tw::KillAllInTree(again->GetEntity()), 1) << "only the new rise runs";
  }
}

int DigitChildren(const ScoreEffect& effect) {
  int n = 0;
  const engine::Transform& t = effect.GetTransform();
  // Adds 1 for each child with the digit name, lit or not, so hidden digits and any missing from
  // ImageScoresDigit are counted as well.
  for (int i = 0; i < t.ChildCount(); ++i) n += t.GetChild(i)->GetEntity().Name() == ScoreEffect::DIGIT_CHILD;
  return n;
}

struct GrowthCase {
  const char* what;
  std::vector<int> scores;  // shown one after another on the same effect
  bool returnBetween;       // back to the pool and handed out again between them, else restarted
};

// An effect makes digits as its numbers need them: after each number it holds as many as the
// longest so far (at most six), each in its column, and shows exactly the number's digits.
TEST(ScoreEffect, DigitsAreMadeAsNumbersNeedThemEachInItsColumn) {
  const GrowthCase cases[] = {
      {"growing while rising", {7, 45, 300, 98765, 1234567}, false},
      {"growing through the pool", {7, 45, 300, 98765, 1234567}, true},
      {"shrinking keeps what was made", {123456, 7, 80}, true},
      {"up, down and up again", {60, 4000, 5, 987654}, false},
      {"a negative number", {-5, 12}, false},
  };
  // The x of the units column. Six columns are centred on 0, so the units stand 2.5 spacings to
  // the right, and digit k stands k spacings further left, down to -2.5 for the sixth.
  const float right = 0.5f * ScoreEffect::DIGIT_SPACING * static_cast<float>(ScoreEffect::MAX_DIGITS - 1);
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Runtime rt;
    ScoreEffect* effect = nullptr;
    int longest = 0;
    for (int score : c.scores) {
      // The first number has no effect to restart, so it comes from the pool in either mode.
      if (effect == nullptr || c.returnBetween) {
        if (effect != nullptr) {
          for (int i = 0; i < 120; ++i) rt.Step();
        }
        ScoreEffect* next = ScoreEffect::SetScoreEffect(score, {0, 0, 0}, 2);
        ASSERT_NE(next, nullptr);
        if (effect != nullptr) {
          ASSERT_EQ(next, effect) << "the pool hands the same effect out again";
        }
        effect = next;
      } else {
        // No frame passes between the numbers here, so the restart meets an effect that is still
        // lit and rising.
        effect->StartScoreEffect(score, 2);
      }
      const std::string text = std::to_string(score);
      // The minus sign counts as a place: -5 is two characters long, so two digits are made though
      // only "5" is shown. The maximum never falls, so 80 after 123456 still expects six.
      longest = std::max(longest, std::min(static_cast<int>(text.size()), ScoreEffect::MAX_DIGITS));
      std::string digits = text.substr(score < 0 ? 1 : 0);
      std::string unitsFirst(digits.rbegin(), digits.rend());
      // The text is already reversed, so cutting its end drops the highest places: 1234567 becomes
      // "7654321" and then "765432".
      unitsFirst.resize(std::min<std::size_t>(unitsFirst.size(), ScoreEffect::MAX_DIGITS));
      EXPECT_EQ(Shown(*effect, 2), unitsFirst) << score;
      EXPECT_EQ(DigitChildren(*effect), longest) << score;
      // The list and the children must agree, or a digit was made twice or lost from the list.
      ASSERT_EQ(static_cast<int>(effect->ImageScoresDigit.size()), longest) << score;
      for (std::size_t k = 0; k < effect->ImageScoresDigit.size(); ++k) {
        const engine::SpriteRenderer* r = effect->ImageScoresDigit[k].Get();
        ASSERT_NE(r, nullptr);
        EXPECT_FLOAT_EQ(r->GetTransform().LocalPosition().x, right - ScoreEffect::DIGIT_SPACING * static_cast<float>(k))
            << score << " digit " << k;
      }
    }
  }
}

// Started again while still rising, the effect stops its earlier rise rather than running two.
TEST(ScoreEffect, StartingAgainWhileRisingStopsTheEarlierRise) {
  engine::Runtime rt;
  ScoreEffect* effect = ScoreEffect::SetScoreEffect(300, {0, 0, 0}, 1);
  ASSERT_NE(effect, nullptr);
  for (int i = 0; i < 20; ++i) rt.Step();
  effect->StartScoreEffect(45, 2);
  // Units first again, so 45 reads "54" with nothing left of the 300 it replaced.
  EXPECT_EQ(Shown(*effect, 2), "54");
  EXPECT_EQ(engine::tw::KillAllInTree(effect->GetEntity()), 1);
}

TEST(ScoreManager, UnitsByKind) {
  engine::Runtime rt;
  const ScoreManager& scores = ScoreManager::Instance();
  EXPECT_EQ(scores.GetScoreUnit(ScoreType::None), 0);
  EXPECT_EQ(scores.GetScoreUnit(ScoreType::Match3), 60);
  EXPECT_EQ(scores.GetScoreUnit(ScoreType::MakeItem4x1), 120);
  EXPECT_EQ(scores.GetScoreUnit(ScoreType::MixItem5x1to5x1), 800);
  EXPECT_EQ(scores.GetScoreUnit(ScoreType::CollectItem), 4000);
  // A static member, unlike the units above, which are asked of the instance.
  EXPECT_EQ(ScoreManager::baseBlockScore, 20);
}

}  // namespace
}  // namespace game
