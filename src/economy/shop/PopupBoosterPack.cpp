/*
 * Sells packs of a booster and coins, or of coins alone, through one popup class driven by the
 * PACKS table. Register gives each popup type a template that BuildPack fills from its row, and
 * each product a grant for purchases reported again later. In the popup, OnStart settles the
 * product fields, OnPressButtonBuy notes the pack and starts the purchase, and OnPurchaseSuccess
 * grants and closes. The popup and a late report both end in GrantPack, which gives the goods,
 * sends the events and saves. The note in the plain store tells a late report which pack was sold.
 */
#include "economy/shop/PopupBoosterPack.h"

#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/server/ServerDataTable.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/PopupInGameItemStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "play/SFXIndex.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/FireBaseEvents.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;
using F = PopupFrame;
using Step = AppEventManager::PurchaseReachedStep;
using Funnel = AppEventManager::PurchaseTypeOfPopup;
using CoinProduct = AppEventManager::CoinPurchasedProductType;
using Product = IAPManager::StoreProductType;
using Kind = BoosterPackType;

constexpr Color BROWN = F::MESSAGE_COLOUR;
constexpr Color STRUCK = Color::FromBytes(150, 110, 100);

constexpr int P(Product p) { return static_cast<int>(p); }

// The templates' packs: each booster pack holds its booster and coins; the seasonal ones coins
// only. The second candy pack takes every product field from its template.
const std::array<PopupBoosterPack::Contents, 9> PACKS{{
    {PopupType::PopupBoosterPackCandyPack, Kind::CandyPack, Funnel::BoosterPackBomb, CoinProduct::BoosterPackBomb,
     P(Product::BoosterPackBomb), ServerItemIndex::BoosterCandyPack, 5, 400, "Candy Pack Pack", "booster_pack_candy_pack"},
    {PopupType::PopupBoosterPackHammer, Kind::Hammer, Funnel::BoosterPackHammer, CoinProduct::BoosterPackHammer,
     P(Product::BoosterPackHammer), ServerItemIndex::BoosterHammer, 3, 150, "Hammer Pack", "booster_pack_hammer"},
    {PopupType::PopupBoosterPackHBomb, Kind::HBomb, Funnel::BoosterPackHBomb, CoinProduct::BoosterPackHBomb,
     P(Product::BoosterPackHBomb), ServerItemIndex::BoosterHBomb, 3, 200, "Row Bomb Pack", "booster_pack_h_bomb"},
    {PopupType::PopupBoosterPackVBomb, Kind::VBomb, Funnel::BoosterPackVBomb, CoinProduct::BoosterPackVBomb,
     P(Product::BoosterPackVBomb), ServerItemIndex::BoosterVBomb, 3, 200, "Column Bomb Pack", "booster_pack_v_bomb"},
    {PopupType::PopupBoosterChristmasPack1, Kind::ChristmasPack_1, Funnel::BoosterSeasonalEventPack1,
     CoinProduct::BoosterSeasonalEventPack1, P(Product::BoosterSeasonalEventPack1), ServerItemIndex::None, 0, 2000,
     "Christmas Pack", "shop_pack_christmas"},
    {PopupType::PopupBoosterChristmasPack2, Kind::ChristmasPack_2, Funnel::BoosterSeasonalEventPack2,
     CoinProduct::BoosterSeasonalEventPack2, P(Product::BoosterSeasonalEventPack2), ServerItemIndex::None, 0, 3500,
     "Christmas Pack", "shop_pack_christmas"},
    {PopupType::PopupBoosterValentinePack1, Kind::ValentinePack_1, Funnel::BoosterSeasonalEventPack1,
     CoinProduct::BoosterSeasonalEventPack1, P(Product::BoosterSeasonalEventPack1), ServerItemIndex::None, 0, 2000,
     "Valentine Pack", "shop_pack_valentine"},
    {PopupType::PopupBoosterValentinePack2, Kind::ValentinePack_2, Funnel::BoosterSeasonalEventPack2,
     CoinProduct::BoosterSeasonalEventPack2, P(Product::BoosterSeasonalEventPack2), ServerItemIndex::None, 0, 3500,
     "Valentine Pack", "shop_pack_valentine"},
    {PopupType::PopupBoosterPackCandyPack2, Kind::CandyPack2, Funnel::BoosterPackBomb2, CoinProduct::BoosterPackBomb2,
     P(Product::BoosterPackBomb), ServerItemIndex::BoosterCandyPack, 5, 400, "Candy Pack Pack",
     "booster_pack_candy_pack"},
}};

// The price text is in cents: "499" gives 4.99, and an empty one 0. Other text must begin with a
// number, as stof throws when it finds none.
float Dollars(int product) {
  const std::string& cents = IAPManager::PriceDollar(product);
  return cents.empty() ? 0.0f : std::stof(cents) / 100.0f;
}

// PurchaseFunnelStepElapsedTime is used as a moment, not as a duration; the fraction of a second
// is cut off.
int SecondsSinceStep() {
  return static_cast<int>(
      engine::DateTime::Now().SecondsSince(AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime));
}

// The id of the loaded map while in the game scene; -1 in other scenes or without a map.
int LevelForEvents() {
  return SceneControlManager::Instance().CurrentSceneType == SceneType::Game && MapData::main ? MapData::main->gid
                                                                                              : -1;
}

// One key per product, so a new sale of the same product replaces the note of the last one.
std::string PendingKey(int product) { return std::string(PopupBoosterPack::KEY_PENDING_PACK) + std::to_string(product); }

// The pack a redelivered purchase of `product` grants: the one its popup last sold, else the
// first pack of the product.
const PopupBoosterPack::Contents* PackOfProduct(int product) {
  // Some packs share a product, so its number alone does not tell which was sold. With
  // BoosterSeasonalEventPack1 and a note of ValentinePack_1, the Christmas row is met first and
  // kept as the fallback, then the Valentine row matches and is returned. Without a note, sold is
  // -1 and the Christmas row is the answer.
  const int sold = PlayerStores::Current().Plain().GetInt(PendingKey(product), -1);
  const PopupBoosterPack::Contents* first = nullptr;
  for (const PopupBoosterPack::Contents& pack : PACKS) {
    if (pack.storeProductType != product) continue;
    if (static_cast<int>(pack.kind) == sold) return &pack;
    if (first == nullptr) first = &pack;
  }
  return first;
}

// The label sits in a box of its own, so its parent, the box, is what a caller switches off to
// hide it. Best fit shrinks a long text from the wanted size down to 12.
engine::Text& Caption(Entity& parent, const char* name, std::string text, int size, Color colour, Vec2 anchor,
                      Vec2 boxSize, Vec2 position) {
  Entity& box = F::Node(name, parent, anchor, boxSize, position);
  engine::Text& label = F::Label(box, "Text", std::move(text), size, true, colour);
  label.raycastTarget = false;
  label.bestFit = true;
  label.minSize = 12;
  label.maxSize = size;
  return label;
}

Entity& BuildPack(const PopupBoosterPack::Contents& spec, engine::Transform* parent) {
  Entity& root = F::Root(spec.popup, parent);
  auto& pack = root.AddComponent<PopupBoosterPack>();
  pack.boosterPackType = spec.kind;
  pack.priceDollar = Dollars(spec.storeProductType);
  pack.rewardBoosterCount = spec.rewardBoosterCount;
  pack.rewardCoinCount = spec.rewardCoinCount;
  // OnStart fills these four fields only for kinds up to ValentinePack_2, so the second candy pack
  // has to get them here.
  if (spec.kind == Kind::CandyPack2) {
    pack.purchasePopupType = spec.purchasePopupType;
    pack.coinPurchaseProductType = spec.coinPurchaseProductType;
    pack.storeProductType = spec.storeProductType;
    pack.rewardBoosterType = spec.rewardBoosterType;
  }
  Entity& frame = F::Panel(root, {620, 860});
  F::Ribbon(frame, spec.title);
  Entity& picture = F::Node("Picture", frame, {0.5f, 1}, {400, 350}, {0, -290});
  F::Picture(picture, spec.art).raycastTarget = false;
  Entity& rewards = F::Node("Rewards", frame, {0.5f, 1}, {540, 90}, {0, -520});
  const bool booster = spec.rewardBoosterType != ServerItemIndex::None;
  // A pack without a booster leaves ImageRewardIcon and TextBoosterCount empty; OnStart checks for
  // that.
  if (booster) {
    Entity& icon = F::Node("RewardIcon", rewards, {0.5f, 0.5f}, {80, 80}, {-170, 0});
    auto& image = icon.AddComponent<engine::UiImage>();
    image.raycastTarget = false;
    image.preserveAspect = true;
    pack.ImageRewardIcon = &image;
    pack.TextBoosterCount = &Caption(rewards, "TextBoosterCount", "", 40, BROWN, {0.5f, 0.5f}, {110, 60}, {-70, 0});
  }
  // Without a booster the coins move towards the middle of the row: the icon from 70 to -60, the
  // count from 185 to 55.
  Entity& coin = F::Node("CoinIcon", rewards, {0.5f, 0.5f}, {70, 70}, {booster ? 70.0f : -60.0f, 0});
  F::Picture(coin, "coin_icon").raycastTarget = false;
  pack.TextCoinCount = &Caption(rewards, "TextCoinCount", "", 40, BROWN, {0.5f, 0.5f}, {150, 60},
                                {booster ? 185.0f : 55.0f, 0});
  pack.TextOldPrice = &Caption(frame, "TextOldPrice", "", 26, STRUCK, {0.5f, 0}, {300, 34}, {0, 196});
  pack.TextOldPrice->GetEntity().Parent()->SetActive(false);
  engine::Text* price = nullptr;
  F::Button("Button_Buy", frame, "shop_button_buy", "", {0.5f, 0}, {280, 100}, {0, 110},
            F::Bind(pack, &PopupBoosterPack::OnPressButtonBuy), &price);
  pack.TextPrice = price;
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(pack, &Popup::OnEventClose));
  pack.CloseTweeningButtons = {&close};
  return root;
}

// Runs without a popup, so the coin balance is read here and no funnel confirmation is passed on.
// The note is removed after the grant, since PackOfProduct needs it to choose the pack.
void GrantRedelivered(int product) {
  const PopupBoosterPack::Contents* pack = PackOfProduct(product);
  if (pack == nullptr) return;
  PopupBoosterPack::GrantPack(*pack, PlayerDataManager::Instance().Coin(), Dollars(product), {});
  PlayerStores::Current().Plain().Remove(PendingKey(product));
}

}  // namespace

const std::array<PopupBoosterPack::Contents, 9>& PopupBoosterPack::AllPacks() { return PACKS; }

// Null tells the caller that this popup type sells no pack.
const PopupBoosterPack::Contents* PopupBoosterPack::ContentsOf(PopupType popup) {
  for (const Contents& pack : PACKS) {
    if (pack.popup == popup) return &pack;
  }
  return nullptr;
}

// Returns a reference and so must name a row: a kind missing from the table gets the first one,
// the candy pack.
const PopupBoosterPack::Contents& PopupBoosterPack::ContentsOf(BoosterPackType kind) {
  for (const Contents& pack : PACKS) {
    if (pack.kind == kind) return pack;
  }
  return PACKS.front();
}

// A booster without a pack of its own gives PopupNone, meaning there is nothing to open.
PopupType PopupBoosterPack::PopupOfBooster(BoosterType kind) {
  switch (kind) {
    case BoosterType::CandyPack: return PopupType::PopupBoosterPackCandyPack;
    case BoosterType::Hammer: return PopupType::PopupBoosterPackHammer;
    case BoosterType::HBomb: return PopupType::PopupBoosterPackHBomb;
    case BoosterType::VBomb: return PopupType::PopupBoosterPackVBomb;
    default: return PopupType::PopupNone;
  }
}

void PopupBoosterPack::OnStart() {
  // The popup knows its kind and the table gives the rest, overwriting whatever these fields held.
  // The comparison depends on the order of BoosterPackType: kinds past ValentinePack_2 keep the
  // values their template gave them.
  if (static_cast<int>(boosterPackType) <= static_cast<int>(Kind::ValentinePack_2)) {
    const Contents& pack = ContentsOf(boosterPackType);
    purchasePopupType = pack.purchasePopupType;
    coinPurchaseProductType = pack.coinPurchaseProductType;
    storeProductType = pack.storeProductType;
    rewardBoosterType = pack.rewardBoosterType;
  }
  AppEventManager::m_TempBox().coinCategory = AppEventManager::CoinCategory::Null;
  // The step that a close without a purchase reports, unless a cancelled purchase has moved it on.
  purchaseReachedStep = Step::PopupOpened;
  Popup::OnStart();
  // A selling popup holds the coin bar over itself while it is open.
  UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  if (engine::Text* price = TextPrice.Get()) {
    price->text = IAPManager::GetPrettyLocalizedPriceString(IAPManager::Instance().GetProductPrice(storeProductType));
  }
  if (engine::UiImage* icon = ImageRewardIcon.Get(); icon != nullptr && rewardBoosterType != ServerItemIndex::None) {
    icon->sprite = UIManager::Instance().GetServerRewardItemTypeSprite(rewardBoosterType);
  }
  if (engine::Text* count = TextBoosterCount.Get()) count->text = "x" + std::to_string(rewardBoosterCount);
  if (engine::Text* coins = TextCoinCount.Get()) coins->text = "x" + std::to_string(rewardCoinCount);
  AppEventManager::Instance().SendAppEventPurchaseFunnelPopupShown(purchasePopupType);
}

void PopupBoosterPack::OnPressButtonBuy() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  // Sent at each press before the store is asked, so attempts that do not start are counted too.
  AppEventManager::Instance().SendAppEventPurchaseFunnelButtonClicked(purchasePopupType, 0, priceDollar,
                                                                      SecondsSinceStep());
  // Which pack the product was sold as, for a purchase the store only reports after a restart.
  PlayerStores::Current().Plain().SetInt(PendingKey(storeProductType), static_cast<int>(boosterPackType));
  // The callbacks find the popup through a Ref, because the answer can come later, when the popup
  // may have ended.
  const engine::Ref<PopupBoosterPack> self(this);
  const bool started = IAPManager::Instance().BuyProduct(
      storeProductType,
      [self](const StorePurchase& p) {
        if (PopupBoosterPack* popup = self.Get()) popup->OnPurchaseSuccess(p);
      },
      [self](PurchaseFailureReason r) {
        if (PopupBoosterPack* popup = self.Get()) popup->OnPurchaseFailed(r);
      },
      *this);
  if (started) {
    UIManager::Instance().ShowLoading();
  } else {
    UIManager::Instance().HideLoading();
  }
}

// Gives a pack and does its books, with or without a popup. coinsBefore must be the balance read
// before this call, because the coins reported are the difference: 250 before and 400 after give
// 150. The order around PayCount matters: the events and confirmed run while it still has the old
// value, then it goes up and is saved after the pack's bought mark is set.
int PopupBoosterPack::GrantPack(const Contents& pack, int coinsBefore, float dollars,
                                const std::function<void(int coins)>& confirmed) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const auto earnedBy = static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::Package_Product);
  if (pack.rewardBoosterCount > 0) {
    player.RewardServerItem(pack.rewardBoosterType, pack.rewardBoosterCount, earnedBy, -1, false);
  }
  if (pack.rewardCoinCount > 0) player.RewardServerItem(ServerItemIndex::Coin, pack.rewardCoinCount, earnedBy, -1, false);
  AppEventManager::m_TempBox().coinProductType = pack.coinPurchaseProductType;
  const int coins = player.Coin() - coinsBefore;
  const int level = LevelForEvents();
  FireBaseEvents::Instance().FireBase_Coin_Earn_Purchase(coins, "Booster Pack", "InGame");
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEventCoinPurchased(level, coinsBefore, coins, 0, dollars);
  events.SendAppEventPurchased(level, coinsBefore, coins, 0, dollars);
  events.SendAppEventCoinEarned(level, coinsBefore, coins, player.Coin(),
                                AppEventManager::ItemEarnedBy::Purchased_with_Real_Money);
  // Tested before the count goes up, so the first purchase is the one that finds 0.
  if (player.PayCount == 0) events.SendAppEventFirstTimePurchase(level, coinsBefore, coins, 0, dollars, 0);
  // Empty for a redelivered purchase, which has no popup funnel to confirm.
  if (confirmed) confirmed(coins);
  player.PayCount += 1;
  AppEventManager::m_TempBox().IsPay = true;
  // Holds right after the first purchase, when 0 has become 1, and turns the doubled shop coins
  // on; the second purchase makes 2 and passes by.
  if (player.PayCount == 1) {
    player.EnabledDoubleShopCoin = true;
    UIManager::Instance().ShowDoubleShopCoinAlarm(true);
  }
  player.SetBuyBoosterPack(pack.kind);
  player.SavePayInfo();
  return coins;
}

void PopupBoosterPack::OnPurchaseSuccess(const StorePurchase& bought) {
  purchase = bought;
  UIManager::Instance().HideLoading();
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int coinsBefore = player.Coin();
  // A copy, as the table is constant. The popup's own fields are laid over the row, so the counts
  // it showed are the counts granted, even where they differ from the table.
  Contents pack = ContentsOf(boosterPackType);
  pack.purchasePopupType = purchasePopupType;
  pack.coinPurchaseProductType = coinPurchaseProductType;
  pack.storeProductType = storeProductType;
  pack.rewardBoosterType = rewardBoosterType;
  pack.rewardBoosterCount = rewardBoosterCount;
  pack.rewardCoinCount = rewardCoinCount;
  const Funnel funnel = purchasePopupType;
  const float dollars = priceDollar;
  GrantPack(pack, coinsBefore, priceDollar, [funnel, coinsBefore, dollars](int /*coins*/) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelConfirmed(funnel, coinsBefore, 0, dollars, SecondsSinceStep());
  });
  PlayerStores::Current().Plain().Remove(PendingKey(storeProductType));
  // Set before the close, since OnEventClose sends a conversion event of its own for any other
  // step.
  purchaseReachedStep = Step::Purchased;
  SendAppEventPurchaseFunnel(coinsBefore, Step::Purchased);
  // Last: the close opens the x3 store and may end this popup.
  OnEventClose();
}

void PopupBoosterPack::OnPurchaseFailed(PurchaseFailureReason reason) {
  UIManager::Instance().HideLoading();
  // A cancel is answered without a popup. It also moves the step on, so closing later reports
  // ClickedPurchaseButton instead of PopupOpened.
  if (reason == PurchaseFailureReason::UserCancelled) {
    AppEventManager::Instance().SendAppEventPurchaseFunnelCanceled(purchasePopupType, 0, priceDollar,
                                                                   SecondsSinceStep());
    purchaseReachedStep = Step::ClickedPurchaseButton;
  } else {
    PopupManager::Instance().Open(PopupType::PopupInAppPurchaseFailed);
  }
}

// Measures from the opening of the popup, unlike SecondsSinceStep, which measures from the time
// kept in the temp box.
void PopupBoosterPack::SendAppEventPurchaseFunnel(int beforeCoin, AppEventManager::PurchaseReachedStep step) {
  const int seconds = static_cast<int>(engine::DateTime::Now().SecondsSince(PopupOpenDateTime));
  AppEventManager::Instance().SendAppEventPurchaseFunnelConversionRate(purchasePopupType, step, beforeCoin, 0,
                                                                       priceDollar, seconds);
}

void PopupBoosterPack::OnEventClose() {
  // A close can be asked for twice, by the button and by a finished purchase; the second would
  // send the event and open the x3 store again.
  if (closed_) return;
  closed_ = true;
  // Taken first: the base close may end the popup.
  const Step reached = purchaseReachedStep;
  const Kind kind = boosterPackType;
  const ServerItemIndex reward = rewardBoosterType;
  const int coins = PlayerDataManager::Instance().Coin();
  if (reached != Step::Purchased) SendAppEventPurchaseFunnel(coins, reached);
  UIManager::Instance().SetCoinCurrencyMenuLayer(false);
  Popup::OnEventClose();
  // Relies on the single-booster kinds standing first in BoosterPackType: closing one of them,
  // bought or not, leads on to the x3 store, while later kinds end here.
  if (static_cast<int>(kind) > static_cast<int>(Kind::VBomb)) return;
  Popup* x3 = PopupManager::Instance().Open(PopupType::PopupBoosterx3, true, {}, {}, {}, false, false, false, false,
                                            false, true);
  if (auto* store = dynamic_cast<PopupBoosterx3*>(x3)) {
    store->SetPopup(ServerDataTable::GetBoosterTypeFromServerItemIndex(static_cast<std::int32_t>(reward)), false);
  }
}

void PopupBoosterPack::Register() {
  for (const Contents& pack : PACKS) {
    if (PopupTemplates::HasKindTemplate(pack.popup)) continue;
    // Points into the static table, so the template can still use it long after this loop.
    const Contents* spec = &pack;
    PopupTemplates::SetKindTemplate(pack.popup, [spec](engine::Transform* parent) -> Entity& {
      return BuildPack(*spec, parent);
    });
  }
  // The nine packs share six products, so grants are set per product and PackOfProduct finds the
  // row.
  for (const Product product : {Product::BoosterPackBomb, Product::BoosterPackHammer, Product::BoosterPackHBomb,
                                Product::BoosterPackVBomb, Product::BoosterSeasonalEventPack1,
                                Product::BoosterSeasonalEventPack2}) {
    const int index = static_cast<int>(product);
    IAPManager::SetRedeliveryGrant(index, [index](const StorePurchase&) { GrantRedelivered(index); });
  }
}

}  // namespace game
