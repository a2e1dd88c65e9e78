/*
 * Drives the panel shown during a level: score, moves, collect goals, star points, booster counts,
 * the ad booster and the mask around the board. Counts go to both the portrait and the landscape
 * layout, while the score text, move text and show or hide tweens use the one Layout() picks.
 * SetTargetScore sets a goal that Update counts up to frame by frame. An orientation event starts
 * waitChangedOrientation, which swaps the layouts, waits for the shown one to be initialised,
 * redraws the kept values and starts a second routine that moves the board a frame later.
 */
#include "ingame_ui/CPanelGameUI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/util/Utils.h"
#include "economy/events/AbstractServerData.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "engine/art/ArtCatalog.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Targets.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/GameHud.h"
#include "ingame_ui/InGameUICollectBlock.h"
#include "ingame_ui/InGameUIOrientationLandscape.h"
#include "ingame_ui/InGameUIOrientationPortrait.h"
#include "pieces/boosters/Booster.h"
#include "pieces/common/AnimationEvent.h"
#include "pieces/common/PieceSpawn.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

// The mask kept across scene loads is for one kind at one screen size; any other is rebuilt.
struct StoredMask {
  int kind = -1;
  int width = 0;
  int height = 0;
};
// A function-local static, so the record outlives a single panel, as does the mask sprite it
// describes, which is held by UIManager.
StoredMask& storedMask() {
  static StoredMask mask;
  return mask;
}

// Gives null when the stored object is not a CommonUserLocalData. The result is a raw pointer, so
// callers should read what they need before they suspend.
const UserLocalPartyTime* PartyTimeState() {
  auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(PlayerDataManager::Instance().commonUserLocalData);
  return registry ? registry->GetData<UserLocalPartyTime>() : nullptr;
}

}  // namespace

void CPanelGameUI::OnCreate() {
  // The first panel created stays the instance; a later one does not replace it while it stands.
  if (instance_ == nullptr) instance_ = this;
  if (InGameUIOrientationVariable* layout = varPortrait.Get()) {
    // Kept as the fallback for ApplyMoveColours when the current layout has no move text.
    if (engine::Text* moves = layout->TextMoveCount.Get()) portraitMoveCountGradient = moves->GetComponent<Gradient>();
  }
  const engine::Ref<CPanelGameUI> self(this);
  // The callback holds a Ref instead of this, so an event that arrives after the panel is gone
  // does nothing.
  orientationSubscription_ = UIManager::Instance().eventOrientation.Add([self](int orientation) {
    if (CPanelGameUI* ui = self.Get()) ui->OnOrientation(orientation);
  });
}

CPanelGameUI::~CPanelGameUI() {
  if (instance_ == this) instance_ = nullptr;
}

void CPanelGameUI::OnDestroy() {
  CPanel::OnDestroy();
  // Cleared only when it points here, so destroying a second panel leaves the first one's instance
  // in place. The destructor repeats the check.
  if (instance_ == this) instance_ = nullptr;
  if (orientationSubscription_ != 0) UIManager::Instance().eventOrientation.Remove(orientationSubscription_);
  // Zero stands for no subscription, so a repeated call does not remove it twice.
  orientationSubscription_ = 0;
}

void CPanelGameUI::OnStart() {
  // A level opened without the lobby's start popup (from the command line) has no coin bar either.
  UIManager::Instance().HideCoinCurrentMenuLayer();
  if (engine::Entity* watermark = TestVersionWatermark.Get()) watermark->SetActive(false);
  if (engine::Entity* skip = ObjTouchToSkipEndBonusTime.Get()) skip->SetActive(false);
  SetActiveButtonAdBooster(true);
}

// Landscape is used only when the flag says so and that layout exists; otherwise the portrait one
// is returned, which may be null. Callers therefore test the result each time.
InGameUIOrientationVariable* CPanelGameUI::Layout() const {
  if (!IsOrientationPortrait) {
    if (InGameUIOrientationLandscape* wide = varLandscape.Get()) return wide;
  }
  return varPortrait.Get();
}

void CPanelGameUI::currentScore(int value) {
  // Kept even when there is no layout to draw on, because waitChangedOrientation passes it back in
  // to fill a newly shown layout.
  currentScore_ = value;
  if (InGameUIOrientationVariable* layout = Layout()) {
    if (engine::Text* text = layout->TextScore.Get()) {
      // Once the count-up has caught up, every frame sets the same score: its digits are grouped
      // once per value, and an equal text is left as it is.
      if (!scoreTextKnown_ || scoreTextValue_ != value) {
        scoreText_ = Utils::GetCurrencyNumberString(static_cast<std::int32_t>(value));
        scoreTextValue_ = value;
        scoreTextKnown_ = true;
      }
#ifndef NDEBUG
      // The kept digits are proved by grouping them again in debug and sanitizer builds.
      if (scoreText_ != Utils::GetCurrencyNumberString(static_cast<std::int32_t>(value))) {
        engine::LogError("the display kept a score text unlike its score");
        std::abort();
      }
#endif
      if (text->text != scoreText_) text->text = scoreText_;
    }
  }
}

void CPanelGameUI::currentMoveCount(int value) {
  currentMoveCount_ = value;
  InGameUIOrientationVariable* layout = Layout();
  engine::Text* text = layout != nullptr ? layout->TextMoveCount.Get() : nullptr;
  if (text != nullptr) text->text = std::to_string(value);
  ApplyMoveColours(value);
}

// Colours the move counter by how urgent it is. Above five moves, or in bonus time, it is yellow
// with pink, or with purple on every tenth level: gid 20 gives purple, gid 21 pink. At five or
// fewer outside bonus time it turns orange and red, and the number pulses at each call.
void CPanelGameUI::ApplyMoveColours(int moves) {
  const GameMain* gm = GameMain::main.Get();
  const bool bonus = gm != nullptr && gm->isBonusTime;
  InGameUIOrientationVariable* layout = Layout();
  engine::Text* text = layout != nullptr ? layout->TextMoveCount.Get() : nullptr;
  Gradient* gradient = text != nullptr ? text->GetComponent<Gradient>() : portraitMoveCountGradient.Get();
  if (moves > 5 || bonus) {
    const int gid = MapData::main ? MapData::main->gid : 0;
    // The test for a positive gid matters because the fallback of 0 without a map would also
    // divide by ten.
    const bool tenth = gid > 0 && gid % 10 == 0;
    if (gradient != nullptr) gradient->ChangeColor(yellowColor, tenth ? purpleColor : pinkColor);
    return;
  }
  if (gradient != nullptr) gradient->ChangeColor(orangeColor, redColor);
  if (text == nullptr) return;
  engine::Transform& t = text->GetTransform();
  // An unfinished pulse is stopped and the scale put back to 1 before a new one starts; otherwise
  // two sequences could write the same scale, or the new one could begin from a half-grown number.
  engine::tw::KillAll(t);
  t.SetLocalScale({1, 1, 1});
  engine::Sequence::Create().Then(engine::tw::Scale(t, 2.0f, 0.2f)).Then(engine::tw::Scale(t, 1.0f, 0.2f)).SetTarget(&t);
}

void CPanelGameUI::Reset(int startScore, int moveCount, std::array<int, 3> starPosition,
                         const std::vector<MapDataCollectBlock>& collectBlocks, int gid) {
  // With the old and target scores equal, Update has nothing to count, so the start score appears
  // at once and no earlier count-up carries on.
  oldScore = startScore;
  targetScore = startScore;
  lerpScoreTimeDuration = 0;
  currentScore(startScore);
  currentMoveCount(moveCount);
  for (InGameUIOrientationVariable* layout :
       {static_cast<InGameUIOrientationVariable*>(varPortrait.Get()), static_cast<InGameUIOrientationVariable*>(varLandscape.Get())}) {
    if (layout != nullptr) layout->Reset(collectBlocks, starPosition, gid);
  }
}

void CPanelGameUI::SetTargetScore(int score) {
  lerpScoreTimeDuration = 0;
  // Counting restarts from the score on display, not from the previous target. If 1500 is showing
  // on the way to 2000 and the target becomes 3000, the new run goes from 1500 to 3000 without a
  // jump.
  oldScore = currentScore_;
  targetScore = score;
}

// Interpolates between the old and target scores by a progress value that starts at 0 and is
// clamped to 1: from 100 to 300, a progress of 0.25 shows 150. The score is drawn before the
// progress advances, so a run's first frame still shows the old score. The old score does not move
// during a run, so after arrival each frame sets the target score again.
void CPanelGameUI::Update() {
  CPanel::Update();
  if (oldScore >= targetScore) return;
  const float t = std::clamp(lerpScoreTimeDuration, 0.0f, 1.0f);
  currentScore(static_cast<int>(static_cast<float>(oldScore) + static_cast<float>(targetScore - oldScore) * t));
  // This is a share of the run, not seconds: a run takes one over the speed in seconds, however
  // large the gap between the scores.
  lerpScoreTimeDuration += SCORE_COUNT_UP_SPEED * engine::Time::Delta();
  UpdateStarPoint(currentScore_);
}

void CPanelGameUI::UpdateStarPoint(int score) {
  bool drawn = false;
  for (InGameUIOrientationVariable* layout :
       {static_cast<InGameUIOrientationVariable*>(varPortrait.Get()), static_cast<InGameUIOrientationVariable*>(varLandscape.Get())}) {
    if (layout == nullptr) continue;
    layout->UpdateStarPoint(score);
    drawn = true;
  }
  // With no layout to pass the score to, the level's star count is still kept up here.
  if (!drawn) ReachStarPoint(score);
}

// Counts how many thresholds the score has met: with thresholds of 1000, 2000 and 3000, a score of
// 2500 gives 2. The maximum with the present value means a lower score cannot take stars away.
void CPanelGameUI::ReachStarPoint(int score) {
  GameMain* gm = GameMain::main.Get();
  if (gm == nullptr || !MapData::main) return;
  int stars = 0;
  for (int threshold : MapData::main->scorePoint) stars += score >= threshold ? 1 : 0;
  gm->StarPoint = std::max(gm->StarPoint, stars);
}

// Both layouts get the count, including the hidden one, so a later change of orientation finds it
// up to date.
void CPanelGameUI::UpdateCollect(CollectBlockType collectBlockType, int count) {
  for (InGameUIOrientationVariable* layout :
       {static_cast<InGameUIOrientationVariable*>(varPortrait.Get()), static_cast<InGameUIOrientationVariable*>(varLandscape.Get())}) {
    if (layout != nullptr) layout->UpdateCollect(collectBlockType, count);
  }
}

engine::Vec3 CPanelGameUI::GetCollectObjectPosition(CollectBlockType collectBlockType) const {
  const InGameUIOrientationVariable* layout = Layout();
  return layout != nullptr ? layout->GetCollectObjectPosition(collectBlockType) : engine::Vec3{};
}

// The UI camera and the effect camera see different worlds, so the point goes through the viewport
// they share: its place on the screen under the first camera is turned into a world point under
// the second. If either camera is missing, the UI point is returned unconverted.
engine::Vec3 CPanelGameUI::GetCollectObjectGameCameraPosition(CollectBlockType collectBlockType) const {
  const engine::Vec3 point = GetCollectObjectPosition(collectBlockType);
  const GameMain* gm = GameMain::main.Get();
  const engine::Camera* ui = gm != nullptr ? gm->UIGameCamera.Get() : nullptr;
  const engine::Camera* effect = gm != nullptr ? gm->GameEffectCamera.Get() : nullptr;
  if (ui == nullptr || effect == nullptr) return point;
  return effect->ViewportToWorld(ui->WorldToViewport(point));
}

void CPanelGameUI::UpdateTextBoosterCount() {
  for (InGameUIOrientationVariable* layout :
       {static_cast<InGameUIOrientationVariable*>(varPortrait.Get()), static_cast<InGameUIOrientationVariable*>(varLandscape.Get())}) {
    if (layout != nullptr) layout->UpdateTextBoosterCount();
  }
}

void CPanelGameUI::ShowUITween() {
  if (InGameUIOrientationVariable* layout = Layout()) layout->ShowUITween();
}

void CPanelGameUI::HideUITween() {
  if (InGameUIOrientationVariable* layout = Layout()) layout->HideUITween();
}

engine::Vec3 CPanelGameUI::GetBoardPosition() const {
  const InGameUIOrientationVariable* layout = Layout();
  if (layout == nullptr) return {};
  engine::Vec3 p = layout->GetBoardPosition();
  // The layout's own depth is dropped, since the board is placed at this point and has to stay at
  // depth zero.
  p.z = 0;
  return p;
}

void CPanelGameUI::OnPressTouchToSkipGameEndBonus() {
  if (engine::Entity* skip = ObjTouchToSkipEndBonusTime.Get()) skip->SetActive(false);
  if (GameMain* gm = GameMain::main.Get()) gm->SkipGameEndBonus();
}

void CPanelGameUI::ThrowPurchasedItemEffect(SpawnStringEffectType EffectType, int NumOfItem, bool gameContinue) {
  const engine::Camera* main = engine::Camera::Main();
  // The start position is the world origin on digging levels, the main camera's position on
  // others, and the origin again when there is no main camera.
  ThrowPurchasedItemEffectForDigging(static_cast<int>(EffectType), NumOfItem,
                                     MapData::main && MapData::main->target == GoalTarget::Digging
                                         ? engine::Vec3{}
                                         : (main != nullptr ? main->GetTransform().Position() : engine::Vec3{}),
                                     gameContinue);
}

void CPanelGameUI::ThrowPurchasedItemEffectForDigging(int EffectType, int NumOfItem, engine::Vec3 startPos,
                                                      bool gameContinue) {
  InGameUIOrientationVariable* layout = Layout();
  // Without a layout there is nothing to run the throwing effect on, so the items are granted
  // directly and the purchase still takes effect.
  if (layout == nullptr) {
    InGameUIOrientationVariable::GrantPurchasedItem(EffectType, NumOfItem,
                                                    static_cast<int>(AppEventManager::ItemEarnedBy::Other_Reward),
                                                    gameContinue);
    return;
  }
  layout->StartRoutine(layout->BuyEffect(EffectType, layout->throwingTarget, NumOfItem,
                                         static_cast<int>(AppEventManager::ItemEarnedBy::Other_Reward), gameContinue,
                                         startPos));
}

void CPanelGameUI::ThrowPurchasedBoosterItemEffect(SpawnStringEffectType EffectType, BoosterType boosterTypeToInt,
                                                   int NumOfItem, int earnedBy, bool gameContinue) {
  InGameUIOrientationVariable* layout = Layout();
  if (layout == nullptr) {
    InGameUIOrientationVariable::GrantPurchasedItem(static_cast<int>(EffectType), NumOfItem, earnedBy, gameContinue);
    return;
  }
  // A negative index becomes a huge value in this cast and fails the size test below, so the
  // target stays empty instead of reading outside the list.
  const auto slot = static_cast<std::size_t>(PlayerDataManager::GetBoosterUiIndexesFromBoosterType(boosterTypeToInt, true));
  engine::Ref<engine::Entity> target;
  if (slot < layout->boosterUI.size()) {
    if (Booster* b = layout->boosterUI[slot].Get()) target = &b->GetEntity();
  }
  layout->StartRoutine(layout->BuyEffect(static_cast<int>(EffectType), target, NumOfItem, earnedBy, gameContinue, {}));
}

std::string CPanelGameUI::GetCollectIconNormalBlockName(std::string_view blockTypeName) {
  return std::string(COLLECT_ICON_FOLDER) + std::string(blockTypeName);
}

bool CPanelGameUI::CollectIconExists(const std::string& path) {
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  // A name is known once asked for; ask first so a file on disk is found.
  art.Sprite(path);
  return art.SourceOf(path) != engine::ArtCatalog::Source::Placeholder;
}

engine::SpriteRef CPanelGameUI::CollectIconSprite(const std::string& path) { return engine::ArtCatalog::Get().Sprite(path); }

void CPanelGameUI::SetAdBoosterIcon(bool hBomb) {
  engine::UiImage* icon = ImageAdBoosterIcon.Get();
  const std::vector<engine::SpriteRef>& sprites = hBomb ? SpriteHBombs : SpriteVBombs;
  // An empty list leaves the icon as it is.
  if (icon == nullptr || sprites.empty()) return;
  // The index has to stay below the list's size, so this depends on Range leaving out its upper
  // bound.
  icon->sprite = sprites[static_cast<std::size_t>(random_.Range(0, static_cast<int>(sprites.size())))];
}

// Shows or hides the ad booster button. Each showing picks the horizontal or vertical kind anew,
// and that choice settles both the icon and the buff runAdBooster places later. Once the booster
// has been used, calls return at once, so the button cannot come back on this panel.
void CPanelGameUI::SetActiveButtonAdBooster(bool active) {
  if (pressedAdBooster) return;
  engine::Entity* button = ObjButtonAdBooster.Get();
  // The level editor plays without ads.
  if (SceneControlManager::Instance().CurrentSceneType == SceneType::MapTool) active = false;
  if (active) {
    adBoosterHBomb = random_.Range(0, 2) == 0;
    SetAdBoosterIcon(adBoosterHBomb);
    if (button != nullptr) {
      button->SetActive(true);
      engine::tw::PunchScale(button->GetTransform(), {0.35f, 0.35f, 1}, 0.4f, 4, 0.26f);
    }
  } else if (button != nullptr) {
    button->SetActive(false);
  }
  if (AnimationEvent* clip = button != nullptr ? button->GetComponent<AnimationEvent>() : nullptr) {
    const engine::Ref<CPanelGameUI> self(this);
    // Copied by value, so each animation event picks another random icon from the list of the kind
    // chosen at this call.
    const bool hBomb = adBoosterHBomb;
    clip->onAnimateEvent = [self, hBomb] {
      if (CPanelGameUI* ui = self.Get()) ui->SetAdBoosterIcon(hBomb);
    };
  }
}

// Every condition has to hold: the level is running and unpaused, the last turn has settled, no
// result or popup is up and the opening jelly step is complete. isTurnResultEnd is also the flag
// runAdBooster clears while it places its piece.
bool CPanelGameUI::CanPressAdBooster() {
  const GameMain* gm = GameMain::main.Get();
  return gm != nullptr && gm->isPlaying && !gm->PauseControl && gm->CanIWait() && !gm->isConnectedLurivan &&
         !gm->isGameResult && gm->isTurnResultEnd && PopupManager::Instance().CurrentPopup.Get() == nullptr &&
         Slot::isFirstJellyComplete;
}

void CPanelGameUI::OnPressAdBooster() {
  if (!CanPressAdBooster()) return;
  const engine::Ref<CPanelGameUI> self(this);
  AdNetworkManager::Instance().ShowRewardAVIAd([self](bool rewarded) {
    CPanelGameUI* ui = self.Get();
    // The ad can end long after the press, so the panel may be gone by then. The pressed flag also
    // stops a second callback from granting a second booster.
    if (!rewarded || ui == nullptr || ui->pressedAdBooster) return;
    // The button must be hidden before the flag is set, because SetActiveButtonAdBooster does
    // nothing once it is.
    ui->SetActiveButtonAdBooster(false);
    ui->pressedAdBooster = true;
    ui->StartRoutine(ui->runAdBooster());
    AppEventManager::Instance().SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Game_Start_HV_Booster, 0);
  });
}

engine::Routine CPanelGameUI::runAdBooster() {
  co_await engine::Seconds{0.6f};
  GameMain* gm = GameMain::main.Get();
  if (gm == nullptr) co_return;
  // Marks the turn as unsettled while the bomb is being placed, which makes CanPressAdBooster
  // refuse until the flag is set again below.
  gm->isTurnResultEnd = false;
  co_await gm->playWithBuffItems(adBoosterHBomb ? BUFF_AD_H_BOMB : BUFF_AD_V_BOMB, 1);
  // Looked up again because the game may have been destroyed during the wait, which would leave
  // the earlier pointer dangling.
  if ((gm = GameMain::main.Get()) != nullptr) gm->isTurnResultEnd = true;
}

void CPanelGameUI::RunPartyEventBooster() { StartRoutine(runAdBoosterPartyTime()); }

engine::Routine CPanelGameUI::runAdBoosterPartyTime() {
  const ServerDataPartyTime* settings = CommonServerDataTable::Instance().GetData<ServerDataPartyTime>();
  const UserLocalPartyTime* state = PartyTimeState();
  if (settings == nullptr || state == nullptr) co_return;
  // The reached steps name their buffs; a count past the table places only what it names.
  const int steps = std::min(state->AchievementGoalCount, static_cast<int>(std::size(settings->RewardType)));
  // The buff numbers are copied before the first wait, so nothing is read through the settings or
  // state pointers after a suspension.
  std::vector<int> buffs;
  for (int i = 0; i < steps; ++i) buffs.push_back(settings->RewardType[i]);
  co_await engine::Seconds{0.1f};
  for (int buff : buffs) {
    // Fetched afresh for each buff, as every placement suspends the routine. One placement
    // finishes before the next begins.
    GameMain* gm = GameMain::main.Get();
    if (gm == nullptr) co_return;
    co_await gm->playWithBuffItems(buff, 1);
  }
}

// Makes an opaque mask with a transparent window, one byte per pixel, with row 0 at the bottom.
// All four edges are inclusive: in a 4 by 4 mask, left 1, right 2, bottom 0 and top 1 clear
// indexes 1, 2, 5 and 6. A negative width or height counts as zero and gives an empty mask.
std::vector<std::uint8_t> CPanelGameUI::MaskAlpha(int width, int height, float left, float right, float bottom,
                                                  float top) {
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(std::max(0, width) * std::max(0, height)), 255);
  for (int i = 0; i < height; ++i) {
    const auto fi = static_cast<float>(i);
    if (fi < bottom || fi > top) continue;
    for (int j = 0; j < width; ++j) {
      const auto fj = static_cast<float>(j);
      if (fj >= left && fj <= right) alpha[static_cast<std::size_t>(i * width + j)] = 0;
    }
  }
  return alpha;
}

// Returns the window in pixels as left, right, bottom, top, measured from the bottom left corner;
// InitGameCameraMasking passes the values to MaskAlpha in that order. When a needed camera, board
// or anchor is missing in the digging or upright case, the window is the whole screen, so the mask
// hides nothing.
std::array<float, 4> CPanelGameUI::MaskRect(GameCameraMaskingType maskingType, int width, int height) const {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  const engine::Camera* main = engine::Camera::Main();
  const BoardManager* board = BoardManager::main.Get();
  const engine::Entity* groupEntity = board != nullptr ? board->slotGroup.Get() : nullptr;
  const engine::Transform* group = groupEntity != nullptr ? &groupEntity->GetTransform() : nullptr;
  if (maskingType == GameCameraMaskingType::Digging) {
    if (main == nullptr || group == nullptr) return {0, w, 0, h};
    const engine::Vec3 p = group->Position();
    const float v = MaskBoardOffsetValue;
    // The window reaches the offset value below and left of the slot group, but one unit less
    // above and to the right: an offset of 5 spans -5 to +4. Viewport fractions are then scaled to
    // pixels, so 0.75 on a height of 1000 is 750.
    const float top = main->WorldToViewport(p + engine::Vec3{0, v - 1, 0}).y * h;
    const float bottom = main->WorldToViewport(p - engine::Vec3{0, v, 0}).y * h;
    const float left = main->WorldToViewport(p - engine::Vec3{v, 0, 0}).x * w;
    const float right = main->WorldToViewport(p + engine::Vec3{v - 1, 0, 0}).x * w;
    return {left, right, bottom, top};
  }
  if (width < height) {
    const GameMain* gm = GameMain::main.Get();
    const engine::Camera* ui = gm != nullptr ? gm->UIGameCamera.Get() : nullptr;
    const InGameUIOrientationPortrait* portrait = varPortrait.Get();
    const engine::Transform* topAnchor = portrait != nullptr ? portrait->AnchorBoardPositionTop.Get() : nullptr;
    const engine::Transform* bottomAnchor = portrait != nullptr ? portrait->AnchorBoardPositionBottom.Get() : nullptr;
    if (ui == nullptr || topAnchor == nullptr || bottomAnchor == nullptr) return {0, w, 0, h};
    const float vt = ui->WorldToViewport(topAnchor->Position()).y;
    const float vb = ui->WorldToViewport(bottomAnchor->Position()).y;
    const float top = vt * h;
    // Full width, from the bottom anchor to the top one. With the anchors at 0.8 and 0.3 of a
    // height of 1000, the top is 800 and the bottom 800 - 500 = 300.
    return {0, w, top - (vt - vb) * h, top};
  }
  const float r = h / w;
  const float e = main != nullptr && group != nullptr ? main->WorldToViewport(group->Position()).x : 0.5f;
  // A window as wide as the screen is high, centred on the board's viewport x. At 2000 by 1000 the
  // ratio is 0.5: a board at 0.5 gives 500 to 1500, and one at 0.6 gives (0.25 + 0.1) * 2000 = 700
  // to 1700.
  const float left = ((1 - r) * 0.5f - (0.5f - e)) * w;
  return {left, left + r * w, 0, h};
}

engine::SpriteRef CPanelGameUI::InitGameCameraMasking(GameCameraMaskingType maskingType) {
  const int width = std::max(1, engine::Screen::Width());
  const int height = std::max(1, engine::Screen::Height());
  const std::array<float, 4> rect = MaskRect(maskingType, width, height);
  const std::vector<std::uint8_t> alpha = MaskAlpha(width, height, rect[0], rect[1], rect[2], rect[3]);
  engine::TexturePtr texture = engine::Texture::CreateAlpha(width, height, "BGMask");
  engine::Image& pixels = texture->EditPixels();
  for (int i = 0; i < height; ++i) {
    // The image's rows run from the top; the mask's from the bottom.
    const int row = height - 1 - i;
    // Only the alpha channel is written. In an image 100 rows high, mask row 0 lands in image row
    // 99.
    for (int j = 0; j < width; ++j) pixels.PixelAt(j, row)[3] = alpha[static_cast<std::size_t>(i * width + j)];
  }
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = texture;
  sprite->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  sprite->pivot = {0, 0};
  sprite->pixelsPerUnit = 1;
  sprite->name = "BGMask";
  UIManager::Instance().spriteBGMaskPortrait = sprite;
  // Written together with the shared sprite, so the record describes the mask that
  // EnableGameCameraMasking finds later. If only one of them changed, a mask of the wrong kind or
  // size could be reused.
  storedMask() = {static_cast<int>(maskingType), width, height};
  return sprite;
}

// Reuses the stored mask when its kind and screen size still match, and rebuilds it otherwise, as
// a rebuild fills one value for every screen pixel. The overlay is switched on last, after its
// sprites and scaling are in place.
void CPanelGameUI::EnableGameCameraMasking(GameCameraMaskingType maskingType) {
  const StoredMask& stored = storedMask();
  engine::SpriteRef mask = UIManager::Instance().spriteBGMaskPortrait;
  if (!mask || stored.kind != static_cast<int>(maskingType) || stored.width != engine::Screen::Width() ||
      stored.height != engine::Screen::Height()) {
    mask = InitGameCameraMasking(maskingType);
  }
  if (engine::UiImage* image = ImageBGMask.Get()) image->sprite = mask;
  if (engine::UiImage* copy = ImageGameMaskBG.Get()) {
    const engine::UiImage* bg = ImageGameBG.Get();
    copy->sprite = bg != nullptr ? bg->sprite : nullptr;
  }
  engine::CanvasScaler* maskScaler = BGMaskCanvasScaler.Get();
  const engine::CanvasScaler* bgScaler = BGCanvasScaler.Get();
  // The mask's canvas has to scale as the background's does, or the copied background would not
  // line up with the real one.
  if (maskScaler != nullptr && bgScaler != nullptr) maskScaler->matchWidthOrHeight = bgScaler->matchWidthOrHeight;
  if (engine::Entity* overlay = ObjBGMask.Get()) overlay->SetActive(true);
}

// Only the background copy lets go of its sprite. The mask itself stays with UIManager, ready for
// the next call to EnableGameCameraMasking.
void CPanelGameUI::DisableGameCameraMasking() {
  if (engine::Entity* overlay = ObjBGMask.Get()) overlay->SetActive(false);
  if (engine::UiImage* copy = ImageGameMaskBG.Get()) copy->sprite = nullptr;
}

void CPanelGameUI::SetBGCanvasScalar() {
  engine::CanvasScaler* scaler = BGCanvasScaler.Get();
  if (scaler == nullptr) return;
  const auto w = static_cast<float>(std::max(1, engine::Screen::Width()));
  const auto h = static_cast<float>(engine::Screen::Height());
  // The match follows the height to width ratio and reaches 1 at 1.5: 1920 by 1080 gives 0.375,
  // 1000 by 1200 gives 0.8, and 1080 by 1920 is clamped to 1.
  scaler->matchWidthOrHeight = std::clamp(h / w / 1.5f, 0.0f, 1.0f);
}

void CPanelGameUI::OnOrientation(int orientation) {
  const bool portrait = orientation != UIManager::ORIENTATION_LANDSCAPE_LEFT;
  // A repeated event is ignored only once the current layout is initialised. The first event
  // therefore gets through even if it names the orientation already set.
  if (portrait == IsOrientationPortrait && Layout() != nullptr && Layout()->IsInit) return;
  StartRoutine(waitChangedOrientation(portrait));
}

// Swaps the visible layout and brings it up to date. Without a landscape layout the portrait one
// is shown for both orientations, and the flag still records the orientation asked for.
engine::Routine CPanelGameUI::waitChangedOrientation(bool isPortrait) {
  InGameUIOrientationVariable* shown =
      isPortrait || varLandscape.Get() == nullptr ? static_cast<InGameUIOrientationVariable*>(varPortrait.Get())
                                                  : static_cast<InGameUIOrientationVariable*>(varLandscape.Get());
  InGameUIOrientationVariable* other =
      shown == varPortrait.Get() ? static_cast<InGameUIOrientationVariable*>(varLandscape.Get())
                                 : static_cast<InGameUIOrientationVariable*>(varPortrait.Get());
  if (shown == nullptr) co_return;
  // Held as a Ref because the layout can be destroyed while the routine waits for its
  // initialisation.
  const engine::Ref<InGameUIOrientationVariable> layoutRef(shown);
  if (other != nullptr && other != shown) other->GetEntity().SetActive(false);
  shown->GetEntity().SetActive(true);
  // Read before the wait, so the entrance tween plays only for a layout that is being initialised
  // now, not at each later rotation.
  const bool wasInit = shown->IsInit;
  while (layoutRef.Get() != nullptr && !layoutRef.Get()->IsInit) co_await engine::NextFrame{};
  InGameUIOrientationVariable* layout = layoutRef.Get();
  if (layout == nullptr) co_return;
  if (!wasInit) layout->ShowUITween();
  // Has to be set before the redraw below, since currentScore, currentMoveCount and
  // GetBoardPosition all find their target through Layout(), which reads this flag.
  IsOrientationPortrait = isPortrait;
  if (engine::Entity* ad = ObjButtonAdBooster.Get()) {
    if (engine::RectTransform* rt = ad->GetRectTransform()) rt->SetAnchoredPosition(layout->adBoosterPosition);
  }
  if (engine::UiImage* bg = ImageGameBG.Get()) {
    const int gid = MapData::main ? MapData::main->gid : 0;
    bg->sprite = engine::ArtCatalog::Get().Sprite(GameHud::BackgroundArt(isPortrait, gid > 0 && gid % 10 == 0));
  }
  // The shown layout draws what the other one showed.
  currentScore(currentScore_);
  currentMoveCount(currentMoveCount_);
  UpdateTextBoosterCount();
  StartRoutine(delayedSetBoardPositionAndBGScalar());
  for (auto& [kind, icon] : layout->dicCollectObjs) {
    InGameUICollectBlock* widget = icon.Get();
    if (widget == nullptr) continue;
    // The pooled children are gathered first and returned afterwards, because returning one can
    // take it out of this parent and shift the indexes of the rest. Children that belong to no
    // pool are left alone.
    std::vector<engine::Entity*> effects;
    for (int i = 0; i < widget->GetTransform().ChildCount(); ++i) {
      engine::Entity& child = widget->GetTransform().GetChild(i)->GetEntity();
      if (OwningPool(child) != nullptr) effects.push_back(&child);
    }
    for (engine::Entity* e : effects) ReturnToOwnPool(*e);
  }
}

// Interface layout runs in the render phase, so a layout switched on this frame has its final
// position only afterwards; the board position is read one frame later for that reason. The board
// is also looked up after the wait, in case it was replaced meanwhile.
engine::Routine CPanelGameUI::delayedSetBoardPositionAndBGScalar() {
  co_await engine::NextFrame{};
  const BoardManager* board = BoardManager::main.Get();
  engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr;
  if (group != nullptr) group->GetTransform().SetPosition(GetBoardPosition());
  SetBGCanvasScalar();
}

}  // namespace game
