/*
 * Exercises the in-level display: goals, score, moves, stars, purchase effects, the ad bomb,
 * camera masks, the booster bar with its guide, and the two orientations. The fixture builds a
 * small scene by hand, lets GameHud::Build attach the display to it, and then drives the display
 * and its current layout directly. Results are read back from the widgets, from GameMain and from
 * the player data. Animated effects need the runtime to be stepped before their outcome can be
 * checked. Map, UI manager and screen state outlive a single scene, so the fixture puts them back
 * after each test.
 */
#include "ingame_ui/GameHud.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/InGameUICollectBlock.h"
#include "ingame_ui/InGameUIOrientationLandscape.h"
#include "ingame_ui/InGameUIOrientationPortrait.h"
#include "ingame_ui/RotationCheckGameCamera.h"
#include "pieces/boosters/Booster.h"
#include "pieces/boosters/InGameUIBoosterUsingGuide.h"
#include "pieces/common/AnimationEvent.h"
#include "board/live/Slot.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

using Kind = CollectBlockType;

// The display as the game scene builds it, around a bare level controller: no board, no popups.
class Hud : public ::testing::Test {
 protected:
  void SetUp() override { Build(720, 1280); }
  // These values live outside the scene. A mask left in the UI manager, for example, would be
  // reused by the next test that asks for one at the same screen size.
  void TearDown() override {
    MapData::main.reset();
    UIManager::Instance().spriteBGMaskPortrait.reset();
    UIManager::Instance().shakeSelectedBooster = false;
    engine::Screen::SetSize(720, 1280);
  }

  // The screen size is set before the display is built, because the size decides which layout it
  // starts with. The closing step gives the new components one frame before a test reads them.
  void Build(int width, int height) {
    engine::Screen::SetSize(width, height);
    MapData::main = std::make_shared<MapData>();
    MapData::main->gid = 12;
    engine::Entity& root = engine::Entity::Create("SceneGame");
    engine::Entity& cam = engine::Entity::Create("Main Camera", &root.GetTransform());
    camera = &cam.AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->orthoSize = 640;
    cam.GetTransform().SetPosition({0, 0, -10});
    engine::Entity& bgCanvas = engine::Entity::Create("GameBGCanvas", &root.GetTransform(), true);
    auto& c = bgCanvas.AddComponent<engine::Canvas>();
    c.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    c.worldCamera = camera;
    bgCanvas.AddComponent<engine::CanvasScaler>();
    auto& bg = engine::Entity::Create("UIGameBG", &bgCanvas.GetTransform(), true).AddComponent<engine::UiImage>();
    gm = &engine::Entity::Create("GameMain", &root.GetTransform()).AddComponent<GameMain>();
    GameHud::Build(root, *camera, bg, *gm);
    display = CPanelGameUI::Instance();
    rt.Step();
  }

  // Asks the display anew on each call, since a change of orientation switches to the other
  // layout.
  InGameUIOrientationVariable& Layout() { return *display->Layout(); }
  // Tests convert seconds to steps at 60 a second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step();
  }

  engine::Runtime rt;
  // These pointers only borrow components owned by their entities; after a test destroys the
  // display's entity, display must not be used again.
  engine::Camera* camera = nullptr;
  GameMain* gm = nullptr;
  CPanelGameUI* display = nullptr;
};

TEST_F(Hud, TheDisplayIsRegisteredWhileItLives) {
  ASSERT_NE(display, nullptr);
  // A second display made while one lives does not take the registration.
  engine::Entity& other = engine::Entity::Create("Other");
  other.AddComponent<CPanelGameUI>();
  EXPECT_EQ(CPanelGameUI::Instance(), display);
  engine::Object::Destroy(&other);
  // Destroy is followed by a step so that the removal has run before the registration is read.
  Frames(1);
  EXPECT_EQ(CPanelGameUI::Instance(), display);
  engine::Object::Destroy(&display->GetEntity());
  Frames(1);
  EXPECT_EQ(CPanelGameUI::Instance(), nullptr);
}

TEST_F(Hud, ResetShowsTheLevelStarsAndOneIconPerKnownGoal) {
  // Only N2 with 15 and O2 with 6 pass, which gives the two entries expected below; the other
  // three each fail for a different reason.
  const std::vector<MapDataCollectBlock> goals{{"N2", 15}, {"XX", 3}, {"", 4}, {"N4", 0}, {"O2", 6}};
  display->Reset(0, 22, {100, 300, 500}, goals, 12);
  InGameUIOrientationVariable& layout = Layout();
  EXPECT_EQ(layout.TextLevel->text, "Lv. 12");
  EXPECT_EQ(layout.TextMoveCount->text, "22");
  EXPECT_EQ(layout.TextScore->text, "0");
  // Each gauge starts where the previous star ends. The markers sit at their score's share of the
  // last star's score: 100 of 500 is a fifth of the bar, 300 is three fifths, and 500 is its far
  // end.
  const std::array<float, 3> mins{0, 100, 300}, maxs{100, 300, 500};
  const float w = layout.sldGaugeBar->GetEntity().GetRectTransform()->Size().x;
  const std::array<float, 3> markers{w * 100 / 500, w * 300 / 500, w};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(layout.starGauges[i]->MinValue(), mins[i]) << i;
    EXPECT_FLOAT_EQ(layout.starGauges[i]->MaxValue(), maxs[i]) << i;
    EXPECT_FLOAT_EQ(layout.starGauges[i]->GetEntity().GetRectTransform()->AnchoredPosition().x, markers[i]) << i;
    EXPECT_FALSE(layout.FullStarEffects[i]->IsActive());
  }
  // Kinds without a code the tables know, empty codes and zero counts get no registered icon.
  ASSERT_EQ(layout.dicCollectObjs.Size(), 2u);
  InGameUICollectBlock* orange = layout.CollectObj(Kind::NormalOrange);
  ASSERT_NE(orange, nullptr);
  EXPECT_EQ(orange->remainCnt, 15);
  EXPECT_EQ(orange->TextTargetCount->text, "15");
  EXPECT_NE(orange->ImageTarget->sprite, nullptr);
  ASSERT_NE(layout.CollectObj(Kind::Crunky), nullptr);

  // The start's second reset replaces the icons; the map keeps its kinds.
  layout.UpdateCollect(Kind::NormalOrange, 9);
  display->Reset(0, 21, {100, 300, 500}, goals, 12);
  // After the step the count must read 15 again: the 9 written to the old icon may not carry over
  // to its replacement.
  Frames(1);
  EXPECT_EQ(layout.dicCollectObjs.Size(), 2u);
  EXPECT_EQ(layout.CollectObj(Kind::NormalOrange)->remainCnt, 15);
  EXPECT_EQ(layout.TextMoveCount->text, "21");
}

TEST_F(Hud, AGoneIconReadsAsGoneAndItsKindStays) {
  display->Reset(0, 20, {100, 300, 500}, {{"N1", 5}}, 1);
  InGameUIOrientationVariable& layout = Layout();
  // Destroys the icon behind the layout's back, so the map still holds the key but its reference
  // leads nowhere. The later update and position calls must cope with that.
  engine::Object::Destroy(&layout.CollectObj(Kind::NormalRed)->GetEntity());
  Frames(1);
  EXPECT_TRUE(layout.dicCollectObjs.Contains(Kind::NormalRed));
  EXPECT_EQ(layout.CollectObj(Kind::NormalRed), nullptr);
  layout.UpdateCollect(Kind::NormalRed, 2);
  // The two kinds of absence give different answers: a registered kind whose icon is gone yields
  // the zero vector, while a kind that was never registered yields a real place on screen.
  EXPECT_EQ(layout.GetCollectObjectPosition(Kind::NormalRed), (engine::Vec3{}));
  EXPECT_NE(layout.GetCollectObjectPosition(Kind::Jelly), (engine::Vec3{})) << "no entry: the goal row";
}

TEST_F(Hud, TheScoreCountsUpAndRestartsFromWhatIsShown) {
  display->Reset(0, 20, {100000, 200000, 300000}, {}, 1);
  display->SetTargetScore(1000);
  Frames(5);
  const int midway = display->currentScore();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1000);
  // The target changes while the count is still running. The new run has to start from the value
  // on screen, not from the unfinished target of 1000, or the shown score would jump.
  display->SetTargetScore(1234567);
  EXPECT_EQ(display->oldScore, midway);
  Frames(30);
  EXPECT_EQ(display->currentScore(), 1234567);
  EXPECT_EQ(Layout().TextScore->text, "1,234,567");
  Layout().TextScore->text = "written elsewhere";
  Frames(1);
  EXPECT_EQ(Layout().TextScore->text, "1,234,567") << "the same score is shown again over another text";
  display->Reset(0, 20, {100000, 200000, 300000}, {}, 1);
  EXPECT_EQ(Layout().TextScore->text, "0");
}

TEST_F(Hud, TheMovesTextTakesItsColoursFromTheCount) {
  struct Case {
    int moves;
    bool bonus;
    int gid;
    Color32 top, bottom;
    bool pulse;
  };
  const Color32 yellow{255, 255, 36, 255}, pink{255, 248, 198, 255}, orange{255, 248, 198, 255}, red{255, 0, 0, 255};
  // The warning starts at 5 moves: 6 is still plain, 5 and 0 turn red and pulse. Bonus time
  // suppresses it even at 3 moves, and gid 10 takes purpleColor at the bottom. Pink and orange
  // hold the same value here, so the cases differ in where it sits: at the bottom for a plain
  // count, at the top over red for a low one.
  for (const Case& c : {Case{6, false, 1, yellow, pink, false}, Case{5, false, 1, orange, red, true},
                        Case{0, false, 1, orange, red, true}, Case{3, true, 1, yellow, pink, false},
                        Case{8, false, 10, yellow, display->purpleColor, false}}) {
    SCOPED_TRACE(c.moves);
    MapData::main->gid = c.gid;
    gm->isBonusTime = c.bonus;
    display->SetMoveCount(c.moves);
    engine::Text& text = *Layout().TextMoveCount.Get();
    auto* gradient = text.GetComponent<Gradient>();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(text.text, std::to_string(c.moves));
    EXPECT_EQ(gradient->topColor, c.top);
    EXPECT_EQ(gradient->bottomColor, c.bottom);
    // Six steps are enough for a pulse to push the scale past 1.01. The 30 steps at the end of the
    // loop let it settle, so that the pulse of 0 moves cannot be mistaken for one in the bonus
    // case after it.
    Frames(6);
    EXPECT_EQ(text.GetTransform().LocalScale().x > 1.01f, c.pulse);
    Frames(30);
  }
}

TEST_F(Hud, EachStarIsReachedOnceAndNeverTakenBack) {
  display->Reset(0, 20, {100, 300, 500}, {}, 1);
  InGameUIOrientationVariable& layout = Layout();
  // With stars at 100, 300 and 500, a score of 99 earns nothing. A jump to exactly 300 earns two
  // at once and fills the bar to 0.6. Falling to 50 keeps both, and 800, past the last star, still
  // gives three.
  layout.UpdateStarPoint(99);
  EXPECT_EQ(gm->StarPoint, 0);
  layout.UpdateStarPoint(300);
  EXPECT_EQ(gm->StarPoint, 2);
  EXPECT_TRUE(layout.FullStarEffects[0]->IsActive());
  EXPECT_TRUE(layout.FullStarEffects[1]->IsActive());
  EXPECT_FALSE(layout.FullStarEffects[2]->IsActive());
  EXPECT_FLOAT_EQ(layout.sldGaugeBar->Value(), 300.0f / 500.0f);
  layout.UpdateStarPoint(50);
  EXPECT_EQ(gm->StarPoint, 2);
  layout.UpdateStarPoint(800);
  EXPECT_EQ(gm->StarPoint, 3);
}

TEST_F(Hud, TwoFlyInsBothGrantAndTheLevelWaitsForBoth) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int hammers = player.BoosterCount[0];
  // The second throw starts ten steps after the first, so both are in the air together. Each one
  // holds its own count on throwingMoveEffectCount until it lands, which keeps CanIWait false.
  display->ThrowPurchasedBoosterItemEffect(SpawnStringEffectType::SuccessBuyMagicHammer, BoosterType::Hammer, 2, 50, false);
  Frames(10);
  display->ThrowPurchasedBoosterItemEffect(SpawnStringEffectType::SuccessBuyMagicHammer, BoosterType::Hammer, 1, 50, false);
  EXPECT_EQ(gm->throwingMoveEffectCount.Value(), 2);
  EXPECT_FALSE(gm->CanIWait());
  // A flight lasts half a second plus the layout's throwEffectTime. The wait after the first
  // landing covers a whole flight and five spare steps, although the second has only about ten
  // steps left.
  const float flight = 0.5f + Layout().throwEffectTime;
  while (player.BoosterCount[0] == hammers) rt.Step();
  EXPECT_EQ(player.BoosterCount[0], hammers + 2);
  EXPECT_EQ(gm->throwingMoveEffectCount.Value(), 1) << "the second is still flying";
  Frames(static_cast<int>(flight * 60) + 5);
  EXPECT_EQ(player.BoosterCount[0], hammers + 3);
  EXPECT_EQ(gm->throwingMoveEffectCount.Value(), 0);
}

TEST_F(Hud, BoughtMovesOfAContinueLandAndResumeTheLevel) {
  // MoveCount with an argument sets the moves, without one it reads them. No moves and a decided
  // result put the level into the lost state that the purchase has to undo.
  gm->MoveCount(0);
  gm->isGameResult = true;
  display->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, 5, true);
  EXPECT_EQ(gm->MoveCount(), 0) << "the moves land, not leave";
  // Waits out one whole flight with five steps to spare; the moves and the resumed state are due
  // on landing.
  Frames(static_cast<int>((0.5f + Layout().throwEffectTime) * 60) + 5);
  EXPECT_EQ(gm->MoveCount(), 5);
  EXPECT_FALSE(gm->isGameResult) << "the lost level resumes";
  EXPECT_TRUE(gm->isPlaying);
}

TEST_F(Hud, AFlightCutShortStillGrantsItsBoosters) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int bombs = player.BoosterCount[static_cast<std::size_t>(BoosterType::HBomb)];
  display->ThrowPurchasedBoosterItemEffect(SpawnStringEffectType::SuccessBuyBoosterHBomb, BoosterType::HBomb, 3, 50, false);
  Frames(10);
  // The level is left mid-flight: the scene and its display go.
  engine::Object::Destroy(&display->GetEntity());
  // Only 12 steps have passed since the throw, while a flight takes at least 30, so the boosters
  // cannot come from a normal landing: the teardown has to grant them and release the counter.
  // GameMain is a separate entity under the scene root and can still be read.
  Frames(2);
  EXPECT_EQ(player.BoosterCount[static_cast<std::size_t>(BoosterType::HBomb)], bombs + 3);
  EXPECT_EQ(gm->throwingMoveEffectCount.Value(), 0);
}

TEST_F(Hud, AKindWithoutAFlightPictureGrantsAtOnce) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  // Slot 1 is the one that item 137 must credit. The wait below is as long as a full flight, so
  // the check holds whether the grant comes at once or on landing.
  const int packs = player.BoosterCount[1];
  // 137 has no effect template of its own in this build's pools; whatever the pool gives, the
  // grant comes and the counter is balanced.
  display->ThrowPurchasedItemEffectForDigging(137, 2, {}, false);
  Frames(static_cast<int>((0.5f + Layout().throwEffectTime) * 60) + 5);
  EXPECT_EQ(player.BoosterCount[1], packs + 2);
  EXPECT_EQ(gm->throwingMoveEffectCount.Value(), 0);
}

TEST_F(Hud, TheAdBombAnswersOnlyAnIdleUndecidedLevel) {
  struct Case {
    const char* name;
    void (*spoil)(GameMain&);
  };
  // Each case breaks exactly one condition of a level that is otherwise ready. The null entry
  // stands for the busy board, which takes a held counter instead of a changed flag.
  const Case cases[] = {
      {"not playing", [](GameMain& g) { g.isPlaying = false; }},
      {"paused", [](GameMain& g) { g.PauseControl = true; }},
      {"path connected", [](GameMain& g) { g.isConnectedLurivan = true; }},
      {"result decided", [](GameMain& g) { g.isGameResult = true; }},
      {"turn running", [](GameMain& g) { g.isTurnResultEnd = false; }},
      {"board busy", nullptr},
  };
  // The ready state is shown to be accepted first; without that, a refusal below could have some
  // other cause.
  gm->isPlaying = true;
  gm->isTurnResultEnd = true;
  ASSERT_TRUE(CPanelGameUI::CanPressAdBooster());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores all five flags before each case, so that the previous spoil does not add to the
    // next one.
    gm->isPlaying = true;
    gm->PauseControl = false;
    gm->isConnectedLurivan = false;
    gm->isGameResult = false;
    gm->isTurnResultEnd = true;
    if (c.spoil == nullptr) {
      // The token is local to this block, so the counter is released when the loop continues.
      engine::BusyCounter::Token busy = gm->throwingMoveEffectCount.Hold();
      EXPECT_FALSE(CPanelGameUI::CanPressAdBooster());
      continue;
    }
    c.spoil(*gm);
    EXPECT_FALSE(CPanelGameUI::CanPressAdBooster());
  }
  gm->isTurnResultEnd = true;
  // This flag is static and outlives the level, hence the return to true below for later tests.
  Slot::isFirstJellyComplete = false;
  EXPECT_FALSE(CPanelGameUI::CanPressAdBooster()) << "the first jelly not yet done";
  Slot::isFirstJellyComplete = true;
}

TEST_F(Hud, OneRewardPlacesOneBombAndTheButtonStaysAway) {
  gm->isPlaying = true;
  gm->isTurnResultEnd = true;
  engine::Entity& button = *display->ObjButtonAdBooster.Get();
  ASSERT_TRUE(button.IsActive()) << "shown when the display first runs";
  display->OnPressAdBooster();
  AdNetworkManager& ads = AdNetworkManager::Instance();
  ASSERT_TRUE(static_cast<bool>(ads.eventAdClose));
  // Takes a copy of the callback, so that it can be called several times whatever happens to the
  // manager's own after the first call.
  auto reward = ads.eventAdClose;
  reward(false);
  EXPECT_FALSE(display->pressedAdBooster) << "no reward, no change";
  // The same reward is reported twice on purpose; the second report must leave things as the first
  // one did.
  reward(true);
  reward(true);
  EXPECT_TRUE(display->pressedAdBooster);
  EXPECT_FALSE(button.IsActive());
  display->SetActiveButtonAdBooster(true);
  EXPECT_FALSE(button.IsActive()) << "earned once a level";
  // Gives the placing of the bomb about a second, after which the turn must be marked as ended
  // again.
  Frames(60);
  EXPECT_TRUE(gm->isTurnResultEnd) << "swaps are allowed again once the bomb is placed";
}

TEST_F(Hud, TheAdBombIconChangesWithItsClipWithinItsKind) {
  display->pressedAdBooster = false;
  display->SetActiveButtonAdBooster(true);
  // Refers to the list of the kind the display has settled on. Ten changes in a row must all stay
  // inside it, since an icon of the other kind would promise the wrong bomb.
  const auto& sprites = display->adBoosterHBomb ? display->SpriteHBombs : display->SpriteVBombs;
  auto* clip = display->ObjButtonAdBooster->GetComponent<AnimationEvent>();
  ASSERT_NE(clip, nullptr);
  for (int i = 0; i < 10; ++i) {
    clip->OnAnimate();
    EXPECT_NE(std::find(sprites.begin(), sprites.end(), display->ImageAdBoosterIcon->sprite), sprites.end());
  }
  display->SpriteHBombs.clear();
  display->SpriteVBombs.clear();
  clip->OnAnimate();  // an empty list leaves the icon alone
}

// Alpha 0 inside the kept rectangle, 255 outside; rows from the bottom.
int Clear(const std::vector<std::uint8_t>& alpha) {
  int n = 0;
  for (std::uint8_t a : alpha) n += a == 0 ? 1 : 0;
  return n;
}

TEST_F(Hud, TheMaskKeepsItsRectangleClearAndTheRestCovered) {
  // The mask is 10 wide and 8 high, and both ends of the kept ranges count: columns 2 to 5 and
  // rows 1 to 3 give 4 * 3 = 12 clear pixels. A pixel's index is row * 10 + column, so the lower
  // left corner of the rectangle is 12 and the first covered pixel to its right in row 3 would be
  // 36.
  const std::vector<std::uint8_t> alpha = CPanelGameUI::MaskAlpha(10, 8, 2, 5, 1, 3);
  EXPECT_EQ(Clear(alpha), 4 * 3);
  EXPECT_EQ(alpha[1 * 10 + 2], 0);
  EXPECT_EQ(alpha[3 * 10 + 5], 0);
  EXPECT_EQ(alpha[0 * 10 + 2], 255);
  EXPECT_EQ(alpha[1 * 10 + 6], 255);
}

TEST_F(Hud, APathLevelAfterADiggingLevelGetsThePathMask) {
  // Makes the digging mask first: if the stored portrait mask were reused without regard to its
  // kind, the path level would be shown this one.
  engine::SpriteRef digging = display->InitGameCameraMasking(CPanelGameUI::GameCameraMaskingType::Digging);
  display->EnableGameCameraMasking(CPanelGameUI::GameCameraMaskingType::Lurivan);
  engine::SpriteRef path = UIManager::Instance().spriteBGMaskPortrait;
  ASSERT_NE(path, nullptr);
  EXPECT_NE(path, digging);
  EXPECT_EQ(display->ImageBGMask->sprite, path);
  EXPECT_TRUE(display->ObjBGMask->IsActive());
  // The path mask of an upright screen is the full-width band between the board's anchors.
  const engine::Image& pixels = path->texture->Pixels();
  EXPECT_EQ(pixels.width, 720);
  // Element 3 of a pixel is its alpha. A clear pixel at column 0 as well as in the middle shows
  // that the band reaches the screen's edge.
  EXPECT_EQ(pixels.PixelAt(360, 640)[3], 0);
  EXPECT_EQ(pixels.PixelAt(0, 640)[3], 0);
  EXPECT_EQ(pixels.PixelAt(360, 5)[3], 255) << "the panels' strip stays covered";
  display->DisableGameCameraMasking();
  EXPECT_FALSE(display->ObjBGMask->IsActive());
  display->EnableGameCameraMasking(CPanelGameUI::GameCameraMaskingType::Lurivan);
  EXPECT_EQ(UIManager::Instance().spriteBGMaskPortrait, path) << "the stored mask is reused";
  // The stored mask is 720 wide and no longer fits, so the next request has to replace it instead
  // of reusing it.
  engine::Screen::SetSize(800, 1280);
  display->EnableGameCameraMasking(CPanelGameUI::GameCameraMaskingType::Lurivan);
  EXPECT_EQ(UIManager::Instance().spriteBGMaskPortrait->texture->Width(), 800) << "a resized window gets its own";
}

TEST_F(Hud, ALandscapePathMaskIsASquareOfTheScreensHeight) {
  engine::Screen::SetSize(1280, 720);
  engine::SpriteRef mask = display->InitGameCameraMasking(CPanelGameUI::GameCameraMaskingType::Lurivan);
  const engine::Image& pixels = mask->texture->Pixels();
  int clear = 0;
  // Counts clear pixels along the middle row. Of 1280 columns about 720 should be clear, leaving
  // some 280 covered on either side; the tolerance of 2 allows for rounding at the edges.
  for (int x = 0; x < pixels.width; ++x) clear += pixels.PixelAt(x, 360)[3] == 0 ? 1 : 0;
  EXPECT_NEAR(clear, 720, 2);
  // The middle column is clear in the lowest and the highest row, so the square fills the whole
  // height.
  EXPECT_EQ(pixels.PixelAt(640, 0)[3], 0);
  EXPECT_EQ(pixels.PixelAt(640, 719)[3], 0);
}

TEST_F(Hud, TheLowMovesShakePicksTheFirstOwnedBoosterOnce) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  struct Case {
    std::array<int, 5> owned;  // hammer, candy pack, shuffle, h bomb, v bomb
    BoosterType expected;
  };
  // The candy pack comes first, then the h bomb, then the v bomb. Owned hammers and shuffles do
  // not compete with them: {1, 0, 1, 0, 1} picks the v bomb. With nothing owned the answer is
  // still the hammer, so callers get a kind in every case.
  for (const Case& c : {Case{{1, 1, 1, 1, 1}, BoosterType::CandyPack}, Case{{1, 0, 1, 2, 1}, BoosterType::HBomb},
                        Case{{1, 0, 1, 0, 1}, BoosterType::VBomb}, Case{{0, 0, 0, 0, 0}, BoosterType::Hammer}}) {
    for (std::size_t i = 0; i < 5; ++i) player.BoosterCount[i] = c.owned[i];
    EXPECT_EQ(InGameUIOrientationVariable::ShakeBoosterChoice(), c.expected);
  }
  player.BoosterCount.fill(1);
  InGameUIOrientationVariable& layout = Layout();
  gm->isPlaying = true;
  // Five moves in a running level are low enough to start the shake within two steps.
  gm->MoveCount(5);
  Frames(2);
  EXPECT_TRUE(UIManager::Instance().shakeSelectedBooster);
  EXPECT_TRUE(layout.playedShakeBooster);
  // A booster press ends it; the layout never shakes again.
  UIManager::Instance().shakeSelectedBooster = false;
  // The moves stay at 5 for all 200 steps, so the condition for a shake still holds and only
  // playedShakeBooster keeps it from starting again.
  Frames(200);
  EXPECT_FALSE(UIManager::Instance().shakeSelectedBooster);
  gm->MoveCount(20);
  Frames(2);
}

TEST_F(Hud, AShakeOfAKindWithoutASlotIsTriedOnce) {
  InGameUIOrientationVariable& layout = Layout();
  // Starts the routine directly with a kind that has no button on the bar. The attempt is marked
  // as played although nothing shakes, and that mark stops the low-moves check from trying again.
  layout.StartRoutine(layout.DoShake(BoosterType::PrePlusMove));
  EXPECT_TRUE(layout.playedShakeBooster);
  EXPECT_FALSE(UIManager::Instance().shakeSelectedBooster);
  gm->isPlaying = true;
  gm->MoveCount(3);
  Frames(3);
  EXPECT_FALSE(UIManager::Instance().shakeSelectedBooster) << "no second try in this layout";
}

TEST_F(Hud, TheBarHasOneButtonPerBoosterWithItsIconAndCount) {
  InGameUIOrientationVariable& layout = Layout();
  // Button order follows enableBoosterIndexes, and uiIndex must equal the position in that list;
  // the guide's TurnOnOnlyOneBoosterUI also selects a button by position.
  ASSERT_EQ(layout.boosterUI.size(), PlayerDataManager::enableBoosterIndexes.size());
  for (std::size_t i = 0; i < layout.boosterUI.size(); ++i) {
    Booster* b = layout.boosterUI[i].Get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->boosterType, PlayerDataManager::enableBoosterIndexes[i]);
    EXPECT_EQ(b->uiIndex, static_cast<int>(i));
    ASSERT_NE(b->itemImage.Get(), nullptr);
    EXPECT_EQ(b->itemImage->sprite, b->GetItemSprite());
    ASSERT_NE(b->TextBoosterCount.Get(), nullptr);
    EXPECT_EQ(b->TextBoosterCount->text, std::to_string(b->OwnedCount()));
    EXPECT_NE(b->guide.Get(), nullptr) << "every in-game button found the guide";
  }
  InGameUIBoosterUsingGuide* guide = layout.boosterUI[0]->guide.Get();
  EXPECT_EQ(guide->boosterButtons.size(), layout.boosterUI.size());
  EXPECT_FALSE(guide->GetEntity().IsActive());
}

TEST_F(Hud, TheGuideLeavesOnlyTheChosenButtonPressable) {
  InGameUIBoosterUsingGuide& guide = *Layout().boosterUI[0]->guide.Get();
  // With no shuffles owned, the shuffle button's number is expected to stay hidden after the guide
  // closes, while the numbers of the other buttons return.
  PlayerDataManager::Instance().BoosterCount[static_cast<std::size_t>(BoosterType::Shuffle)] = 0;
  // Remembers the text's place before the first call; an offset added on each call would show up
  // as a shift after the second.
  const float x = guide.textGuide->GetTransform().LocalPosition().x;
  guide.GetEntity().SetActive(true);
  guide.TurnOnOnlyOneBoosterUI(2);
  for (std::size_t i = 0; i < guide.boosterButtons.size(); ++i) {
    EXPECT_EQ(guide.boosterButtons[i]->Interactable(), i == 2) << i;
    EXPECT_FALSE(guide.boosterButtons[i]->GetTransform().Find("Button_number")->GetEntity().IsActive());
  }
  EXPECT_TRUE(guide.circle->IsActive());
  EXPECT_EQ(guide.circle->GetTransform().Position(), guide.boosterButtons[2]->GetTransform().Position());
  guide.TurnOnOnlyOneBoosterUI(2);
  EXPECT_FLOAT_EQ(guide.textGuide->GetTransform().LocalPosition().x, x) << "two calls leave the text where it was";
  // Closing the guide has to undo what it did to the bar: every button becomes pressable again.
  guide.GetEntity().SetActive(false);
  for (const auto& ref : guide.boosterButtons) {
    engine::Button* b = ref.Get();
    EXPECT_TRUE(b->Interactable());
    const bool shuffle = b->GetEntity().GetComponent<Booster>()->boosterType == BoosterType::Shuffle;
    EXPECT_EQ(b->GetTransform().Find("Button_number")->GetEntity().IsActive(), !shuffle);
  }
  const engine::SpriteRef before = guide.boosterIcon->sprite;
  guide.SetIconImage(static_cast<BoosterType>(40));
  EXPECT_EQ(guide.boosterIcon->sprite, before) << "a kind outside the icons changes nothing";
  guide.SetIconImage(BoosterType::VBomb);
  EXPECT_EQ(guide.boosterIcon->sprite, guide.SpriteBoosterIcon[4]);
}

TEST_F(Hud, TheCameraSizeFollowsTheDeviceButNotWhenItLiesFaceDown) {
  using O = RotationCheckGameCamera::DeviceOrientation;
  const float p = RotationCheckGameCamera::PORTRAIT_SIZE, l = RotationCheckGameCamera::LANDSCAPE_SIZE;
  struct Case {
    float from;
    O orientation;
    float to;
  };
  // Lying face up counts as portrait. Face down and unknown keep whatever size is set, which is
  // why face down is tried from both sizes.
  for (const Case& c : {Case{l, O::Portrait, p}, Case{l, O::FaceUp, p}, Case{p, O::LandscapeLeft, l},
                        Case{p, O::LandscapeRight, l}, Case{p, O::FaceDown, p}, Case{l, O::FaceDown, l},
                        Case{l, O::Unknown, l}}) {
    EXPECT_FLOAT_EQ(RotationCheckGameCamera::NextOrthoSize(c.from, c.orientation), c.to);
  }
}

// Runs the same scene in a wide window. SetUp replaces the base version instead of extending it,
// as calling both would build two scenes; the inherited TearDown returns the screen to its upright
// size.
class WideHud : public Hud {
 protected:
  void SetUp() override { Build(1280, 720); }
};

TEST_F(WideHud, AWideWindowShowsTheLandscapeLayoutWithOneGoalEnlarged) {
  EXPECT_FALSE(display->IsOrientationPortrait);
  EXPECT_NE(dynamic_cast<InGameUIOrientationLandscape*>(display->Layout()), nullptr);
  EXPECT_FLOAT_EQ(camera->orthoSize, RotationCheckGameCamera::LANDSCAPE_SIZE);
  display->Reset(0, 20, {100, 300, 500}, {{"N1", 5}}, 1);
  EXPECT_FLOAT_EQ(Layout().ObjCollectParent->GetTransform().LocalScale().x, 1.5f);
  // A second goal must bring the scale back from 1.5 to 1, so Reset has to write it in both cases
  // and not just when it enlarges.
  display->Reset(0, 20, {100, 300, 500}, {{"N1", 5}, {"N2", 5}}, 1);
  EXPECT_FLOAT_EQ(Layout().ObjCollectParent->GetTransform().LocalScale().x, 1.0f);
  EXPECT_NE(Layout().boosterUI[0]->guide.Get(), nullptr) << "a column finds the guide inside its panel";
}

TEST_F(WideHud, TurningUprightMovesToThePortraitLayoutAndTheBoard) {
  const engine::Vec3 wide = display->GetBoardPosition();
  engine::Screen::SetSize(720, 1280);
  // The test raises the orientation event itself after resizing, then allows four steps for the
  // layouts, the camera and the board position to follow.
  UIManager::Instance().eventOrientation.Raise(UIManager::ORIENTATION_PORTRAIT);
  Frames(4);
  EXPECT_TRUE(display->IsOrientationPortrait);
  EXPECT_TRUE(display->varPortrait->GetEntity().IsActive());
  EXPECT_FALSE(display->varLandscape->GetEntity().IsActive());
  EXPECT_FLOAT_EQ(camera->orthoSize, RotationCheckGameCamera::PORTRAIT_SIZE);
  EXPECT_NE(display->GetBoardPosition(), wide);
}

}  // namespace
}  // namespace game
