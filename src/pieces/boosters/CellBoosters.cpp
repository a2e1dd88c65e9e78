/*
 * Implements the boosters that need a target cell. UseBooster opens the guide and starts Select,
 * which polls input each frame until a cell is accepted, then awaits the kind's Act. Play is
 * paused just before Act, and EndUse is what resumes it and books the use, so every Act has to
 * reach EndUse on each of its paths. Cancelling only clears onSelect and the visuals; the loop
 * notices this on its next pass and ends itself.
 */
#include "pieces/boosters/CellBoosters.h"

#include "data/content/LocalizingStringManager.h"
#include "pieces/boosters/InGameUIBoosterUsingGuide.h"

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "data/util/Utils.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Targets.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/blocks/CandyFactory.h"
#include "pieces/blocks/GreenSlimeParent.h"
#include "pieces/blocks/PastryBag.h"
#include "pieces/chips/Chip.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/combinations/RainbowRainbowMixEffect.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringBlock.h"
#include "play/ControlAssistant.h"
#include "play/GameMain.h"
#include "play/ScoreManager.h"

namespace game {

namespace {

void ReleasePressedChip() {
  if (ControlAssistant* control = ControlAssistant::main.Get()) control->ReleasePressedChip();
}

// Counts a press of mouse button 0 or the end of the first touch as a pick; further touches are
// not looked at. Null means there is no pick this frame, or no cell under it.
Slot* PickedCell() {
  const bool mouse = engine::Input::ButtonDown(0);
  bool touch = false;
  if (engine::Input::TouchCount() > 0) touch = engine::Input::Touches().front().phase == engine::TouchPhase::Ended;
  if (!mouse && !touch) return nullptr;
  ControlAssistant* control = ControlAssistant::main.Get();
  return control != nullptr ? control->GetSlotFromTouch() : nullptr;
}

// Takes what the booster must leave in the cell: a bring-down item without a block is set aside,
// any other chip crushed; a block is hit and the chip on it set aside.
Chip* ClearForBooster(Slot& cell, int* colour) {
  Chip* aside = nullptr;
  if (cell.GetBlock() == nullptr) {
    if (Chip* c = cell.GetChip()) {
      // Written only for a chip with a real id and no block over it, so the caller's default
      // colour survives in all other cases.
      if (colour != nullptr && c->id != -1) *colour = c->id;
      if (c->chipType == ChipType::BringDown) {
        aside = c;
      } else {
        c->DestroyChip(-1, Side::Null, false, false);
      }
    }
  } else {
    if (BoardManager* board = BoardManager::main.Get()) board->BlockCrush(cell.x, cell.y, false, -1, -1);
    // Read after the hit, so it is the chip the cell holds once the block has been struck.
    aside = cell.GetChip();
  }
  // Detached so that the booster's own piece can take the cell. The caller has to pass the result
  // to PutBack, or the chip stays without a cell.
  if (aside != nullptr) aside->ParentRemove();
  return aside;
}

const char* GuideKey(BoosterType kind) {
  switch (kind) {
    case BoosterType::CandyPack:
      return "BOOSTER_GUIDE_CANDYPACK";
    case BoosterType::HBomb:
      return "BOOSTER_GUIDE_HBOMB";
    case BoosterType::VBomb:
      return "BOOSTER_GUIDE_VBOMB";
    default:
      return "BOOSTER_GUIDE_HAMMER";
  }
}

void PutBack(Slot& cell, Chip* aside) {
  if (aside != nullptr) cell.SetChip(aside);
}

}  // namespace

void CellBooster::UseBooster(bool isTutorial) {
  if (!CheckEnableBooster(isTutorial)) return;
  Booster::UseBooster(isTutorial);
  Show(selectEffect, true);
  ShowGuide(true);
  if (InGameUIBoosterUsingGuide* g = guide.Get()) {
    g->TurnOnOnlyOneBoosterUI(uiIndex);
    if (engine::Text* text = g->textGuide.Get()) LocalizingStringManager::Instance().SetLangValue(text, GuideKey(boosterType));
    g->SetIconImage(boosterType);
  }
  // A second press while selecting works as a cancel, which also hides the effect and guide shown
  // just above.
  if (onSelect) {
    CancelBooster();
    return;
  }
  LevelLink::PlaySound(ButtonSound());
  StartRoutine(Select());
}

void CellBooster::CancelBooster() {
  Booster::CancelBooster();
  ReleasePressedChip();
  onSelect = false;
  Show(selectEffect, false);
  ShowGuide(false);
}

// Each pass that does not finish waits for the next frame. Without that wait the loop would never
// give control back, and one press would be read again and again.
engine::Routine CellBooster::Select() {
  onSelect = true;
  // Set only for the hammer. It is cleared at the cancel exit below or, after a strike, at the end
  // of the hammer's Act.
  if (dynamic_cast<BoosterMagicHammer*>(this) != nullptr) BoosterMagicHammer::isMagicHammerUsing = true;
  co_await Utils::WaitFor([] { return LevelLink::CanIWait(); }, 0.1f);
  while (true) {
    if (!onSelect) {
      ReleasePressedChip();
      BoosterMagicHammer::isMagicHammerUsing = false;
      co_return;
    }
    GameMain* gm = GameMain::main.Get();
    if (gm == nullptr || !gm->CanIWait() || gm->CurrentTurn() == VSTurn::CPU) {
      // Does not leave directly: the cancel clears onSelect, and the next pass goes out through
      // the exit at the top of the loop.
      CancelBooster();
      co_await engine::NextFrame{};
      continue;
    }
    Slot* cell = PickedCell();
    if (cell == nullptr) {
      co_await engine::NextFrame{};
      continue;
    }
    // A refused cell costs nothing, as the use is booked only in EndUse, and the player can pick
    // again.
    if (!Accepts(cell)) {
      StartRoutine(EffectSelectFail(cell));
      ReleasePressedChip();
      co_await engine::NextFrame{};
      continue;
    }
    gm->isPlaying = false;
    co_await Act(cell);
    co_return;
  }
}

void CellBooster::EndUse() {
  Show(selectEffect, false);
  ShowGuide(false);
  ReleasePressedChip();
  CompleteUseBooster();
  if (GameMain* gm = GameMain::main.Get()) {
    // Play is switched back on before the between-turn phase starts, undoing the pause Select made
    // before Act.
    gm->isPlaying = true;
    gm->TurnEndAfterUsingBooster();
  }
  ReleasePressedChip();
  onSelect = false;
}

void BoosterMagicHammer::ForceStart() {
  boosterType = BoosterType::Hammer;
  Booster::ForceStart();
}

SFXIndex BoosterMagicHammer::ButtonSound() const { return SFXIndex::GameItemButtonClickHammer; }

// A block decides for itself whether the hammer may hit it, whatever chip lies beneath. Without a
// block the cell needs a chip other than a bring-down item, so an empty cell is refused.
bool BoosterMagicHammer::CheckCanCrush(Slot* cell) {
  if (cell == nullptr || !cell->canBeCrush) return false;
  if (const BlockInterface* block = cell->GetBlock()) return block->EnableBoosterHammer();
  const Chip* c = cell->GetChip();
  return c != nullptr && c->chipType != ChipType::BringDown;
}

engine::Routine BoosterMagicHammer::Act(engine::Ref<Slot> cell) {
  co_await engine::Seconds{0.5f};
  // The cell is held by Ref and checked again after the wait, since it may be gone 0.5 s later.
  if (Slot* s = cell.Get()) {
    if (BoardManager* board = BoardManager::main.Get()) {
      board->SlotCrush(s->x, s->y, false, ScoreType::ChipCrushByItemBlock, true, 0, -1, Side::Null, false, -1, false);
    }
  }
  LevelLink::PlaySound(SFXIndex::GameItemUseHammer);
  // Runs after the cell's crush, so it sees the block that is still there, if one is.
  if (Slot* s = cell.Get()) ProcessWorkingBlock(*s);
  EndUse();
  // Cleared last, so the flag still holds during the crush, the block's own answer and EndUse.
  isMagicHammerUsing = false;
}

void BoosterMagicHammer::ProcessWorkingBlock(Slot& targetSlot) {
  BlockInterface* block = targetSlot.GetBlock();
  if (block == nullptr) return;
  const auto kind = static_cast<std::int32_t>(block->blockType);
  // The range test relies on the candy factory kinds from CandyFactory_1 to CandyFactory_6 being
  // consecutive in the enum; a kind inserted between them would be treated as a factory.
  if (kind >= static_cast<std::int32_t>(IBlockType::CandyFactory_1) &&
      kind <= static_cast<std::int32_t>(IBlockType::CandyFactory_6)) {
    if (auto* factory = dynamic_cast<CandyFactory*>(block)) factory->SpewCandyByBooster(BoosterType::Hammer);
  } else if (block->blockType == IBlockType::GreenSlime) {
    if (auto* slime = dynamic_cast<GreenSlimeParent*>(block)) slime->CrushByBooster(BoosterType::Hammer);
  } else if (block->blockType == IBlockType::PastryBag) {
    if (auto* bag = dynamic_cast<PastryBag*>(block)) bag->CrushByBooster(BoosterType::Hammer);
  }
}

void BoosterCandyPack::ForceStart() {
  boosterType = BoosterType::CandyPack;
  Booster::ForceStart();
}

SFXIndex BoosterCandyPack::ButtonSound() const { return SFXIndex::GameItemButtonClickCandyBomb; }

engine::Routine BoosterCandyPack::Act(engine::Ref<Slot> cell) {
  Show(selectEffect, false);
  ShowGuide(false);
  LevelLink::PlaySound(SFXIndex::GameItemUseCandyBomb);
  co_await engine::Seconds{0.16f};
  if (engine::Camera* camera = engine::Camera::Main()) engine::tw::Shake(camera->GetTransform(), 0.3f, 3.0f, 10, 90);
  // Together with the 0.16 s above, the wave starts 2.3 s after the pick.
  co_await engine::Seconds{2.14f};
  Slot* s = cell.Get();
  if (s == nullptr) {
    // Even with the cell gone the use has to end here, or play would stay paused.
    EndUse();
    co_return;
  }
  Chip* aside = ClearForBooster(*s, nullptr);
  // The wave takes time, and the chip set aside could be destroyed meanwhile; the Ref then gives
  // null and PutBack does nothing.
  const engine::Ref<Chip> asideRef(aside);
  engine::Entity* e = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowRainbowMixEffect);
  auto* wave = e != nullptr ? e->GetComponent<RainbowRainbowMixEffect>() : nullptr;
  if (wave != nullptr && s->slotForChip.Get() != nullptr) {
    e->GetTransform().SetParent(&s->slotForChip.Get()->GetTransform(), false);
    s->SetChip(wave);
    e->GetTransform().SetLocalPosition(engine::Vec3{0, 0, 0});
    co_await wave->BoosterKingCandyEffect();
  } else if (e != nullptr) {
    // A spawned object that cannot serve as the wave goes back to its pool instead of staying in
    // the scene.
    ReturnToOwnPool(*e);
  }
  if ((s = cell.Get()) != nullptr) PutBack(*s, asideRef.Get());
  EndUse();
}

void BoosterHBomb::ForceStart() {
  boosterType = BoosterType::HBomb;
  Booster::ForceStart();
}

SFXIndex BoosterHBomb::ButtonSound() const { return SFXIndex::GameItemButtonClickCandyBomb; }

// Nothing is awaited between clearing the cell and putting the chip back, so plain pointers are
// enough here, unlike in the candy pack.
void FireLineBombBooster(Slot& cell, bool vertical) {
  LevelLink::PlaySound(SFXIndex::GameItemUseHammer);
  // Stays 0 when the cell has a block, is empty or holds a chip with id -1.
  int colour = 0;
  Chip* aside = ClearForBooster(cell, &colour);
  engine::Entity* e = vertical ? SpawnStringBlock::GetSpawnBlockObjectVBomb(colour)
                               : SpawnStringBlock::GetSpawnBlockObjectHBomb(colour);
  Chip* bomb = e != nullptr ? e->GetComponent<Chip>() : nullptr;
  if (bomb != nullptr && cell.slotForChip.Get() != nullptr) {
    e->GetTransform().SetParent(&cell.slotForChip.Get()->GetTransform(), false);
    cell.SetChip(bomb);
    e->GetTransform().SetLocalPosition(engine::Vec3{0, 0, 0});
    bomb->DestroyChip(-1, Side::Null, true, false);
  }
  // Runs even if no bomb could be spawned, so a chip set aside returns to the cell either way.
  PutBack(cell, aside);
}

engine::Routine BoosterHBomb::Act(engine::Ref<Slot> cell) {
  Show(selectEffect, false);
  ShowGuide(false);
  if (Slot* s = cell.Get()) FireLineBombBooster(*s, false);
  EndUse();
  // There is nothing to wait for, but co_return makes this a coroutine, which Select needs in
  // order to await it.
  co_return;
}

// Only the start and the action differ from BoosterHBomb; the button sound is inherited.
void BoosterVBomb::ForceStart() {
  boosterType = BoosterType::VBomb;
  Booster::ForceStart();
}

engine::Routine BoosterVBomb::Act(engine::Ref<Slot> cell) {
  Show(selectEffect, false);
  ShowGuide(false);
  if (Slot* s = cell.Get()) FireLineBombBooster(*s, true);
  EndUse();
  co_return;
}

}  // namespace game
