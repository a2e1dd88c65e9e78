#pragma once

#include "ui/framework/PopupCommon.h"

namespace game {

// The out-of-moves popup of a level (kinds PopupGameOver and PopupGameOverCollectInfo): more
// moves for coins (OK), more moves for a rewarded video (the negative button), or give up (close,
// and the device's back key), which runs the opener's close action. A continue closes it without
// that action; the moves fly to the display, which resumes the level when they land.
class PopupGameOver : public PopupCommon {
 public:
  static constexpr int COIN_CONTINUE_MOVES = 5;
  static constexpr int AD_CONTINUE_MOVES = 3;
  // Videos a day for moves, counted in the persistent setting "move_reward_count".
  static constexpr int DAILY_AD_CONTINUES = 5;
  static constexpr const char* KEY_MOVE_REWARD_COUNT = "move_reward_count";

  // The fail-streak discount of the coin continue: 0 up to a streak of 1, 2 at 2, 4 from 3.
  static int GetSaleAmount();
  // The coins a continue costs now.
  static int ContinuePrice();

  void OnEventOK() override;
  void OnEventNegative() override { OnPressAD(); }
  void OnPressAD();
  void OnRewardCallback(bool isRewarded);

 private:
  // Closes without the close action: the level goes on.
  void CloseForContinue();
};

}  // namespace game
