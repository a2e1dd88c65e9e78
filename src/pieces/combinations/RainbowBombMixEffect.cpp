/*
 * Runs the rainbow-plus-special combination as one long routine: choose the target holders, turn
 * their chips into specials one by one, then destroy the specials in turn. Both lists keep Refs to
 * holders, not chips, because conversion changes the chip in a holder and any wait may change the
 * board; each step therefore looks its holder up again. The matching mark and the drop lock are
 * set before the first change and cleared after the last destruction, so an exit added in between
 * must clear both.
 */
#include "pieces/combinations/RainbowBombMixEffect.h"

#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/time/Random.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/chips/SimpleChip.h"
#include "pieces/combinations/RainbowChipMixEffect.h"
#include "pieces/common/LevelLink.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float STEP = 0.1f;

bool IsLineBombKind(Powerup p) { return p == Powerup::ColorHBomb || p == Powerup::ColorVBomb; }

}  // namespace

void RainbowBombMixEffect::StartMixEffect() { StartRoutine(MixEffect()); }

engine::Routine RainbowBombMixEffect::MixEffect() {
  co_await WaitForHolder();
  const Cell cell = TakePosition();
  if (engine::Entity* use = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowBombUse)) {
    use->GetTransform().SetPosition(GetTransform().Position());
    use->GetTransform().SetLocalScale(baseScale);
    useEffect_ = use;
  }
  if (GameMain* gm = GameMain::main.Get()) {
    gm->isLockDrop = true;
    gm->EventCounter();
  }
  IsMatching(true);
  LevelLink::PlaySound(SFXIndex::RainbowBombLoop);
  LevelLink::PlaySound(SFXIndex::RainbowBombStart);

  const std::vector<Chip*> chips = ChipsOnBoard();
  std::vector<Chip*> simple;
  for (Chip* c : chips) {
    if (dynamic_cast<SimpleChip*>(c) != nullptr) simple.push_back(c);
  }
  // A targetId of -1 means no colour was given. If no plain chip has a colour either, nothing is
  // converted, but specials already on the board are still set off.
  const int colour = targetId == -1 ? MostCommonColour(simple) : targetId;
  std::vector<engine::Ref<SlotForChip>> targets;
  if (colour != -1) {
    for (Chip* c : simple) {
      if (IsRainbowEligible(*c) && c->id == colour) targets.emplace_back(c->parentSlot.Get());
    }
  }
  Utils::Shuffle(targets, engine::Random::Engine());

  std::vector<engine::Ref<SlotForChip>> destroyList;
  // Gathered before the conversion, so the specials made below are not found here and each is
  // added once, behind the existing ones.
  for (Chip* c : chips) {
    const Slot* s = c->GetSlot();
    if (c == this || (s != nullptr && !s->canBeCrush)) continue;
    // Both line directions form one family: a ColorHBomb template also sets off vertical bombs.
    // For a kind that is neither bomb nor line, only the newly made specials go off.
    const bool family = targetBomb == Powerup::SimpleBomb ? c->chipType == ChipType::SimpleBomb
                        : IsLineBombKind(targetBomb)
                            ? (c->chipType == ChipType::HBomb || c->chipType == ChipType::VBomb)
                            : false;
    if (family) destroyList.emplace_back(c->parentSlot.Get());
  }

  for (const engine::Ref<SlotForChip>& target : targets) {
    SlotForChip* holder = target.Get();
    Slot* s = holder != nullptr ? holder->slot.Get() : nullptr;
    BoardManager* board = BoardManager::main.Get();
    if (s != nullptr && board != nullptr) {
      if (IsLineBombKind(targetBomb)) {
        // The direction is drawn anew for each target. The result is again a line kind, so the
        // test above still holds for the next target.
        targetBomb = engine::Random::Engine().Range(0, 2) == 0 ? Powerup::ColorHBomb : Powerup::ColorVBomb;
      }
      if (Chip* made = board->AddPowerup(s->x, s->y, targetBomb, -1)) {
        // The holder is filled here only if AddPowerup has not already placed the new chip in it.
        if (made->parentSlot.Get() != holder) holder->SetChip(made);
        destroyList.push_back(target);
      }
      PlayCapSound(SFXIndex::Fusion);
    }
    co_await engine::Seconds{STEP};
  }
  co_await engine::Seconds{0.3f};
  if (GameMain* gm = GameMain::main.Get()) gm->EventCounter();

  for (const engine::Ref<SlotForChip>& entry : destroyList) {
    SlotForChip* holder = entry.Get();
    Chip* c = holder != nullptr ? holder->GetChip() : nullptr;
    // An earlier blast may have emptied this holder or begun destroying its chip; such an entry is
    // passed over without a pause, so the chain has no gaps.
    if (c == nullptr || c->destroing) continue;
    if (Slot* s = holder->slot.Get()) {
      if (cell.isPaintJelly) s->PaintJelly(true);
      if (BlockInterface* block = s->GetBlock()) block->BlockCrush(-1, -1);
    }
    c->DestroyChip(-1, Side::Null, false, false);
    co_await engine::Seconds{STEP};
  }
  co_await engine::Seconds{STEP};

  IsMatching(false);
  if (GameMain* gm = GameMain::main.Get()) gm->isLockDrop = false;
  CrushOwnCell(cell.x, cell.y, ScoreType::Match3);
  // The effect may have gone during the waits, hence the check. The handle is then cleared so that
  // the piece keeps no hold on a pooled entity.
  if (engine::Entity* e = useEffect_.Get()) ReturnEffectToPool(e, PoolManager::PoolGameBlocks());
  useEffect_.Reset();
  LevelLink::PlaySound(SFXIndex::RainbowBombEnd);
  destroingLock = false;
  StartRoutine(DestroyChipFunction(false));
}

}  // namespace game
