/*
 * Runs the pig popup through its timed show on the fixed-step clock, then checks how the party
 * gauge picks its next step. Open puts the saved balance in place and hands the popup the gain and
 * the earlier balance, and the test samples labels, pictures and sounds at moments counted from
 * the opening. The saved balance is shared player state, so the fixture empties it before each
 * opening and again when it is destroyed.
 */
#include "ingame_ui/PopupInGamePig.h"

#include <gtest/gtest.h>

#include <string>

#include "data/player/PlayerDataManager.h"
#include "engine/ui/Text.h"
#include "ingame_ui/LevelPartyGauge.h"
#include "ingame_ui/ResultPopupTemplates.h"
#include "play/SFXIndex.h"
#include "ui/framework/InterfaceFixture.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"

namespace game {
namespace {

// The pig after a first clear on its own layout, opened as the installation opens it (no way out
// for the player), on the fixed-step clock.
class PopupInGamePigTest : public test::InterfaceTest {
 protected:
  PopupInGamePigTest() { ResultPopupTemplates::Register(); }
  ~PopupInGamePigTest() override { PlayerDataManager::Instance().SavePigCoin(-PlayerDataManager::MAX_PIG_COIN); }

  PopupInGamePig& Open(int added, int before) {
    PlayerDataManager& player = PlayerDataManager::Instance();
    // A change as large as the maximum empties any balance, as long as the saved value stops at
    // zero, so each case starts from the same place.
    player.SavePigCoin(-PlayerDataManager::MAX_PIG_COIN);
    player.SavePigCoin(before);
    player.SavePigCoin(added);
    Popup* popup = Popups().Open(PopupType::PopupInGamePig, false, [this] { ++closed; }, {}, {}, false, false, false,
                                 true, true, true);
    auto* pig = dynamic_cast<PopupInGamePig*>(popup);
    EXPECT_NE(pig, nullptr);
    pig->Init(added, before);
    return *pig;
  }
  static bool Shown(const engine::Ref<engine::Entity>& e) { return e.Get() != nullptr && e->IsActive(); }

  int closed = 0;
};

TEST_F(PopupInGamePigTest, TheCountShowsTheNumberUnlessThePigWasFullBeforeAndThePopupClosesItselfAfterItsShow) {
  const struct {
    int added, before;
    const char* count;
    bool fullPig;
  } cases[] = {
      {20, 100, "120", false},
      // Filled by this level: still the normal pig and its number.
      {20, 295, "300", false},
      {10, 300, "FULL", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    // Sound plays add up across the cases, so only the difference from this count belongs to the
    // present one.
    const int coinSounds = Plays(SFXIndex::GetCoinEnd);
    closed = 0;
    PopupInGamePig& pig = Open(c.added, c.before);
    const engine::Ref<PopupInGamePig> ref(&pig);
    EXPECT_EQ(pig._txtCurrentCoin->text, c.count);
    EXPECT_EQ(pig._txtGetCoin->text, std::to_string(c.added));
    EXPECT_EQ(Shown(pig._goPig[0]), !c.fullPig);
    EXPECT_EQ(Shown(pig._goPig[1]), c.fullPig);
    EXPECT_FALSE(Shown(pig._btnClose)) << "no way out for the player";
    EXPECT_FALSE(Shown(pig._goCoin));
    Seconds(0.15f);
    EXPECT_EQ(Shown(pig._goEffect[0]), !c.fullPig);
    EXPECT_EQ(Shown(pig._goEffect[1]), c.fullPig);
    // The gain counts down to 0 between 0.3 s and 1 s.
    Seconds(0.5f);
    // About 0.65 s in, the countdown is under way; the next sample, at about 1.15 s, lies past its
    // end.
    EXPECT_NE(pig._txtGetCoin->text, std::to_string(c.added));
    Seconds(0.5f);
    EXPECT_EQ(pig._txtGetCoin->text, "0");
    // Eight shakes of the pig with their coin sound, 0.1 s apart.
    Seconds(1.0f);
    EXPECT_EQ(Plays(SFXIndex::GetCoinEnd) - coinSounds, PopupInGamePig::SHAKES);
    EXPECT_TRUE(Shown(pig._goCoin)) << "the coin pops in after the effect's 2 s";
    pig.OnEventClose();
    Popups().OnPressBlocker();
    EXPECT_EQ(ref.Get(), &pig) << "neither the close nor the blocker ends the show";
    Seconds(1.7f);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupInGamePig);
    Seconds(0.4f);
    EXPECT_EQ(closed, 1) << "closed by itself about 4.1 s after it opened";
    EXPECT_NE(Popups().CurrentPopupType, PopupType::PopupInGamePig);
    Seconds(0.6f);
  }
}

TEST(LevelPartyGauge, TheStepGoesUpOnlyForTheLevelJustBeforeTheCurrentOneAndStopsAtTheTop) {
  const struct {
    // Step 0 with level 9 played and 10 current gives 1, while step 3 stays at 3. Playing level 5,
    // or level 10 itself, leaves the step alone.
    int step, played, current, next;
  } cases[] = {{0, 9, 10, 1}, {2, 9, 10, 3}, {3, 9, 10, 3}, {2, 5, 10, 2}, {1, 10, 10, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(LevelPartyGauge::NextStep(c.step, c.played, c.current), c.next) << c.step << " " << c.played;
  }
}

TEST_F(PopupInGamePigTest, ScreenshotOfThePig) {
  Open(24, 120);
  // Late enough for the coin to have popped in at 2 s, and well before the popup closes itself.
  Seconds(2.6f);
  EXPECT_GT(Screenshot("popup_in_game_pig.png"), 40u);
}

}  // namespace
}  // namespace game
