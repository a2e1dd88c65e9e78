#pragma once

#include "ingame_ui/PopupGameOver.h"

namespace game {

// The quit popup that shows what leaving costs: the goals, the event warnings with the party step
// and the block-collect progress (this level's blocks counted in). Quit warns once more when this
// level's blocks reach the block-collect step and clears the party streak; Retry retries at once;
// Close goes back to the level. It shares the out-of-moves popup's warning fields and steps.
class PopupGameQuitNew : public PopupGameOver {
 public:
  void OnEventOK() override;
  void OnEventNegative() override { QuitEvent(); }
  void OnEventClose() override;
  static void QuitEvent();

 protected:
  void OnStart() override;
};

}  // namespace game
