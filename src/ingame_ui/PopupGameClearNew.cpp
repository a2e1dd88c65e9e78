/*
 * Shows the result of a cleared level: the score counts up, stars burst in one by one, the level
 * gauge moves on, a sale package may be offered, and a bonus clear leads on to the reward boxes.
 * Init puts the gauge where it stood before the clear; SetPopupLevelSuccess records the level that
 * OnStart reads and starts the score and star routines. The star routine starts SetReward, so the
 * gauge moves after the stars. OnEventOK and OnEventClose both undo what OnStart did to the shared
 * canvas, the ad view and the party gauge.
 */
#include "ingame_ui/PopupGameClearNew.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/IRVManager.h"
#include "data/server/ServerDataTable.h"
#include "data/util/Utils.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/ItemsShopCoinPackage.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/net/Reachability.h"
#include "engine/time/Time.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/PartyTimeGauge.h"
#include "ingame_ui/LevelPartyGauge.h"
#include "play/GameMain.h"
#include "play/SFXIndex.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

using Step = AppEventManager::AdCompletedStepReached;
// Levels in one round of the gauge. Init and SetReward turn steps into a slider value with a fixed
// 0.1, so that factor has to change with this number.
constexpr int GAUGE_LEVELS = 10;
// The step packages are taken as consecutive product types from here on: package row i is sold as
// STEP_SALE_PRODUCT + i.
constexpr int STEP_SALE_PRODUCT = static_cast<int>(IAPManager::StoreProductType::StepPackage_1);

bool MrecView() { return ServerDataTable::Instance().Mrec_view == 1; }

engine::CanvasScaler* PopupScaler() { return PopupManager::Instance().popupCanvasScaler.Get(); }

int CurrentGid() { return MapData::main ? MapData::main->gid : 0; }

RewardItemData Item(ServerItemIndex index, int count) { return {static_cast<std::int32_t>(index), count}; }

}  // namespace

// OnStart picks rows by position, so their order matters: a player who has paid gets the row at
// StepPackageIndex, and the row at STARTER_ROW is the starter pack. That last row has 0 as its
// second value and lists its 20 coins among the items.
std::array<ShopCoinPackageData, PopupGameClearNew::PACKAGE_ROWS> PopupGameClearNew::PackageRows() {
  using I = ServerItemIndex;
  auto boosters = [](int hammer, int h, int v, int candy) {
    return std::vector<RewardItemData>{Item(I::BoosterHammer, hammer), Item(I::BoosterHBomb, h),
                                       Item(I::BoosterVBomb, v), Item(I::BoosterCandyPack, candy)};
  };
  return {
      ShopCoinPackageData("80% sale", 10, 2.99f, boosters(1, 1, 1, 1), 0),
      ShopCoinPackageData("70% sale", 30, 4.99f, boosters(2, 1, 1, 1), 0),
      ShopCoinPackageData("70% sale", 70, 9.99f, boosters(1, 2, 2, 1), 0),
      ShopCoinPackageData("70% sale", 110, 12.99f, boosters(1, 1, 1, 2), 0),
      ShopCoinPackageData("70% sale", 150, 19.99f, boosters(2, 2, 2, 2), 0),
      ShopCoinPackageData("80% sale", 0, 0.99f,
                          {Item(I::Coin, 20), Item(I::BoosterHammer, 1), Item(I::BoosterCandyPack, 1),
                           Item(I::BoosterHBomb, 1), Item(I::BoosterVBomb, 1)},
                          0),
  };
}

// Rounds up to a whole step: 0 gives "0/10", and a value between steps such as 2.3 gives "3/10".
std::string PopupGameClearNew::GaugeText(float value) {
  return std::to_string(static_cast<int>(std::ceil(value))) + "/" + std::to_string(GAUGE_LEVELS);
}

void PopupGameClearNew::OnEnable() {
  adCompletedStepReachedForGuestAds = Step::None;
  GetTransform().SetLocalScale({1, 1, 1});
  Popup::OnEnable();
}

// Shows the gauge as it stood before this clear; SetReward moves it on by one step. At level 20
// that is 19 % 10 = 9, so "9/10" and 0.9, and at level 21 it is 20 % 10 = 0. For a bonus clear the
// buttons are locked here until SetReward has opened the reward popup.
void PopupGameClearNew::Init(bool isbonus) {
  _isBonus = isbonus;
  if (_isBonus) SetButtonsActive(false);
  const float g = static_cast<float>((CurrentGid() - 1) % GAUGE_LEVELS);
  if (engine::Text* label = _txtBonus.Get()) label->text = GaugeText(g);
  if (engine::Slider* gauge = _sldParty.Get()) gauge->SetValue(g * 0.1f);
}

// Has to run before OnStart, which uses nStartLevel for the hard mark and the party step. The
// closed action starts as Close, and OnEventOK later turns it into Next.
void PopupGameClearNew::SetPopupLevelSuccess(int score, int level, int starCount) {
  AppEventManager::m_TempBox().stageClearedPopupClosedAction = AppEventManager::StageClearPopupClosedAction::Close;
  adCompletedStepReached = Step::None;
  UIManager::Instance().HideCoinCurrentMenuLayer();
  nStartLevel = level;
  for (const auto& text : TextLevel) {
    if (engine::Text* t = text.Get()) t->text = "Level " + std::to_string(level);
  }
  if (engine::RectTransform* main = rectViewMain.Get()) {
    main->SetAnchoredPosition({0, LevelPartyGauge::Shown() ? -100.0f : 0.0f});
  }
  StartRoutine(GameClearScoreAnimation(score, false, 0));
  StartRoutine(waitGetStarEffect(STAR_INTERVAL, starCount));
}

void PopupGameClearNew::OnStart() {
  if (engine::CanvasScaler* scaler = PopupScaler()) {
    // Closing gives the canvas back what it had, whatever that was.
    canvasMatch_ = scaler->matchWidthOrHeight;
    matchSaved_ = true;
    scaler->matchWidthOrHeight = 0.5f;
  }
  if (MrecView()) AdNetworkManager::Instance().ShowMRect();
  PlacePartyGauge();
  // The packages need a verified network and an initialised store. The branches further down call
  // SetActive only to hide the package that does not fit the player, so they do not switch these
  // on again.
  const bool offline = IRVManager::Instance().CurrentNetStatus() != static_cast<int>(engine::Reachability::Status::NetVerified) ||
                       !IAPManager::Instance().IsStoreInitialized;
  if (offline) {
    if (ItemsShopCoinPackage* p = packageBehavior.Get()) p->GetEntity().SetActive(false);
    if (ItemsShopCoinPackage* p = starterPackageBehavior.Get()) p->GetEntity().SetActive(false);
  }
  Popup::OnStart();
  PlayerDataManager& player = PlayerDataManager::Instance();
  const auto shopType = PopupShopCoin::CoinShopType::StepSalePackage;
  const auto purchaseType = AppEventManager::PurchaseTypeOfPopup::StepSalePackage;
  if (player.PayCount != 0) {
    // Clamped so that the index can neither fall below the table nor reach the starter row: a
    // value past the last step package stays on that package.
    const int i = std::clamp(static_cast<int>(player.StepPackageIndex), 0, STARTER_ROW - 1);
    if (ItemsShopCoinPackage* p = packageBehavior.Get()) {
      p->SetData(shopCoinPackageData[static_cast<std::size_t>(i)], STEP_SALE_PRODUCT + i, shopType, purchaseType);
    }
    if (ItemsShopCoinPackage* p = starterPackageBehavior.Get()) p->GetEntity().SetActive(false);
  } else {
    if (ItemsShopCoinPackage* p = starterPackageBehavior.Get()) {
      p->SetData(shopCoinPackageData[STARTER_ROW], static_cast<int>(IAPManager::StoreProductType::StarterPack),
                 shopType, purchaseType);
    }
    if (ItemsShopCoinPackage* p = packageBehavior.Get()) p->GetEntity().SetActive(false);
  }
  if (engine::Entity* hard = _objHard.Get()) hard->SetActive(nStartLevel % GAUGE_LEVELS == 0);
}

// Shows the old step first and the change to the new one after the slide. The old step is copied
// to s, because the state already holds the new one when the tween ends, 0.7 seconds after it was
// set up (0.5 delay plus 0.2 slide). A falling step gets a different colour from a kept or rising
// one.
void PopupGameClearNew::PlacePartyGauge() {
  UserLocalPartyTime* state = LevelPartyGauge::State();
  if (!LevelPartyGauge::Shown() || state == nullptr) return;
  PartyTimeGauge* gauge = LevelPartyGauge::Place(GetEntity(), PartyTimeObjectDefaultY);
  if (gauge == nullptr) return;
  _partyGauge = gauge;
  const int s = state->AchievementGoalCount;
  gauge->Attack(s, "#17D200", false);
  const int next = LevelPartyGauge::NextStep(s, nStartLevel, PlayerDataManager::Instance().CurrentLevelNo);
  gauge->GetEntity().SetActive(true);
  const engine::Ref<PartyTimeGauge> ref(gauge);
  engine::tw::LocalMoveY(gauge->GetTransform(), PartyTimeObjectY, 0.2f).SetDelay(0.5f).OnComplete([ref, s, next] {
    if (PartyTimeGauge* g = ref.Get()) g->Attack(s, next, next < s ? "#C80000" : "#17D200");
  });
  // Saved before the slide: a popup closed at once still keeps the step this clear earned.
  state->SetAchievementGoalCount(next);
}

void PopupGameClearNew::OnUpdate() {
  if (engine::Input::KeyDown(engine::Key::Y)) StartRoutine(waitGetStarEffect(STAR_INTERVAL, 3));
}

// The label shows the share t of the target, and t grows with frame time, so the count takes about
// 1 / SCORE_RATE seconds at any frame rate: with a target of 5000, t = 0.5 shows 2500. A target of
// 0 skips the loop and goes straight to the final label.
engine::Routine PopupGameClearNew::GameClearScoreAnimation(int targetScore, bool /*isHardLevel*/, float delayTime) {
  if (delayTime > 0) co_await engine::Seconds{delayTime};
  int current = 0;
  float t = 0;
  GameClearLoopSound = SoundSFX::Play(SFXIndex::GameClearPopupScoreCountLoop, true);
  while (current < targetScore) {
    current = static_cast<int>(static_cast<float>(targetScore) * std::min(t, 1.0f));
    if (engine::Text* label = TextScore.Get()) label->text = Utils::GetCurrencyNumberString(current);
    t += engine::Time::Delta() * SCORE_RATE;
    if (current < targetScore) co_await engine::NextFrame{};
  }
  if (engine::Text* label = TextScore.Get()) label->text = Utils::GetCurrencyNumberString(targetScore);
  if (GameClearLoopSound.IsPlaying()) {
    StopLoopSound();
    SoundSFX::Play(SFXIndex::GameClearPopupScoreCountEnd);
  }
}

void PopupGameClearNew::HideStars() {
  for (const auto& slot : ObjsStar) {
    if (engine::Entity* s = slot.Get()) s->SetActive(false);
  }
}

// Plays the bursts one after another, then swaps them for the star images. The loops stop at the
// number of slots or at starCount, whichever is lower, so a count of 5 with three slots fills
// three. With 0 stars there are no bursts, but the idle step and SetReward still follow.
engine::Routine PopupGameClearNew::waitGetStarEffect(float delay, int starCount) {
  co_await engine::Seconds{delay};
  HideStars();
  for (const auto& e : objStarIdleEffect) {
    if (engine::Entity* glow = e.Get()) engine::Object::Destroy(glow);
  }
  objStarIdleEffect.clear();
  // Indexed like ObjsStar, so a missing slot leaves an empty Ref and the cleanup loop below can
  // use the same index. The max keeps a negative count from turning into a huge size.
  objGetStarEffect.assign(static_cast<std::size_t>(std::max(0, starCount)), {});
  for (int i = 0; i < static_cast<int>(ObjsStar.size()) && i < starCount; ++i) {
    engine::Entity* slot = ObjsStar[static_cast<std::size_t>(i)].Get();
    if (slot == nullptr) continue;
    slot->SetActive(true);
    if (auto* image = slot->GetComponent<engine::UiImage>()) image->SetEnabled(false);
    if (PrefabGetStarEffect) {
      engine::Entity& burst = PrefabGetStarEffect(&slot->GetTransform());
      burst.GetTransform().SetLocalPosition({0, 0, 0});
      objGetStarEffect[static_cast<std::size_t>(i)] = &burst;
    }
    // The star sounds have to be consecutive in SFXIndex, since star i plays GameClearPopupStar1 +
    // i.
    SoundSFX::Play(static_cast<SFXIndex>(static_cast<int>(SFXIndex::GameClearPopupStar1) + i), false,
                   STAR_SOUND_DELAY);
    co_await engine::Seconds{STAR_INTERVAL};
  }
  co_await engine::Seconds{STAR_BURST_HOLD};
  for (int i = 0; i < static_cast<int>(ObjsStar.size()) && i < starCount; ++i) {
    if (engine::Entity* burst = objGetStarEffect[static_cast<std::size_t>(i)].Get()) engine::Object::Destroy(burst);
    if (engine::Entity* slot = ObjsStar[static_cast<std::size_t>(i)].Get()) {
      if (auto* image = slot->GetComponent<engine::UiImage>()) image->SetEnabled(true);
    }
  }
  objGetStarEffect.clear();
  StartRoutine(waitIdleStarEffect(0.1f, starCount));
  StartRoutine(SetReward());
}

engine::Routine PopupGameClearNew::waitIdleStarEffect(float delay, int starCount) {
  co_await engine::Seconds{delay};
  CreateStarIdleEffect(starCount);
}

// Hides all slots before turning the earned ones on, so a star left from an earlier run does not
// stay lit. Without a glow builder the stars still show, just without the glow.
void PopupGameClearNew::CreateStarIdleEffect(int starCount) {
  HideStars();
  objStarIdleEffect.assign(static_cast<std::size_t>(std::max(0, starCount)), {});
  for (int i = 0; i < static_cast<int>(ObjsStar.size()) && i < starCount; ++i) {
    engine::Entity* slot = ObjsStar[static_cast<std::size_t>(i)].Get();
    if (slot == nullptr) continue;
    slot->SetActive(true);
    if (!PrefabStarIdleEffect) continue;
    engine::Entity& glow = PrefabStarIdleEffect(&slot->GetTransform());
    glow.GetTransform().SetLocalPosition({0, 0, 0});
    objStarIdleEffect[static_cast<std::size_t>(i)] = &glow;
  }
}

// A remainder of 0 is the end of a round, not its start: level 20 gives 20 % 10 = 0, which becomes
// 10, a full slider and "10/10", while level 21 gives 1 and 0.1.
engine::Routine PopupGameClearNew::SetReward() {
  const int x = CurrentGid() % GAUGE_LEVELS;
  const float label = x == 0 ? static_cast<float>(GAUGE_LEVELS) : static_cast<float>(x);
  const float target = label * 0.1f;
  const engine::Ref<PopupGameClearNew> self(this);
  if (engine::Slider* gauge = _sldParty.Get()) {
    const engine::Ref<engine::Slider> ref(gauge);
    engine::tw::Value(gauge->Value(), target, GAUGE_SLIDE,
                      [ref](float v) {
                        if (engine::Slider* s = ref.Get()) s->SetValue(v);
                      },
                      gauge)
        .OnComplete([self, label] {
          // The label and the box animation are reached through the Ref, because the popup may be
          // gone when the tween completes.
          PopupGameClearNew* popup = self.Get();
          if (popup == nullptr) return;
          if (engine::Text* text = popup->_txtBonus.Get()) text->text = GaugeText(label);
          if (engine::Animator* anim = popup->_anim.Get(); anim != nullptr && popup->_isBonus) anim->Play("Box");
        });
  }
  co_await engine::Seconds{BOX_WAIT};
  if (!_isBonus) co_return;
  PlayerDataManager::Instance().isBonusLevelClear = false;
  PopupManager::Instance().Open(PopupType::PopupBonusLevelClearReward, false, {}, {}, {}, false, false, false, true,
                                true, true);
  // Unlocked only after the reward popup has been opened, so these buttons cannot be used to leave
  // before the boxes come up.
  SetButtonsActive(true);
}

void PopupGameClearNew::SetButtonsActive(bool interactable) {
  for (const auto& b : _btnActive) {
    if (engine::Button* button = b.Get()) button->SetInteractable(interactable);
  }
}

// Clearing the handle lets the score routine, OnDisable and OnDestroy each call this without
// stopping the same sound twice.
void PopupGameClearNew::StopLoopSound() {
  if (GameClearLoopSound) GameClearLoopSound.Stop();
  GameClearLoopSound = {};
}

// The closed action is settled before the event goes out, and an Invite recorded earlier is kept.
// The canvas is shared with other popups, so its match value is given back here, if OnStart saved
// one.
void PopupGameClearNew::OnEventOK() {
  if (engine::CanvasScaler* scaler = PopupScaler(); scaler != nullptr && matchSaved_) {
    scaler->matchWidthOrHeight = canvasMatch_;
  }
  LevelPartyGauge::Release(_partyGauge);
  if (MrecView()) AdNetworkManager::Instance().HideMRect();
  Popup::OnEventOK();
  AppEventTempBox& box = AppEventManager::m_TempBox();
  if (box.stageClearedPopupClosedAction != AppEventManager::StageClearPopupClosedAction::Invite) {
    box.stageClearedPopupClosedAction = AppEventManager::StageClearPopupClosedAction::Next;
  }
  AppEventManager::Instance().SendAppEventPopupLevelCleared();
  UIManager::Instance().HideCoinCurrentMenuLayer();
  AdNetworkManager::Instance().ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Clear, false);
}

// Leaves the closed action as it stands, which is Close unless it changed after
// SetPopupLevelSuccess; with None no event is sent.
void PopupGameClearNew::OnEventClose() {
  if (engine::CanvasScaler* scaler = PopupScaler(); scaler != nullptr && matchSaved_) {
    scaler->matchWidthOrHeight = canvasMatch_;
  }
  LevelPartyGauge::Release(_partyGauge);
  if (MrecView()) AdNetworkManager::Instance().HideMRect();
  if (AppEventManager::m_TempBox().stageClearedPopupClosedAction !=
      AppEventManager::StageClearPopupClosedAction::None) {
    AppEventManager::Instance().SendAppEventPopupLevelCleared();
  }
  Popup::OnEventClose();
  UIManager::Instance().HideCoinCurrentMenuLayer();
  AdNetworkManager::Instance().ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy::Game_Clear, false);
}

// The flag is set before OnEventOK, so whatever the exit starts already finds it. It is also set
// when the popup is gone by the time the video ends, so a watched video still counts.
void PopupGameClearNew::OnPressNextByAD() {
  const engine::Ref<PopupGameClearNew> self(this);
  AdNetworkManager::Instance().ShowRewardAVIAd([self](bool rewarded) {
    if (!rewarded) return;
    GameMain::rewardMove3ByADStart = true;
    if (PopupGameClearNew* popup = self.Get()) popup->OnEventOK();
    AppEventManager& events = AppEventManager::Instance();
    const int coins = PlayerDataManager::Instance().Coin();
    events.SendAppEventAdCompleted(coins, coins, AppEventManager::AdRewardType::StartMove3, 3,
                                   AppEventManager::AdAccessedBy::Level_Result_Popup);
    events.SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Level_Result_Popup, 0);
  });
}

// The caller picks the record to update: the guest bonus funnel keeps its step apart, while the
// other three share adCompletedStepReached. The elapsed time counts from the moment stored in the
// temp box, which is only read here.
void PopupGameClearNew::SendFunnel(Step& field, int beforeLife, Step step, AppEventManager::AdRewardType type,
                                   int count, AppEventManager::AdAccessedBy by) {
  field = step;
  const int seconds = static_cast<int>(
      engine::DateTime::Now().SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
  AppEventManager::Instance().SendAppEventAdWatchingFunnel(step, seconds, beforeLife,
                                                           PlayerDataManager::Instance().Coin(), type, count, by);
}

void PopupGameClearNew::SendAppEventAdWatchingFunnel(int beforeLife, Step step) {
  SendFunnel(adCompletedStepReached, beforeLife, step, AppEventManager::AdRewardType::PlayWithItem, 1,
             AppEventManager::AdAccessedBy::Levelball_from_Lobby);
}

void PopupGameClearNew::SendAppEventAdWatchingFunnelForGuestBonus(int beforeLife, Step step) {
  SendFunnel(adCompletedStepReachedForGuestAds, beforeLife, step, AppEventManager::AdRewardType::GuestBonus, 3,
             AppEventManager::AdAccessedBy::Guest_GameStartPopup_RankingUI);
}

void PopupGameClearNew::SendAppEventAdWatchingFunnelForPreBooster(int beforeLife, Step step) {
  SendFunnel(adCompletedStepReached, beforeLife, step, AppEventManager::AdRewardType::PreBooster, 3,
             AppEventManager::AdAccessedBy::Levelball_from_Lobby);
}

void PopupGameClearNew::SendAppEventAdWatchingFunnelForStar(int beforeLife, Step step) {
  SendFunnel(adCompletedStepReached, beforeLife, step, AppEventManager::AdRewardType::Star, 3,
             AppEventManager::AdAccessedBy::Level_Result_Popup);
}

// The routines are stopped first, so none of them can light a star again after the cleanup. A
// stopped score routine does not reach its own end, so its loop sound has to be ended here.
void PopupGameClearNew::OnDisable() {
  StopAllRoutines();
  HideStars();
  StopLoopSound();
  Popup::OnDisable();
}

void PopupGameClearNew::OnDestroy() {
  StopLoopSound();
  Popup::OnDestroy();
}

}  // namespace game
