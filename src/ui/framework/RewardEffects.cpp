/*
 * Builds the reward fly effects in code and passes them on as template names. Register stores one
 * builder per name in the shared Templates registry, and no entity exists until a builder is run
 * with a parent. Both Install overloads call Register before they write names into their manager,
 * so a stored name can be resolved at once and the overloads may run in either order. One table of
 * item kinds drives both the art names and the sprite table, which keeps the two in step.
 */
#include "ui/framework/RewardEffects.h"

#include <array>
#include <string>

#include "engine/art/ArtCatalog.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/GetItemEffect.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIOverlayEffectManager.h"

namespace game {

namespace {

using engine::Entity;
using engine::Vec2;

// Each number becomes the tail of an art name and, less one, a slot in the sprite table of
// Install. A value must therefore be at least 1, since 0 would wrap round to a huge index.
constexpr std::array<int, 10> REWARD_ITEM_KINDS = {1, 7, 8, 16, 17, 18, 19, 20, 21, 30};

// An effect: a picture of its own size, which grows or spins while it shows.
enum class Motion { None, Pulse, Spin, Pop };

// The tweens start here, while the entity is being built, so an effect is already moving when the
// builder returns it.
Entity& Effect(engine::Transform* parent, const std::string& name, std::string_view art, Vec2 size, Motion motion) {
  Entity& e = Entity::Create(name, parent, true);
  e.GetRectTransform()->SetSizeDelta(size);
  // The picture must not catch touches, or an effect flying over a button would block it.
  PopupFrame::Picture(e, art).raycastTarget = false;
  engine::Transform& t = e.GetTransform();
  switch (motion) {
    case Motion::Pulse:
      // Swings between the starting scale and 1.25, 0.4 seconds each way, for as long as the
      // entity lives.
      engine::tw::Scale(t, 1.25f, 0.4f).SetLoops(-1, engine::LoopType::PingPong).SetEase(engine::Ease::InOutSine);
      break;
    // A full turn ends at the angle it began with, so the rotation needs the Full mode; taking the
    // shortest way would not move it at all.
    case Motion::Spin: engine::tw::LocalRotate(t, {0, 0, 360}, 1.6f, engine::RotateMode::Full).SetLoops(-1); break;
    case Motion::Pop:
      t.SetLocalScale({0.4f, 0.4f, 1});
      // Runs once from 0.4 to 1.3; OutBack overshoots the target briefly, then settles on it, and
      // the effect stays at 1.3.
      engine::tw::Scale(t, 1.3f, 0.3f).SetEase(engine::Ease::OutBack);
      break;
    case Motion::None: break;
  }
  return e;
}

// An item effect: its picture (the item's sprite, set by Init) over the effect's art, and the
// reward caption.
Entity& ItemEffect(engine::Transform* parent, const std::string& name, std::string_view art, Vec2 size, Motion motion) {
  // The item picture and the caption are added below the effect's own entity, so its spin or
  // scaling carries them along.
  Entity& e = Effect(parent, name, art, size, motion);
  auto& item = e.AddComponent<GetItemEffect>();
  // The picture takes 70 percent of the effect's size, 168 units for a 240 unit light, which
  // leaves a rim of the art visible round it.
  Entity& picture = PopupFrame::Node("Item", e, {0.5f, 0.5f}, size * 0.7f, {0, 0});
  engine::UiImage& image = picture.AddComponent<engine::UiImage>();
  image.raycastTarget = false;
  item._imgItem = &image;
  // Twice the effect's width, so that the caption has room even under a small effect: 160 units
  // for the 80 unit one.
  Entity& caption = PopupFrame::Node("Reward", e, {0.5f, 0}, {size.x * 2, 40}, {0, -16});
  PopupFrame::Label(caption, "Text", "Reward!", 28, true, PopupFrame::TITLE_COLOUR);
  // Hidden from the start; the pointer kept in _txtReward is the way to show it later.
  caption.SetActive(false);
  item._txtReward = &caption;
  return e;
}

// The builder runs long after this call has returned, so it captures copies. The art is copied
// only as a view, so its text must outlive the registry's use of it, as string literals do. The
// explicit return type keeps the lambda from returning a copy of the entity.
void Add(const std::string& name, std::string_view art, Vec2 size, Motion motion, bool item = false) {
  engine::Templates::Get().Add(name, [name, art, size, motion, item](engine::Transform* parent) -> Entity& {
    return item ? ItemEffect(parent, name, art, size, motion) : Effect(parent, name, art, size, motion);
  });
}

// The root is stretched over its parent, and the bursts are placed by offsets from its centre.
Entity& RibbonFireworks(engine::Transform* parent) {
  Entity& root = Entity::Create(std::string(RewardEffects::RIBBON_FIREWORKS), parent, true);
  PopupFrame::Stretch(root);
  // Confetti bursts over the upper half of the screen, each falling and fading on its own.
  constexpr std::array<Vec2, 8> BURSTS = {Vec2{-250, 420}, Vec2{220, 470}, Vec2{-60, 520}, Vec2{300, 250},
                                          Vec2{-300, 200}, Vec2{80, 330},  Vec2{-160, 300}, Vec2{180, 560}};
  for (std::size_t i = 0; i < BURSTS.size(); ++i) {
    Entity& burst = PopupFrame::Node("Confetti", root, {0.5f, 0.5f}, {220, 220}, BURSTS[i]);
    PopupFrame::Picture(burst, "effect_ribbon_confetti").raycastTarget = false;
    engine::Transform& t = burst.GetTransform();
    t.SetLocalScale({0.2f, 0.2f, 1});
    // Bursts start 0.15 seconds apart: the first at once, the eighth after 1.05 seconds.
    const float delay = 0.15f * static_cast<float>(i);
    engine::tw::Scale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetDelay(delay);
    // Each burst drops 260 units, the first from 420 to 160. The fall starts 0.4 seconds into the
    // 0.5 second growth, so the two overlap slightly, and the last burst comes to rest after about
    // 4.05 seconds.
    engine::tw::LocalMoveY(t, BURSTS[i].y - 260, 2.6f).SetEase(engine::Ease::InQuad).SetDelay(delay + 0.4f);
  }
  return root;
}

}  // namespace

// The names are built once, on the first call, and kept for the program's life, so the returned
// view stays valid. Position i in both arrays is the same kind: 16 is found at position 3, which
// holds "reward_item_16".
std::string_view RewardEffects::RewardItemArt(int itemIndex) {
  static const std::array<std::string, REWARD_ITEM_KINDS.size()> names = [] {
    std::array<std::string, REWARD_ITEM_KINDS.size()> n;
    for (std::size_t i = 0; i < n.size(); ++i) n[i] = "reward_item_" + std::to_string(REWARD_ITEM_KINDS[i]);
    return n;
  }();
  for (std::size_t i = 0; i < REWARD_ITEM_KINDS.size(); ++i) {
    if (REWARD_ITEM_KINDS[i] == itemIndex) return names[i];
  }
  return {};
}

void RewardEffects::Register() {
  engine::Templates& templates = engine::Templates::Get();
  // One name stands for the whole set, because all the templates are added together below.
  if (templates.Has("GetCoinEffect1")) return;
  Add("GetCoinEffect1", "effect_coin_light", {260, 260}, Motion::Spin);
  Add("GetCoinEffect2", "effect_coin_fly", {72, 72}, Motion::None);
  Add("GetCoinEffect3", "effect_coin_end", {130, 130}, Motion::Pop);
  Add("GetCoinEffect4", "effect_coin_fly", {72, 72}, Motion::None);
  Add("GetCouponEffect1", "effect_coupon_light", {240, 240}, Motion::Spin);
  Add("GetCouponEffect2", "effect_coupon_fly", {70, 70}, Motion::None);
  Add("GetCouponEffect3", "effect_coupon_end", {120, 120}, Motion::Pop);
  Add("GetCouponEffect4", "effect_coupon_fly", {84, 84}, Motion::Pulse);
  // The last argument adds the item picture and the caption to the plain effect.
  Add("GetItemEffect1", "effect_item_light", {240, 240}, Motion::Spin, true);
  Add("GetItemEffect2", "effect_item_fly", {80, 80}, Motion::None, true);
  Add("GetItemEffect3", "effect_item_end", {130, 130}, Motion::Pop, true);
  Add("GetItemEffect4", "effect_item_full_end", {150, 150}, Motion::Pop, true);
  Add("GetLobbyCoinEffect2", "effect_coin_fly", {64, 64}, Motion::None);
  Add("GetLobbyCoinEffect3", "effect_coin_end", {110, 110}, Motion::Pop);
  // Added directly, since this effect is made of many pictures and does not fit the single picture
  // helper.
  templates.Add(std::string(RIBBON_FIREWORKS), [](engine::Transform* parent) -> Entity& { return RibbonFireworks(parent); });
}

void RewardEffects::Install(UIManager& ui) {
  Register();
  ui.PrefabGetCoinEffect1 = "GetCoinEffect1";
  ui.PrefabGetCoinEffect2 = "GetCoinEffect2";
  ui.PrefabGetCoinEffect3 = "GetCoinEffect3";
  ui.PrefabGetCoinEffect4 = "GetCoinEffect4";
  ui.PrefabGetCouponEffect1 = "GetCouponEffect1";
  ui.PrefabGetCouponEffect2 = "GetCouponEffect2";
  ui.PrefabGetCouponEffect3 = "GetCouponEffect3";
  ui.PrefabGetCouponEffect4 = "GetCouponEffect4";
  ui.PrefabGetItemEffect1 = "GetItemEffect1";
  ui.PrefabGetItemEffect2 = "GetItemEffect2";
  ui.PrefabGetItemEffect3 = "GetItemEffect3";
  ui.PrefabGetItemEffect4 = "GetItemEffect4";
  // The lobby coins start without a light.
  ui.PrefabGetLobbyCoinEffect1.clear();
  ui.PrefabGetLobbyCoinEffect2 = "GetLobbyCoinEffect2";
  ui.PrefabGetLobbyCoinEffect3 = "GetLobbyCoinEffect3";
  // Entry k is the reward item k + 1; kinds without a picture of their own stay empty.
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  // Clears the table to null and fixes its length. The value of CouponPoint must be no less than
  // the largest kind, 30, or the writes below would run past the end.
  ui.SpriteRewardItemType.assign(static_cast<std::size_t>(ServerItemIndex::CouponPoint), nullptr);
  for (int kind : REWARD_ITEM_KINDS) {
    // Kind 1 goes to slot 0 and kind 30 to slot 29. The kinds come from the same table that
    // RewardItemArt searches, so the name is never empty here.
    ui.SpriteRewardItemType[static_cast<std::size_t>(kind - 1)] = art.Sprite(RewardItemArt(kind));
  }
}

void RewardEffects::Install(UIOverlayEffectManager& overlay) {
  Register();
  overlay.PrefabEffectRibbonFireworks = std::string(RIBBON_FIREWORKS);
}

}  // namespace game
