#pragma once

namespace game {

// The two event slot machines' popup templates (Halloween 114, Saint Patrick 116) and the reel
// strip they spin. The pay-table labels name rows of the shipped event reward table.
class SlotMachineTemplates {
 public:
  static constexpr const char* STRIP = "slot_reel_strip";
  static constexpr const char* STRIP_BLUR = "slot_reel_strip_blur";
  // How much of the strip a reel window shows: one symbol.
  static constexpr float WINDOW_HEIGHT = 0.1f;

  // A second call changes nothing.
  static void Register();
};

}  // namespace game
