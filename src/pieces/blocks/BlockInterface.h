#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "board/model/IBlockType.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/common/AnimationObject.h"

namespace game {

class Slot;

// Base of every static piece standing on a slot that is not a movable chip: obstacles that break,
// blocks that hold the chip of their cell, blocks that act between turns and the goal pieces of
// the path. A slot holds at most one block; whoever places a block sets `slot` before
// Initialize().
class BlockInterface : public AnimationObject {
 public:
  // The pool the crush effects of blocks are kept in.
  static constexpr const char* CRUSH_POOL = "GamePlaying";

  IBlockType blockType = IBlockType::None;
  // On its way out; callers treat a destroying block as gone.
  bool destroying = false;
  // Template name of the crush effect, or empty for none.
  std::string PrefabCrushPoolObject;
  engine::Ref<Slot> slot;
  // Hits still to be aimed at the block by homing pieces.
  std::int32_t targetLevel = 0;

  virtual bool EnableBoosterHammer() const = 0;
  virtual bool EnableBoosterCandyCrane() const = 0;
  virtual bool EnableBoosterCandyPack() const = 0;
  virtual void Initialize() = 0;
  // fromCrushId: the colour (0-5) of what crushes, negative when it has none; subId: a second
  // colour some crushes carry, -1 for none.
  virtual void BlockCrush(int fromCrushId, int subId) = 0;
  virtual bool CanBeCrushedByNearSlot() const = 0;
  // Brings targetLevel back to the real level after a homing hit landed.
  virtual void SetLevel() {}

  // Marks the block destroying and clears its cell in the board data's block grid; the family
  // takes it off the slot itself.
  void Crush();
  // One crush effect from the "GamePlaying" pool, or nullptr without a template.
  engine::Entity* GetCrushPoolObject();
  void DespawnCrushPoolObject(engine::Entity* despawnObj, float despawnTime);

  Slot* GetSlot() const;

  void OnDespawn() override;

  // The running level's board-event count, 0 without a level.
  static int CurrentEventCount();
  // One hit per board event: false while eventCountBorn equals the current event count;
  // otherwise copies the count into it and accepts the hit.
  static bool AcceptHitOncePerEvent(std::int32_t& eventCountBorn);

 protected:
  // The wake step: pools one copy of the crush effect on the level's first sub-board.
  void OnCreate() override;

  // The end of a finished block: Crush(), the cell lets chips fall through again, the block
  // leaves the slot, the board is reshaded and the object is destroyed (after destroyDelay).
  void CommonRemove(float destroyDelay);
  // Stops standing on the cell: the block leaves the slot and gravity is back on it, without
  // the destruction (for families that destroy themselves later).
  void ReleaseSlot();

  // The idle of the jail and the rescued figure: every chosen piece once, or numOfAni times
  // staggered by the scheduler's term.
  void PlayCountedIdleAnimation(std::shared_ptr<AnimationProperty> prop);

 private:
  static engine::Routine CountedIdleRoutine(engine::Ref<BlockInterface> block, std::shared_ptr<AnimationProperty> prop);
};

}  // namespace game
