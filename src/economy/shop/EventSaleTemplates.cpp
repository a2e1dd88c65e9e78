/*
 * Builds the three event sale popups with one routine. Register stores a builder for each type;
 * BuildSale then picks the component and pack art by type, and the Kind's hasVariants decides the
 * layout: two sets of contents and no clock, or one set and a clock. Contents draws the pack and
 * its boosters. The labels for discount, coins, time and prices start blank or with a placeholder
 * and are handed to the component through its fields.
 */
#include "economy/shop/EventSaleTemplates.h"

#include <string>

#include "economy/shop/PopupEventSale.h"
#include "engine/ui/Button.h"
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

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color BROWN = F::MESSAGE_COLOUR;
constexpr Color STRUCK = Color::FromBytes(150, 110, 100);

// The size given is the largest: a long old price shrinks towards 10 to stay in its box. Raycasts
// are off, so the label doesn't take a press meant for what lies under it.
engine::Text& Caption(Entity& parent, std::string name, std::string text, int size, Color colour, Vec2 anchor, Vec2 box,
                      Vec2 at) {
  engine::Text& label = F::Label(F::Node(std::move(name), parent, anchor, box, at), "Text", std::move(text), size, true,
                                 colour);
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  label.bestFit = true;
  label.minSize = 10;
  label.maxSize = size;
  return label;
}

// One variant's contents: the pack's picture and the items it holds, with their counts.
Entity& Contents(Entity& frame, const char* name, const std::string& art, const std::array<int, PopupEventSale::ITEMS>& counts) {
  Entity& layout = F::Node(name, frame, {0.5f, 1}, {600, 470}, {0, -335});
  F::Picture(F::Node("Pack", layout, {0.5f, 1}, {300, 250}, {0, -125}), art).raycastTarget = false;
  // Counts the kinds present, coins included; it is used only to centre the row.
  int shown = 0;
  for (int count : counts) shown += count > 0 ? 1 : 0;
  // Coins go in their own line; the boosters share the row under the pack.
  int slot = 0;
  for (std::size_t i = 1; i < PopupEventSale::rewardType.size(); ++i) {
    if (counts[i] <= 0) continue;
    // Centres the boosters at 116 apart. The - 2 takes off the coins and then one more, as n cells
    // have n - 1 gaps: with coins and three boosters shown is 4, the middle is slot 1 and x runs
    // -116, 0, 116.
    const float x = (static_cast<float>(slot) - static_cast<float>(shown - 2) / 2.0f) * 116.0f;
    Entity& cell = F::Node("Item_" + std::to_string(i), layout, {0.5f, 0}, {104, 116}, {x, 70});
    F::Picture(cell, "popup_reward_slot").raycastTarget = false;
    F::Picture(F::Node("Icon", cell, {0.5f, 0.5f}, {64, 64}, {0, 10}),
               "reward_item_" + std::to_string(static_cast<int>(PopupEventSale::rewardType[i])))
        .raycastTarget = false;
    Caption(cell, "Count", "x" + std::to_string(counts[i]), 24, BROWN, {0.5f, 0}, {90, 28}, {0, 18});
    // Moves on only for a drawn booster, so a skipped kind leaves no hole in the row.
    ++slot;
  }
  return layout;
}

Entity& BuildSale(PopupType type, engine::Transform* parent) {
  const PopupEventSale::Kind& kind = PopupEventSale::KindOf(type);
  Entity& root = F::Root(type, parent);
  PopupEventSale* sale = nullptr;
  std::string art = "sale_pack_general";
  if (type == PopupType::PopupSlotSale) {
    sale = &root.AddComponent<PopupSlotSale>();
    art = "sale_pack_halloween";
  } else if (type == PopupType::PopupSaintSale) {
    sale = &root.AddComponent<PopupSaintSale>();
    art = "sale_pack_saint";
  } else {
    sale = &root.AddComponent<PopupSaleEvent>();
  }
  Entity& frame = F::Panel(root, {640, 960});
  engine::Text& title = F::Ribbon(frame, type == PopupType::PopupSlotSale    ? "Halloween Sale"
                                         : type == PopupType::PopupSaintSale ? "Clover Pack"
                                                                             : "Special Sale");
  // The Saint Patrick and general sales keep a handle to their title; Halloween's isn't stored.
  if (type == PopupType::PopupSaintSale) sale->textTitle = &title;
  if (auto* general = dynamic_cast<PopupSaleEvent*>(sale)) general->_textTitle = &title;

  // Both layouts sit at the same place and are left active here, so showing one means hiding the
  // other. A sale without variants shows the payer counts, and its layout is kept in no field.
  if (kind.hasVariants) {
    sale->objPay = &Contents(frame, "ObjPay", art, PopupEventSale::rewardCount_Pay);
    sale->objNonPay = &Contents(frame, "ObjNonPay", art, PopupEventSale::rewardCount_Nonpay);
  } else {
    Contents(frame, "ObjContents", art, PopupEventSale::rewardCount_Pay);
  }
  // The discount badge over the pack's corner.
  Entity& badge = F::Node("Badge", frame, {1, 1}, {170, 170}, {-110, -190});
  F::Picture(badge, "sale_badge").raycastTarget = false;
  sale->textsaleOff = &Caption(badge, "TextSaleOff", "", 34, WHITE, {0.5f, 0.5f}, {130, 90}, {0, 0});

  Entity& coins = F::Node("Coins", frame, {0.5f, 0}, {360, 80}, {0, 296});
  F::Picture(coins, "coin_bar", true).raycastTarget = false;
  Entity& coinIcon = F::Node("IconCoin", coins, {0, 0.5f}, {76, 76}, {30, 0});
  F::Picture(coinIcon, "coin_icon").raycastTarget = false;
  sale->rectIconCoin = &coinIcon.GetTransform();
  sale->textRewardCoin = &Caption(coins, "TextRewardCoin", "0", 40, WHITE, {0.5f, 0.5f}, {200, 60}, {20, 0});

  // Only a sale without variants gets this label, so code shared by the sales can't count on
  // _txtRemainTime being set.
  if (!kind.hasVariants) {
    Entity& clock = F::Node("Timer", frame, {0.5f, 1}, {300, 50}, {0, -110});
    F::Picture(clock, "coin_bar", true).raycastTarget = false;
    sale->_txtRemainTime = &Caption(clock, "TxtRemainTime", "", 28, WHITE, {0.5f, 0.5f}, {280, 44}, {0, 0});
  }
  engine::Text& old = Caption(frame, "TextOrigionPrice", "", 30, STRUCK, {0.5f, 0}, {300, 40}, {0, 204});
  // A child of the price text, so the line moves and hides with it.
  F::Picture(F::Node("Strike", old.GetEntity(), {0.5f, 0.5f}, {150, 8}, {0, 0}), "shop_strike").raycastTarget = false;
  sale->textOrigionPrice = &old;
  engine::Text* price = nullptr;
  F::Button("Button_Buy", frame, "shop_button_buy", "", {0.5f, 0}, {300, 110}, {0, 110},
            F::Bind(*sale, &PopupEventSale::OnPressButtonBuy), &price);
  sale->textPrice = price;
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(*sale, &Popup::OnEventClose));
  sale->CloseTweeningButtons = {&close};
  return root;
}

}  // namespace

void EventSaleTemplates::Register() {
  for (PopupType type : {PopupType::PopupSlotSale, PopupType::PopupSaintSale, PopupType::PopupSaleEvent}) {
    // The type is captured by value, because the builder runs after the loop variable is gone.
    PopupTemplates::SetKindTemplate(type, [type](engine::Transform* parent) -> Entity& { return BuildSale(type, parent); });
  }
}

}  // namespace game
