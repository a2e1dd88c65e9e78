/*
 * Keeps a box on its cell with the slot's gravity flag off until RemoveBlock takes it away. The
 * drag marker works out on start whether it sits on a box or a chip, and SetParentSlot relies on
 * that answer to know where to read the slot.
 */
#include "pieces/blocks/FruitsBox.h"

#include "board/live/ContentAssistant.h"
#include "board/live/Slot.h"
#include "board/live/SlotGravity.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceSpawn.h"

namespace game {

namespace {

constexpr float CRUSH_EFFECT_TIME = 1.0f;

}  // namespace

void FruitsBox::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  SlotGravity::Reshading();
}

void FruitsBox::RemoveBlock() {
  // A box already being destroyed shows no second crush effect.
  if (destroying) return;
  if (engine::Entity* effect = ContentAssistant::GetItem("BlockCrush", GetTransform().Position())) {
    ReturnToOwnPool(*effect, CRUSH_EFFECT_TIME);
  }
  // Through the common removal, so neither the slot nor the board's block grid keeps the box.
  CommonRemove(0.0f);
}

void FruitsBoxDragEnable::OnStart() {
  if (GetComponent<FruitsBox>() != nullptr) {
    putType = PutType::FruitsBox;
  } else if (GetComponent<Chip>() != nullptr) {
    putType = PutType::Chip;
  }
}

// With putType still None, as before OnStart, parentSlot is left unchanged.
void FruitsBoxDragEnable::SetParentSlot() {
  if (putType == PutType::Chip) {
    if (const Chip* chip = GetComponent<Chip>()) parentSlot = engine::Ref<Slot>(chip->GetSlot());
  } else if (putType == PutType::FruitsBox) {
    if (const FruitsBox* box = GetComponent<FruitsBox>()) parentSlot = box->slot;
  }
}

}  // namespace game
