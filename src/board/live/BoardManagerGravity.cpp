/*
 * Keeps falling chips evenly spaced by setting a chip one slotoffset behind the moving chip it
 * follows and giving it the same velocity.
 */
#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"

namespace game {

void BoardManager::SetChipPositionNextDownChip(int x, int y) {
  Slot* s = GetSlot(x, y);
  if (!s) return;
  Chip* c = s->GetChip();
  Slot* down = s->GetNearSlotDropDown();
  if (!c || !down) return;
  Chip* below = down->GetChip();
  if (!below || !below->move) return;

  engine::Vec3 p = below->GetTransform().Position();
  // Behind means against the drop direction: a slot dropping Right puts its chip at the next
  // chip's x minus slotoffset. An unlisted direction changes nothing.
  switch (s->dropDirection) {
    case DropDirection::Down:
      p.y += slotoffset;
      break;
    case DropDirection::Right:
      p.x -= slotoffset;
      break;
    case DropDirection::Left:
      p.x += slotoffset;
      break;
    case DropDirection::Up:
      p.y -= slotoffset;
      break;
    default:
      return;
  }
  c->GetTransform().SetPosition(p);
  c->velocity = below->velocity;
  MatchAnalysisChanges::BumpChip(c);
}

}  // namespace game
