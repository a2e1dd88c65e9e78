/*
 * Plays the flying-sprite effect for gained coins, coupons, lobby coins and items. The Show
 * methods pack their arguments into one request, and ShowEffect either answers it at once or
 * starts waitShowGetEffect. That launcher holds input and a busy flag, then starts one
 * waitShowGetEffect2 routine per sprite at a fixed interval. Each sprite routine flies to the
 * target on its own and clears holdOnUpdateCoin when it lands or cannot fly. The launcher never
 * waits for the flights: its callback follows its own timed waits.
 */
#include <algorithm>

#include "data/util/Utils.h"
#include "engine/render/Camera.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "play/SFXIndex.h"
#include "ui/framework/GetItemEffect.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

// Returns null for an empty name or a missing parent, so callers must accept a null effect.
engine::Entity* BuildEffect(const std::string& name, engine::Transform* parent, engine::Vec2 offset) {
  if (name.empty() || parent == nullptr) return nullptr;
  engine::Entity* effect = engine::Templates::Get().Build(name, parent);
  if (effect != nullptr) effect->GetTransform().SetLocalPosition({offset.x, offset.y, 0});
  return effect;
}

// Takes null, so the result of BuildEffect can be passed straight in.
void InitItem(engine::Entity* effect, const engine::SpriteRef& sprite, bool isReward) {
  if (effect == nullptr) return;
  if (auto* item = effect->GetComponentInChildren<GetItemEffect>(true)) item->Init(sprite, isReward);
}

// The reference is read at the moment of the call, so an effect that went away with its parent
// during a wait is skipped.
void DestroyIfAlive(const engine::Ref<engine::Entity>& e) {
  if (engine::Entity* entity = e.Get()) engine::Object::Destroy(entity);
}

}  // namespace

// One sprite for each full ten, at least one and at most MAX_FLYING_SPRITES. 9 and 10 both give 1,
// and 25 asks for 2 before the cap. The early return also keeps a negative amount at 1.
int UIManager::FlyingSpriteCount(int getCoin) {
  if (getCoin < 10) return 1;
  return std::min(getCoin / 10, MAX_FLYING_SPRITES);
}

// Goes up from the coin camera to its parent entity, then down to a button below that. Any missing
// step gives null, and the sprite routine then flies nothing.
engine::Transform* UIManager::CoinFlightTarget() const {
  engine::Camera* camera = CoinCurrencyCamera.Get();
  engine::Entity* root = camera != nullptr ? camera->GetEntity().Parent() : nullptr;
  if (root == nullptr) return nullptr;
  auto* button = root->GetComponentInChildren<engine::Button>(true);
  return button != nullptr ? &button->GetTransform() : nullptr;
}

// Returns a reference so that the launcher sets and clears the same field through one lookup.
bool& UIManager::BusyFlag(EffectKind kind) {
  switch (kind) {
    case EffectKind::Coupon: return isWaitingCouponToUpdateForEffect;
    case EffectKind::Item: return isWaitingItemToUpdateForEffect;
    case EffectKind::LobbyCoin: return isWaitingLobbyCoinToUpdateForEffect;
    case EffectKind::Coin: break;
  }
  return isWaitingToUpdateForEffect;
}

void UIManager::ShowEffect(EffectRequest request) {
  // A zero amount runs the callback before this method returns, while any other amount runs it
  // after the launcher's waits. Callers must cope with both.
  if (request.getCoin == 0) {
    if (request.callBack) request.callBack();
    return;
  }
  StartRoutine(waitShowGetEffect(std::move(request)));
}

// Fills the fields common to the four kinds. Only the item path sets scale, sprite, isFull and
// isReward afterwards.
UIManager::EffectRequest UIManager::Request(EffectKind kind, engine::Transform* parent, engine::Vec2 offset,
                                            EffectCallback callBack, int getCoin, engine::Transform* endPos) {
  EffectRequest r;
  r.kind = kind;
  r.parent = parent;
  r.offset = offset;
  r.callBack = std::move(callBack);
  r.getCoin = getCoin;
  r.endPos = endPos;
  return r;
}

void UIManager::ShowGetCoinEffect(engine::Transform* parentTransform, engine::Vec2 offset, EffectCallback callBack,
                                  int getCoin) {
  // No end position is passed because a coin's target comes from CoinFlightTarget.
  ShowEffect(Request(EffectKind::Coin, parentTransform, offset, std::move(callBack), getCoin, nullptr));
}

void UIManager::ShowGetCouponEffect(engine::Transform* parentTransform, engine::Vec2 offset, EffectCallback callBack,
                                    int getCoin, engine::Transform* endPos) {
  ShowEffect(Request(EffectKind::Coupon, parentTransform, offset, std::move(callBack), getCoin, endPos));
}

void UIManager::ShowGetLobbyCoinEffect(engine::Transform* parentTransform, engine::Vec2 offset,
                                       EffectCallback callBack, int getCoin, engine::Transform* endPos) {
  ShowEffect(Request(EffectKind::LobbyCoin, parentTransform, offset, std::move(callBack), getCoin, endPos));
}

void UIManager::ShowGetItemffect(engine::Transform* parentTransform, engine::Vec2 offset, EffectCallback callBack,
                                 int getCoin, engine::Transform* endPos, engine::Vec3 scale, engine::SpriteRef sprite,
                                 bool isFull, bool isReward) {
  EffectRequest r = Request(EffectKind::Item, parentTransform, offset, std::move(callBack), getCoin, endPos);
  r.scale = scale;
  r.sprite = std::move(sprite);
  r.isFull = isFull;
  r.isReward = isReward;
  ShowEffect(std::move(r));
}

// The request is taken by value so that the coroutine frame owns it across the waits, after the
// caller has returned.
engine::Routine UIManager::waitShowGetEffect(EffectRequest request) {
  // Only the system this launcher switched off comes back on: a launcher started while another
  // has input off finds none on and restores none.
  engine::EventSystem& events = engine::EventSystem::Get();
  const bool disabledInput = events.IsEnabled();
  if (disabledInput) events.SetEnabled(false);
  SetCoinCurrencyMenuLayer(true);
  BusyFlag(request.kind) = true;
  const int n = FlyingSpriteCount(request.getCoin);

  engine::Ref<engine::Entity> light;
  // Lobby coins have no light and skip its wait, so their first sprite starts at once.
  if (request.kind != EffectKind::LobbyCoin) {
    const std::string& name = request.kind == EffectKind::Coin     ? PrefabGetCoinEffect1
                              : request.kind == EffectKind::Coupon ? PrefabGetCouponEffect1
                                                                   : PrefabGetItemEffect1;
    engine::Entity* made = BuildEffect(name, request.parent.Get(), request.offset);
    if (made != nullptr && request.kind == EffectKind::Item) {
      made->SetActive(true);
      made->GetTransform().SetLocalScale(request.scale);
      InitItem(made, request.sprite, request.isReward);
    }
    light = made;
    co_await engine::Seconds{EFFECT_LIGHT_SECONDS};
  }
  // The interval also follows the last sprite, so with n sprites the light stays for n intervals
  // after the first launch.
  for (int i = 0; i < n; ++i) {
    StartRoutine(waitShowGetEffect2(request));
    co_await engine::Seconds{EFFECT_SPRITE_INTERVAL};
  }
  DestroyIfAlive(light);
  co_await engine::Seconds{EFFECT_TAIL_SECONDS};

  if (disabledInput) engine::EventSystem::Get().SetEnabled(true);
  SetCoinCurrencyMenuLayer(false);
  BusyFlag(request.kind) = false;
  // Runs last, so a callback that shows another effect of this kind finds the busy flag clear, and
  // finds input on if this launcher had switched it off.
  if (request.callBack) request.callBack();
}

engine::Routine UIManager::waitShowGetEffect2(EffectRequest request) {
  const bool coin = request.kind == EffectKind::Coin;
  const engine::Ref<engine::Transform> target = coin ? engine::Ref<engine::Transform>(CoinFlightTarget()) : request.endPos;
  // This raw pointer is used only before the first wait. The target stays a reference because it
  // is read again after the flight.
  engine::Transform* parent = request.parent.Get();
  if (parent == nullptr || target.Get() == nullptr) {
    // The caller's start or target went away: nothing flies, but the labels are released as a
    // landing would.
    holdOnUpdateCoin = false;
    co_return;
  }
  // Read once per sprite at its launch. An open popup changes the flight template for coupons and
  // items only.
  const bool popupOpen = PopupManager::Instance().CurrentPopup.Get() != nullptr;
  const std::string& flyName = request.kind == EffectKind::Coin       ? PrefabGetCoinEffect2
                               : request.kind == EffectKind::LobbyCoin ? PrefabGetLobbyCoinEffect2
                               : request.kind == EffectKind::Coupon
                                   ? (popupOpen ? PrefabGetCouponEffect4 : PrefabGetCouponEffect2)
                                   : (popupOpen ? PrefabGetItemEffect4 : PrefabGetItemEffect2);
  engine::Entity* made = BuildEffect(flyName, parent, request.offset);
  if (request.kind == EffectKind::Item) InitItem(made, request.sprite, request.isReward);
  const engine::Ref<engine::Entity> sprite(made);

  if (made != nullptr) {
    // The sprite keeps its place on the screen while it moves under the target, which a camera
    // of its own may draw.
    engine::Transform& t = made->GetTransform();
    const engine::Camera* popupCamera = PopupManager::Instance().PopupCamera.Get();
    const engine::Camera* coinCamera = CoinCurrencyCamera.Get();
    const engine::Camera* seenBy = coin ? coinCamera : popupCamera;
    if (popupCamera != nullptr && seenBy != nullptr) {
      // The order matters: the viewport point is taken before the change of parent, which can move
      // the sprite, and the depth is read after it. So x and y come from the old place on the
      // screen and z from the new parent.
      const engine::Vec3 viewport = popupCamera->WorldToViewport(t.Position());
      t.SetParent(target.Get(), false);
      engine::Vec3 world = seenBy->ViewportToWorld({viewport.x, viewport.y, 0});
      world.z = t.Position().z;
      t.SetPosition(world);
    } else {
      t.SetParent(target.Get(), true);
    }
  }
  SoundSFX::Play(SFXIndex::GetCoinStart);

  // Read after the change of parent, so the start is in the target's local space, like the end and
  // control points. If no sprite was built, the zero start is never used: the loop's first pass
  // finds no sprite and leaves.
  engine::Vec3 start = made != nullptr ? made->GetTransform().LocalPosition() : engine::Vec3{};
  if (request.kind == EffectKind::Coupon || request.kind == EffectKind::Item) start.z = 0;
  if (request.kind == EffectKind::LobbyCoin) start.z = LOBBY_COIN_FLIGHT_Z;
  const engine::Vec3 end = coin ? COIN_FLIGHT_TARGET : ITEM_FLIGHT_TARGET;
  // A coin's control point shares the x of its end point, while the other kinds bend through a
  // fixed x. Its y is taken from the start, so the bend follows wherever the sprite set out.
  const engine::Vec3 control{coin ? COIN_FLIGHT_TARGET.x : OTHER_FLIGHT_CONTROL_X, start.y - FLIGHT_CONTROL_DROP, 0};
  float e = 0;
  while (e < 1) {
    engine::Entity* s = sprite.Get();
    if (s == nullptr) {
      // Gone with its target mid-flight: it lands nowhere, and the labels are released.
      holdOnUpdateCoin = false;
      co_return;
    }
    s->GetTransform().SetLocalPosition(Utils::Bezier(e, start, control, end));
    // The curve parameter grows by the frame time, so a flight lasts about one second. With steps
    // of 0.4 the sprite is placed at 0, 0.4 and 0.8, then 1.2 ends the loop: the exact end point
    // is not drawn, and the landing effect takes over.
    e += engine::Time::Delta();
    co_await engine::NextFrame{};
  }
  DestroyIfAlive(sprite);
  SoundSFX::Play(SFXIndex::GetCoinEnd);
  engine::Ref<engine::Entity> landed;
  // Checked again because the target may have gone during the last frame's wait. The landing
  // effect is then left out, but the labels are still released.
  if (engine::Transform* at = target.Get()) {
    const std::string& endName = request.kind == EffectKind::Coin       ? PrefabGetCoinEffect3
                                 : request.kind == EffectKind::LobbyCoin ? PrefabGetLobbyCoinEffect3
                                 : request.kind == EffectKind::Coupon    ? PrefabGetCouponEffect3
                                 : request.isFull                        ? PrefabGetItemEffect4
                                                                         : PrefabGetItemEffect3;
    if (engine::Entity* made2 = BuildEffect(endName, at, {})) {
      // BuildEffect has placed it at the target's origin, and a coin is moved on to its own
      // landing point.
      made2->GetTransform().SetLocalPosition(coin ? COIN_FLIGHT_END : engine::Vec3{0, 0, 0});
      if (request.kind == EffectKind::Item) InitItem(made2, request.sprite, request.isReward);
      landed = made2;
    }
  }
  // Released before the end wait, so the labels refresh at the landing and not when its effect is
  // over. With several sprites the first landing already does this.
  holdOnUpdateCoin = false;
  co_await engine::Seconds{EFFECT_END_SECONDS};
  DestroyIfAlive(landed);
}

}  // namespace game
