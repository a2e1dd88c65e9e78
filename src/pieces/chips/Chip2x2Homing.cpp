/*
 * Flies one reserved target's flyer from launch to impact. Init stores the reservation and starts
 * InitWing, which waits out the drop delay and starts Homing; that routine follows a bent curve,
 * crushes the target's cell and returns the flyer to its pool. Meanwhile OnUpdate may swap the
 * target through ReTargetHoming, and Homing picks the change up on its next frame. The flag
 * flying_ tells whether the reservation in current_ still has to be given back if the flyer is
 * disabled.
 */
#include "pieces/chips/Chip2x2Homing.h"

#include <cmath>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "data/util/Utils.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Targets.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "play/ScoreManager.h"

namespace game {

namespace {

// The curve runs slower than the clock: about 1.18 s for the whole flight.
constexpr float CURVE_SPEED = 0.85f;
constexpr float HIT_EFFECT_TIME = 1.0f;

// Picks one of two mirrored bands, so the offset is never near zero. For -200, -800, 200, 800 the
// results run from -799 to -200 or from 200 to 799; the + 1 on the low side makes up for Range
// leaving out its upper bound.
std::int32_t RandomOffset(int innerLow, int outerLow, int innerHigh, int outerHigh) {
  engine::Random& r = engine::Random::Engine();
  if (r.Range(0, 2) == 1) return r.Range(outerLow + 1, innerLow + 1);
  return r.Range(innerHigh, outerHigh);
}

}  // namespace

std::int32_t Chip2x2Homing::SetRandomY() { return RandomOffset(-200, -800, 200, 800); }
std::int32_t Chip2x2Homing::SetRandomX() { return RandomOffset(-100, -200, 100, 200); }

void Chip2x2Homing::Init(const Chip2x2Target& target, int colorID, bool isPaint, std::function<void(Slot*)> onComplete,
                         bool isJelly) {
  GetTransform().SetLocalEuler(engine::Vec3{0, 0, -45});
  _OnComplete = std::move(onComplete);
  current_ = target;
  _targetSlot = target.slot;
  _isJelly = isJelly;
  movePosY = SetRandomY();
  movePosX = SetRandomX();
  // Set before the drop delay, so a flyer still waiting to start can already change target or give
  // its reservation back.
  flying_ = true;
  StartRoutine(InitWing(colorID, isPaint));
}

engine::Routine Chip2x2Homing::InitWing(int colorID, bool isPaint) {
  co_await engine::Seconds{GameMain::BlockDropDelayTime};
  StartRoutine(Homing(colorID, isPaint));
  // The punch lasts 1.2 s with the default timer, just longer than the flight.
  engine::tw::PunchScale(GetTransform(), engine::Vec3{1, 1, 1} * size, timer * 1.2f, 1, 1);
}

engine::Routine Chip2x2Homing::Homing(int colorID, bool isPaint) {
  const engine::Vec3 start = GetTransform().Position();
  Slot* target = _targetSlot.Get();
  if (target == nullptr) {
    // ReleaseAll empties current_, so the OnDisable that may follow finds nothing left to give
    // back a second time.
    ReleaseAll();
    ReturnToOwnPool(GetEntity());
    co_return;
  }
  // The bend is the midpoint of start and target pushed aside by the random offsets. Start and
  // bend stay fixed for the flight; only the end point follows the target.
  engine::Vec3 control = (start + target->GetTransform().Position()) * 0.5f +
                         engine::Vec3{static_cast<float>(movePosX), static_cast<float>(movePosY), 0};
  control.z = 0;
  float t = 0;
  while (t < timer) {
    // Read anew each frame, because ReTargetHoming can replace the slot between frames and the
    // slot itself can go away.
    target = _targetSlot.Get();
    if (target == nullptr) break;
    const engine::Vec3 old = GetTransform().Position();
    const engine::Vec3 now = Utils::Bezier(t, start, control, target->GetTransform().Position());
    GetTransform().SetPosition(now);
    const engine::Vec3 d = now - old;
    // Without movement there is no direction, so the last angle stays. Flying right gives 0 - 90 =
    // -90 degrees, flying straight up gives 0.
    if (d.x != 0 || d.y != 0) {
      // Up along the motion: the picture points where it flies.
      const float angle = std::atan2(d.y, d.x) * 180.0f / 3.14159265f - 90.0f;
      GetTransform().SetLocalEuler(engine::Vec3{0, 0, angle});
    }
    t += engine::Time::Delta() * CURVE_SPEED;
    co_await engine::NextFrame{};
  }
  target = _targetSlot.Get();
  // Cleared before the crush, so that neither a new target nor OnDisable can undo the goal count
  // that this hit has earned.
  flying_ = false;
  LevelLink::PlaySound(SFXIndex::Bomb2x2End);
  if (target != nullptr) {
    if (BoardManager* board = BoardManager::main.Get()) {
      board->SlotCrush(target->x, target->y, false, ScoreType::ChipCrushByItemBlock, true, 0, colorID, Side::Null,
                       isPaint, -1, false);
    }
    if (_OnComplete) _OnComplete(target);
    if (engine::Entity* hit = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::FX_2x2Hit)) {
      hit->GetTransform().SetPosition(target->GetTransform().Position());
      ReturnToOwnPool(*hit, HIT_EFFECT_TIME);
    }
    if (BlockInterface* block = target->GetBlock()) block->SetLevel();
    target->_isTargeting = false;
  }
  // The hit counted its goal in advance; only the marks are cleared.
  current_ = Chip2x2Target{};
  _OnComplete = nullptr;
  ReturnToOwnPool(GetEntity());
}

void Chip2x2Homing::OnUpdate() { ReTargetHoming(); }

void Chip2x2Homing::ReTargetHoming() {
  if (!flying_) return;
  const Slot* target = _targetSlot.Get();
  const Chip* c = target != nullptr ? target->GetChip() : nullptr;
  if (c == nullptr || c->chipType != ChipType::BringDown) return;
  // The new target is chosen while the old one is still reserved, so a marked old slot cannot be
  // picked again. If nothing else qualifies, the flyer keeps its course.
  const Chip2x2Target next = Chip2x2::ChooseTarget(_isJelly);
  if (next.slot.Get() == nullptr) return;
  // The target given up is free again at once, and the goal count taken for it goes back.
  if (next.slot.Get() != current_.slot.Get()) Chip2x2::GiveBack(current_);
  current_ = next;
  _targetSlot = next.slot;
}

void Chip2x2Homing::ReleaseAll() {
  Chip2x2::GiveBack(current_);
  current_ = Chip2x2Target{};
}

void Chip2x2Homing::OnDisable() {
  if (flying_) ReleaseAll();
  flying_ = false;
}

}  // namespace game
