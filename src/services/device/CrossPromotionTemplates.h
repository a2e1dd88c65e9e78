#pragma once

namespace game {

// The cross promotion's popups on the popups' shared parts: the app-quit popup with the
// promotion's picture and the promoted game's banner on the shared frame.
class CrossPromotionTemplates {
 public:
  static void Register();
};

}  // namespace game
