/*
 * Supplies the wheels, packs and result effect that the base popup works with. The tables are
 * function-local statics, built on first use and returned by reference, so they outlive every
 * popup. Their order matters: segments match the wheel's labels by index, and packs rise by coins
 * for the base's search.
 */
#include "economy/shop/PopupSeasonSpinEventNormal.h"

#include <string>

#include "engine/tween/Targets.h"
#include "engine/ui/Text.h"
#include "play/SFXIndex.h"
#include "ui/framework/SoundSFX.h"

namespace game {

namespace {

using Item = ServerItemIndex;

// The order sets which icon and label slot each item fills, and the seven entries match
// PACK_ITEMS.
std::vector<RewardItemData> PackItems(int boosters, int preBoosters) {
  return {{static_cast<int>(Item::BoosterHammer), boosters},
          {static_cast<int>(Item::BoosterHBomb), boosters},
          {static_cast<int>(Item::BoosterVBomb), boosters},
          {static_cast<int>(Item::BoosterCandyPack), boosters},
          {static_cast<int>(Item::PreBoosterPlusMove), preBoosters},
          {static_cast<int>(Item::PreBoosterHBomb), preBoosters},
          {static_cast<int>(Item::PreBoosterSimpleBomb), preBoosters}};
}

}  // namespace

const std::vector<PopupSeasonSpinEventBase::SpinItemData>& PopupSeasonSpinEventNormal::FirstWheel() {
  // Weights add up to 10000: 100% off holds 5000 and 70% off 4000, while the two 50% segments
  // share 1000. Segments with weight 0 are still drawn on the wheel as labels.
  static const std::vector<SpinItemData> wheel{{100, 5000}, {70, 4000}, {50, 500}, {40, 0},
                                               {30, 0},     {20, 0},    {50, 500}, {10, 0}};
  return wheel;
}

const std::vector<PopupSeasonSpinEventBase::SpinItemData>& PopupSeasonSpinEventNormal::Under50Wheel() {
  // Also adds up to 10000, with 50% off split over two segments for 4000 in total.
  static const std::vector<SpinItemData> wheel{{100, 1},   {70, 100}, {50, 2000}, {40, 3000},
                                               {30, 1500}, {20, 900}, {50, 2000}, {10, 499}};
  return wheel;
}

const std::vector<PopupSeasonSpinEventBase::SpinItemData>& PopupSeasonSpinEventNormal::Over50Wheel() {
  // The same segments, weighted toward smaller discounts: 50% off falls to 900 in total and 30%
  // off leads with 3000.
  static const std::vector<SpinItemData> wheel{{100, 1},   {70, 100},  {50, 450}, {40, 1500},
                                               {30, 3000}, {20, 2500}, {50, 450}, {10, 1999}};
  return wheel;
}

const PopupSeasonSpinEventBase::SpinDiscountItemData& PopupSeasonSpinEventNormal::FirstPack() {
  // The four boosters have count 0, so the base hides their slots and the pack shows 3 coins and
  // three pre-boosters for 5 coins.
  static const SpinDiscountItemData pack{3, PackItems(0, 1), 5};
  return pack;
}

const std::vector<PopupSeasonSpinEventBase::SpinDiscountItemData>& PopupSeasonSpinEventNormal::Packs() {
  // Each price is twice the coins given. A player with 20 coins is offered the 25-coin pack at 50,
  // which takes a discount of at least 60% to afford.
  static const std::vector<SpinDiscountItemData> packs{
      {5, PackItems(1, 1), 10},  {10, PackItems(1, 1), 20},  {15, PackItems(1, 1), 30}, {20, PackItems(1, 2), 40},
      {25, PackItems(1, 2), 50}, {30, PackItems(1, 2), 60},  {35, PackItems(1, 3), 70}, {40, PackItems(1, 3), 80},
      {45, PackItems(1, 3), 90}, {50, PackItems(1, 3), 100}, {55, PackItems(1, 3), 110}};
  return packs;
}

void PopupSeasonSpinEventNormal::OnStart() {
  PopupSeasonSpinEventBase::OnStart();
  if (engine::Entity* ticket = objTicket.Get()) ticket->SetActive(false);
}

engine::Routine PopupSeasonSpinEventNormal::waitSpinResultEffect(int discountRate) {
  engine::Entity* ticket = objTicket.Get();
  if (ticket == nullptr) co_return;
  ticket->SetActive(true);
  engine::Transform& t = ticket->GetTransform();
  // Read before the scale is overwritten, since the tween must end at the ticket's own size.
  const engine::Vec3 own = t.LocalScale();
  t.SetLocalScale({TICKET_FROM_SCALE, TICKET_FROM_SCALE, TICKET_FROM_SCALE});
  engine::tw::Scale(t, own, TICKET_SECONDS).SetEase(engine::Ease::OutBack).OnComplete([] {
    SoundSFX::Play(SFXIndex::DailyBonusGet);
  });
  if (engine::Text* label = textTicket.Get()) label->text = std::to_string(discountRate) + "% off";
  // Waits one frame, not for the tween, so the base goes on to the new price without waiting for
  // the ticket to finish growing.
  co_await engine::NextFrame{};
}

}  // namespace game
