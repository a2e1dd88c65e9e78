#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "board/model/ChipType.h"
#include "data/util/Side.h"
#include "engine/anim/Animator.h"
#include "engine/core/BusyCounter.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "pieces/common/AnimationObject.h"

namespace game {

class SlotForChip;
class Slot;
class MagicalCrow;

// A field that a chip at rest reads in its update: every write that changes a bit wakes the chip,
// which sleeps through the update pass while at rest. Read as the value itself.
template <class T>
class ChipRestField {
 public:
  ChipRestField(engine::Component* owner, T value) : owner_(owner), value_(value) {}
  // A copy (a lambda returning the field by value) reads as the value; writing it wakes the chip
  // for nothing, which is harmless.
  ChipRestField(const ChipRestField&) = default;
  ChipRestField& operator=(const ChipRestField& other) { return *this = other.value_; }
  ChipRestField& operator=(const T& value) {
    // On the bits, as the resting step tests them: a zero of the other sign is a change. A write
    // of the same bits leaves the step as it was, and the full fall a sleeping chip's check runs
    // beside it writes just those.
    if (std::memcmp(&value_, &value, sizeof value) != 0) {
      value_ = value;
      owner_->Wake();
    }
    return *this;
  }
  operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)
  const T& Get() const { return value_; }

 private:
  engine::Component* owner_;
  T value_;
};

// The holder handle of a chip, as a ChipRestField.
class ChipHolderRef : public engine::Ref<SlotForChip> {
 public:
  explicit ChipHolderRef(engine::Component* owner) : owner_(owner) {}
  ChipHolderRef(const ChipHolderRef&) = delete;
  ChipHolderRef& operator=(const ChipHolderRef& other) {
    return *this = static_cast<const engine::Ref<SlotForChip>&>(other);
  }
  ChipHolderRef& operator=(const engine::Ref<SlotForChip>& other) {
    engine::Ref<SlotForChip>::operator=(other);
    owner_->Wake();
    return *this;
  }
  ChipHolderRef& operator=(const SlotForChip* holder);
  ChipHolderRef& operator=(std::nullptr_t) { return *this = engine::Ref<SlotForChip>(); }
  void Reset() { *this = nullptr; }

 private:
  engine::Component* owner_;
};

// The diagonal swap marker of a chip.
enum class SwapDiagonalType : std::int32_t { None = 0, Right = 1, Left = 2 };

// Base of every movable board piece: the coloured chips, the specials, the bring-down items, the
// number chocolate chip and the combination pieces. A chip lives in the holder of one slot and
// falls or slides toward that holder each frame; while it moves it is counted in
// GameMain::gravity, which the level's guards wait on.
class Chip : public AnimationObject {
 public:
  static constexpr float velocityLimit = 1000.0f;
  static constexpr engine::Vec3 dropScale{1.05f, 1.2f, 1.0f};
  static constexpr engine::Vec3 baseScale{1.1f, 1.1f, 1.0f};
  static constexpr std::string_view idleAnimationName = "Idle";
  static constexpr std::string_view EndOfClickAnimationMethodName = "EndOfClickAnimation";
  // Tints of the teleport lightning, in their own order rather than the colour-id order: an
  // orange chip draws a green bolt and a green chip a yellow one.
  static constexpr std::array<engine::Color, 6> colors{{
      {0.75f, 0.3f, 0.3f, 1.0f},
      {0.3f, 0.75f, 0.3f, 1.0f},
      {0.3f, 0.5f, 0.75f, 1.0f},
      {0.75f, 0.75f, 0.3f, 1.0f},
      {0.75f, 0.3f, 0.75f, 1.0f},
      {0.75f, 0.6f, 0.3f, 1.0f},
  }};
  // A chip nearer than this to its holder creeps there without counting as falling.
  static constexpr float CREEP_DISTANCE = 0.1f;
  static constexpr float DROP_START_VELOCITY = 2.0f;

  float acceleration = 2000.0f;
  engine::Ref<engine::Animator> aniController;
  // Also read by the cell the chip rests in, whose draws the pass makes while the chip sleeps.
  ChipRestField<bool> canMove{this, true};
  ChipType chipType = ChipType::None;
  ChipRestField<bool> destroing{this, false};
  bool destroyable = true;
  std::int32_t id = -1;
  bool isBouncePlaying = false;
  ChipRestField<bool> isCombineBomb{this, false};
  bool isLockOnCrowMove = false;
  // Only through IsMatching(bool), which keeps GameMain::matching in step.
  bool isMatching = false;
  ChipRestField<bool> isMuteki{this, false};
  bool isPlayingClickAnimation = false;
  engine::Vec3 lastPosition;
  ChipRestField<bool> move{this, false};
  std::int32_t movementID = 0;
  ChipRestField<engine::Vec3> moveVector{this, engine::Vec3{}};
  float mutekiDurationTime = 0.0f;
  float mutekiSetTime = 0.0f;
  // The push of an explosion nearby, for the kinds that react to it.
  engine::Vec3 impulse;
  ChipHolderRef parentSlot{this};
  std::int32_t powerId = 0;
  SwapDiagonalType swapDirection = SwapDiagonalType::None;
  engine::Ref<MagicalCrow> targetAttakMagicCrow;
  float velocity = 0.0f;
  engine::Vec3 zVector;
  bool isSpecialBlock = false;
  engine::Vec3 effectPos;

  // The lightning tint of a colour id: colors[id] for 0-5, white for anything else.
  static engine::Color LightningColor(int colourId);

  bool IsMatching() const { return isMatching; }
  void IsMatching(bool value);
  bool IsMuteki() const { return isMuteki; }
  // Invulnerability is granted only by SetMutekiTime; writing the property changes nothing.
  void IsMuteki(bool /*value*/) {}

  bool IsMatchable() const;
  void RunDrop();
  void SetBoundEffect();
  bool StopBounceEffect();
  std::int32_t GetPotential() const { return GetPotential(powerId); }
  static std::int32_t GetPotential(std::int32_t power);
  void Swap(Side side);
  void ParentRemove();
  // ParentRemove that also clears the cell's entry of the board's chip grid, for a chip leaving
  // the board while its destroy routine goes on.
  void ParentRemoveFromBoard();
  void CommonCrush(bool enableCollect);
  void CombineBomb(int toX, int toY);
  void DestroyChip(int fromCrushId, Side crushDir, bool ignoreBlockCrush, bool isSpecial);
  void DestroyChip(float delayTime, bool showScoreEffect);
  void HideChip(bool enableCollect);
  void Flashing(int eventCount);
  void LookAtMe(int eventCount);
  void CloseToYou(int eventCount, engine::Vec3 dir);
  void SetMutekiTime(float sec);
  void EndOfClickAnimation();

  // The slot of the chip's holder, or nullptr.
  Slot* GetSlot() const;
  SlotForChip* GetParentSlot() const;

  // The spawn and despawn resets.
  void OnSpawn() override;
  void OnDespawn() override;
  virtual void ShowCreateEffect();
  virtual void ShowCreateEffect(bool isCombine);
  virtual void OnClick();
  // The kind's destroy routine, started by DestroyChip as a routine of the chip's own object.
  // The base ends at once without effect.
  virtual engine::Routine DestroyChipFunction(bool isCombine);

  // The holder's position in the space of the chip's parent, where the fall works: a chip
  // under its holder aims at exactly zero, so "on the holder" is an exact test. Gravity and the
  // teleports ask the same test, so all agree on when a chip has arrived.
  engine::Vec3 HolderLocalPosition(const SlotForChip& holder) const;
  bool StandsOn(const SlotForChip& holder) const;
  // A local position under the holder that stands on it: x and y both zero, of either sign.
  // Tested on the bits, one test for both, as gravity and every chip ask it each frame.
  static bool AtHolderOrigin(const engine::Vec3& local) {
    std::uint32_t x, y;
    std::memcpy(&x, &local.x, sizeof x);
    std::memcpy(&y, &local.y, sizeof y);
    return ((x | y) & 0x7fffffffu) == 0;
  }
  // StandsOn for the holder whose transform is `holder`, inline: gravity asks it of every cell
  // each frame.
  bool StandsOnAt(const engine::Transform& holder) const {
    const engine::Transform& t = GetEntity().GetTransform();
    const engine::Vec3 here = t.LocalPosition();
    // Under its holder a chip aims at exactly zero.
    if (t.Parent() == &holder) return AtHolderOrigin(here);
    const engine::Vec3 there = HolderLocalPositionAt(holder);
    return here.x == there.x && here.y == there.y;
  }

 protected:
  // The wake step: subclasses call it first, then set their kind.
  void OnCreate() override;
  void OnStart() override;
  // The per-frame step: the fall, then the invulnerability clock.
  void OnUpdate() override;
  // The block-collect event counts chips leaving the board while it runs.
  void OnDisable() override;
  void CheckAsleep() override;

  // A chip at rest sits out the update pass: its fall reads nothing that changes without a wake
  // (its place, its holder, invulnerability, a spawn). A kind whose update does more than the
  // fall clears this.
  bool fallIsWholeUpdate_ = true;

  // Where a finished destroy routine ends: out of its holder, its counters lowered, back to the
  // pool "Blocks".
  void ReturnDestroyedChip();

 private:
  engine::Vec3 HolderLocalPositionAt(const engine::Transform& holder) const;
  // RunDrop() would change nothing now: the chip returns at once, or it rests with its move
  // vector clear.
  bool DropWouldDoNothing() const;
  void DropAndClock();
#ifndef NDEBUG
  // The full fall beside the resting answer: aborts unless it changes nothing.
  void CheckFallChangesNothing();
#endif
  void StepMuteki();
  void StartCountedMove();
  void EndCountedMove();
  static engine::Routine WaitBounceEnd(engine::Ref<Chip> chip);
  static engine::Routine WaitCombineEnd(engine::Ref<Chip> chip);
  static engine::Routine DelayedDestroy(engine::Ref<Chip> chip, float delayTime, bool showScoreEffect);
  static engine::Routine FlashingRoutine(engine::Ref<Chip> chip, int eventCount);
  static engine::Routine LookAtMeRoutine(engine::Ref<Chip> chip, int eventCount);
  engine::Routine CloseToYouRoutine(int eventCount, engine::Vec3 dir);

  // The raises of GameMain::gravity and GameMain::matching this chip holds. Tokens, so a chip
  // lowers only what it raised itself, and a level reset leaves nothing for it to lower.
  engine::BusyCounter::Token gravityToken_;
  // The hint CloseToYou set the level's drop lock and has not cleared it yet.
  bool holdsDropLock_ = false;
  void ReleaseDropLock();
  engine::BusyCounter::Token matchingToken_;
};

}  // namespace game
