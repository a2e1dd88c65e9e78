#pragma once

namespace game {

// The layouts of the reward wheels and offers: the season wheels 98, 99 and 105, the daily spin
// 40 and the special offers 109 to 111, in the art of scripts/wheel_art.py.
class WheelTemplates {
 public:
  // Registers the popup kinds' templates; a second call changes nothing.
  static void Register();
};

}  // namespace game
