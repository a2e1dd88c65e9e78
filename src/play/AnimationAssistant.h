#pragma once

#include "data/util/Side.h"
#include "engine/core/BusyCounter.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace game {

class Chip;
class Slot;

// Carries out the player's swap of two neighbouring chips: the refusals, the exchange with its
// small sideways arc, the hand-off of a mixing pair to its combination, the match test at both
// ends and the swap back of a swap that matches nothing (no move spent). It also exchanges two
// chips at once for the shuffle, shakes a chip that cannot move, and carries a chip through a
// teleport. One lives in the game scene and is reached as `AnimationAssistant::main`.
class AnimationAssistant final : public engine::Component {
 public:
  static inline engine::Ref<AnimationAssistant> main;

  // Scene values: keep every swap that reaches the match test; seconds of one leg of the swap.
  bool forceSwap = false;
  float swapDuration = 0.2f;

  // A swap routine is running; the bring-down chip and the cracker wait while it is.
  bool Swaping() const { return swaping_; }

  // Starts the swap routine (its first step runs within the call) while the level is playing.
  void SwapTwoItem(Chip* a, Chip* b, Side swapDirection);
  // The shuffle's instant exchange: no animation, sound, busy counter or turn.
  void SwapTwoItemNow(Chip* a, Chip* b);
  // Refused-move feedback: a short wobble of the chip. Every call adds one.
  void ShakeChip(Chip* chip);
  // Shrinks the chip, hands it to `target` with a lightning line unless that cell holds a chip
  // already, and grows it back.
  void TeleportChip(Chip* chip, Slot* target);
  // Pushes every chip of the board within `radius` of `center` away from it, strongest near it.
  void Explode(engine::Vec3 center, float radius, float force);

  // The swap of two chips through the scene's animator, when there is one.
  static void RequestSwap(Chip* a, Chip* b, Side swapDirection);
  // A chip through a teleport: the animator's routine, or a plain hand-on without one.
  static void RequestTeleport(Chip* chip, Slot* target);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  // Clears Swaping and lowers the busy counter however the routine ends (it may be stopped, or
  // a chip may vanish mid-swap), so a lost swap never freezes the level.
  class SwapHold {
   public:
    SwapHold(AnimationAssistant& owner, engine::BusyCounter::Token token);
    SwapHold(const SwapHold&) = delete;
    SwapHold& operator=(const SwapHold&) = delete;
    ~SwapHold() { Release(); }
    void Release();

   private:
    engine::Ref<AnimationAssistant> owner_;
    engine::BusyCounter::Token token_;
  };

  engine::Routine SwapTwoItemRoutine(engine::Ref<Chip> aRef, engine::Ref<Chip> bRef, Side swapDirection);
  engine::Routine TeleportRoutine(engine::Ref<Chip> chipRef, engine::Ref<Slot> targetRef);
  // The first swap of a level tells analytics whether it was the suggested first swap.
  void MarkTutorialSwap(const Slot& slotA, const Slot& slotB);

  bool swaping_ = false;
};

}  // namespace game
