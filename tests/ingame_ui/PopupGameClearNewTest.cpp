/*
 * Checks the level-clear popup along its timeline: stars and score first, then the box gauge, and
 * after a first clear of a tenth level the bonus boxes. Open prepares the map, opens the popup
 * with two counting callbacks and hands it the result; the tests then move the fixed-step clock to
 * moments just before and just after an expected change. Other tests cover the shop offer, the
 * exits, the party gauge and the video that gives extra moves. Player data, store state, network
 * state and the current map are shared by the process, so they are set before the popup opens and
 * put back afterwards.
 */
#include "ingame_ui/PopupGameClearNew.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/ItemsShopCoinPackage.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "data/player/PlayerStores.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/events/EventTemplates.h"
#include "economy/events/PartyTimeGauge.h"
#include "economy/shop/LocalStore.h"
#include "engine/input/Input.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "services/ads/SimulatedMediationSdk.h"
#include "ingame_ui/ResultPopupTemplates.h"
#include "play/SFXIndex.h"
#include "ui/framework/InterfaceFixture.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"

namespace game {
namespace {

// The level-clear popup on its own layout, opened as the level controller opens it, on the
// fixed-step clock.
class PopupGameClearNewTest : public test::InterfaceTest {
 protected:
  // The default here is a player who never paid, with a verified network and a store that counts
  // as ready. The store flag is set by hand, without any store service behind it.
  PopupGameClearNewTest() {
    ResultPopupTemplates::Register();
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
    IAPManager::Instance().IsStoreInitialized = true;
    PlayerDataManager::Instance().PayCount = 0;
    PlayerDataManager::Instance().StepPackageIndex = 0;
  }
  // The network and store states are global, so later tests would otherwise start online with a
  // store that seems ready.
  ~PopupGameClearNewTest() override {
    MapData::main.reset();
    IAPManager::Instance().IsStoreInitialized = false;
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::Offline);
  }

  // The map must be in place before the popup opens, and Init with the bonus flag comes before the
  // result is set. The callbacks add to closed and nexts, which keep counting when one test opens
  // several popups.
  PopupGameClearNew& Open(int level, bool bonus, int stars = 3, int score = 12345) {
    auto map = std::make_shared<MapData>();
    map->gid = level;
    MapData::main = map;
    Popup* popup = Popups().Open(PopupType::PopupGameClearNew, true, [this] { ++closed; }, [this] { ++nexts; });
    auto* clear = dynamic_cast<PopupGameClearNew*>(popup);
    EXPECT_NE(clear, nullptr);
    clear->Init(bonus);
    clear->SetPopupLevelSuccess(score, level, stars);
    return *clear;
  }
  // A missing label gives a text that no gauge ever shows, so the comparison fails instead of
  // reading through null.
  static std::string Label(const PopupGameClearNew& p) { return p._txtBonus.Get() ? p._txtBonus->text : "?"; }
  // One usable button is enough to count as unlocked. An empty list is not locked either, so a
  // popup without exits cannot pass for one that holds them back.
  static bool Locked(const PopupGameClearNew& p) {
    for (const auto& b : p._btnActive) {
      if (b.Get() != nullptr && b->Interactable()) return false;
    }
    return !p._btnActive.empty();
  }
  std::vector<std::string> StarSounds() {
    std::vector<std::string> clips;
    for (const auto& e : app.AudioLog()) {
      for (SFXIndex s : {SFXIndex::GameClearPopupStar1, SFXIndex::GameClearPopupStar2, SFXIndex::GameClearPopupStar3}) {
        if (e.clip == SoundSFX::ClipName(s)) clips.push_back(e.clip);
      }
    }
    return clips;
  }
  // Slots without an object count as hidden.
  static int StarsShown(const PopupGameClearNew& p) {
    int n = 0;
    for (const auto& s : p.ObjsStar) n += s.Get() != nullptr && s->IsActive() ? 1 : 0;
    return n;
  }
  bool BoxesOpen() const { return PopupManager::Instance().CurrentPopupType == PopupType::PopupBonusLevelClearReward; }

  int closed = 0;
  int nexts = 0;
};

TEST_F(PopupGameClearNewTest, TheBoxGaugeFillsByTheLevelAndATenthFirstClearOpensTheBoxesAfterItsWait) {
  // The gauge starts at the last digit of the level before and gains one: level 27 goes from 6 to
  // 7, level 21 from 0 to 1. Level 20 goes from 9 to 10 and shows a full gauge, not an empty one.
  // Its second row has no bonus, so the gauge fills but no boxes follow.
  const struct {
    int level;
    bool bonus;
    const char* before;
    const char* after;
  } cases[] = {
      {20, true, "9/10", "10/10"},
      {20, false, "9/10", "10/10"},
      {21, false, "0/10", "1/10"},
      {27, false, "6/10", "7/10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    PopupGameClearNew& p = Open(c.level, c.bonus);
    const engine::Ref<PopupGameClearNew> ref(&p);
    EXPECT_EQ(Label(p), c.before);
    EXPECT_EQ(Locked(p), c.bonus) << "the exits wait for the boxes";
    // Stars: 0.5 s delay, three reveals 0.5 s apart, the bursts held 0.667 s: the slide starts at 2.667 s.
    Seconds(2.6f);
    EXPECT_EQ(Label(p), c.before);
    // This reaches 3.75 s, when the slide that began at 2.667 s has ended.
    Seconds(1.15f);
    EXPECT_EQ(Label(p), c.after);
    // A plain remainder would give 0 for level 20, so tenth levels expect 1.0, while level 27
    // expects 0.7.
    EXPECT_NEAR(p._sldParty->Value(), c.level % 10 == 0 ? 1.0f : 0.1f * static_cast<float>(c.level % 10), 1e-4f);
    EXPECT_EQ(p._anim->IsInState("Box"), c.bonus);
    // The boxes come 2.8 s after the slide started.
    Seconds(1.65f);
    // The clock stands at 5.40 s and the boxes are due at 2.667 + 2.8 = 5.467 s. The next 0.15 s
    // lead to 5.55 s, just past that moment, when the exits must be free as well.
    EXPECT_FALSE(BoxesOpen());
    EXPECT_EQ(Locked(p), c.bonus);
    Seconds(0.15f);
    EXPECT_EQ(BoxesOpen(), c.bonus);
    EXPECT_FALSE(Locked(p));
    Popups().CloseAllPopup();
    // The popup needs this time to close, or the next case would open over one that is still
    // leaving.
    Seconds(0.6f);
    EXPECT_EQ(ref.Get(), nullptr) << "closed and gone before the next case";
  }
}

TEST_F(PopupGameClearNewTest, TheEarnedStarsShowOneByOneWithTheirSoundsAndTheScoreCountsUp) {
  for (int stars = 1; stars <= 3; ++stars) {
    SCOPED_TRACE(stars);
    // The audio log grows through the whole test, so each round looks only at the entries after
    // this position.
    const auto logged = app.AudioLog().size();
    PopupGameClearNew& p = Open(5, false, stars, 9876);
    // The first star comes at 0.5 s. The samples at 0.45, 0.95, 1.45 and 1.95 s each lie just
    // before the next reveal, so a star that comes too early is noticed.
    Seconds(0.45f);
    EXPECT_EQ(StarsShown(p), 0);
    for (int k = 1; k <= stars; ++k) {
      Seconds(0.5f);
      EXPECT_EQ(StarsShown(p), k) << "one more star each half second";
    }
    Seconds(1.5f);
    EXPECT_EQ(StarsShown(p), stars) << "the unearned slots stay hidden";
    std::vector<std::string> expected;
    for (int k = 0; k < stars; ++k) {
      // This relies on the three star sounds having consecutive values in SFXIndex: adding k to
      // the first gives the sound of star k + 1.
      expected.emplace_back(SoundSFX::ClipName(static_cast<SFXIndex>(static_cast<int>(SFXIndex::GameClearPopupStar1) + k)));
    }
    std::vector<std::string> heard;
    for (std::size_t i = logged; i < app.AudioLog().size(); ++i) {
      const std::string& clip = app.AudioLog()[i].clip;
      for (const auto& e : expected) {
        if (clip == e) heard.push_back(clip);
      }
    }
    // Comparing the lists checks the order too, and a star that sounds twice fails.
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(p.TextScore->text, "9,876");
    Popups().CloseAllPopup();
    Seconds(0.6f);
  }
}

TEST_F(PopupGameClearNewTest, TheOfferIsTheStepSaleOfAPayerTheStarterPackOfANeverPayerAndNothingOffline) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  // For a payer the product is 16 plus the step index: 4 gives 20 and 0 gives 16. The third row
  // keeps index 4 but has no payment, so the starter pack wins over the step sale. The last row is
  // a payer again, and only the missing network removes the offer.
  const struct {
    int payCount, stepIndex;
    bool online;
    bool package, starter;
    int product;
    const char* name;
    int coins;
  } cases[] = {
      {3, 4, true, true, false, 20, "70% sale", 150},
      {1, 0, true, true, false, 16, "80% sale", 10},
      {0, 4, true, false, true, 5, "80% sale", 0},
      {3, 4, false, false, false, 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    player.PayCount = c.payCount;
    player.StepPackageIndex = c.stepIndex;
    engine::HttpClient::Default().Reach().Set(c.online ? engine::Reachability::Status::NetVerified
                                                       : engine::Reachability::Status::Offline);
    PopupGameClearNew& p = Open(12, false);
    Seconds(0.1f);
    EXPECT_EQ(p.packageBehavior->GetEntity().IsActive(), c.package);
    EXPECT_EQ(p.starterPackageBehavior->GetEntity().IsActive(), c.starter);
    // Offline neither offer shows, so this stays null and the product checks are skipped.
    const ItemsShopCoinPackage* shown = c.package ? p.packageBehavior.Get() : c.starter ? p.starterPackageBehavior.Get() : nullptr;
    if (shown != nullptr) {
      EXPECT_EQ(shown->productType, c.product);
      EXPECT_EQ(shown->coinPackageData.name, c.name);
      EXPECT_EQ(shown->coinPackageData.coinValue, c.coins);
    }
    Popups().CloseAllPopup();
    Seconds(0.6f);
  }
}

TEST_F(PopupGameClearNewTest, TheExitsRunTheOpenersActionsAndTheCanvasGetsBackItsMatch) {
  engine::CanvasScaler* scaler = Popups().popupCanvasScaler.Get();
  ASSERT_NE(scaler, nullptr);
  // The scaler belongs to the popup manager and serves other popups too, so a value left behind
  // would change their layout. It is remembered before the popup opens.
  const float found = scaler->matchWidthOrHeight;
  PopupGameClearNew& p = Open(40, false);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
  EXPECT_TRUE(p._objHard->IsActive()) << "a tenth level is a hard one";
  p.OnEventOK();
  // This is checked before any time passes: the exit itself restores the match, not the end of the
  // closing.
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, found);
  Seconds(0.6f);
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(closed, 0);
  PopupGameClearNew& q = Open(41, false);
  Seconds(0.1f);
  EXPECT_FALSE(q._objHard->IsActive());
  q.OnEventClose();
  Seconds(0.6f);
  EXPECT_EQ(closed, 1);
  // The count is still the one from the first popup, so Close did not run the Next action as well.
  EXPECT_EQ(nexts, 1);
}

TEST_F(PopupGameClearNewTest, InPartyTimeTheGaugeSlidesInAndAClearOfTheCurrentLevelRaisesTheSavedStep) {
  EventTemplates::Register();
  PlayerDataManager& player = PlayerDataManager::Instance();
  // The player's event registry is exchanged for a fresh one, so the saved step changed here is
  // not the player's own. The old one is put back at the end.
  const auto savedRegistry = player.commonUserLocalData;
  player.commonUserLocalData = std::make_shared<CommonUserLocalData>();
  auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(player.commonUserLocalData);
  UserLocalPartyTime& party = *registry->GetData<UserLocalPartyTime>();
  // A clear counts when the current level is the one right after it, as with 20 and 21. A step of
  // 2 then rises to 3, while 3 is already the top and stays. A replay of level 12, or an event
  // that is off, leaves the step alone.
  const struct {
    bool on;
    int step, level, current, next;
  } cases[] = {
      {true, 2, 20, 21, 3},
      {true, 3, 20, 21, 3},
      // A replay of an old level.
      {true, 2, 12, 21, 2},
      {false, 2, 20, 21, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + " on " + std::to_string(c.level));
    party.IsEventOn = c.on;
    party.AchievementGoalCount = c.step;
    player.CurrentLevelNo = c.current;
    PopupGameClearNew& p = Open(c.level, false);
    // With the event on, the main view already sits 100 lower when Open returns, before any frame
    // has run.
    EXPECT_FLOAT_EQ(p.rectViewMain->AnchoredPosition().y, c.on ? -100.0f : 0.0f);
    app.RunFrames(2);
    EXPECT_EQ(party.AchievementGoalCount, c.next) << "saved at the show, before the slide";
    ASSERT_EQ(p._partyGauge.Get() != nullptr, c.on);
    if (c.on) {
      PartyTimeGauge& gauge = *p._partyGauge;
      EXPECT_FLOAT_EQ(gauge.GetTransform().LocalPosition().y, PopupGameClearNew::PartyTimeObjectDefaultY);
      Seconds(0.8f);
      EXPECT_FLOAT_EQ(gauge.GetTransform().LocalPosition().y, PopupGameClearNew::PartyTimeObjectY);
      ASSERT_NE(gauge.txtCnt.Get(), nullptr);
      EXPECT_EQ(gauge.txtCnt->text, std::to_string(c.next) + "/3");
    }
    // The popup may drop its own reference on the way out, so this separate one shows whether the
    // gauge was really destroyed. With the event off it is null from the start.
    const engine::Ref<PartyTimeGauge> gauge(p._partyGauge.Get());
    p.OnEventClose();
    // Two frames are far less than the popup needs to close, so the gauge has to go at the start
    // of the exit.
    app.RunFrames(2);
    EXPECT_EQ(gauge.Get(), nullptr) << "released on the way out";
    Seconds(0.6f);
  }
  party.IsEventOn = false;
  player.commonUserLocalData = savedRegistry;
}

TEST_F(PopupGameClearNewTest, TheYKeyReplaysTheRevealWithThreeStars) {
  engine::ScriptedInput& input = *app.Input();
  PopupGameClearNew& p = Open(5, false, 1);
  // By 3.5 s the first reveal is over, so the single star seen here is the final state and not a
  // moment in between.
  Seconds(3.5f);
  EXPECT_EQ(StarsShown(p), 1);
  input.Key(engine::Key::Y);
  // The replay has the same half-second delay and spacing, so its third star is out well within
  // 2.5 s.
  Seconds(2.5f);
  EXPECT_EQ(StarsShown(p), 3);
}

TEST_F(PopupGameClearNewTest, NextWithAVideoGivesTheNextLevelThreeMovesAndGoesOnLikeNext) {
  // The test keeps its own pointer to the simulated ads, so it can change how the next video ends
  // while the manager is using them.
  auto sdk = std::make_shared<SimulatedMediationSdk>();
  AdNetworkManager& ads = AdNetworkManager::Instance();
  ads.SetMediationSdk(sdk);
  ads.AdNetworkInit();
  Seconds(0.2f);
  // The flag is static and carries over to the next level, so it is cleared before the test and
  // again after it.
  GameMain::rewardMove3ByADStart = false;
  sdk->rewardedPlay = SimulatedMediationSdk::RewardedPlay::CloseEarly;
  PopupGameClearNew& p = Open(12, false);
  Seconds(0.1f);
  p.OnPressNextByAD();
  Seconds(1.5f);
  EXPECT_FALSE(GameMain::rewardMove3ByADStart) << "a video closed early gives nothing";
  EXPECT_EQ(nexts, 0);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupGameClearNew);
  sdk->rewardedPlay = SimulatedMediationSdk::RewardedPlay::RewardThenClose;
  Seconds(0.5f);
  // The same popup is used for the second try: a video that was closed early must leave it open
  // and the button working.
  p.OnPressNextByAD();
  Seconds(1.5f);
  EXPECT_TRUE(GameMain::rewardMove3ByADStart);
  EXPECT_EQ(nexts, 1) << "the opener's Next";
  GameMain::rewardMove3ByADStart = false;
  ads.SetMediationSdk(nullptr);
}

TEST_F(PopupGameClearNewTest, TheOfferShowsTheStorePriceOnceTheStoreIsUp) {
  IAPManager& iap = IAPManager::Instance();
  // The constructor has set this flag by hand. It is cleared so that the check below proves that
  // Initialize brought the store up.
  iap.IsStoreInitialized = false;
  iap.SetStoreService(std::make_shared<LocalStore>());
  iap.Initialize();
  Seconds(0.1f);
  ASSERT_TRUE(iap.IsStoreInitialized);
  PlayerDataManager::Instance().PayCount = 2;
  PlayerDataManager::Instance().StepPackageIndex = 1;
  PopupGameClearNew& p = Open(12, false);
  Seconds(0.1f);
  // Step index 1 leads to product 17. The expected text is built from the store's own price, so no
  // currency or amount is fixed here.
  EXPECT_EQ(p.packageBehavior->TextPrice->text, IAPManager::GetPrettyLocalizedPriceString(iap.GetProductPrice(17)));
  // Without this, two empty texts would count as equal.
  EXPECT_FALSE(p.packageBehavior->TextPrice->text.empty());
  iap.SetStoreService(nullptr);
}

TEST_F(PopupGameClearNewTest, ScreenshotOfTheClearPopup) {
  PlayerDataManager::Instance().PayCount = 2;
  PlayerDataManager::Instance().StepPackageIndex = 4;
  Open(20, true, 2, 48250);
  // At 3.4 s the two stars are out, and the bonus boxes that level 20 brings have not yet covered
  // the popup.
  Seconds(3.4f);
  EXPECT_GT(Screenshot("popup_game_clear_new.png"), 40u);
}

}  // namespace
}  // namespace game
