#pragma once

#include <string>

#include "ui/framework/PopupCommon.h"

namespace game {

// The piggy-bank gain of a first clear: the coins added and the count before. Its button and its
// close both run the opener's close action.
class PopupInGamePig : public PopupCommon {
 public:
  int getCoin = 0;
  int preCoin = 0;

  void Init(int addedCoin, int coinBefore);
  // "+64 coins in the piggy bank" over "120 -> 184", or "FULL" for the count once the bank is full.
  static std::string GainText(int addedCoin, int coinBefore);
  void OnEventOK() override { OnEventClose(); }
};

}  // namespace game
