/*
 * Runs a booster button from set-up to a spent booster. ForceStart gathers the parts through
 * Caching, hides the buy and effect parts and, on the in-game bar, subscribes to the display's
 * cancel signal until OnDestroy. CheckEnableBooster tells whether a use may start, UseBooster
 * announces it, and CancelBooster or CompleteUseBooster ends it; only the last takes one from the
 * count, which lives in PlayerDataManager. The display is reached through LevelLink's functions,
 * which may be unset and are tested before each call.
 */
#include "pieces/boosters/Booster.h"

#include <algorithm>
#include <string>

#include "board/live/Slot.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/player/ServerItemIndex.h"
#include "data/server/IRVManager.h"
#include "engine/art/ArtCatalog.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "pieces/boosters/InGameUIBoosterUsingGuide.h"
#include "pieces/common/LevelLink.h"
#include "play/GameMain.h"

namespace game {

namespace {

// The purchase popups of the boosters' kinds (PopupType values).
constexpr std::int32_t POPUP_IN_GAME_ITEM_STORE = 12;
constexpr std::int32_t POPUP_CONNECTION_LOST = 16;

// A kind with a pack of its own offers the pack until it has been bought once.
std::int32_t PackPopup(BoosterType kind, BoosterPackType* pack) {
  switch (kind) {
    case BoosterType::CandyPack:
      *pack = BoosterPackType::CandyPack;
      return 89;
    case BoosterType::Hammer:
      *pack = BoosterPackType::Hammer;
      return 90;
    case BoosterType::HBomb:
      *pack = BoosterPackType::HBomb;
      return 91;
    case BoosterType::VBomb:
      *pack = BoosterPackType::VBomb;
      return 92;
    default:
      // No pack for this kind; the caller's pack value stays untouched.
      return -1;
  }
}

engine::Entity* Child(engine::Entity& e, const char* path) {
  engine::Transform* t = e.GetTransform().Find(path);
  return t != nullptr ? &t->GetEntity() : nullptr;
}

}  // namespace

// Parts that were not found are skipped, so a button may lack some of them.
void Booster::Show(const engine::Ref<engine::Entity>& part, bool visible) {
  if (engine::Entity* e = part.Get()) e->SetActive(visible);
}

std::int32_t Booster::OwnedCount() const {
  const auto i = static_cast<std::size_t>(boosterType);
  const auto& counts = PlayerDataManager::Instance().BoosterCount;
  // A kind beyond the stored counts reads as none owned.
  return i < counts.size() ? counts[i] : 0;
}

// The parent's layer decides, not the button's own.
bool Booster::OnInGameBar() const {
  const engine::Entity* parent = GetEntity().Parent();
  return parent != nullptr && parent->layer == UI_IN_GAME_LAYER;
}

engine::SpriteRef Booster::GetItemSprite() const {
  // Hammer is the starting value, so it also serves kinds the switch does not list.
  ServerItemIndex item = ServerItemIndex::BoosterHammer;
  switch (boosterType) {
    case BoosterType::CandyPack:
      item = ServerItemIndex::BoosterCandyPack;
      break;
    case BoosterType::Shuffle:
      item = ServerItemIndex::BoosterShuffle;
      break;
    case BoosterType::HBomb:
      item = ServerItemIndex::BoosterHBomb;
      break;
    case BoosterType::VBomb:
      item = ServerItemIndex::BoosterVBomb;
      break;
    case BoosterType::PrePlusMove:
      item = ServerItemIndex::PreBoosterPlusMove;
      break;
    case BoosterType::PreHBomb:
      item = ServerItemIndex::PreBoosterHBomb;
      break;
    case BoosterType::PreSimpleBomb:
      item = ServerItemIndex::PreBoosterSimpleBomb;
      break;
    default:
      break;
  }
  // The same art the interface's reward-item table holds for the item.
  return engine::ArtCatalog::Get().Sprite("reward_item_" + std::to_string(static_cast<int>(item)));
}

void Booster::SetImage() {
  if (engine::UiImage* icon = itemImage.Get()) {
    icon->SetNativeSize();
    // Without art for the item the icon keeps its current picture and scale.
    if (engine::SpriteRef sprite = GetItemSprite()) {
      icon->sprite = sprite;
      icon->SetNativeSize();
      icon->GetTransform().SetLocalScale({1, 1, 1});
    }
  }
  if (engine::UiImage* back = bgImage.Get()) back->SetEnabled(false);
}

void Booster::ShowGuide(bool visible) {
  if (InGameUIBoosterUsingGuide* g = guide.Get()) g->GetEntity().SetActive(visible);
}

void Booster::OnDestroy() {
  // An id of 0 means not subscribed; clearing it afterwards makes a second call harmless.
  if (cancelSubscription_ != 0 && LevelLink::Get().unsubscribeCancelBooster) {
    LevelLink::Get().unsubscribeCancelBooster(cancelSubscription_);
  }
  cancelSubscription_ = 0;
}

// Looks up only links that are still empty, so links set beforehand stay and the call can be
// repeated.
void Booster::Caching() {
  engine::Entity& e = GetEntity();
  if (TextBoosterCount.Get() == nullptr) {
    if (engine::Entity* t = Child(e, "Button_number/Text")) TextBoosterCount = t->GetComponent<engine::Text>();
  }
  if (buttonBuy.Get() == nullptr) buttonBuy = Child(e, "Button_buy");
  if (selectEffect.Get() == nullptr) selectEffect = Child(e, "Eff_Item_use");
  if (selectFail.Get() == nullptr) selectFail = Child(e, "Eff_Itemuse_fail");
  if (guide.Get() == nullptr && OnInGameBar()) {
    // A row finds the guide beside its bar's parent, a column inside its own parent.
    engine::Entity* parent = e.Parent();
    engine::Entity* grand = parent != nullptr ? parent->Parent() : nullptr;
    engine::Entity* holder = nullptr;
    const char* name = nullptr;
    // The parent cannot be null here, because OnInGameBar has just found one.
    if (parent->GetComponent<engine::HorizontalLayoutGroup>() != nullptr) {
      holder = grand != nullptr ? grand->Parent() : nullptr;
      name = "ItemGuide_top";
    } else if (parent->GetComponent<engine::VerticalLayoutGroup>() != nullptr) {
      holder = grand;
      name = "ItemGuide";
    }
    if (engine::Entity* g = holder != nullptr ? Child(*holder, name) : nullptr) {
      guide = g->GetComponent<InGameUIBoosterUsingGuide>();
    }
  }
  // The background image is looked up only together with the centre, so a centre set beforehand
  // skips both.
  if (CenterPosition.Get() == nullptr) {
    if (engine::Entity* b = Child(e, "bg")) {
      CenterPosition = &b->GetTransform();
      bgImage = b->GetComponent<engine::UiImage>();
    }
  }
  if (itemImage.Get() == nullptr) {
    if (engine::Entity* item = Child(e, "Item")) itemImage = item->GetComponent<engine::UiImage>();
  }
  if (buttonNumberObj.Get() == nullptr) buttonNumberObj = Child(e, "Button_number");
}

void Booster::ForceStart() {
  // Has to come first: the steps below work on the parts it finds.
  Caching();
  SetImage();
  Show(buttonAdObj, false);
  Show(buttonBuy, false);
  if (InGameUIBoosterUsingGuide* g = guide.Get()) {
    g->RegistBoosterButton(GetComponent<engine::Button>());
    g->GetEntity().SetActive(false);
  }
  if (engine::Entity* effect = selectEffect.Get()) {
    if (const engine::Entity* parent = GetEntity().Parent()) effect->layer = parent->layer;
    if (engine::Transform* check = effect->GetTransform().Find("Check")) check->GetEntity().SetActive(false);
  }
  Show(selectEffect, false);
  const LevelLink& link = LevelLink::Get();
  // The id test keeps a repeated ForceStart from subscribing twice. The callback holds a Ref and
  // checks it, as the signal may come after the button is gone.
  if (OnInGameBar() && cancelSubscription_ == 0 && link.subscribeCancelBooster) {
    const engine::Ref<Booster> self(this);
    cancelSubscription_ = link.subscribeCancelBooster([self] {
      if (Booster* b = self.Get()) b->CancelBooster();
    });
  }
  if (engine::Entity* badge = buttonNumberObj.Get()) {
    if (engine::Transform* yellow = badge->GetTransform().Find("ImageYellow")) yellow->GetEntity().SetActive(true);
  }
}

void Booster::OnUpdate() {
  if (onSelect && engine::Input::BackPressed()) CancelBooster();
}

bool Booster::LevelRefuses() {
  const GameMain* gm = GameMain::main.Get();
  return gm == nullptr || !gm->isPlaying || !gm->CanIWait() || gm->isGameResult ||
         gm->CurrentTurn() == VSTurn::CPU || gm->isConnectedLurivan;
}

bool Booster::CheckEnableBoosterForPreBooster(bool isTutorial) {
  // A tutorial skips the level's state but still needs an owned booster.
  if (!isTutorial && LevelRefuses()) return false;
  if (OwnedCount() > 0) return true;
  if (!IRVManager::Instance().IsOnline()) {
    if (LevelLink::Get().openBoosterPopup) LevelLink::Get().openBoosterPopup(POPUP_CONNECTION_LOST, boosterType);
  }
  return false;
}

bool Booster::CheckEnableBooster(bool isTutorial) {
  if (!isTutorial && LevelRefuses()) return false;
  if (OwnedCount() > 0) return true;
  const LevelLink& link = LevelLink::Get();
  if (!IRVManager::Instance().IsOnline()) {
    if (link.openBoosterPopup) link.openBoosterPopup(POPUP_CONNECTION_LOST, boosterType);
    return false;
  }
  // Only a starting value: for a kind without a pack the test below stops at the negative popup
  // number and never reads it.
  BoosterPackType pack = BoosterPackType::CandyPack;
  const std::int32_t packPopup = PackPopup(boosterType, &pack);
  const bool packBought =
      packPopup < 0 ||
      PlayerStores::Current().Plain().GetInt("BuyBoosterV2" + std::string(BoosterPackTypeName(pack)), 0) != 0;
  // With no hammer owned while online, popup 90 opens until its pack is recorded as bought, then
  // 12. Shuffle has no pack and goes straight to 12.
  if (link.openBoosterPopup) link.openBoosterPopup(packBought ? POPUP_IN_GAME_ITEM_STORE : packPopup, boosterType);
  return false;
}

// Announces the use without spending anything; the tutorial flag is kept for the report in
// CompleteUseBooster.
void Booster::UseBooster(bool isTutorial) {
  mIsTutorial = isTutorial;
  if (LevelLink::Get().setBoosterUseState) LevelLink::Get().setBoosterUseState(true, true);
  if (isTutorial) onSelect = false;
}

void Booster::CancelBooster() {
  if (LevelLink::Get().setBoosterUseState) LevelLink::Get().setBoosterUseState(false, true);
  UpdateTextBoosterCount();
}

void Booster::UpdateTextBoosterCount() {
  const std::int32_t count = OwnedCount();
  Show(buttonBuy, count == 0);
  if (engine::Text* text = TextBoosterCount.Get()) text->text = std::to_string(count);
}

void Booster::UpdatTextBoosterCountZero() {
  // Changes the shown text only; the owned count stays as it is.
  if (engine::Text* text = TextBoosterCount.Get()) text->text = "0";
}

void Booster::CompleteUseBooster() {
  GameMain* gm = GameMain::main.Get();
  // Without a GameMain the level's flags, statistics and board event are skipped, but the booster
  // is still spent and saved.
  if (gm != nullptr) {
    gm->IsGettingItem = true;
    gm->IsUseBooster = true;
    // Only these three kinds enter the level's usage statistics.
    if (boosterType == BoosterType::Hammer || boosterType == BoosterType::CandyPack ||
        boosterType == BoosterType::Shuffle) {
      ++gm->UsedBoosterCount[static_cast<std::size_t>(boosterType)];
    }
  }
  const LevelLink& link = LevelLink::Get();
  if (link.setBoosterUseState) link.setBoosterUseState(false, false);
  PlayerDataManager& player = PlayerDataManager::Instance();
  // The kind must have an entry in BoosterCount, since it is used directly as an index.
  auto& count = player.BoosterCount[static_cast<std::size_t>(boosterType)];
  // 3 becomes 2, and 0 stays 0. The reference changes the stored count itself, so the save that
  // follows writes the new value.
  count = std::max(0, count - 1);
  player.SaveBoosterData();
  // A used-up shuffle does not bring up its buy button here, unlike in UpdateTextBoosterCount.
  Show(buttonBuy, count == 0 && boosterType != BoosterType::Shuffle);
  if (engine::Text* text = TextBoosterCount.Get()) text->text = std::to_string(count);
  if (gm != nullptr) gm->EventCounter();
  // Comes last, so the listener gets the count left after this use, already saved.
  if (link.boosterUsed) link.boosterUsed(boosterType, mIsTutorial, count);
}

engine::Routine Booster::EffectSelectFail(engine::Ref<Slot> target) {
  engine::Entity* fail = selectFail.Get();
  Slot* s = target.Get();
  if (fail == nullptr || s == nullptr) co_return;
  // The refused-cell effect shows at the cell for half a second.
  const engine::Vec3 at = s->GetTransform().Position();
  // The effect is moved away from its place in the button, so the place is kept and restored after
  // the wait.
  const engine::Vec3 home = fail->GetTransform().Position();
  fail->GetTransform().SetPosition(engine::Vec3{at.x, at.y, 0});
  fail->SetActive(true);
  co_await engine::Seconds{0.5f};
  // Fetched again because the effect may have been destroyed during the wait.
  if (engine::Entity* e = selectFail.Get()) {
    e->SetActive(false);
    e->GetTransform().SetPosition(home);
  }
}

}  // namespace game
