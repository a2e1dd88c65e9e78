/*
 * Closes a cell over its chip and opens it again when the jail breaks. Set-up switches off both
 * the slot's gravity flag and its SlotGravity component; the accepted hit plays sound and effect
 * and counts the goal at once, then leaves the cell's release to a delayed routine. Despawn and
 * destroy also turn the component back on, so a jail that goes by another way doesn't leave it
 * off.
 */
#include "pieces/blocks/ChocolateJail.h"

#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotGravity.h"
#include "data/util/Utils.h"
#include "pieces/common/PieceSpawn.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

void ChocolateJail::Initialize() {
  Slot* s = slot.Get();
  if (s != nullptr) {
    gravity = s->slotGravity;
    s->gravity = false;
    MatchAnalysisChanges::Bump();
  }
  // The held chip stays where it is while the jail stands.
  if (SlotGravity* g = gravity.Get()) g->SetEnabled(false);
  aniType = IdleAnimationType::ChocolateJail;
  eventCountBorn = CurrentEventCount();
}

void ChocolateJail::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
  // A hit in the event that created the jail is ignored, and destroying keeps further hits from
  // counting the goal twice during the removal wait.
  if (destroying || eventCountBorn == CurrentEventCount()) return;
  destroying = true;
  eventCountBorn = CurrentEventCount();
  GameMain* gm = GameMain::main.Get();
  if (gm != nullptr) gm->PrevThrowCollectItem(CollectBlockType::ChocolateJail);
  if (auto& play = PlayHooks::Get().playCap) play(SFXIndex::ChocolateJailRemove);
  Utils::DisableAllSpriteRenderer(&GetEntity());
  engine::Entity* effect = GetCrushPoolObject();
  if (effect != nullptr) effect->GetTransform().SetPosition(GetTransform().Position() + engine::Vec3{0, 0, -1});
  if (gm != nullptr) gm->DecreaseCollect(CollectBlockType::ChocolateJail, false);
  DespawnCrushPoolObject(effect, CRUSH_EFFECT_TIME);
  StartRoutine(DelayedRemove(engine::Ref<ChocolateJail>(this)));
}

// Holds a Ref across the wait and asks it again afterwards, so a jail that vanished meanwhile ends
// the routine.
engine::Routine ChocolateJail::DelayedRemove(engine::Ref<ChocolateJail> self) {
  co_await engine::Seconds{REMOVE_DELAY};
  ChocolateJail* jail = self.Get();
  if (jail == nullptr) co_return;
  jail->Crush();
  Slot* s = jail->slot.Get();
  if (s != nullptr) {
    s->gravity = true;
    MatchAnalysisChanges::Bump();
    // Clears the slot only if it still holds this jail; a block set there meanwhile stays.
    if (s->block.SameTarget(jail)) s->SetBlock(nullptr);
  }
  if (SlotGravity* g = jail->gravity.Get()) g->SetEnabled(true);
  SlotGravity::Reshading();
  if (s != nullptr) {
    if (GameMain* gm = GameMain::main.Get()) gm->CheckRescueGingerMan(s->x, s->y);
  }
  ReturnToOwnPool(jail->GetEntity());
}

void ChocolateJail::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> prop) {
  PlayCountedIdleAnimation(std::move(prop));
}

void ChocolateJail::OnDespawn() {
  if (SlotGravity* g = gravity.Get()) g->SetEnabled(true);
  // A reused jail takes the gravity of its new cell in Initialize.
  gravity.Reset();
  BlockInterface::OnDespawn();
}

void ChocolateJail::OnDestroy() {
  if (SlotGravity* g = gravity.Get()) g->SetEnabled(true);
}

}  // namespace game
