/*
 * Checks that the hooks set by InstallPlayServices carry what the level controller does to the
 * in-game display, the sound clips and the statistics of the current level. A test starts a level,
 * calls the controller or a LevelLink callback directly, then reads the result from the display,
 * from AppEventManager::m_TempBox or from CurrentLevelCache. The hooks, the box and the cache are
 * shared by the whole process, so the fixture resets them around the tests. Effects that take
 * time, such as the score counting up, need steps of the runtime before they can be read.
 */
#include "ingame_ui/PlayServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/shop/IAPManager.h"
#include "economy/shop/LocalStore.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "ingame_ui/CPanelGameUI.h"
#include "pieces/blocks/Dig.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/CurrentLevelCache.h"
#include "ui/Recorders.h"
#include "ui/framework/SoundSFX.h"

namespace game {
namespace {

using Kind = CollectBlockType;

class PlayServicesTest : public ::testing::Test {
 protected:
  // Old hooks are cleared before the install so that none from an earlier test stay in place. The
  // ad button is attached before any step, because the display decides on its first run whether to
  // show it.
  void SetUp() override {
    PlayHooks::Get().Clear();
    InstallPlayServices();
    AppEventManager::m_TempBox() = AppEventTempBox();
    CurrentLevelCache::Reset();
    display = &engine::Entity::Create("CPanelGameUI").AddComponent<CPanelGameUI>();
    adButton = &engine::Entity::Create("ButtonAdBooster");
    display->ObjButtonAdBooster = adButton;
  }
  void TearDown() override {
    PlayHooks::Get().Clear();
    AppEventManager::m_TempBox() = AppEventTempBox();
  }
  // The controller is created first and the static Reset follows. Calling this a second time in
  // one test stands for going on to the next level.
  GameMain& StartLevel() {
    GameMain& gm = engine::Entity::Create("GameMain").AddComponent<GameMain>();
    GameMain::Reset();
    return gm;
  }

  // As a member, the runtime exists before SetUp creates entities and until TearDown has finished.
  // The two pointers below do not own what they point to.
  engine::Runtime rt;
  CPanelGameUI* display = nullptr;
  engine::Entity* adButton = nullptr;
};

TEST_F(PlayServicesTest, TheControllerDrivesTheDisplayAndTheSoundTable) {
  GameMain& gm = StartLevel();
  // Two green targets must be open, so that the collect has something to take from.
  gm.countOfEachTargetCount[static_cast<std::size_t>(Kind::NormalGreen)] = 2;
  gm.DecreaseCollect(Kind::NormalGreen, false);
  gm.PlaySoundBlockRemove();
  gm.MoveCount(12);
  EXPECT_EQ(display->targetScore, 4000);
  EXPECT_EQ(display->currentMoveCount(), 12);
  // The whole list is compared, so the removal must play exactly one clip and the collect and the
  // move count none.
  EXPECT_EQ(test::PlayedClips(), (std::vector<std::string>{"QZ_ingame_sfx_block_clear"}));
  // The target score jumps at once, while the shown score needs frames to reach it.
  for (int i = 0; i < 30; ++i) rt.Step();
  EXPECT_EQ(display->currentScore(), 4000) << "the shown score has counted up";
}

TEST_F(PlayServicesTest, TheThirdMoveOfTheLevelHidesTheAdBomb) {
  GameMain& gm = StartLevel();
  rt.Step();
  ASSERT_TRUE(adButton->IsActive()) << "shown when the display first runs";
  // From 20 moves, three turns leave 17, far from five, so the button is hidden by the third used
  // move alone.
  gm.MoveCount(20);
  for (int move = 0; move < 3; ++move) gm.TurnEnd(false);
  EXPECT_EQ(AppEventManager::m_TempBox().UsedMoveCount, 3);
  EXPECT_FALSE(adButton->IsActive());
}

TEST_F(PlayServicesTest, FiveMovesLeftShowTheAdBombAgainUntilItIsEarned) {
  GameMain& gm = StartLevel();
  rt.Step();
  gm.MoveCount(20);
  for (int move = 0; move < 3; ++move) gm.TurnEnd(false);
  ASSERT_FALSE(adButton->IsActive());
  // Setting 6 and ending one turn gives exactly 5 left, the count that brings the button back.
  gm.MoveCount(6);
  gm.TurnEnd(false);
  EXPECT_TRUE(adButton->IsActive()) << "five left: a fresh draw";
  // With the booster marked as earned, even a direct request to hide the button must change
  // nothing.
  display->pressedAdBooster = true;
  display->SetActiveButtonAdBooster(false);
  EXPECT_TRUE(adButton->IsActive()) << "once earned the button is left alone";
}

TEST_F(PlayServicesTest, OneLevelsStatisticsDoNotReachTheNext) {
  auto store = std::make_shared<LocalStore>();
  IAPManager& iap = IAPManager::Instance();
  iap.SetStoreService(store);
  iap.Initialize();
  // The store reports itself ready during a step, not inside Initialize, so the flag is read
  // afterwards.
  rt.Step();
  ASSERT_TRUE(iap.IsStoreInitialized);

  // The level starts before the purchase. Starting it later would wipe the product and the amount
  // that are checked below.
  StartLevel();
  bool bought = false;
  ASSERT_TRUE(iap.BuyProduct(static_cast<int>(IAPManager::StoreProductType::BoosterPackHammer),
                             [&](const StorePurchase&) { bought = true; }, {}, *display));
  rt.Step();
  ASSERT_TRUE(bought);
  CurrentLevelCache::AddUsedBooster(0);
  CurrentLevelCache::ADMoveCount = 1;
  CurrentLevelCache::CoinMoveCount = 1;
  CurrentLevelCache::HadShopOpened = true;
  // The product and its price come from the purchase alone, while the booster digits come from
  // AddUsedBooster: index 0 appears in the rightmost of the five places.
  EXPECT_EQ(CurrentLevelCache::IAPProductStack, (std::vector<int>{7}));
  EXPECT_FLOAT_EQ(CurrentLevelCache::IAPAmount(), 4.99f);
  EXPECT_EQ(CurrentLevelCache::UsedBoosterListText(), "00001");

  // This is a reference to the shared box, so the checks after the second StartLevel see the reset
  // values and not a stale copy.
  AppEventTempBox& box = AppEventManager::m_TempBox();
  box.listUsedBoosterOrder = {0, 1};
  box.IsPay = true;
  box.GameUnMatchedMoveBlockCount = 3;
  box.sessionGamePlayCount = 2;

  // The next level: a new game scene makes a new controller, and the board build resets it.
  StartLevel();
  EXPECT_TRUE(box.listUsedBoosterOrder.empty());
  EXPECT_FALSE(box.IsPay);
  EXPECT_EQ(box.GameUnMatchedMoveBlockCount, 0);
  EXPECT_EQ(box.sessionGamePlayCount, 2) << "a session counter outlives the level";
  EXPECT_TRUE(CurrentLevelCache::IAPProductStack.empty());
  EXPECT_EQ(CurrentLevelCache::UsedBoosterListText(), "00000");
  EXPECT_EQ(CurrentLevelCache::ADMoveCount, 0);
  EXPECT_EQ(CurrentLevelCache::CoinMoveCount, 0);
  EXPECT_FALSE(CurrentLevelCache::HadShopOpened);
  EXPECT_EQ(CurrentLevelCache::GameKey, -1);
}

TEST_F(PlayServicesTest, TheBoardsMaskAndEarnedMovesReachTheDisplay) {
  GameMain& gm = StartLevel();
  gm.MoveCount(10);
  engine::Entity& mask = engine::Entity::Create("BGMask");
  mask.SetActive(false);
  display->ObjBGMask = &mask;
  LevelLink& link = LevelLink::Get();
  // The callback is tested before it is called, since an unset one cannot be invoked.
  ASSERT_TRUE(link.enableGameCameraMasking);
  link.enableGameCameraMasking(1);
  EXPECT_TRUE(mask.IsActive());
  link.disableGameCameraMasking();
  EXPECT_FALSE(mask.IsActive());

  // A display without its layout has nothing to fly to: the moves land at once (the flight itself
  // is the layout's, tested with it).
  link.throwPurchasedItemEffectForDigging(static_cast<int>(SpawnStringEffectType::SuccessBuyMove), 5, {0, 0, 0}, false);
  EXPECT_TRUE(gm.CanIWait());
  // The 10 moves set above plus the 5 given make 15, and the controller and the display must agree
  // on it.
  EXPECT_EQ(gm.MoveCount(), 15);
  EXPECT_EQ(display->currentMoveCount(), 15);
}

TEST_F(PlayServicesTest, ADigCellSoundsByTheLayersItHasLeft) {
  StartLevel();
  Dig& dig = engine::Entity::Create("Dig").AddComponent<Dig>();
  // With 2 layers left the sound depends on the kind: Dig5Move for the Bomb2 kind, DigBlock for
  // the plain one. With 1 left the Bomb2 kind plays DigBlock too, and with 0 left DigLastBlock.
  struct Case {
    int levelLeft;
    IBlockType kind;
    SFXIndex sound;
  } cases[] = {{2, IBlockType::Digging_HP3_Bomb2, SFXIndex::Dig5Move},
               {2, IBlockType::Digging_HP3, SFXIndex::DigBlock},
               {1, IBlockType::Digging_HP3_Bomb2, SFXIndex::DigBlock},
               {0, IBlockType::Digging_HP3_Bomb2, SFXIndex::DigLastBlock}};
  for (const Case& c : cases) {
    // The clip list keeps growing over the cases, so each case checks for exactly one new entry at
    // its end.
    const std::size_t before = test::PlayedClips().size();
    dig.level = c.levelLeft;
    dig.PlayCrushSound(c.kind);
    const std::vector<std::string> clips = test::PlayedClips();
    ASSERT_EQ(clips.size(), before + 1) << c.levelLeft;
    EXPECT_EQ(clips.back(), SoundSFX::ClipName(c.sound)) << c.levelLeft;
    // Past the capped player's repeat guard.
    for (int i = 0; i < 30; ++i) rt.Step();
  }
}

TEST_F(PlayServicesTest, ALeftGameSceneLeavesNoControllerOrDisplayBehind) {
  GameMain& gm = StartLevel();
  engine::Object::Destroy(&gm.GetEntity());
  engine::Object::Destroy(&display->GetEntity());
  rt.Step();
  EXPECT_EQ(GameMain::main.Get(), nullptr);
  EXPECT_EQ(CPanelGameUI::Instance(), nullptr);
  // Whatever still asks after the scene is gone finds nothing to write into.
  PlayHooks::Get().setMoveCount(3);
  // Neither of these last two calls has an expectation: the test passes if they return normally
  // with the controller and the display gone.
  CurrentLevelCache::LogAppEvent(false);
}

}  // namespace
}  // namespace game
