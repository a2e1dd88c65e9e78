#pragma once

#include "ui/framework/PopupCommon.h"

namespace game {

// The piggy-bank gain of a first clear: the coins added and the count before. Its button and its
// close both run the opener's close action.
class PopupInGamePig : public PopupCommon {
 public:
  int getCoin = 0;
  int preCoin = 0;

  void Init(int addedCoin, int coinBefore);
  void OnEventOK() override { OnEventClose(); }
};

}  // namespace game
