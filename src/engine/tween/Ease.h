#pragma once

namespace engine {

// The easing functions of the classic Penner set that the game's animations use.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutQuart,
  OutCirc,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
};

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Eased fraction of t in [0, 1]. Exactly 0 at t <= 0 and exactly 1 at t >= 1 for every ease, so a
// tween lands on its end value; Back eases leave [0, 1] in between.
float EaseValue(Ease ease, float t);

const char* EaseName(Ease ease);

}  // namespace engine
