/*
 * Sells boosters during a level, for coins or for a rewarded video, through a store with a list of
 * packs and through a smaller popup with one pack of three. SetPopup binds constant offers to rows
 * or labels; a row with price 0 becomes a video offer, the others cost coins. A purchase goes
 * through the same steps in both popups: check the balance, take the coins, deliver the boosters,
 * then note the offer's iid for the level. Delivery is static and closes the popup, so anything
 * needed afterwards is copied first. Register must have run before the store fills its list, as it
 * supplies the row template.
 */
#include "economy/shop/PopupInGameItemStore.h"

#include <memory>

#include "board/model/MapData.h"
#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/server/ServerDataTable.h"
#include "engine/art/ArtCatalog.h"
#include "engine/scene/Templates.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/InGameUIOrientationVariable.h"
#include "pieces/common/SpawnStringEffect.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/CurrentLevelCache.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;
using F = PopupFrame;
using Earned = AppEventManager::ItemEarnedBy;

constexpr Color BROWN = F::MESSAGE_COLOUR;
constexpr Color WHITE{1, 1, 1, 1};
constexpr float ROW_WIDTH = 560;
constexpr float ROW_HEIGHT = 132;
constexpr float ROW_GAP = 8;
constexpr int MARKS = 2;
// The art of a booster kind's icon, by kind (the shuffle and the pre-boosters have their own).
constexpr const char* BOOSTER_ART[8] = {"reward_item_7",  "reward_item_8",  "reward_item_16", "reward_item_17",
                                        "reward_item_18", "reward_item_19", "reward_item_20", "reward_item_21"};
// In the order of an offer's mark, which counts from 1: mark 1 shows "BEST", mark 2 shows "HOT",
// and 0 shows neither.
constexpr const char* MARK_TEXT[MARKS] = {"BEST", "HOT"};

using Offer = PacketDataSpecItemData;

// Each entry gives iid, count, price in coins, discount rate and mark. {11, 3, 35, 16, 0} is three
// hammers for 35 coins with a "16% off" tag and no mark. The rate is just displayed and never
// applied: the price is charged as it stands. A price of 0 marks the video offer, which has to
// stay first because SetPopup binds index 0 to the authored row.
const std::vector<Offer> HAMMER_STORE{{7, 1, 0, 0, 2}, {7, 1, 12, 0, 2}, {11, 3, 35, 16, 0}, {12, 6, 70, 27, 1},
                                      {13, 10, 116, 30, 0}};
const std::vector<Offer> CANDY_PACK_STORE{{8, 1, 0, 0, 2}, {8, 1, 39, 0, 2}, {15, 3, 113, 16, 0}, {16, 6, 220, 27, 0},
                                          {17, 10, 360, 30, 1}};
const std::vector<Offer> H_BOMB_STORE{{25, 1, 0, 0, 0}, {25, 1, 19, 0, 0}, {26, 3, 55, 16, 0}, {27, 6, 108, 27, 0},
                                      {28, 10, 176, 30, 0}};
const std::vector<Offer> V_BOMB_STORE{{29, 1, 0, 0, 0}, {29, 1, 19, 0, 0}, {30, 3, 55, 16, 0}, {31, 6, 108, 27, 0},
                                      {32, 10, 176, 30, 0}};
const std::vector<Offer> NO_OFFERS;

// The single-pack popup's offers share their iid with the store's packs of three but have their
// own prices: iid 11 costs 20 coins here and 35 in the store.
const Offer X3_HAMMER{11, 3, 20, 16, 0};
const Offer X3_CANDY_PACK{15, 3, 69, 16, 0};
const Offer X3_H_BOMB{26, 3, 20, 16, 0};
const Offer X3_V_BOMB{30, 3, 20, 16, 0};

void SetLabel(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.Get()) t->text = std::move(value);
}

void Show(const engine::Ref<engine::Entity>& e, bool visible) {
  if (Entity* entity = e.Get()) entity->SetActive(visible);
}

// A missing object counts as not shown.
bool Shown(const engine::Ref<engine::Entity>& e) { return e.Get() != nullptr && e->IsActive(); }

std::string Localised(const std::string& key) { return LocalizingStringManager::Instance().GetLangValue(key); }

// The level of the loaded map, or the player's saved level when no map is loaded.
int CurrentLevel() { return MapData::main ? MapData::main->gid : PlayerDataManager::Instance().CurrentLevelNo; }

// Just the date, without the time, so two moments of one day give equal strings.
std::string TodayText() { return engine::DateTime::Now().Date().ToIsoString(); }

// "{0}" … "{2}" filled in order.
std::string Fill(std::string pattern, const std::vector<std::string>& values) {
  // Replaces the first occurrence of each mark and skips a mark the pattern lacks: "{0}%" with the
  // value 16 becomes "16%". The search starts from the front every time, so a value that itself
  // contains a later mark would be filled as well.
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    if (const auto at = pattern.find(mark); at != std::string::npos) pattern.replace(at, mark.size(), values[i]);
  }
  return pattern;
}

// Too few coins: the coin shop chain over the store, which stays open; nothing is bought.
bool LacksCoins(int price) {
  // A balance equal to the price is enough: 35 coins buy a pack for 35.
  if (PlayerDataManager::Instance().Coin() >= price) return false;
  AppEventTempBox& box = AppEventManager::m_TempBox();
  // Set before the shop opens, so that what happens there is put down to the in-game item purchase
  // that led to it.
  box.coinCategory = AppEventManager::CoinCategory::InGameItem;
  box.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
  PopupManager::Instance().OpenPopupShopCoin();
  return true;
}

// Takes the coins of a booster purchase with its coin-consumed event; false when they could not
// be taken.
bool PayCoins(int price, const std::string& what, int iid) {
  // Callers check LacksCoins first, which keeps the reported balance from going below zero: 50
  // coins and a price of 35 report 50 before and 15 after.
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int before = player.Coin();
  AppEventManager::Instance().SendAppEventCoinConsumed(price, CurrentLevel(), before, before - price,
                                                       AppEventManager::CoinCategory::InGameItem, what, iid);
  return player.DecreaseCoin(price);
}

engine::Text& Caption(Entity& parent, const char* name, std::string text, int size, Color colour, Vec2 anchor,
                      Vec2 boxSize, Vec2 position) {
  Entity& box = F::Node(name, parent, anchor, boxSize, position);
  engine::Text& label = F::Label(box, "Text", std::move(text), size, true, colour);
  // Touches pass through the label to what lies beneath. The text shrinks to fit its box, from the
  // given size down to 12.
  label.raycastTarget = false;
  label.bestFit = true;
  label.minSize = 12;
  label.maxSize = size;
  return label;
}

Entity& Pic(Entity& parent, const char* name, std::string_view art, Vec2 anchor, Vec2 size, Vec2 position) {
  Entity& e = F::Node(name, parent, anchor, size, position);
  F::Picture(e, art).raycastTarget = false;
  return e;
}

// Makes one row with every possible part in it; SetItem later shows the parts an offer needs. It
// serves both as the list's authored row and as the template for the other rows, so a change here
// reaches them all.
Entity& BuildRow(engine::Transform* parent) {
  Entity& row = Entity::Create(PopupInGameItemStore::TEMPLATE_ROW, parent, true);
  F::Stretch(row);
  // Replaces the stretched layout with a fixed size anchored at the top centre, as the rows stand
  // below one another in a column.
  row.GetRectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  row.GetRectTransform()->SetSizeDelta({ROW_WIDTH, ROW_HEIGHT});
  F::Picture(row, "shop_row", true).raycastTarget = false;
  auto& item = row.AddComponent<ItemsInGameStore>();
  Entity& icons = F::Node("BoosterIcons", row, {0, 0.5f}, {110, 110}, {74, 0});
  // The icons are stored by booster kind, because SetItem uses the kind as the index. BOOSTER_ART
  // must keep that order.
  for (std::size_t k = 0; k < item.ObjsBoosterIcon.size(); ++k) {
    Entity& icon = Pic(icons, BOOSTER_ART[k], BOOSTER_ART[k], {0.5f, 0.5f}, {100, 100}, {0, 0});
    icon.SetActive(false);
    item.ObjsBoosterIcon[k] = &icon;
  }
  item.TextCount = &Caption(row, "TextCount", "x1", 44, BROWN, {0, 0.5f}, {130, 60}, {200, 0});
  Entity& tag = F::Node("SaleTag", row, {0, 0.5f}, {104, 104}, {310, 0});
  F::Picture(tag, "shop_badge_discount").raycastTarget = false;
  Entity& discount = F::Node("Discount", tag, {0.5f, 0.5f}, {84, 70}, {0, 0});
  item.TextDiscount = &F::Label(discount, "Text", "", 22, true, WHITE);
  item.TextDiscount->raycastTarget = false;
  item.SaleTag = &tag;
  for (int m = 0; m < MARKS; ++m) {
    const std::string bgName = "MarkBG_" + std::to_string(m + 1);
    Entity& bg = Pic(row, bgName.c_str(), m == 0 ? "item_store_mark_best" : "item_store_mark_hot", {0, 1}, {104, 44},
                     {58, -6});
    Entity& mark = F::Node("Mark_" + std::to_string(m + 1), bg, {0.5f, 0.5f}, {96, 36}, {0, 0});
    F::Label(mark, "Text", MARK_TEXT[m], 22, true, WHITE).raycastTarget = false;
    bg.SetActive(false);
    item.ObjsMarkBG.emplace_back(&bg);
    item.ObjsMark.emplace_back(&mark);
  }
  // Filled in by the button's construction. The checks below cover the case that it stays null,
  // and then the row simply has no price label.
  engine::Text* cost = nullptr;
  Entity& buy = F::Button("Button_Buy", row, "shop_button_buy", "0", {1, 0.5f}, {178, 84}, {-102, 0},
                          F::Bind(item, &ItemsInGameStore::OnPressBuyItem), &cost);
  if (cost != nullptr) {
    cost->fontSize = 34;
    // Moves the price's left edge in to leave room for the coin or video icon.
    if (engine::RectTransform* rt = cost->GetEntity().GetRectTransform()) rt->SetOffsetMin({60, rt->OffsetMin().y});
  }
  item.TextCost = cost;
  item._coinIcon = &Pic(buy, "CoinIcon", "coin_icon", {0, 0.5f}, {50, 50}, {40, 2});
  item._adIcon = &Pic(buy, "AdIcon", "game_start_ad_badge", {0, 0.5f}, {58, 50}, {42, 2});
  // Whether this icon is active later decides if a press plays a video or takes coins, so it
  // starts hidden.
  item._adIcon->SetActive(false);
  return row;
}

}  // namespace

// Returns a reference to a table that lives as long as the program. Kinds that are not sold here
// get the empty list, which callers must allow for.
const std::vector<PacketDataSpecItemData>& PopupInGameItemStore::Offers(BoosterType kind) {
  switch (kind) {
    case BoosterType::Hammer: return HAMMER_STORE;
    case BoosterType::CandyPack: return CANDY_PACK_STORE;
    case BoosterType::HBomb: return H_BOMB_STORE;
    case BoosterType::VBomb: return V_BOMB_STORE;
    default: return NO_OFFERS;
  }
}

int PopupInGameItemStore::Get1BoosterPrice(BoosterType kind) {
  const std::vector<PacketDataSpecItemData>& offers = Offers(kind);
  return offers.empty() ? 0 : offers.front().normal_price;
}

// These names are part of the text keys, of the saved key for the daily video item and of an
// analytics label. Changing one would break the link to texts and saved dates.
std::string PopupInGameItemStore::ShortName(BoosterType kind) {
  switch (kind) {
    case BoosterType::Hammer: return "Hammer";
    case BoosterType::CandyPack: return "CandyPack";
    case BoosterType::HBomb: return "HBomb";
    case BoosterType::VBomb: return "VBomb";
    default: return "";
  }
}

// CandyPack gives "POPUP_BOOSTER_STORE_CANDYPACK_TITLE". A kind without a short name gives an
// empty key, which SetPopup takes as a sign to leave the texts alone.
std::string PopupInGameItemStore::TitleKey(BoosterType kind) {
  const std::string name = ShortName(kind);
  if (name.empty()) return "";
  std::string upper;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "POPUP_BOOSTER_STORE_" + upper + "_TITLE";
}

// Cuts the five letters of "TITLE" off the title's key and adds "DESC", so "..._HAMMER_TITLE"
// becomes "..._HAMMER_DESC". It relies on TitleKey ending in exactly that word.
std::string PopupInGameItemStore::DescKey(BoosterType kind) {
  std::string key = TitleKey(kind);
  if (key.empty()) return "";
  return key.substr(0, key.size() - std::string_view("TITLE").size()) + "DESC";
}

// Compares today's date with the one OnPressBuyItemByRewardAVI saves for this kind. No saved date,
// or the date of any other day, means the item can be had.
bool PopupInGameItemStore::IsBuyableAdItem(BoosterType kind) {
  const std::string taken = PlayerStores::Current().Plain().GetText(KEY_AD_ITEM + ShortName(kind));
  return taken.empty() || taken != TodayText();
}

int PopupInGameItemStore::PurchaseEffect(BoosterType kind) {
  // The hammer has no case of its own: its effect is the starting value, and a kind not listed
  // below gets it too.
  SpawnStringEffectType effect = SpawnStringEffectType::SuccessBuyMagicHammer;
  switch (kind) {
    case BoosterType::CandyPack: effect = SpawnStringEffectType::SuccessBuyCandyPack; break;
    case BoosterType::HBomb: effect = SpawnStringEffectType::SuccessBuyBoosterHBomb; break;
    case BoosterType::VBomb: effect = SpawnStringEffectType::SuccessBuyBoosterVBomb; break;
    default: break;
  }
  return static_cast<int>(effect);
}

// Hands over the boosters and closes the given popup. It is static and works without a row or
// store, so a video that ends after the store has gone can still pay out. Callers that are part of
// the popup should copy what they need first, since the close may destroy them.
void PopupInGameItemStore::Deliver(BoosterType kind, int count, int earnedBy, PopupType popup) {
  const int effect = PurchaseEffect(kind);
  // With the level's interface present, the boosters fly in as an effect that carries the grant's
  // details; without it they are granted directly.
  if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
    ui->ThrowPurchasedBoosterItemEffect(static_cast<SpawnStringEffectType>(effect), kind, count, earnedBy, false);
  } else {
    InGameUIOrientationVariable::GrantPurchasedItem(effect, count, earnedBy, false);
  }
  PopupManager& popups = PopupManager::Instance();
  // Closes the popup only while it is the current one, so another popup on top is not closed by
  // mistake. Otherwise the coin display is hidden here, as no close will do it.
  if (popups.CurrentPopupType == popup && popups.CurrentPopup.Get() != nullptr) {
    popups.CurrentPopup->OnEventClose();
  } else {
    UIManager::Instance().HideCoinCurrentMenuLayer();
  }
}

void PopupInGameItemStore::SetPopup(BoosterType kind, bool isTutorial) {
  // In a tutorial the coin display is left as it is.
  if (!isTutorial) UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  const std::string title = TitleKey(kind);
  if (!title.empty()) {
    SetLabel(TextTitle, Localised(title));
    SetLabel(TextDesc, Localised(DescKey(kind)));
  }
  for (const engine::Ref<ItemsInGameStore>& row : listItems) {
    // The template row stays, as the scene has it; the copies go.
    if (ItemsInGameStore* r = row.Get(); r != nullptr && &r->GetEntity() != ObjBaseItem.Get()) {
      engine::Object::Destroy(&r->GetEntity());
    }
  }
  listItems.clear();
  Entity* base = ObjBaseItem.Get();
  // Without the authored row there is no parent to put the copies under, so the list stays empty.
  if (base == nullptr) return;
  const PlayerDataManager& player = PlayerDataManager::Instance();
  const ServerDataTable& server = ServerDataTable::Instance();
  // Video offers need all three: the server's switch is on, the player has reached the server's ad
  // level, and the player has never paid.
  const bool freeOffers =
      server.AD_REWARD_GAMESTARTBOOSTER_ONOFF != 0 && player.CurrentLevelNo >= server.AD_REWARD_LEVEL && !player.IsPayUser();
  const std::vector<PacketDataSpecItemData>& offers = Offers(kind);
  for (std::size_t k = 0; k < offers.size(); ++k) {
    // Leaves out the video offer when it is not allowed. The hammer list then has four rows
    // instead of five.
    if (offers[k].normal_price == 0 && !freeOffers) continue;
    Entity* row = base;
    // Index 0 uses the authored row itself; each later offer gets a new row under the same parent,
    // in table order.
    if (k != 0) {
      row = engine::Templates::Get().Build(TEMPLATE_ROW, base->GetTransform().Parent());
      if (row == nullptr) continue;
    }
    auto* item = row->GetComponent<ItemsInGameStore>();
    if (item == nullptr) continue;
    // The position is the index in the offer table, not in the visible list. With the video offer
    // left out, the first visible row still has position 1 and is reported as pack 2.
    item->SetItem(offers[k], kind, static_cast<int>(k));
    listItems.emplace_back(item);
    row->SetActive(true);
  }
  StartRoutine(ScrollToTop());
}

engine::Routine PopupInGameItemStore::ScrollToTop() {
  // The rows were only just made, so the layout gets some frames to settle before the position is
  // set; 1 is the top end.
  for (int i = 0; i < SCROLL_WAIT_FRAMES; ++i) co_await engine::NextFrame{};
  if (engine::ScrollRect* scroll = _scroll.Get()) scroll->SetVerticalNormalizedPosition(1);
}

void PopupInGameItemStore::OnEventClose() {
  Popup::OnEventClose();
  // The base close may destroy the popup, so what follows it uses the manager and no member.
  UIManager::Instance().HideCoinCurrentMenuLayer();
}

// Binds a row to an offer. The same row can be bound again, so icons and marks from the previous
// offer are hidden before the new ones are shown.
void ItemsInGameStore::SetItem(const PacketDataSpecItemData& offer, BoosterType kind, int position) {
  itemData = offer;
  hasItem = true;
  boosterType = kind;
  buyingItemListIndex = position;
  itemPrice = offer.normal_price;
  itemCount = offer.normal_cnt;
  for (const engine::Ref<engine::Entity>& icon : ObjsBoosterIcon) Show(icon, false);
  const auto slot = static_cast<std::size_t>(kind);
  // A kind beyond the icon list shows no icon instead of reading past the end.
  if (slot < ObjsBoosterIcon.size()) Show(ObjsBoosterIcon[slot], true);
  // Price 0 is what makes a row a video offer. The icon shown for it is also what OnPressBuyItem
  // tests, so the two icons must be switched together.
  const bool free = offer.normal_price == 0;
  Show(_coinIcon, !free);
  Show(_adIcon, free);
  for (const engine::Ref<engine::Entity>& mark : ObjsMark) Show(mark, false);
  for (const engine::Ref<engine::Entity>& bg : ObjsMarkBG) Show(bg, false);
  if (offer.mark > 0) {
    // Marks count from 1 and the lists from 0: mark 2 shows entry 1, "HOT". A mark past the end of
    // the lists shows nothing.
    const auto m = static_cast<std::size_t>(offer.mark - 1);
    if (m < ObjsMark.size()) Show(ObjsMark[m], true);
    if (m < ObjsMarkBG.size()) Show(ObjsMarkBG[m], true);
  }
  engine::Entity* discountParent = nullptr;
  // The label's parent is switched as well, since an active label under an inactive parent would
  // stay invisible.
  if (engine::Text* discount = TextDiscount.Get()) discountParent = discount->GetEntity().Parent();
  if (offer.sale_rate <= 0) {
    Show(SaleTag, false);
    if (engine::Text* discount = TextDiscount.Get()) discount->GetEntity().SetActive(false);
    if (discountParent != nullptr) discountParent->SetActive(false);
  } else {
    if (engine::Text* discount = TextDiscount.Get()) {
      discount->GetEntity().SetActive(true);
      discount->text = Fill("{0}%\noff", {std::to_string(offer.sale_rate)});
    }
    if (discountParent != nullptr) discountParent->SetActive(true);
    // The tag is the discount's frame: it shows with it.
    Show(SaleTag, true);
  }
  SetLabel(TextCount, "x" + std::to_string(offer.normal_cnt));
  SetLabel(TextCost, std::to_string(offer.normal_price));
}

// Takes one of two ways: a video for a row showing the video icon, coins for the rest. A row not
// yet bound to an offer ignores the press.
void ItemsInGameStore::OnPressBuyItem() {
  if (!hasItem) return;
  if (Shown(_adIcon)) {
    const engine::Ref<ItemsInGameStore> self(this);
    const BoosterType kind = boosterType;
    const PacketDataSpecItemData offer = itemData;
    // The row may be destroyed while the video plays, so the callback holds a Ref for the usual
    // way and copies of the kind and offer for the case that the row is gone.
    AdNetworkManager::Instance().ShowRewardAVIAd([self, kind, offer](bool rewarded) {
      if (ItemsInGameStore* row = self.Get()) {
        row->OnRewardedAd(rewarded);
        return;
      }
      // The store went while the video played: the booster is still earned.
      if (!rewarded) return;
      PopupInGameItemStore::Deliver(kind, offer.normal_cnt, static_cast<int>(Earned::AD_Watching_Reward),
                                    PopupType::PopupInGameItemStore);
      CurrentLevelCache::CoinItemStack.push_back(offer.iid);
    });
    return;
  }
  const int price = itemData.normal_price;
  const int count = itemData.normal_cnt;
  if (LacksCoins(price)) return;
  const std::string what = Fill("{0} Pack {1} : {2} Items", {AppEventCommonParameters::GetBoosterName(static_cast<int>(boosterType)),
                                                             std::to_string(buyingItemListIndex + 1), std::to_string(count)});
  // Copied before Deliver, because the close in there may destroy this row and its data.
  const int iid = itemData.iid;
  if (!PayCoins(price, what, iid)) return;
  PopupInGameItemStore::Deliver(boosterType, count, static_cast<int>(Earned::Purchased_with_Coins),
                                PopupType::PopupInGameItemStore);
  CurrentLevelCache::CoinItemStack.push_back(iid);
}

// Grants nothing when the video was not watched to its reward. The kind and iid are copied first,
// as they are still needed after Deliver may have destroyed the row.
void ItemsInGameStore::OnRewardedAd(bool rewarded) {
  if (!rewarded) return;
  const BoosterType kind = boosterType;
  const int iid = itemData.iid;
  PopupInGameItemStore::Deliver(kind, itemData.normal_cnt, static_cast<int>(Earned::AD_Watching_Reward),
                                PopupType::PopupInGameItemStore);
  CurrentLevelCache::CoinItemStack.push_back(iid);
  AppEventManager::Instance().SendAppEventAdCompleteSimple(
      Fill("Ingame {0} Booster Popup", {PopupInGameItemStore::ShortName(kind)}));
}

void ItemsInGameStore::OnPressBuyItemByRewardAVI() {
  if (!hasItem) return;
  const engine::Ref<ItemsInGameStore> self(this);
  const BoosterType kind = boosterType;
  const int count = itemData.normal_cnt;
  // The callback works from copies of the kind and count, so it does not need the row to exist any
  // more. Saving today's date after the delivery is what makes IsBuyableAdItem refuse this kind
  // until the date changes.
  AdNetworkManager::Instance().ShowRewardAVIAd([self, kind, count](bool rewarded) {
    if (!rewarded) return;
    PopupInGameItemStore::Deliver(kind, count, static_cast<int>(Earned::AD_Watching_Reward),
                                  PopupType::PopupInGameItemStore);
    PlayerStores::Current().Plain().SetText(PopupInGameItemStore::KEY_AD_ITEM + PopupInGameItemStore::ShortName(kind),
                                            TodayText());
    (void)self;
  });
}

// Gives a null offer and picture -1 for a kind without a pack of three. The picture numbers 0 to 3
// match the "booster_x3_" sprites that Build loads, so the two must be changed together. Callers
// that do not need the picture may pass null.
const PacketDataSpecItemData* PopupBoosterx3::Offer(BoosterType kind, int* picture) {
  const PacketDataSpecItemData* offer = nullptr;
  int index = -1;
  switch (kind) {
    case BoosterType::Hammer: offer = &X3_HAMMER, index = 0; break;
    case BoosterType::CandyPack: offer = &X3_CANDY_PACK, index = 1; break;
    case BoosterType::HBomb: offer = &X3_H_BOMB, index = 2; break;
    case BoosterType::VBomb: offer = &X3_V_BOMB, index = 3; break;
    default: break;
  }
  if (picture != nullptr) *picture = index;
  return offer;
}

void PopupBoosterx3::SetPopup(BoosterType kind, bool isTutorial) {
  if (!isTutorial) UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  _boosterType = kind;
  int picture = -1;
  const PacketDataSpecItemData* offer = Offer(kind, &picture);
  if (offer == nullptr) return;
  SetLabel(TextTitle, Localised(PopupInGameItemStore::TitleKey(kind)));
  SetLabel(TextDesc, Localised(PopupInGameItemStore::DescKey(kind)));
  _itemData = *offer;
  _itemPrice = offer->normal_price;
  // A non-null offer comes with a picture from 0 to 3, so the cast never sees -1.
  if (engine::UiImage* bg = _bgItem.Get()) bg->sprite = _itemSprite[static_cast<std::size_t>(picture)];
  SetLabel(_cnt, "x" + std::to_string(offer->normal_cnt));
  SetLabel(_price, std::to_string(offer->normal_price));
}

void PopupBoosterx3::OnClickBuyItem() {
  // For a kind without an offer, SetPopup returned before filling _itemData, so there is nothing
  // to sell.
  if (Offer(_boosterType) == nullptr) return;
  const int price = _itemData.normal_price;
  const int count = _itemData.normal_cnt;
  if (LacksCoins(price)) return;
  const std::string what = Fill("{0} Pack : {1} Items", {AppEventCommonParameters::GetBoosterName(static_cast<int>(_boosterType)),
                                                         std::to_string(count)});
  // Kept in a local because Deliver closes this popup, which may destroy it.
  const int iid = _itemData.iid;
  if (!PayCoins(price, what, iid)) return;
  PopupInGameItemStore::Deliver(_boosterType, count, static_cast<int>(Earned::Purchased_with_Coins),
                                PopupType::PopupBoosterx3);
  CurrentLevelCache::CoinItemStack.push_back(iid);
}

void PopupBoosterx3::OnEventClose() {
  // Done before the base close, which may destroy the popup.
  UIManager::Instance().HideCoinCurrentMenuLayer();
  Popup::OnEventClose();
}

engine::Entity& PopupInGameItemStore::Build(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupInGameItemStore, parent);
  auto& store = root.AddComponent<PopupInGameItemStore>();
  Entity& frame = F::Panel(root, {640, 980});
  store.TextTitle = &F::Ribbon(frame, "Boosters");
  store.TextDesc = &Caption(frame, "TextDesc", "", 30, BROWN, {0.5f, 1}, {540, 70}, {0, -118});
  Entity& view = F::Fill("Scroll", frame, {36, 46}, {-36, -164});
  auto& hit = view.AddComponent<engine::UiImage>();
  // Fully transparent: it gives the scroll area a surface for touches without being seen.
  hit.color = {1, 1, 1, 0};
  view.AddComponent<engine::RectMask>();
  // Each row takes its height plus the gap, 132 + 8 = 140, and 18 more are for the space at the
  // top. Five rows therefore need 5 * 140 + 18 = 718. The 18 has to match the column's top
  // padding.
  const float height = PopupInGameItemStore::OFFERS * (ROW_HEIGHT + ROW_GAP) + 18;
  Entity& content = F::Node("Content", view, {0.5f, 1}, {ROW_WIDTH, height}, {0, 0});
  // With the pivot at the top, the content hangs down from the upper edge of the view.
  content.GetRectTransform()->SetPivot({0.5f, 1});
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  column.spacing = ROW_GAP;
  // Room for the first row's badge above it.
  column.padding.top = 18;
  column.childAlignment = engine::TextAnchor::UpperCenter;
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.content = content.GetRectTransform();
  scroll.horizontal = false;
  store._scroll = &scroll;
  // Hidden as authored: it shows only when it is bound to the free offer.
  Entity& base = BuildRow(&content.GetTransform());
  base.SetActive(false);
  store.ObjBaseItem = &base;
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(store, &Popup::OnEventClose));
  store.CloseTweeningButtons = {&close};
  return root;
}

// Builds the single-pack popup with placeholder texts; SetPopup fills in title, description,
// picture, count and price for the chosen kind.
engine::Entity& PopupBoosterx3::Build(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupBoosterx3, parent);
  auto& popup = root.AddComponent<PopupBoosterx3>();
  for (std::size_t i = 0; i < popup._itemSprite.size(); ++i) {
    popup._itemSprite[i] = engine::ArtCatalog::Get().Sprite("booster_x3_" + std::to_string(i));
  }
  Entity& frame = F::Panel(root, {600, 760});
  popup.TextTitle = &F::Ribbon(frame, "Boosters");
  popup.TextDesc = &Caption(frame, "TextDesc", "", 30, BROWN, {0.5f, 1}, {520, 70}, {0, -118});
  Entity& picture = F::Node("BgItem", frame, {0.5f, 1}, {300, 260}, {0, -310});
  auto& image = picture.AddComponent<engine::UiImage>();
  image.raycastTarget = false;
  image.preserveAspect = true;
  popup._bgItem = &image;
  popup._cnt = &Caption(frame, "TextCount", "x3", 48, BROWN, {0.5f, 1}, {200, 64}, {0, -480});
  Entity& tag = F::Node("SaleTag", frame, {1, 1}, {130, 130}, {-110, -190});
  F::Picture(tag, "shop_badge_discount").raycastTarget = false;
  // Fixed text, unlike the store's tags: it agrees with the rate of 16 that all four packs of
  // three have, and must be changed along with them.
  Caption(tag, "Discount", "16%\noff", 26, WHITE, {0.5f, 0.5f}, {100, 80}, {0, 0});
  engine::Text* price = nullptr;
  F::Button("Button_Buy", frame, "shop_button_buy", "0", {0.5f, 0}, {260, 100}, {0, 100},
            F::Bind(popup, &PopupBoosterx3::OnClickBuyItem), &price);
  if (price != nullptr) {
    price->fontSize = 38;
    if (engine::RectTransform* rt = price->GetEntity().GetRectTransform()) rt->SetOffsetMin({70, rt->OffsetMin().y});
    // The coin icon goes on the button itself, which is reached as the parent of its price label.
    Entity* button = price->GetEntity().Parent();
    if (button != nullptr) Pic(*button, "CoinIcon", "coin_icon", {0, 0.5f}, {56, 56}, {48, 2});
  }
  popup._price = price;
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.CloseTweeningButtons = {&close};
  return root;
}

// Adds each template only when none is there yet, so repeated calls do no harm and a template set
// earlier is kept. The row template must be in place before SetPopup builds any row after the
// first.
void PopupInGameItemStore::Register() {
  if (!engine::Templates::Get().Has(TEMPLATE_ROW)) engine::Templates::Get().Add(TEMPLATE_ROW, BuildRow);
  if (!PopupTemplates::HasKindTemplate(PopupType::PopupInGameItemStore)) {
    PopupTemplates::SetKindTemplate(PopupType::PopupInGameItemStore, Build);
  }
  if (!PopupTemplates::HasKindTemplate(PopupType::PopupBoosterx3)) {
    PopupTemplates::SetKindTemplate(PopupType::PopupBoosterx3, PopupBoosterx3::Build);
  }
}

}  // namespace game
