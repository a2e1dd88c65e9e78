/*
 * Animates chips changing places on the board and applies the result to the slots. A swap request
 * passes a series of refusals, starts a turn, moves the chips along an arc, and then ends as a
 * bomb combination, as a kept swap or as a trip back. Teleporting shrinks a chip, rehomes it and
 * lets it grow again, while shaking and explosions only disturb chips in place. The long actions
 * are routines spread over frames, so they hold weak-style references and look the chips up again
 * after each wait. The static pointer main is the entry for callers, and the swaping_ flag admits
 * one animated swap at a time.
 */
#include "play/AnimationAssistant.h"

#include <cmath>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Targets.h"
#include "pieces/chips/Chip.h"
#include "pieces/chips/Lightning.h"
#include "pieces/combinations/BombMixEffect.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

// The arc's bulge follows sin(progress × ARC_PI / duration): the constant is a rounded pi, so the
// arc ends a hair off zero, as it always has.
constexpr float ARC_PI = 3.14f;
// Largest sideways offset of a swapping chip, reached halfway, where the sine is about 1.
constexpr float ARC_HEIGHT = 0.2f;
constexpr int LIGHTNING_BEND = 5;
// The teleport shrinks and regrows at this many scale units a second, regrowing from REGROW_START.
constexpr float TELEPORT_SCALE_SPEED = 10.0f;
constexpr float REGROW_START = 0.2f;
constexpr float SHAKE_ANGLE = 10.0f;
constexpr float SHAKE_FIRST = 0.05f;
constexpr float SHAKE_LEG = 0.06f;
// The count is odd, so the swing that starts at -10 degrees finishes at +10 before the last step
// returns to zero.
constexpr int SHAKE_LEGS = 7;
constexpr float SHAKE_LAST = 0.05f;

SlotForChip* HolderOf(const Chip* c) { return c != nullptr ? c->parentSlot.Get() : nullptr; }
Slot* CellOf(const Chip* c) {
  SlotForChip* h = HolderOf(c);
  return h != nullptr ? h->slot.Get() : nullptr;
}

// Does not clamp t; the swap passes it through factor first.
engine::Vec3 Blend(engine::Vec3 from, engine::Vec3 to, float t) { return from + (to - from) * t; }

}  // namespace

// Ties the swap flag to the animation token, so that both start together and are given back
// together.
AnimationAssistant::SwapHold::SwapHold(AnimationAssistant& owner, engine::BusyCounter::Token token)
    : owner_(&owner), token_(std::move(token)) {
  owner.swaping_ = true;
}

// Forgetting the owner means that a second call leaves swaping_ alone, even if another swap has
// set it by then.
void AnimationAssistant::SwapHold::Release() {
  if (AnimationAssistant* o = owner_.Get()) o->swaping_ = false;
  owner_.Reset();
  token_.Release();
}

void AnimationAssistant::OnCreate() { main = this; }

void AnimationAssistant::OnStart() {
  // The table is the process's, filled once whatever the number of game scenes.
  if (!BombMixEffect::isInit) BombMixEffect::Initialize();
}

void AnimationAssistant::OnDestroy() {
  // A newer assistant may have taken over main already; its registration must survive the
  // destruction of the older one.
  if (main.Get() == this) main.Reset();
}

void AnimationAssistant::RequestSwap(Chip* a, Chip* b, Side swapDirection) {
  if (AnimationAssistant* assistant = main.Get()) assistant->SwapTwoItem(a, b, swapDirection);
}

// Without an assistant the move still happens, just with no animation, whereas a swap request is
// simply dropped in that case.
void AnimationAssistant::RequestTeleport(Chip* chip, Slot* target) {
  if (AnimationAssistant* assistant = main.Get()) {
    assistant->TeleportChip(chip, target);
  } else if (target != nullptr && chip != nullptr) {
    target->SetChip(chip);
  }
}

void AnimationAssistant::SwapTwoItem(Chip* a, Chip* b, Side swapDirection) {
  const GameMain* gm = GameMain::main.Get();
  if (gm == nullptr || !gm->isPlaying) return;
  StartRoutine(SwapTwoItemRoutine(engine::Ref<Chip>(a), engine::Ref<Chip>(b), swapDirection));
}

// Reports 0 when any tutorial coordinate is -1, 1 when the swapped cells are the suggested pair,
// and -1 for a different pair. The order is irrelevant: with (2,3) and (3,3) suggested, moving
// either one onto the other reports 1.
void AnimationAssistant::MarkTutorialSwap(const Slot& slotA, const Slot& slotB) {
  const BoardManager* board = BoardManager::main.Get();
  auto& mark = PlayHooks::Get().setDidAreaTutorialPlay;
  if (board == nullptr || board->boardData == nullptr || !mark) return;
  const MapBoardData& d = *board->boardData;
  if (d.tutorial1X == -1 || d.tutorial1Y == -1 || d.tutorial2X == -1 || d.tutorial2Y == -1) {
    mark(0);
    return;
  }
  auto at = [](const Slot& s, int x, int y) { return s.x == x && s.y == y; };
  const bool suggested = (at(slotA, d.tutorial1X, d.tutorial1Y) && at(slotB, d.tutorial2X, d.tutorial2Y)) ||
                         (at(slotB, d.tutorial1X, d.tutorial1Y) && at(slotA, d.tutorial2X, d.tutorial2Y));
  mark(suggested ? 1 : -1);
}

engine::Routine AnimationAssistant::SwapTwoItemRoutine(engine::Ref<Chip> aRef, engine::Ref<Chip> bRef,
                                                       Side swapDirection) {
  // The refusals, in their order; each leaves every piece and counter as it was.
  if (swaping_) co_return;
  Chip* a = aRef.Get();
  Chip* b = bRef.Get();
  if (a == nullptr || b == nullptr) co_return;
  SlotForChip* holderA = HolderOf(a);
  SlotForChip* holderB = HolderOf(b);
  if (holderA == nullptr || holderB == nullptr) co_return;
  Slot* cellA = holderA->slot.Get();
  Slot* cellB = holderB->slot.Get();
  if (cellA == nullptr || cellB == nullptr) co_return;
  if (cellA->GetBlock() != nullptr || cellB->GetBlock() != nullptr) co_return;
  if (a->chipType == ChipType::MouseChip || b->chipType == ChipType::MouseChip) co_return;
  if (cellA->IsControlLock || cellB->IsControlLock) co_return;
  const BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr) co_return;
  GameMain* gm = GameMain::main.Get();
  if (gm == nullptr || !gm->CanIAnimate()) co_return;
  if (!MapData::main || gm->MoveCount() < 1) co_return;
  PlayHooks& hooks = PlayHooks::Get();
  if (hooks.isOpenPopupNow && hooks.isOpenPopupNow()) co_return;

  // Only a swap made while the full move allowance is left is compared with the tutorial.
  if (gm->MoveCount() == MapData::main->moveCount) MarkTutorialSwap(*cellA, *cellB);
  // A swap that is swapped back has still started a turn.
  gm->EventCounter();
  gm->TurnStart();
  const bool mix = BombMixEffect::ContainsPair(a->chipType, b->chipType);
  SwapHold hold(*this, gm->animate.Hold());
  const engine::Ref<GameMain> gmRef(gm);

  // The path runs between the holders, not the chips, so a chip that is slightly off its place
  // does not shift the end points.
  const engine::Vec3 posA = holderA->GetTransform().Position();
  const engine::Vec3 posB = holderB->GetTransform().Position();
  float progress = 0.0f;
  // Cells with equal x lie above one another, so the bulge goes sideways; otherwise it goes up and
  // down. One chip adds the arc and the other subtracts it, which lets them pass on opposite
  // sides.
  const engine::Vec3 normal = cellA->x == cellB->x ? engine::Vec3{1, 0, 0} : engine::Vec3{0, 1, 0};
  if (hooks.playSound) hooks.playSound(SFXIndex::BlockSwap);
  auto arc = [&](float p) { return normal * (std::sin(p * ARC_PI / swapDuration) * ARC_HEIGHT); };
  auto factor = [&](float p) { return std::fmin(1.0f, std::fmax(0.0f, p / swapDuration)); };

  // In a mix only the first chip travels and the second waits for it. The last step can carry
  // progress past swapDuration, so factor caps the blend at 1 and the exact end positions are set
  // after the loop. A duration of zero skips the loop and with it the division.
  while (progress < swapDuration) {
    a = aRef.Get();
    b = bRef.Get();
    // A chip taken off the board mid-swap ends the swap where it stands; the hold lets go.
    if (a == nullptr || b == nullptr) co_return;
    const float t = factor(progress);
    a->GetTransform().SetPosition(Blend(posA, posB, t) + arc(progress));
    if (!mix) b->GetTransform().SetPosition(Blend(posB, posA, t) - arc(progress));
    progress += engine::Time::Delta();
    co_await engine::NextFrame{};
  }
  a = aRef.Get();
  b = bRef.Get();
  gm = gmRef.Get();
  if (a == nullptr || b == nullptr || gm == nullptr) co_return;
  a->GetTransform().SetPosition(posB);
  if (!mix) b->GetTransform().SetPosition(posA);
  const int movementId = gm->GetMovementID();
  a->movementID = movementId;
  b->movementID = movementId;

  if (mix) {
    // Let go here and not at the end of the routine, so that the flag and the token are already
    // free when Mix runs.
    hold.Release();
    // No slot has been reassigned in this branch, so b still names the destination and a still
    // names the starting slot.
    SlotForChip* arrivedAt = HolderOf(b);
    SlotForChip* from = HolderOf(a);
    const ChipType typeA = a->chipType;
    const ChipType typeB = b->chipType;
    // A rainbow bomb aims at the other chip's colour, whichever of the two was moved.
    const bool rainbowMoved = typeA == ChipType::RainbowBomb && typeB != ChipType::RainbowBomb;
    // If a rainbow bomb moves onto a chip of colour 2, the target is 2. If a chip of colour 4
    // moves onto a rainbow bomb, the target is 4. With two rainbow bombs the id of the moved one
    // is used.
    const int targetId = rainbowMoved ? b->id : a->id;
    const int subId = rainbowMoved ? a->id : b->id;
    a->HideChip(true);
    b->HideChip(true);
    BombMixEffect::Mix(typeA, typeB, arrivedAt, from, targetId, subId, swapDirection);
    gm->TurnEnd(true);
    co_return;
  }

  // Both holders are noted before SetChip rehomes the chips, because the way back needs the
  // original slots.
  const engine::Ref<SlotForChip> slotA(HolderOf(a));
  const engine::Ref<SlotForChip> slotB(HolderOf(b));
  if (slotA.Get() == nullptr || slotB.Get() == nullptr) co_return;
  slotB.Get()->SetChip(a);
  slotA.Get()->SetChip(b);
  auto matched = [](const SlotForChip& s) {
    const std::optional<GameMain::Solution> r = s.MatchAnaliz(false);
    return r ? r->count + r->boxCombinationCount : 0;
  };
  // Both chips have to be in their new slots before this, since either one can complete a match.
  // The sum only matters as zero or not: 3 from one slot and 0 from the other keeps the swap.
  const int matchSum = matched(*slotA.Get()) + matched(*slotB.Get());
  if (matchSum != 0 || forceSwap) {
    ++gm->swapEvent;
    gm->firstChipGeneration = false;
    if (gm->CurrentTurn() == VSTurn::Player) gm->TurnEnd(false);
    co_return;
  }

  if (hooks.playSound) hooks.playSound(SFXIndex::BlockMismatch);
  if (hooks.countUnmatchedMove) hooks.countUnmatchedMove();
  // Back along the other side of the arc.
  while (progress > 0.0f) {
    a = aRef.Get();
    b = bRef.Get();
    // Leaves the loop but not the routine, so a chip that is still there gets its position and
    // slot back.
    if (a == nullptr || b == nullptr) break;
    const float t = factor(progress);
    a->GetTransform().SetPosition(Blend(posA, posB, t) - arc(progress));
    b->GetTransform().SetPosition(Blend(posB, posA, t) + arc(progress));
    progress -= engine::Time::Delta();
    co_await engine::NextFrame{};
  }
  a = aRef.Get();
  b = bRef.Get();
  gm = gmRef.Get();
  if (gm == nullptr) co_return;
  const int backId = gm->GetMovementID();
  if (a != nullptr) {
    a->GetTransform().SetPosition(posA);
    a->movementID = backId;
  }
  if (b != nullptr) {
    b->GetTransform().SetPosition(posB);
    b->movementID = backId;
  }
  if (SlotForChip* s = slotB.Get(); s != nullptr && b != nullptr) s->SetChip(b);
  if (SlotForChip* s = slotA.Get(); s != nullptr && a != nullptr) s->SetChip(a);
  gm->firstChipGeneration = false;
}

// The immediate version: no animation, no turn and no match test. A block on either cell refuses
// it, but a chip without a holder does not.
void AnimationAssistant::SwapTwoItemNow(Chip* a, Chip* b) {
  if (a == nullptr || b == nullptr || a == b) return;
  SlotForChip* holderA = HolderOf(a);
  SlotForChip* holderB = HolderOf(b);
  Slot* cellA = CellOf(a);
  Slot* cellB = CellOf(b);
  if ((cellA != nullptr && cellA->GetBlock() != nullptr) || (cellB != nullptr && cellB->GetBlock() != nullptr)) return;
  if (GameMain* gm = GameMain::main.Get()) {
    const int id = gm->GetMovementID();
    a->movementID = id;
    b->movementID = id;
  }
  if (holderB != nullptr) holderB->SetChip(a);
  if (holderA != nullptr) holderA->SetChip(b);
}

void AnimationAssistant::ShakeChip(Chip* chip) {
  if (chip == nullptr) return;
  engine::Transform& t = chip->GetTransform();
  engine::Sequence::Create()
      .Then(engine::tw::Rotate(t, {0, 0, -SHAKE_ANGLE}, SHAKE_FIRST))
      .Then(engine::tw::Rotate(t, {0, 0, SHAKE_ANGLE}, SHAKE_LEG).SetLoops(SHAKE_LEGS, engine::LoopType::PingPong))
      .Then(engine::tw::Rotate(t, {0, 0, 0}, SHAKE_LAST))
      .SetTarget(chip);
}

void AnimationAssistant::TeleportChip(Chip* chip, Slot* target) {
  StartRoutine(TeleportRoutine(engine::Ref<Chip>(chip), engine::Ref<Slot>(target)));
}

engine::Routine AnimationAssistant::TeleportRoutine(engine::Ref<Chip> chipRef, engine::Ref<Slot> targetRef) {
  Chip* chip = chipRef.Get();
  if (chip == nullptr || HolderOf(chip) == nullptr) co_return;
  // Only the first trail found is handled. Its time is set to zero for the jump, so that it does
  // not draw a streak across the board, and is put back afterwards.
  engine::Ref<engine::TrailRenderer> trail;
  float trailTime = 0.0f;
  {
    std::vector<engine::TrailRenderer*> trails;
    chip->GetEntity().CollectInChildren(trails, true);
    if (!trails.empty()) {
      trail = trails.front();
      trailTime = trails.front()->time;
      trails.front()->time = 0.0f;
    }
  }
  const float startScale = chip->GetTransform().LocalScale().x;
  float scale = startScale;
  while (scale > 0.0f) {
    scale -= TELEPORT_SCALE_SPEED * engine::Time::Delta();
    chip = chipRef.Get();
    if (chip == nullptr) co_return;
    const float s = std::fmax(scale, 0.0f);
    chip->GetTransform().SetLocalScale({s, s, s});
    // Skips the wait once the scale has reached zero, so the jump follows in the same frame. From
    // scale 1 the shrinking takes about 0.1 seconds.
    if (scale > 0.0f) co_await engine::NextFrame{};
  }
  chip = chipRef.Get();
  Slot* target = targetRef.Get();
  SlotForChip* holder = HolderOf(chip);
  // Tested after the shrinking because the target may have been filled or removed meanwhile. If
  // so, the chip grows back where it was.
  if (chip != nullptr && holder != nullptr && target != nullptr && target->GetChip() == nullptr) {
    // Must come before SetChip, while holder is still the slot the chip is leaving.
    Lightning* bolt = Lightning::CreateLightning(LIGHTNING_BEND, &holder->GetTransform(), &target->GetTransform(),
                                                 Chip::LightningColor(chip->id));
    target->SetChip(chip);
    if (SlotForChip* arrived = HolderOf(chip)) chip->GetTransform().SetPosition(arrived->GetTransform().Position());
    const engine::Ref<Lightning> boltRef(bolt);
    co_await engine::NextFrame{};
    // Without its end the line fades out by itself.
    if (Lightning* l = boltRef.Get()) l->end.Reset();
  }
  co_await engine::NextFrame{};
  // Restored at least one frame after the jump, so the trail starts again from the new place.
  if (engine::TrailRenderer* tr = trail.Get()) tr->time = trailTime;
  scale = REGROW_START;
  for (;;) {
    chip = chipRef.Get();
    if (chip == nullptr) co_return;
    // Growing from 0.2 to 1 takes about 0.08 seconds. A chip whose own scale is 0.2 or less skips
    // the steps and gets its exact scale below.
    if (scale >= startScale) break;
    chip->GetTransform().SetLocalScale({scale, scale, scale});
    co_await engine::NextFrame{};
    scale += TELEPORT_SCALE_SPEED * engine::Time::Delta();
  }
  chip->GetTransform().SetLocalScale({startScale, startScale, startScale});
}

// Adds an impulse to chips under the slot group within the radius, on top of what they already
// carry. A radius of zero or less is refused, which also keeps the falloff division valid.
void AnimationAssistant::Explode(engine::Vec3 center, float radius, float force) {
  const BoardManager* board = BoardManager::main.Get();
  const engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr;
  if (group == nullptr || radius <= 0.0f) return;
  std::vector<Chip*> chips;
  group->CollectInChildren(chips);
  for (Chip* c : chips) {
    const engine::Vec3 offset = c->GetTransform().Position() - center;
    const float d = offset.Length();
    if (d > radius) continue;
    // The offset keeps its length, so the push is zero at the centre, strongest at a third of the
    // radius and zero again at the rim. With radius 4, distance 2 and force 8, the falloff is 0.5
    // and the offset is scaled by 8 × 0.25 = 2, an impulse of length 4.
    const float falloff = (radius - d) / radius;
    c->impulse = c->impulse + offset * (force * falloff * falloff);
  }
}

}  // namespace game
