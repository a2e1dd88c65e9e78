/*
 * Closes a cell under a slime child and opens it again after the child is hit. The parent must
 * place the child in a slot before calling the set-up that takes a parent, which switches off the
 * slot's gravity flag and component. A hit marks the child, holds back the parent's next breeding
 * and starts the delayed removal that undoes the set-up.
 */
#include "pieces/blocks/GreenSlimeChild.h"

#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotGravity.h"
#include "pieces/blocks/GreenSlimeParent.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr float POP_DELAY = 0.333f;
constexpr float POP_EFFECT_TIME = 1.0f;

}  // namespace

// Leaves the cell as it is, since the real set-up needs the parent.
void GreenSlimeChild::Initialize() {}

void GreenSlimeChild::Initialize(GreenSlimeParent* parent) {
  Slot* s = slot.Get();
  if (s == nullptr) return;
  parentSlime = engine::Ref<GreenSlimeParent>(parent);
  s->gravity = false;
  MatchAnalysisChanges::Bump();
  gravity = s->slotGravity;
  if (SlotGravity* g = gravity.Get()) g->SetEnabled(false);
  eventCountBorn = CurrentEventCount();
}

void GreenSlimeChild::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
  if (destroying || eventCountBorn == CurrentEventCount()) return;
  destroying = true;
  eventCountBorn = CurrentEventCount();
  StartRoutine(DelayedRemove(engine::Ref<GreenSlimeChild>(this)));
  // The parent's next breeding call uses this up: it sets the flag back to true and grows nothing
  // that time.
  if (GreenSlimeParent* parent = parentSlime.Get()) parent->CanBreeding = false;
}

engine::Routine GreenSlimeChild::DelayedRemove(engine::Ref<GreenSlimeChild> self) {
  if (auto& play = PlayHooks::Get().playCap) play(SFXIndex::GreenSlimeRemove);
  if (GreenSlimeChild* child = self.Get()) {
    if (engine::Entity* pop = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::GreenSlimePop)) {
      pop->GetTransform().SetPosition(child->GetTransform().Position());
      ReturnToOwnPool(*pop, POP_EFFECT_TIME);
    }
  }
  co_await engine::Seconds{POP_DELAY};
  // The child may have gone during the pop delay, so it is looked up again before its cell is
  // opened.
  GreenSlimeChild* child = self.Get();
  if (child == nullptr) co_return;
  child->Crush();
  Slot* s = child->slot.Get();
  if (s != nullptr) {
    s->gravity = true;
    MatchAnalysisChanges::Bump();
    if (s->block.SameTarget(child)) s->SetBlock(nullptr);
  }
  if (SlotGravity* g = child->gravity.Get()) g->SetEnabled(true);
  SlotGravity::Reshading();
  // The slot pointer was read beforehand, so the rescue check below doesn't touch the returned
  // child.
  ReturnToOwnPool(child->GetEntity());
  if (s != nullptr) {
    if (GameMain* gm = GameMain::main.Get()) gm->CheckRescueGingerMan(s->x, s->y);
  }
}

void GreenSlimeChild::OnDestroy() {
  if (SlotGravity* g = gravity.Get()) g->SetEnabled(true);
}

}  // namespace game
