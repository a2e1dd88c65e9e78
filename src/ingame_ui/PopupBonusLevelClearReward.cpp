/*
 * Runs the reward boxes: a press is charged by the number of boxes left and the player's price
 * type, the box is marked as opened, and a routine then draws, grants and shows its reward.
 * OnStart settles the price type and the total weight that the later steps rely on. Both press
 * handlers lead to StartOpening, and openAnimationBox ends by bringing back the remaining prices
 * and the close button. They share remainRewardBoxCount, isAnimate and the TextPriceCoin slots,
 * where an empty slot means an opened box.
 */
#include "ingame_ui/PopupBonusLevelClearReward.h"

#include <charconv>
#include <string>

#include "board/model/MapData.h"
#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "engine/time/Random.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "play/SFXIndex.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/FireBaseEvents.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

// An opened box takes this name. It is not a number, so the index parse in OpenRewardBox rejects a
// second press on the same box.
constexpr const char* OPENED_NAME = "blank";
constexpr engine::Vec2 AD_ICON_SIZE{109, 75.5f};
constexpr engine::Vec2 AD_LABEL_OFFSET{75, 2};
constexpr engine::Vec2 AD_BUTTON_SIZE{226, 76};

engine::Entity* PriceButton(const engine::Ref<engine::Text>& price) {
  engine::Text* t = price.Get();
  return t != nullptr ? t->GetEntity().Parent() : nullptr;
}

void Show(const engine::Ref<engine::Entity>& obj, bool shown) {
  if (engine::Entity* e = obj.Get()) e->SetActive(shown);
}

int Level() { return MapData::main ? MapData::main->gid : 0; }

}  // namespace

// The row order fixes which dice values belong to which reward, as RowOf adds the weights from the
// top: coins take 0 to 431, the four boosters 432 to 519 and the three pre-boosters 520 to 999.
// OnStart sums the weights again, so the draw follows a changed table.
std::vector<RewardBoxProbData> PopupBonusLevelClearReward::ProbTable() {
  using I = ServerItemIndex;
  auto row = [](I item, int value, int weight) { return RewardBoxProbData(static_cast<std::int32_t>(item), value, weight); };
  return {row(I::Coin, 2, 300),          row(I::Coin, 3, 100),
          row(I::Coin, 5, 30),           row(I::Coin, 10, 1),
          row(I::Coin, 20, 1),           row(I::BoosterHammer, 1, 45),
          row(I::BoosterVBomb, 1, 20),   row(I::BoosterHBomb, 1, 20),
          row(I::BoosterCandyPack, 1, 3), row(I::PreBoosterPlusMove, 1, 160),
          row(I::PreBoosterHBomb, 1, 160), row(I::PreBoosterSimpleBomb, 1, 160)};
}

// Takes the first row whose running sum exceeds dice. With the first weights 300, 100 and 30, a
// dice of 299 gives the first row, 300 the second (300 < 400) and 400 the third (400 < 430). The
// pointer leads into the caller's table and is valid only while that table is unchanged.
const RewardBoxProbData* PopupBonusLevelClearReward::RowOf(const std::vector<RewardBoxProbData>& table, int dice) {
  int sum = 0;
  for (const RewardBoxProbData& row : table) {
    sum += row.prob;
    if (dice < sum) return &row;
  }
  return nullptr;
}

void PopupBonusLevelClearReward::OnStart() {
  IsPriceTypeAD = PlayerDataManager::Instance().IsHighLevelNonPayingUser();
  Popup::OnStart();
  totalDiceValue = 0;
  for (const RewardBoxProbData& row : listProbTable) totalDiceValue += row.prob;
  const std::string adText = LocalizingStringManager::Instance().GetLangValue("BUTTON_AD_VIEW");
  for (const auto& price : TextPriceCoin) {
    engine::Text* label = price.Get();
    if (label == nullptr) continue;
    label->text = IsPriceTypeAD ? adText : std::to_string(PRICE_COIN_FOR_OPEN);
    engine::Entity* button = PriceButton(price);
    if (!IsPriceTypeAD || button == nullptr) continue;
    engine::Transform& bt = button->GetTransform();
    if (bt.ChildCount() > 0) {
      if (auto* icon = bt.GetChild(0)->GetEntity().GetComponent<engine::UiImage>();
          icon != nullptr && !iconPrice.empty()) {
        icon->sprite = iconPrice[0];
        icon->SetNativeSize();
        // The half scale also applies to the size set on the next line, which replaces the native
        // size: 109 by 75.5 shows as 54.5 by 37.75.
        icon->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        if (engine::RectTransform* r = icon->GetEntity().GetRectTransform()) r->SetSizeDelta(AD_ICON_SIZE);
      }
    }
    if (engine::RectTransform* r = label->GetEntity().GetRectTransform()) r->SetOffsetMin(AD_LABEL_OFFSET);
    if (engine::RectTransform* r = button->GetRectTransform()) r->SetSizeDelta(AD_BUTTON_SIZE);
  }
  // The first box is free, so no price shows yet. openAnimationBox switches on the prices and the
  // close button once a box has been opened.
  for (const auto& price : TextPriceCoin) ShowPriceButton(price, false);
  Show(ObjCloseButton, false);
  for (const auto& a : ObjRewardBoxOpenAnimation) Show(a, false);
  for (const auto& e : EnhancedEffect) Show(e, false);
  Show(buttonOpenAll, false);
}

void PopupBonusLevelClearReward::ShowPriceButton(const engine::Ref<engine::Text>& price, bool shown) {
  if (engine::Entity* button = PriceButton(price)) button->SetActive(shown);
}

void PopupBonusLevelClearReward::SetBackKey(bool enabled) { DisableBackKey = !enabled; }

// A full set of boxes means the free opening. Later presses need a finished video or a coin
// payment before OpenRewardBox runs, and presses during an opening are dropped.
void PopupBonusLevelClearReward::OnOpenRewardBox(engine::Entity* pressedObj) {
  if (isAnimate) return;
  SetBackKey(false);
  if (remainRewardBoxCount == BOXES) {
    OpenRewardBox(pressedObj, false);
    return;
  }
  if (IsPriceTypeAD) {
    // The result arrives in a callback, so the popup and the box are held as Refs and looked up
    // again there. If the popup is gone or the video earned no reward, no box opens and no event
    // is sent.
    const engine::Ref<PopupBonusLevelClearReward> self(this);
    const engine::Ref<engine::Entity> box(pressedObj);
    AdNetworkManager::Instance().ShowRewardAVIAd([self, box](bool rewarded) {
      PopupBonusLevelClearReward* popup = self.Get();
      if (!rewarded || popup == nullptr) return;
      popup->OpenRewardBox(box.Get(), false);
      AppEventManager::Instance().SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::RewardBox, 0);
    });
    return;
  }
  PlayerDataManager& player = PlayerDataManager::Instance();
  // Read before the payment, because the analytics event takes the balance from both sides of it.
  // With 3 coins the price check passes; with 2 the shop opens and the box stays shut.
  const int before = player.Coin();
  if (before < PRICE_COIN_FOR_OPEN || !player.DecreaseCoin(PRICE_COIN_FOR_OPEN)) {
    PopupManager::Instance().OpenPopupShopCoin();
    return;
  }
  if (MapData::main) {
    AppEventManager::Instance().SendAppEventCoinConsumed(PRICE_COIN_FOR_OPEN, Level(), before, player.Coin(),
                                                         AppEventManager::CoinCategory::BonusBox, "", 0);
    FireBaseEvents::Instance().FireBase_Coin_Consumed_BonusBox(PRICE_COIN_FOR_OPEN, "Bonus Box Open", "Bonus Box");
  }
  OpenRewardBox(pressedObj, true);
}

// Takes the box index from the entity's name, which must be a whole number from 0 to 2. "1" opens
// box 1, while "1x" and "3" return before the count or a button changes.
void PopupBonusLevelClearReward::OpenRewardBox(engine::Entity* pressedObj, bool openedByCoin) {
  const int coins = PlayerDataManager::Instance().Coin();
  if (pressedObj == nullptr) return;
  const std::string& name = pressedObj->Name();
  int k = -1;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), k);
  if (ec != std::errc{} || end != name.data() + name.size() || k < 0 || k >= BOXES) return;
  const auto i = static_cast<std::size_t>(k);
  ShowPriceButton(TextPriceCoin[i], false);
  pressedObj->SetName(OPENED_NAME);
  pressedObj->SetActive(false);
  Show(ObjRewardBoxOpenAnimation[i], true);
  // The count is still full only for the first box, so this test has to stay above the decrement.
  if (remainRewardBoxCount == BOXES) UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  --remainRewardBoxCount;
  // The empty slot marks the box as opened: OnOpenAll skips it and openAnimationBox does not bring
  // its price back.
  TextPriceCoin[i] = {};
  StartOpening(k, coins, openedByCoin, false);
}

void PopupBonusLevelClearReward::OnOpenAll() {
  if (isAnimate) return;
  SetBackKey(false);
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int coins = player.Coin();
  bool byCoin = false;
  if (remainRewardBoxCount == 2) {
    if (coins < PRICE_COIN_FOR_OPEN_ALL || !player.DecreaseCoin(PRICE_COIN_FOR_OPEN_ALL)) {
      PopupManager::Instance().OpenPopupShopCoin();
      return;
    }
    Show(buttonOpenAll, false);
    byCoin = true;
  }
  int started = 0;
  for (std::size_t k = 0; k < BOXES; ++k) {
    if (TextPriceCoin[k].Get() == nullptr) continue;
    ShowPriceButton(TextPriceCoin[k], false);
    if (engine::Entity* box = ObjRewardBox[k].Get()) {
      box->SetName(OPENED_NAME);
      box->SetActive(false);
    }
    Show(ObjRewardBoxOpenAnimation[k], true);
    // Set before the routine starts, so that it sees no box left and keeps the open-all button
    // hidden.
    remainRewardBoxCount = 0;
    TextPriceCoin[k] = {};
    ++started;
    // The second routine started carries the last mark: with box 0 already open, box 1 gets false
    // and box 2 gets true.
    StartOpening(static_cast<int>(k), coins, byCoin, started == 2);
  }
}

void PopupBonusLevelClearReward::StartOpening(int k, int coins, bool openedByCoin, bool lastOfOpenAll) {
  StartRoutine(openAnimationBox(ObjRewardBoxOpenAnimation[static_cast<std::size_t>(k)], k, coins, openedByCoin,
                                lastOfOpenAll));
}

// The draw and the grant come before the first wait, the visuals after it. isAnimate drops further
// presses until the prices are back, OPEN_SECONDS plus AFTER_ITEM or 2.1 seconds later. The
// animation entity is held as a Ref because it can go away during the waits.
engine::Routine PopupBonusLevelClearReward::openAnimationBox(engine::Ref<engine::Entity> animation, int k, int coins,
                                                             bool openedByCoin, bool lastOfOpenAll) {
  isAnimate = true;
  engine::Random& rng = random != nullptr ? *random : engine::Random::Engine();
  const int dice = rng.Range(0, totalDiceValue);
  Show(buttonOpenAll, false);
  const RewardBoxProbData* drawn = RowOf(listProbTable, dice);
  if (drawn == nullptr) {
    isAnimate = false;
    co_return;
  }
  const RewardBoxProbData reward = *drawn;
  if (MapData::main && (!openAll || lastOfOpenAll)) {
    AppEventManager::Instance().SendAppEventRandomBoxResult(BOXES - remainRewardBoxCount, Level(), openedByCoin,
                                                            coins, reward.item_index, reward.value,
                                                            openAll && lastOfOpenAll);
  }
  // Granted and saved at the draw, so that a popup gone before the item shows (a quit, a scene
  // change) cannot lose a reward already paid for; the coin counter waits for the item.
  const auto item = static_cast<ServerItemIndex>(reward.item_index);
  // Remembers that the coin counter is held back, so that either the item's appearance or
  // OnDestroy lets it go on.
  if (item == ServerItemIndex::Coin) holdingCoins_ = true;
  PlayerDataManager::Instance().RewardServerItem(item, reward.value,
                                                 static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::BonusBox), -1,
                                                 item == ServerItemIndex::Coin);
  FireBaseEvents::Instance().FireBase_Coin_Earn_BonusBox(reward.value, "Bonus Box Reward", "Bonus Box");
  SoundSFX::Play(SFXIndex::SpecificLevelBonus);
  co_await engine::Seconds{OPEN_SECONDS};
  engine::Entity* anim = animation.Get();
  engine::Entity* parent = anim != nullptr ? anim->Parent() : nullptr;
  if (anim != nullptr && parent != nullptr && ObjBaseRewardItem) {
    engine::Entity& shown = ObjBaseRewardItem(&parent->GetTransform());
    shown.GetTransform().SetSiblingIndex(anim->GetTransform().SiblingIndex());
    shown.GetTransform().SetLocalPosition(anim->GetTransform().LocalPosition());
    shown.SetActive(true);
    engine::Transform& t = shown.GetTransform();
    if (t.ChildCount() > 0) {
      if (auto* image = t.GetChild(0)->GetEntity().GetComponent<engine::UiImage>()) {
        image->sprite = UIManager::Instance().GetServerRewardItemTypeSprite(item);
      }
    }
    if (t.ChildCount() > 2) {
      if (auto* text = t.GetChild(2)->GetEntity().GetComponent<engine::Text>()) {
        text->text = PlayerDataManager::GetRewardCountValue(item, reward.value);
      }
    }
    // The item's own scale is the end of the tween, so it is read before the start scale
    // overwrites it.
    const engine::Vec3 scale = t.LocalScale();
    t.SetLocalScale({ITEM_SCALE_FROM, ITEM_SCALE_FROM, ITEM_SCALE_FROM});
    engine::tw::Scale(t, scale, ITEM_SHRINK).SetEase(engine::Ease::OutBounce);
  }
  if (holdingCoins_) {
    holdingCoins_ = false;
    UIManager::holdOnUpdateCoin = false;
  }
  for (const auto& e : EnhancedEffect) Show(e, false);
  co_await engine::Seconds{AFTER_ITEM};
  // Prices return only for boxes whose slot is still filled. AFTER_ITEM is shorter than
  // ITEM_SHRINK, 0.4 against 0.6 seconds, so they appear while the item is still shrinking.
  for (std::size_t j = 0; j < BOXES; ++j) {
    if (static_cast<int>(j) == k || TextPriceCoin[j].Get() == nullptr) continue;
    Show(EnhancedEffect[j], true);
    ShowPriceButton(TextPriceCoin[j], true);
  }
  Show(buttonOpenAll, remainRewardBoxCount == 2 && !IsPriceTypeAD);
  isAnimate = false;
  // anim was read before the last wait, so the Ref is asked again before the pointer is used.
  if (anim != nullptr && animation.Get() != nullptr) anim->SetActive(false);
  Show(ObjCloseButton, true);
  SetBackKey(true);
}

void PopupBonusLevelClearReward::OnEventClose() {
  UIManager::Instance().SetCoinCurrencyMenuLayer(false);
  // A close during an opening is dropped; openAnimationBox hands back the close button and the
  // back key when it ends.
  if (isAnimate) return;
  Popup::OnEventClose();
}

void PopupBonusLevelClearReward::OnDestroy() {
  // Gone between the draw and the item: the coins were granted, so the counter may show them.
  if (holdingCoins_) UIManager::holdOnUpdateCoin = false;
  Popup::OnDestroy();
}

}  // namespace game
