/*
 * Builds the entity trees of the coin shops, the starter and season packs and the two coupon
 * popups, and stores their texts, buttons and pictures in the fields of the popup components.
 * Small helpers make the shared parts: Row, BuyButton and Gauge feed the row builders, which
 * ShopList stacks into one scrolling list. The shop popups and the lobby panel use the same
 * CouponBar and ShopList, so a change there shows in both. Register hands the builders to
 * PopupTemplates by popup kind, while BuildLobbyPanel is called directly with its parent. Rows are
 * appended to the shop's lists in index order, and the press handlers pass on those same indices.
 */
#include "economy/shop/ShopTemplates.h"

#include <string>

#include "economy/shop/CoinShopAdCoinItem.h"
#include "economy/shop/ItemsShopCoinPackage.h"
#include "economy/shop/ItemsShopEtcPackage.h"
#include "economy/shop/PopupCouponEffect.h"
#include "economy/shop/PopupPeriodEventPack.h"
#include "economy/shop/PopupStarterPack.h"
#include "economy/shop/WheelTemplates.h"
#include "engine/art/ArtCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupTemplates.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;
using F = PopupFrame;

constexpr Color BROWN = F::MESSAGE_COLOUR;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color GOLD = Color::FromBytes(255, 214, 79);
constexpr Color STRUCK = Color::FromBytes(150, 110, 100);
// These sizes set both the first placement in ShopList and, through each row's own height, the
// stacking in ShopListLayout.
constexpr float CONTENT_WIDTH = 600;
constexpr float FREE_ROW_HEIGHT = 96;
constexpr float COIN_ROW_HEIGHT = 104;
constexpr float BUNDLE_ROW_HEIGHT = 186;
constexpr float ROW_GAP = 6;
// Equal to the number of items in each entry of ShopCoinPackageData::ShopBundles, so that every
// item has its slot.
constexpr int BUNDLE_ITEMS = 7;

// Decoration only: with raycastTarget off, a press on the picture reaches the button or list
// behind it.
engine::UiImage& Pic(Entity& parent, const char* name, const std::string& art, Vec2 anchor, Vec2 size, Vec2 position) {
  Entity& e = F::Node(name, parent, anchor, size, position);
  engine::UiImage& image = F::Picture(e, art);
  image.raycastTarget = false;
  return image;
}

// The rows stand one under the other from the content's top; a hidden row (the free coin of a
// payer, a spare coin row) leaves no gap.
class ShopListLayout : public engine::Component {
 protected:
  // Works in the late update, so a row shown or hidden during the frame's update is closed up in
  // the same frame. With the free row shown, the first coin row has its centre at -(96 + 6) - 52 =
  // -154; with it hidden, at -52.
  void OnLateUpdate() override {
    engine::RectTransform* content = GetEntity().GetRectTransform();
    if (content == nullptr) return;
    float y = 0;
    for (int i = 0; i < content->ChildCount(); ++i) {
      engine::Entity& child = content->GetChild(i)->GetEntity();
      engine::RectTransform* rt = child.GetRectTransform();
      if (rt == nullptr || !child.IsActive()) continue;
      const float h = rt->SizeDelta().y;
      // Rows are anchored to the content's top and placed by their centre, hence the half height;
      // x is kept as it was.
      const engine::Vec2 at{rt->AnchoredPosition().x, -y - h / 2};
      // Written only on a change, so a list at rest does not touch its transforms every frame.
      if (rt->AnchoredPosition().y != at.y) rt->SetAnchoredPosition(at);
      y += h + ROW_GAP;
    }
  }
};

// A row's top edge stands at `top` below the content's top.
Entity& Row(const char* name, Entity& content, float top, float height) {
  // Turns a top edge into a centre: top 102 and height 104 give y = -154, the same place
  // ShopListLayout works out.
  Entity& row = F::Node(name, content, {0.5f, 1}, {CONTENT_WIDTH, height}, {0, -top - height / 2});
  return row;
}

// `price` receives the button's label and must not be null, since it is dereferenced right after
// the button is made. The label may shrink from size 30 to 14, which keeps long local prices
// inside the button.
Entity& BuyButton(Entity& parent, Vec2 anchor, Vec2 size, Vec2 position, F::Action press, engine::Text** price) {
  Entity& b =
      F::Button("Button_Buy", parent, "shop_button_buy", "USD 0.99", anchor, size, position, std::move(press), price);
  (*price)->fontSize = 30;
  (*price)->bestFit = true;
  (*price)->minSize = 14;
  (*price)->maxSize = 30;
  return b;
}

// A slider used purely as a progress bar: it takes no input, starts empty and drives the Fill
// rect, which lies 8 units inside the bar's edges.
engine::Slider& Gauge(Entity& parent, Vec2 anchor, Vec2 size, Vec2 position) {
  Entity& bar = F::Node("SliderSalePoint", parent, anchor, size, position);
  F::Picture(bar, "shop_gauge_bar", true).raycastTarget = false;
  Entity& area = F::Fill("FillArea", bar, {8, 8}, {-8, -8});
  Entity& fill = F::Fill("Fill", area);
  F::Picture(fill, "shop_gauge_fill", true).raycastTarget = false;
  auto& slider = bar.AddComponent<engine::Slider>();
  slider.fillRect = fill.GetRectTransform();
  slider.SetInteractable(false);
  slider.SetValue(0);
  return slider;
}

void CoinRow(PopupShopCoin& shop, Entity& content, int k, float top) {
  // Names and art count from 1 while k counts from 0: k = 2 builds ItemCoin_3 with
  // shop_coin_pile_3.
  const std::string name = "ItemCoin_" + std::to_string(k + 1);
  Entity& row = Row(name.c_str(), content, top, COIN_ROW_HEIGHT);
  F::Picture(row, "shop_row", true).raycastTarget = false;
  Pic(row, "Icon", "shop_coin_pile_" + std::to_string(k + 1), {0, 0.5f}, {96, 96}, {62, 0});
  F::Caption(row, "Text_Price2", "0", 40, BROWN, {0, 0.5f}, {190, 50}, {215, 14}, engine::TextAnchor::MiddleLeft);
  Entity& star = F::Node("PointStar", row, {0, 0.5f}, {110, 34}, {175, -28});
  Pic(star, "Star", "shop_point_star", {0, 0.5f}, {32, 32}, {16, 0});
  F::Caption(star, "Text", "+0", 22, BROWN, {0, 0.5f}, {74, 30}, {72, 0}, engine::TextAnchor::MiddleLeft);
  // The badge hangs in its own Tween node at the row's top left corner, so moving or scaling that
  // node carries picture and percentage together.
  Entity& tween = F::Node("Tween", row, {0, 1}, {96, 48}, {62, -14});
  Entity& more = F::Node("GroupRateMore", tween, {0.5f, 0.5f}, {96, 48}, {0, 0});
  F::Picture(more, "shop_badge_more").raycastTarget = false;
  F::Caption(more, "Text_RatePercent", "0%", 22, WHITE, {0.5f, 0.5f}, {80, 30}, {0, -2});
  // The double badge has a different name in each row, and the array is sized by ROWS, so one more
  // row needs one more name; a missing one would be null.
  static constexpr const char* X2[PopupShopCoin::ROWS] = {"Text_X2", "Text_X2_02", "Text_X2_03", "Text_X2_04",
                                                          "Text_X2_05"};
  Entity& x2 = F::Node(X2[k], row, {0, 0.5f}, {140, 44}, {338, -24});
  F::Picture(x2, "shop_badge_x2").raycastTarget = false;
  F::Caption(x2, "Text", "0", 22, WHITE, {0.5f, 0.5f}, {90, 30}, {20, 0});
  x2.SetActive(false);
  // The handler holds a Ref and checks it on each press, so a press that comes after the shop is
  // gone does nothing.
  const engine::Ref<PopupShopCoin> ref(&shop);
  engine::Text* price = nullptr;
  BuyButton(
      row, {1, 0.5f}, {176, 76}, {-102, -6},
      [ref, k] {
        if (PopupShopCoin* s = ref.Get()) s->OnPressPurchaseButton(k);
      },
      &price);
  engine::Text& sale = F::Caption(row, "Text_Sale", "", 20, STRUCK, {1, 1}, {176, 24}, {-102, -14});
  sale.GetEntity().SetActive(false);
  // Both lists grow by one per call, so entry k belongs to row k as long as ShopList builds the
  // rows in order.
  shop._txtItemSaleList.emplace_back(&sale);
  shop.listItem.emplace_back(&row);
}

void BundleRow(PopupShopCoin& shop, Entity& content, int i, float top) {
  const std::string name = "ItemPackage_" + std::to_string(i + 1);
  Entity& row = Row(name.c_str(), content, top, BUNDLE_ROW_HEIGHT);
  F::Picture(row, "shop_bundle_row", true).raycastTarget = false;
  auto& bundle = row.AddComponent<ItemsShopCoinPackage>();
  // The row's component needs its shop; it is set here, before any button that leads to the
  // component exists.
  bundle._popupShop = &shop;
  bundle._isSalePack = true;
  Pic(row, "Chest", "shop_bundle_" + std::to_string(i + 1), {0, 1}, {118, 118}, {72, -70});
  bundle.TextName =
      &F::Caption(row, "TextName", "", 28, BROWN, {0, 1}, {250, 36}, {270, -28}, engine::TextAnchor::MiddleLeft);
  Pic(row, "Coin", "coin_icon", {0, 1}, {40, 40}, {165, -70});
  bundle.TextRewardCoin =
      &F::Caption(row, "TextRewardCoin", "0", 30, BROWN, {0, 1}, {120, 36}, {250, -70}, engine::TextAnchor::MiddleLeft);
  Entity& star = F::Node("PointStar", row, {0, 1}, {100, 30}, {370, -70});
  Pic(star, "Star", "shop_point_star", {0, 0.5f}, {28, 28}, {14, 0});
  bundle._txtSalePoint =
      &F::Caption(star, "Text", "+0", 20, BROWN, {0, 0.5f}, {66, 28}, {64, 0}, engine::TextAnchor::MiddleLeft);
  // The strip is 420 wide and placed by its centre, so 30 + 210 puts its left edge 30 from the
  // row's edge.
  Entity& items = F::Node("Items", row, {0, 0}, {420, 56}, {30 + 210, 36});
  for (int k = 0; k < BUNDLE_ITEMS; ++k) {
    const std::string slot = "Item_" + std::to_string(k);
    // Slot centres run from 30 to 390 in steps of 60; the last one, 56 wide, ends at 418, just
    // inside the 420 of the strip.
    Entity& s = F::Node(slot, items, {0, 0.5f}, {56, 56}, {30 + 60.0f * static_cast<float>(k), 0});
    // Pictures and counts are appended in pairs, so index k in both lists means the same item.
    bundle.ImageRewardItems.emplace_back(&Pic(s, "Icon", "reward_item_7", {0.5f, 0.5f}, {44, 44}, {0, 6}));
    bundle.TextRewardValue.emplace_back(&F::Caption(s, "Count", "x1", 18, BROWN, {0.5f, 0}, {56, 20}, {0, 6}));
  }
  const engine::Ref<ItemsShopCoinPackage> ref(&bundle);
  engine::Text* price = nullptr;
  Entity& buy = BuyButton(
      row, {1, 0.5f}, {150, 72}, {-90, 18},
      [ref] {
        if (ItemsShopCoinPackage* b = ref.Get()) b->OnPressPurchaseButton();
      },
      &price);
  // Valid only after BuyButton has returned, which is what fills `price`.
  bundle.TextPrice = price;
  bundle.ButtonPurchase = buy.GetComponent<engine::Button>();
  engine::Text& sale = F::Caption(row, "Text_Sale", "", 20, STRUCK, {1, 0.5f}, {150, 24}, {-90, 68});
  sale.GetEntity().SetActive(false);
  // As with the coin rows, position i in both lists is bundle i, which depends on the bundles
  // being built in order.
  shop._txtPackItemSaleList.emplace_back(&sale);
  shop.shopCoinPackageBehavior.emplace_back(&bundle);
}

void FreeCoinRow(PopupShopCoin& shop, Entity& content) {
  // Placed at top 0, so it has to be the content's first child; ShopListLayout stacks the rows in
  // child order.
  Entity& row = Row("DailyFreeCoin", content, 0, FREE_ROW_HEIGHT);
  F::Picture(row, "shop_row_free", true).raycastTarget = false;
  Pic(row, "Icon", "shop_coin_pile_1", {0, 0.5f}, {80, 80}, {62, 0});
  F::Caption(row, "Title", "Free coins", 32, BROWN, {0, 0.5f}, {220, 40}, {225, 14}, engine::TextAnchor::MiddleLeft);
  // Fixed text: it does not follow the reward or the waiting time if those change.
  F::Caption(row, "Amount", "+2 every 4 hours", 20, BROWN, {0, 0.5f}, {220, 30}, {225, -22},
          engine::TextAnchor::MiddleLeft, false);
  const engine::Ref<PopupShopCoin> ref(&shop);
  Entity& button = F::Button("Button_Video", row, "shop_button_video", "", {1, 0.5f}, {176, 72}, {-102, 0}, [ref] {
    if (PopupShopCoin* s = ref.Get()) s->OnPressDailyFreeCoin();
  });
  // The icon with its "Watch" label and the timer lie over each other on one button. The icon
  // starts visible and the timer hidden; showing one calls for hiding the other.
  Entity& icon = F::Node("AdIcon", button, {0.5f, 0.5f}, {150, 60}, {0, 0});
  Pic(icon, "Badge", "shop_free_coin_badge", {0, 0.5f}, {56, 56}, {30, 0});
  F::Caption(icon, "Text", "Watch", 26, WHITE, {1, 0.5f}, {90, 40}, {-48, 0});
  shop._objAdIcon = &icon;
  shop._txtAdTimer = &F::Caption(button, "Timer", "", 26, WHITE, {0.5f, 0.5f}, {160, 40}, {0, 0});
  shop._txtAdTimer->GetEntity().SetActive(false);
  shop.ObjDailyFreeCoin = &row;
}

// The ad-free row, which the shop keeps hidden: ads are removed by the ad-free pack.
void AdsFreeRow(PopupShopCoin& shop, Entity& content, float top) {
  Entity& row = Row("ItemAdsFree", content, top, COIN_ROW_HEIGHT);
  F::Picture(row, "shop_row", true).raycastTarget = false;
  auto& item = row.AddComponent<ItemsShopEtcPackage>();
  item.TextName =
      &F::Caption(row, "TextName", "No Ads", 34, BROWN, {0, 0.5f}, {260, 50}, {170, 0}, engine::TextAnchor::MiddleLeft);
  const engine::Ref<ItemsShopEtcPackage> ref(&item);
  engine::Text* price = nullptr;
  Entity& buy = BuyButton(
      row, {1, 0.5f}, {176, 76}, {-102, 0},
      [ref] {
        if (ItemsShopEtcPackage* r = ref.Get()) r->OnPressPurchaseButton();
      },
      &price);
  item.TextPrice = price;
  item.ButtonPurchase = buy.GetComponent<engine::Button>();
  // An inactive row is skipped by ShopListLayout, so it takes no room at the end of the list.
  row.SetActive(false);
  shop.objAdsFree = &row;
}

// The coupon gauge at the top of a shop, its coupon tickets and the points label.
void CouponBar(PopupShopCoin& shop, Entity& parent, float y) {
  // `y` is the bar's centre below the parent's top. At -140 the bar covers 92 to 188, which leaves
  // 8 units before a list that starts at 196.
  Entity& bar = F::Node("Coupon", parent, {0.5f, 1}, {CONTENT_WIDTH, 96}, {0, y});
  F::Picture(bar, "shop_row", true).raycastTarget = false;
  const engine::Ref<PopupShopCoin> ref(&shop);
  // One handler serves the star and both tickets: each press opens the same coupon explanation
  // path, and does nothing once the shop is gone.
  auto info = [ref] {
    if (PopupShopCoin* s = ref.Get()) s->OnClickCouponPoint();
  };
  Entity& star = F::Button("Button_CouponInfo", bar, "shop_point_star", "", {0, 0.5f}, {64, 64}, {46, 0}, info);
  (void)star;
  shop._sldSalePoint = &Gauge(bar, {0, 0.5f}, {330, 44}, {260, 0});
  shop._txtSalePoint =
      &F::Caption(shop._sldSalePoint->GetEntity(), "Text_SalePoint", "0/100", 26, WHITE, {0.5f, 0.5f}, {300, 36}, {0, 0});
  // Marks the right end of the gauge: the gauge is centred at 260 and 330 wide, so it ends at 260
  // + 165 = 425. Moving or resizing the gauge means moving this point too.
  Entity& end = F::Node("SaleEndPos", bar, {0, 0.5f}, {10, 10}, {425, 0});
  shop._saleEndPos = &end.GetTransform();
  static constexpr const char* TICKETS[2] = {"shop_coupon_20", "shop_coupon_50"};
  // Both tickets take the same place at the bar's right. Index 0 is the 20% coupon and index 1 the
  // 50% one, the order PopupCouponEffect's tickets use as well.
  for (int i = 0; i < 2; ++i) {
    Entity& ticket =
        F::Button(i == 0 ? "Coupon20" : "Coupon50", bar, TICKETS[i], "", {1, 0.5f}, {120, 76}, {-70, 0}, info);
    shop._saleCouponIcon[static_cast<std::size_t>(i)] = ticket.GetComponent<engine::Button>();
  }
  // A child of the parent and not of the bar, but at the same height; it starts hidden.
  engine::Text& points = F::Caption(parent, "Text_Point", "+0", 40, GOLD, {0.5f, 1}, {160, 50}, {0, y});
  points.GetEntity().SetActive(false);
  shop._txtPoint = &points;
}

// The scrolling list of a shop under its coupon bar, between `top` and `bottom` of `parent`.
void ShopList(PopupShopCoin& shop, Entity& parent, float top, float bottom) {
  // Fills the parent except for `top` units above and `bottom` below: in the 1110 high popup
  // frame, 196 and 24 leave a view of 890.
  Entity& view = F::Fill("Scroll", parent, {0, bottom}, {0, -top});
  auto& hit = view.AddComponent<engine::UiImage>();
  // Fully transparent, yet needed: the row pictures take no raycasts, so this image is what a drag
  // over the list can hit.
  hit.color = {1, 1, 1, 0};
  view.AddComponent<engine::RectMask>();
  // The height is fixed, and ShopListLayout does not change it. Free row, five coin rows and five
  // bundles end at 102 + 550 + 960 - 6 = 1606; the hidden ad-free row would end at 1716, so
  // showing it or adding rows needs a taller content.
  Entity& content = F::Node("Content", view, {0.5f, 1}, {CONTENT_WIDTH, 1700}, {0, 0});
  // With the pivot at the top, position 0 lines the content's top up with the view's, and the list
  // opens at its first row.
  content.GetRectTransform()->SetPivot({0.5f, 1});
  content.AddComponent<ShopListLayout>();
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.content = content.GetRectTransform();
  scroll.horizontal = false;
  shop.rectContent = content.GetRectTransform();
  FreeCoinRow(shop, content);
  // `y` is the top edge of the next row and starts below the free row, as if every row were shown;
  // ShopListLayout closes the gaps of hidden ones later.
  float y = FREE_ROW_HEIGHT + ROW_GAP;
  for (int k = 0; k < PopupShopCoin::ROWS; ++k) {
    CoinRow(shop, content, k, y);
    y += COIN_ROW_HEIGHT + ROW_GAP;
  }
  for (int i = 0; i < ShopCoinPackageData::BUNDLE_COUNT; ++i) {
    BundleRow(shop, content, i, y);
    y += BUNDLE_ROW_HEIGHT + ROW_GAP;
  }
  AdsFreeRow(shop, content, y);
}

const char* ShopTitle(PopupShopCoin::CoinShopType type) {
  return type == PopupShopCoin::CoinShopType::DoubleCoin ? "Double Coins" : "Coin Shop";
}

// Kind and type are separate because two popup kinds, PopupShopCoin and PopupCoinShop2, show the
// same regular shop. The type decides the title and is kept in the component for its own use.
Entity& BuildShopPopup(PopupType kind, PopupShopCoin::CoinShopType type, engine::Transform* parent) {
  Entity& root = F::Root(kind, parent);
  auto& shop = root.AddComponent<PopupShopCoin>();
  shop.coinShopType = type;
  Entity& frame = F::Panel(root, {660, 1110}, {0, -40});
  F::Ribbon(frame, ShopTitle(type));
  CouponBar(shop, frame, -140);
  ShopList(shop, frame, 196, 24);
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(shop, &Popup::OnEventClose));
  shop.CloseTweeningButtons = {&close};
  return root;
}

Entity& BuildStarterPack(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupStarterPack, parent);
  auto& pack = root.AddComponent<PopupStarterPack>();
  Entity& frame = F::Panel(root, {620, 860});
  F::Ribbon(frame, "Starter Pack");
  // The variants lie over one another and all start hidden, so the popup has to activate one, by
  // its variant index, for a picture to appear.
  for (int v = 0; v < PopupStarterPack::VARIANTS; ++v) {
    const std::string name = "StarterPackType_" + std::to_string(v + 1);
    Entity& variant = F::Node(name, frame, {0.5f, 1}, {420, 280}, {0, -250});
    F::Picture(variant, "shop_starter_pack_" + std::to_string(v + 1)).raycastTarget = false;
    variant.SetActive(false);
    pack.ObjStarterPackType[static_cast<std::size_t>(v)] = &variant;
  }
  F::Caption(frame, "Caption", "One time offer!", 32, BROWN, {0.5f, 1}, {500, 40}, {0, -418});
  Entity& items = F::Node("Items", frame, {0.5f, 1}, {540, 110}, {0, -496});
  // Uses the same reward arrays that GrantStarterPack pays out, so a change to them reaches both
  // display and grant.
  for (std::size_t i = 0; i < PopupStarterPack::rewardType.size(); ++i) {
    const std::string slot = "Item_" + std::to_string(i);
    // Five slots of 100 in steps of 108: the centres run from 54 to 486, which leaves 4 units at
    // either end of the 540 wide strip.
    Entity& s = F::Node(slot, items, {0, 0.5f}, {100, 110}, {54 + 108.0f * static_cast<float>(i), 0});
    F::Picture(s, "popup_reward_slot").raycastTarget = false;
    engine::UiImage& icon = Pic(s, "Icon", "reward_item_" + std::to_string(PopupStarterPack::rewardType[i]),
                                {0.5f, 0.5f}, {64, 64}, {0, 10});
    // The first reward is the coins, so slot 0's icon is the one kept as CoinIcon; reordering
    // rewardType would break this.
    if (i == 0) pack.CoinIcon = &icon.GetTransform();
    F::Caption(s, "Count", "x" + std::to_string(PopupStarterPack::rewardCount[i]), 24, BROWN, {0.5f, 0}, {90, 28},
            {0, 18});
  }
  Entity& clock = F::Node("Timer", frame, {0.5f, 1}, {300, 50}, {0, -590});
  F::Picture(clock, "coin_bar", true).raycastTarget = false;
  pack.TextRemainTime = &F::Caption(clock, "Text", "00:00:00", 30, WHITE, {0.5f, 0.5f}, {280, 44}, {0, 0});
  engine::Text& old = F::Caption(frame, "TextOldPrice", "", 28, STRUCK, {0.5f, 0}, {300, 34}, {0, 190});
  // The strike line is a child of the old price, so it is hidden and shown along with it.
  Pic(old.GetEntity(), "Strike", "shop_strike", {0.5f, 0.5f}, {150, 8}, {0, 0});
  pack.TextOldPrice = &old;
  engine::Text* price = nullptr;
  F::Button("Button_Buy", frame, "shop_button_buy", "", {0.5f, 0}, {280, 100}, {0, 110},
            F::Bind(pack, &PopupStarterPack::OnPressButtonBuy), &price);
  pack.TextSalePrice = price;
  // Bound through Popup, but OnEventClose is virtual, so the starter pack's own override is what
  // runs.
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(pack, &Popup::OnEventClose));
  pack.CloseTweeningButtons = {&close};
  return root;
}

// What differs between the season packs; their goods and discount are looked up by `season`.
struct SeasonPack {
  PopupType kind;
  PeriodEvent season;
  const char* title;
  const char* art;
};

Entity& BuildPeriodPack(const SeasonPack& spec, engine::Transform* parent) {
  Entity& root = F::Root(spec.kind, parent);
  auto& pack = root.AddComponent<PopupPeriodEventPack>();
  pack.periodEventType = spec.season;
  // The same dollar price that GrantSeasonPack books; the two have to change together.
  pack.priceDollarForLog = 9.99f;
  // The contents come from the table GrantSeasonPack reads as well, so the popup offers what a
  // redelivery gives.
  const PopupPeriodEventPack::Contents& contents = PopupPeriodEventPack::ContentsOf(spec.season);
  pack.discountRate = contents.discount;
  pack.rewardBoosterType = contents.items;
  pack.rewardBoosterCount = contents.counts;
  pack.rewardCoinCount = contents.coins;
  Entity& frame = F::Panel(root, {620, 880});
  F::Ribbon(frame, spec.title);
  Pic(frame, "Picture", spec.art, {0.5f, 1}, {440, 300}, {0, -260});
  Entity& badge = F::Node("Discount", frame, {1, 1}, {150, 150}, {-100, -160});
  F::Picture(badge, "shop_badge_discount").raycastTarget = false;
  pack.TextDiscount = &F::Caption(badge, "Text", "", 32, WHITE, {0.5f, 0.5f}, {120, 80}, {0, 0});
  Entity& coin = F::Node("Coins", frame, {0.5f, 1}, {300, 50}, {0, -440});
  Pic(coin, "Icon", "coin_icon", {0, 0.5f}, {48, 48}, {80, 0});
  pack.TextCoin = &F::Caption(coin, "Text", "", 34, BROWN, {0, 0.5f}, {150, 44}, {185, 0}, engine::TextAnchor::MiddleLeft);
  Entity& items = F::Node("Items", frame, {0.5f, 1}, {540, 110}, {0, -530});
  const float slots = static_cast<float>(contents.items.size());
  for (std::size_t i = 0; i < contents.items.size(); ++i) {
    const std::string slot = "Item_" + std::to_string(i);
    // Centres any number of slots on the middle of the strip, 270: three items stand at 162, 270
    // and 378, five at 54 to 486. More than five would run over the 540 wide strip.
    const float x = 270 + (static_cast<float>(i) - (slots - 1) / 2) * 108;
    Entity& s = F::Node(slot, items, {0, 0.5f}, {100, 110}, {x, 0});
    F::Picture(s, "popup_reward_slot").raycastTarget = false;
    // One picture and one count text are added per item, so both lists match rewardBoosterType in
    // length and order.
    pack.ImageRewardItems.emplace_back(&Pic(s, "Icon", "reward_item_7", {0.5f, 0.5f}, {64, 64}, {0, 10}));
    pack.TextRewardCount.emplace_back(&F::Caption(s, "Count", "", 24, BROWN, {0.5f, 0}, {90, 28}, {0, 18}));
  }
  Entity& clock = F::Node("Timer", frame, {0.5f, 1}, {340, 50}, {0, -630});
  F::Picture(clock, "coin_bar", true).raycastTarget = false;
  pack.TextRemainTime = &F::Caption(clock, "Text", "", 30, WHITE, {0.5f, 0.5f}, {320, 44}, {0, 0});
  engine::Text& old = F::Caption(frame, "TextOldPrice", "", 28, STRUCK, {0.5f, 0}, {300, 34}, {0, 190});
  pack.TextOldPrice = &old;
  engine::Text* price = nullptr;
  F::Button("Button_Buy", frame, "shop_button_buy", "", {0.5f, 0}, {280, 100}, {0, 110},
            F::Bind(pack, &PopupPeriodEventPack::OnPressButtonBuy), &price);
  pack.TextPrice = price;
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(pack, &Popup::OnEventClose));
  pack.CloseTweeningButtons = {&close};
  return root;
}

Entity& BuildCouponEffect(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupCouponEffect, parent);
  auto& effect = root.AddComponent<PopupCouponEffect>();
  effect.UseClosingByBlocker = false;
  Entity& frame = F::Panel(root, {600, 560});
  F::Ribbon(frame, "Coupon!");
  Pic(frame, "Glow", "shop_coupon_glow", {0.5f, 0.5f}, {460, 460}, {0, 10});
  static constexpr const char* TICKETS[2] = {"shop_coupon_20", "shop_coupon_50"};
  // Both tickets share the middle of the frame and start hidden; index 0 is 20%, index 1 is 50%,
  // and the popup must activate the one it announces.
  for (int i = 0; i < 2; ++i) {
    Entity& ticket = F::Node(i == 0 ? "SalePoint20" : "SalePoint50", frame, {0.5f, 0.5f}, {360, 230}, {0, 10});
    F::Picture(ticket, TICKETS[i]).raycastTarget = false;
    ticket.SetActive(false);
    effect._goSalePoint[static_cast<std::size_t>(i)] = &ticket;
  }
  F::Caption(frame, "Text", "Your next purchase costs less!", 30, BROWN, {0.5f, 0}, {520, 50}, {0, 60});
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(effect, &Popup::OnEventClose));
  effect.CloseTweeningButtons = {&close};
  return root;
}

Entity& BuildCouponPoint(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupCouponPoint, parent);
  auto& popup = root.AddComponent<PopupCouponPoint>();
  Entity& frame = F::Panel(root, {600, 640});
  F::Ribbon(frame, "Coupon Points");
  Pic(frame, "Ticket20", "shop_coupon_20", {0.5f, 1}, {200, 127}, {-110, -190});
  Pic(frame, "Ticket50", "shop_coupon_50", {0.5f, 1}, {200, 127}, {110, -190});
  // The rule is written out as plain text, so it has to be kept in step with
  // PopupShopCoin::FULL_POINTS and with the 20 and 50 that UseCoupon alternates.
  engine::Text& text = F::Caption(frame, "Message",
                               "Every purchase earns points. At 100 points you hold a coupon: the next purchase costs "
                               "20% less, the one after that 50% less.",
                               28, BROWN, {0.5f, 0.5f}, {520, 200}, {0, -30});
  text.bestFit = false;
  // OK and the close button are bound to the same OnEventClose, so either way out closes the popup
  // alike.
  F::Button("Button_OK", frame, "popup_button_ok", "OK", {0.5f, 0}, F::BUTTON_SIZE, {0, F::BUTTON_Y},
            F::Bind<Popup>(popup, &Popup::OnEventClose));
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.CloseTweeningButtons = {&close};
  return root;
}

}  // namespace

// The shop as a part of the lobby: it fills `parent` instead of standing in a popup root, has no
// close button and plays no open or close tween. The caller gets the component; its entity belongs
// to the tree under `parent`.
PopupShopCoin& ShopTemplates::BuildLobbyPanel(Entity& parent, PopupShopCoin::CoinShopType type) {
  Entity& root = F::Fill(type == PopupShopCoin::CoinShopType::DoubleCoin ? "ShopDouble" : "ShopRegular", parent);
  auto& shop = root.AddComponent<PopupShopCoin>();
  shop._isLobby = true;
  shop.coinShopType = type;
  shop.ShowOpenCloseTweenEffect = false;
  Entity& frame = F::Fill("Frame", root);
  F::Picture(frame, "popup_frame", true);
  F::Ribbon(frame, ShopTitle(type));
  CouponBar(shop, frame, -140);
  ShopList(shop, frame, 196, 24);
  return shop;
}

// Has to run before one of these popup kinds is first built from its template; InstallShop calls
// it first. The wheels' templates are registered along with it.
void ShopTemplates::Register() {
  WheelTemplates::Register();
  using T = PopupShopCoin::CoinShopType;
  PopupTemplates::SetKindTemplate(PopupType::PopupShopCoin, [](engine::Transform* parent) -> Entity& {
    return BuildShopPopup(PopupType::PopupShopCoin, T::Regular, parent);
  });
  PopupTemplates::SetKindTemplate(PopupType::PopupCoinShop2, [](engine::Transform* parent) -> Entity& {
    return BuildShopPopup(PopupType::PopupCoinShop2, T::Regular, parent);
  });
  PopupTemplates::SetKindTemplate(PopupType::PopupCoinDoubleShop, [](engine::Transform* parent) -> Entity& {
    return BuildShopPopup(PopupType::PopupCoinDoubleShop, T::DoubleCoin, parent);
  });
  PopupTemplates::SetKindTemplate(PopupType::PopupStarterPack, BuildStarterPack);
  PopupTemplates::SetKindTemplate(PopupType::PopupPeriodEventChristmasPack, [](engine::Transform* parent) -> Entity& {
    // Static, so the spec is made once, on the first build, and outlives each call; the lambda
    // then needs no capture.
    static const SeasonPack christmas{PopupType::PopupPeriodEventChristmasPack, PeriodEvent::Christmas,
                                      "Christmas Pack", "shop_pack_christmas"};
    return BuildPeriodPack(christmas, parent);
  });
  PopupTemplates::SetKindTemplate(PopupType::PopupPeriodEventValentinePack, [](engine::Transform* parent) -> Entity& {
    static const SeasonPack valentine{PopupType::PopupPeriodEventValentinePack, PeriodEvent::Valentine,
                                      "Valentine Pack", "shop_pack_valentine"};
    return BuildPeriodPack(valentine, parent);
  });
  PopupTemplates::SetKindTemplate(PopupType::PopupCouponEffect, BuildCouponEffect);
  PopupTemplates::SetKindTemplate(PopupType::PopupCouponPoint, BuildCouponPoint);
}

}  // namespace game
