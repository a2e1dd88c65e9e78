#pragma once

#include <string_view>

namespace game {

class UIManager;
class UIOverlayEffectManager;

// The reward fly effects' templates (the light, flying and end effects of coins, coupons, items
// and lobby coins, and the ribbon confetti of the overlay layer) and the reward item sprites.
class RewardEffects {
 public:
  static constexpr std::string_view RIBBON_FIREWORKS = "EffectRibbonFireworks";

  // Registers the templates; a second call changes nothing.
  static void Register();
  // Sets the templates and the reward item sprites on the interface manager.
  static void Install(UIManager& ui);
  static void Install(UIOverlayEffectManager& overlay);
  // The art of a reward item kind ("reward_item_1"), "" for a kind without its own picture.
  static std::string_view RewardItemArt(int itemIndex);
};

}  // namespace game
