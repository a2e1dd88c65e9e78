#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace game {

// The floating score of a crush: the number rises from where the chip was in coloured digit
// sprites and goes back to the pool "GameEffect". Pooled, with its digits made once, so that
// many awards a frame allocate nothing new.
class ScoreEffect : public engine::Component {
 public:
  // Rise time and lifetime.
  static inline float TweenTimeValue = 1.2f;
  // At this score and above the number shows larger.
  static constexpr int LARGE_SCORE = 2000;
  static constexpr float LARGE_SCALE = 1.4f;
  // At most the last six digits show.
  static constexpr int MAX_DIGITS = 6;
  static constexpr float DIGIT_SPACING = 16.0f;
  // In front of the board pieces, as the other crush effects are.
  static constexpr int SORTING_ORDER = 40;
  static constexpr const char* DIGIT_CHILD = "Digit";

  // Local units of the rise.
  float TweenPosYValue = 60;
  // Entry 0 shows the units digit, entry 1 the tens, and so on.
  std::vector<engine::Ref<engine::SpriteRenderer>> ImageScoresDigit;
  // Ten digit sprites (index = digit) per colour.
  std::array<engine::SpriteRef, 10> SpriteImageFontRed{};
  std::array<engine::SpriteRef, 10> SpriteImageFontOrange{};
  std::array<engine::SpriteRef, 10> SpriteImageFontYellow{};
  std::array<engine::SpriteRef, 10> SpriteImageFontGreen{};
  std::array<engine::SpriteRef, 10> SpriteImageFontBlue{};
  std::array<engine::SpriteRef, 10> SpriteImageFontPurple{};
  std::string m_strBuilder;

  // Shows `score` at the world position `pos` in the digits of chip colour `colorId`. The
  // effect, or nullptr when the pool gave nothing.
  static ScoreEffect* SetScoreEffect(int score, engine::Vec3 pos, int colorId);
  // The placeholder looks of the digits, once per Runtime (the first effect shown does it too).
  static void RegisterDigitLooks();
  // Fills the digits and starts the rise.
  void StartScoreEffect(int score, int colorId) { Start(score, colorId, Tweens::MayHaveSome); }

  // The art of digit `digit` in the set of a colour name ("Red" ... "Purple").
  static std::string DigitArtName(const std::string& colour, int digit);
  // The digit set of a chip colour id: 1 orange, 2 yellow, 3 green, 4 blue, 5 purple, else red.
  const std::array<engine::SpriteRef, 10>& DigitSet(int colorId) const;

 protected:
  void OnCreate() override;

 private:
  // Whether a tween may already be running on the effect: one just handed out by its pool has none
  // (a despawn cuts every handle into it, and a fresh one has never been seen), so there is nothing
  // to stop and the walk over every tween that stopping them takes is saved.
  enum class Tweens { MayHaveSome, NoneYet };
  void Start(int score, int colorId, Tweens tweens);
  // Finds the digit children again after a despawn and adds any of the first `needed` missing.
  void MakeDigits(int needed);
};

}  // namespace game
