/*
 * Wears a cracker down by one layer per accepted hit, with targetLevel kept equal to level, and
 * hands it to the common removal when the last layer goes.
 */
#include "pieces/blocks/Crunky.h"

#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

void Crunky::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  MatchAnalysisChanges::Bump();
  eventCountBorn = CurrentEventCount();
  changeAnimator = GetComponent<engine::Animator>();
  targetLevel = level;
}

void Crunky::SetLevel() { targetLevel = level; }

void Crunky::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
  // A cracker at zero still stands for REMOVE_DELAY, so this test comes first and keeps level from
  // going negative.
  if (level <= 0 || !AcceptHitOncePerEvent(eventCountBorn)) return;
  level -= 1;
  if (auto& play = PlayHooks::Get().playCap) play(SFXIndex::CrackerRemove);
  if (engine::Animator* a = changeAnimator.Get()) a->SetTrigger("SetLevelDown");
  targetLevel = level;
  if (level == 0 && !destroying) {
    destroying = true;
    if (GameMain* gm = GameMain::main.Get()) gm->DecreaseCollect(CollectBlockType::Crunky, true);
    CommonRemove(REMOVE_DELAY);
  }
}

}  // namespace game
