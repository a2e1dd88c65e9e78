#include <gtest/gtest.h>

#include <string>

#include "ingame_ui/PopupInGamePig.h"

namespace game {
namespace {

// The piggy bank's gain line: the gain as counted before the cap, and the count after, which says
// FULL once the bank is at its cap of 300 rather than standing still ("300 -> 300").
TEST(PopupInGamePig, TheGainLineSaysFullAtTheCap) {
  const struct {
    int added, before;
    const char* text;
  } cases[] = {
      {18, 0, "+18 coins in the piggy bank\n0 -> 18"},
      {64, 200, "+64 coins in the piggy bank\n200 -> 264"},
      {64, 280, "+64 coins in the piggy bank\n280 -> FULL"},
      {20, 280, "+20 coins in the piggy bank\n280 -> FULL"},
      {64, 300, "+64 coins in the piggy bank\nFULL"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PopupInGamePig::GainText(c.added, c.before), c.text) << c.added << " on " << c.before;
  }
}

}  // namespace
}  // namespace game
