#pragma once

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// The floating score of a crush: the number rises from where the chip was, in the chip's colour,
// fades out and goes back to the pool "GameEffect".
class ScoreEffect : public engine::Component {
 public:
  // Half a cell up over the effect's life, fading during its second half.
  static constexpr float RISE = 34.0f;
  static constexpr float LIFE_TIME = 0.8f;
  static constexpr float DIGIT_WIDTH = 16.0f;
  static constexpr float DIGIT_HEIGHT = 24.0f;
  // In front of the board pieces, as the other crush effects are.
  static constexpr int SORTING_ORDER = 40;
  static constexpr const char* DIGIT_CHILD = "Digit";

  int score = 0;
  int colorId = -1;

  // Shows `score` at the world position `pos` tinted by the chip colour id (white for none).
  // The effect, or nullptr when the pool gave nothing.
  static ScoreEffect* SetScoreEffect(int score, engine::Vec3 pos, int colorId);
  // The placeholder looks of the digits, once per Runtime (the first effect shown does it too).
  static void RegisterDigitLooks();

  // The art of one digit 0-9.
  static std::string DigitArtName(int digit);
  // The digits shown, left to right.
  std::string Text() const;

 private:
  void Show(engine::Vec3 pos);
  void Step(float t);
  // The digit children, left to right, shown or not.
  std::vector<engine::SpriteRenderer*> Digits() const;

  engine::Vec3 start_{};
  engine::Color tint_ = engine::Color::White();
};

}  // namespace game
