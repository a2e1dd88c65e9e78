/*
 * Fills one to three reward slots and runs the claim and double-by-video buttons. SetSlot draws a
 * slot and also records its reward in recvedRewardItemData and RewardCount; the video callback
 * reads the first and the coin flight in OnStart the second. After a watched video the recorded
 * reward is granted, this popup closes and another of the same kind opens to show it. Closing
 * through OnEventClose ends the hold on coin updates that UIManager keeps in a static flag.
 */
#include "ui/framework/PopupRewardItems.h"

#include <algorithm>

#include "data/player/PlayerDataManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "play/SFXIndex.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIOverlayEffectManager.h"

namespace game {

namespace {

// The kinds whose amount the first form shows.
bool ShowsAmount(int itemIndex) {
  // An index that matches no listed kind falls to the default, so its amount stays hidden.
  switch (static_cast<ServerItemIndex>(itemIndex)) {
    case ServerItemIndex::Coin:
    case ServerItemIndex::BoosterHammer:
    case ServerItemIndex::BoosterCandyPack:
    case ServerItemIndex::BoosterHBomb:
    case ServerItemIndex::BoosterVBomb:
    case ServerItemIndex::PreBoosterPlusMove:
    case ServerItemIndex::PreBoosterHBomb:
    case ServerItemIndex::PreBoosterSimpleBomb: return true;
    default: return false;
  }
}

// A reference that is not set is skipped, so a template may leave out slots, buttons or the panel.
void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
  if (engine::Entity* entity = e.Get()) entity->SetActive(on);
}

}  // namespace

void PopupRewardItems::OnStart() {
  Popup::OnStart();
  SoundSFX::Play(SFXIndex::DailyBonusGet);
  UIOverlayEffectManager::Instance().ShowEffectRibbonFireworks();
  // Only slot 0 can start the coin flight; coins in slot 1 or 2 do not. The amount is the one
  // SetSlot stored, or the template's if no SetSlot has run yet.
  if (!RewardCount.empty() && rewardItemIndex[0] == ServerItemIndex::Coin) {
    UIManager::Instance().ShowGetCoinEffect(&GetTransform(), COIN_FLY_OFFSET, {}, RewardCount[0]);
  }
}

void PopupRewardItems::SetGrid(int count) {
  for (int i = 0; i < SLOTS; ++i) SetActive(items[static_cast<std::size_t>(i)], i < count);
  engine::Transform* grid = gridRoot.Get();
  if (grid == nullptr) return;
  float x = 0;
  // The offset is -100 * (count - 1), so each slot fewer moves the grid 100 to the right. A count
  // of 0 hides every slot and leaves the grid where it was.
  switch (count) {
    case 3: x = -200; break;
    case 2: x = -100; break;
    case 1: x = 0; break;
    default: return;
  }
  engine::Vec3 p = grid->LocalPosition();
  p.x = x;
  grid->SetLocalPosition(p);
}

// The slot must lie in 0 to SLOTS - 1, as the arrays are indexed without a check.
void PopupRewardItems::SetSlot(int slot, int item_index, int value, bool showMove, int moveCount) {
  const auto i = static_cast<std::size_t>(slot);
  const auto kind = static_cast<ServerItemIndex>(item_index);
  // Each call overwrites this, so after several slots it holds the last one filled.
  recvedRewardItemData = RewardItemData(item_index, value);
  rewardItemIndex[i] = kind;
  if (engine::UiImage* icon = ImageRewardItem[i].Get()) {
    icon->sprite = UIManager::Instance().GetServerRewardItemTypeSprite(kind);
  }
  if (engine::Text* amount = TextRewardValue[i].Get()) {
    // Switched on again because the form with buffTimeSec may have hidden this label.
    amount->GetEntity().SetActive(true);
    amount->text = PlayerDataManager::GetRewardCountValue(kind, value);
  }
  // The list only grows: filling slot 2 of an empty list gives three entries, the first two 0.
  if (RewardCount.size() <= i) RewardCount.resize(i + 1, 0);
  RewardCount[i] = value;
  if (engine::Text* move = TextMoveValue[i].Get()) {
    move->GetEntity().SetActive(showMove);
    if (showMove) move->text = "x " + std::to_string(moveCount);
  }
}

void PopupRewardItems::ShowButtons(bool enableRewardVideoAD) {
  SetActive(ObjButtonRewardVideoAD, enableRewardVideoAD);
  if (!enableRewardVideoAD) {
    SetActive(ObjButtonClaim, true);
    return;
  }
  // Hidden before the routine starts, so the video is the only offer of the two until CLAIM_DELAY
  // has passed.
  SetActive(ObjButtonClaim, false);
  StartRoutine(ShowClaimLater());
}

engine::Routine PopupRewardItems::ShowClaimLater() {
  co_await engine::Seconds{CLAIM_DELAY};
  SetActive(ObjButtonClaim, true);
}

void PopupRewardItems::ShowCSPanel(bool show) { SetActive(ObjUserCSRewardPanel, show); }

// The type of the third argument picks the form: SetData(1, 5, 0) comes here, while SetData(1, 5,
// false) takes the one with the video button. The two buttons are not touched here.
void PopupRewardItems::SetData(int item_index, int value, int /*buffTimeSec*/) {
  ShowCSPanel(false);
  SetGrid(1);
  // This form leaves the reward a video would double and the amounts as they were.
  const auto kind = static_cast<ServerItemIndex>(item_index);
  rewardItemIndex[0] = kind;
  if (engine::UiImage* icon = ImageRewardItem[0].Get()) {
    icon->sprite = UIManager::Instance().GetServerRewardItemTypeSprite(kind);
  }
  if (engine::Text* amount = TextRewardValue[0].Get()) {
    const bool shown = ShowsAmount(item_index);
    amount->GetEntity().SetActive(shown);
    if (shown) amount->text = "x " + std::to_string(value);
  }
  if (engine::Text* move = TextMoveValue[0].Get()) move->GetEntity().SetActive(false);
}

void PopupRewardItems::SetData(int item_index, int value, bool enalbeRewardVideoAD) {
  ShowCSPanel(false);
  SetGrid(1);
  SetSlot(0, item_index, value, false, 0);
  ShowButtons(enalbeRewardVideoAD);
}

void PopupRewardItems::SetData(bool /*isMove*/, int item_index, int value, int moveCount, bool enalbeRewardVideoAD) {
  ShowCSPanel(false);
  SetGrid(1);
  SetSlot(0, item_index, value, true, moveCount);
  ShowButtons(enalbeRewardVideoAD);
}

void PopupRewardItems::SetData(const std::vector<RewardItemData>& data) {
  ShowCSPanel(false);
  // A list of five shows its first three items; an empty list hides all slots and leaves the
  // recorded reward alone.
  const int count = std::min(SLOTS, static_cast<int>(data.size()));
  SetGrid(count);
  for (int i = 0; i < count; ++i) {
    const RewardItemData& d = data[static_cast<std::size_t>(i)];
    SetSlot(i, d.item_index, d.value, false, 0);
  }
}

void PopupRewardItems::SetDataUserCSReward(int item_index, int value, const std::string& csRewardMessage) {
  SetGrid(1);
  SetSlot(0, item_index, value, false, 0);
  // Only the video button is switched off; the claim button keeps the state it had.
  SetActive(ObjButtonRewardVideoAD, false);
  ShowCSPanel(true);
  if (engine::Text* message = TextUserCSRewardMessage.Get()) message->text = csRewardMessage;
}

void PopupRewardItems::OnPressClaim() { OnEventClose(); }

void PopupRewardItems::OnPressDoubleRewardForWatchAD() {
  // The ad's result can arrive after the popup is gone, so the callback holds a reference it can
  // test instead of a bare this.
  const engine::Ref<PopupRewardItems> self(this);
  AdNetworkManager::Instance().ShowRewardAVIAd([self](bool success) {
    PopupRewardItems* popup = self.Get();
    // A popup closed meanwhile has nothing left to double.
    if (!success || popup == nullptr) return;
    AppEventManager::Instance().SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::DailySpin, 0);
    // Copied before the close, because the second popup needs the reward once this one is no
    // longer to be used.
    const RewardItemData reward = popup->recvedRewardItemData;
    PlayerDataManager::Instance().RewardServerItem(
        static_cast<ServerItemIndex>(reward.item_index), reward.value,
        static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::Daily_Bonus_Double_Watch_AD), -1, false);
    // The qualified call skips this class's override, so holdOnUpdateCoin is left as it is here
    // and is cleared when the second popup closes.
    popup->Popup::OnEventClose();
    Popup* second = PopupManager::Instance().Open(PopupType::PopupRewardItems, false, {}, {}, {}, false, false, false,
                                                  true, false, true);
    // The list form is used because it does not call ShowButtons, so the doubled reward does not
    // offer another video through it.
    if (auto* again = dynamic_cast<PopupRewardItems*>(second)) again->SetData(std::vector<RewardItemData>{reward});
  });
}

void PopupRewardItems::OnEventClose() {
  Popup::OnEventClose();
  UIManager::holdOnUpdateCoin = false;
}

}  // namespace game
