#include "board/live/SlotGravity.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapBoardData.h"
#include "engine/core/ObjectDeaths.h"
#include "engine/core/World.h"
#include "engine/time/Random.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"

namespace game {

bool ComputeShadow(int width, int height, const std::function<ShadingCell(int x, int y)>& cellAt) {
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const ShadingCell cell = cellAt(x, y);
      if (!cell.exists) return true;
      if (!cell.hasBlock && cell.teleportTarget) break;
      if (!cell.gravity || !cell.hasUpstream || cell.pausing) return true;
    }
  }
  return false;
}

bool ChipRestsOn(const Chip& chip, const Slot& slot) {
  const SlotForChip* holder = slot.slotForChip.Get();
  return holder != nullptr && chip.StandsOnAt(holder->GetEntity().GetTransform());
}

void SlotGravity::OnCreate() { TakeLinks(); }

void SlotGravity::OnStart() {
  // The builder may add this component before the slot's own; take the links again.
  TakeLinks();
  Shading();
}

void SlotGravity::TakeLinks() {
  if (!slot) slot = GetComponent<Slot>();
  if (!slotForChip) slotForChip = GetComponent<SlotForChip>();
}

void SlotGravity::Shading() {
  // Resting cells above read the shadow through the rest counter.
  RestChanges::Note();
  shadow = false;
  MatchAnalysisChanges::Bump();
  BoardManager* board = BoardManager::main.Get();
  if (!board || !board->boardData) return;
  const auto cellAt = [board](int x, int y) {
    ShadingCell cell;
    const Slot* s = board->SlotAtKey(BoardManager::SlotKey(x, y));
    if (!s) return cell;
    cell.exists = true;
    cell.hasBlock = s->GetBlock() != nullptr;
    cell.teleportTarget = s->teleportTarget;
    cell.gravity = s->gravity;
    cell.hasUpstream = s->GetNearSlotDropUp() != nullptr;
    cell.pausing = s->isPausingGravity;
    return cell;
  };
  shadow = ComputeShadow(board->boardData->width, board->boardData->height, cellAt);
}

void SlotGravity::Reshading() {
  BoardManager* board = BoardManager::main.Get();
  if (!board || !board->slotGroup) return;
  std::vector<SlotGravity*> all;
  board->slotGroup->CollectInChildren(all, true);
  for (SlotGravity* g : all) g->Shading();
}

namespace {

// Bits of the sleep gate's answer, above any sum its counters reach: the held and falling answers
// never meet, and the engine keeps the top bit for itself.
constexpr std::uint64_t HELD_BIT = 1ull << 62;
constexpr std::uint64_t JUST_GENERATED_BIT = 1ull << 61;

std::uint64_t JustGenerated(const GameMain& level) {
  static_assert(JUST_GENERATED_BIT == 1ull << 61);
  return static_cast<std::uint64_t>(level.isJustGenerateChip) << 61;
}

// A cell that a chip may be handed into: the checks Slide() makes before the shadow walk.
inline bool OpenForChip(const Slot* target) {
  return target && target->gravity && !target->isPausingGravity && !target->GetChip();
}

// OpenForChip for a cell below a resting one, whose holder was kept with it. Forced inline: the
// resting step must call nothing.
[[gnu::always_inline]] inline bool OpenBelow(const Slot* target, const SlotForChip* holder) {
  return target && target->gravity && !target->isPausingGravity && !(holder && holder->chip.Get());
}

// The rest of Slide()'s test, for a cell open for a chip: whether its own upstream chain lets a
// chip slide in.
inline bool ShadowLetsIn(const Slot* target) { return target->GetShadow() && !target->GetChipShadow(); }

// Whether a slide into the cell beside and below would take the chip, by Slide()'s whole test.
inline bool SlideTakes(const Slot* target) { return OpenForChip(target) && ShadowLetsIn(target); }

}  // namespace

// Inline: the resting step asks it.
[[gnu::always_inline]] inline std::uint64_t SlotGravity::FallingStamp(const GameMain& level) {
  // Each counter only ever grows, so the sum stands exactly while every one of them does: the
  // cells' links, what a holder holds and the cells' flags, the deaths (of kept objects), and
  // the sleeping chips' wakes (a resting chip's move flag and place wake it).
  return JustGenerated(level) |
         (Slot::linkChanges + RestChanges::count + engine::ObjectDeaths() + engine::World::SleepChanges() + 1);
}

void SlotGravity::KeepRestingState(Slot* s, SlotForChip* holder, Chip* c, Slot* down, Slot* left, Slot* right) {
  resting_.links = Slot::linkChanges;
  resting_.rest = RestChanges::count;
  resting_.deaths = engine::ObjectDeaths();
  resting_.slot = s;
  resting_.holder = holder;
  resting_.chip = c;
  // The full test reached here, so the slot has a holder and the chip rests on it.
  resting_.restsOn = &s->slotForChip.Get()->GetEntity().GetTransform();
  resting_.down = down;
  resting_.left = left;
  resting_.right = right;
  resting_.downHolder = down ? down->slotForChip.Get() : nullptr;
  resting_.leftHolder = left ? left->slotForChip.Get() : nullptr;
  resting_.rightHolder = right ? right->slotForChip.Get() : nullptr;
  resting_.kept = true;
}

// Inline: its caller runs for every cell each frame.
[[gnu::always_inline]] inline bool SlotGravity::RestingStateHolds() {
  RestingState& r = resting_;
  if (r.links != Slot::linkChanges) return false;
  if (r.rest != RestChanges::count || r.deaths != engine::ObjectDeaths()) [[unlikely]] {
    if (r.holder->chip.Get() != r.chip) return false;
    // Open straight down (a drop wall aside, which the full reaction weighs) or diagonally: act.
    if (OpenBelow(r.down, r.downHolder) || r.slot->DropLock()) return false;
    // A diagonal open by its flags is still closed while its upstream chain fills it.
    if (OpenBelow(r.left, r.leftHolder) && ShadowLetsIn(r.left)) return false;
    if (OpenBelow(r.right, r.rightHolder) && ShadowLetsIn(r.right)) return false;
    r.rest = RestChanges::count;
    r.deaths = engine::ObjectDeaths();
  }
  // Both counters standing, the holder still holds the kept chip, alive and not despawned.
  if (!r.chip->canMove) return false;
  // The chip's own test for a chip under its holder, which is where a resting chip stands; one
  // under another parent is left to the full reaction, so this step calls nothing.
  const engine::Transform& placed = r.chip->GetEntity().GetTransform();
  return placed.Parent() == r.restsOn && Chip::AtHolderOrigin(placed.LocalPosition());
}

bool SlotGravity::OnlyDrawsNow() const {
  const Slot* s = slot.Get();
  const SlotForChip* holder = slotForChip.Get();
  if (!s || !holder) return false;
  const Chip* c = holder->GetChip();
  if (!c || !c->canMove || !ChipRestsOn(*c, *s)) return false;
  const Slot* down = s->GetNearSlotDropDown();
  if (down && down->gravity && !down->GetChip() && !down->isPausingGravity && !s->IsExistDropWall()) return false;
  if (s->DropLock()) return false;
  return !SlideTakes(s->GetNearSlotDropDownLeft()) && !SlideTakes(s->GetNearSlotDropDownRight());
}

[[gnu::always_inline]] inline bool SlotGravity::RestingStep() {
  // Every cell runs this each frame, most with a chip that stays where it is: one found so
  // before, with its neighbours' links unchanged since, reads a few flags and makes its draw.
  if (!resting_.kept) return false;
  GameMain* level = GameMain::main.Get();
  if (!level || !level->CanIGravity()) {
    NothingWhileHeld();
    return true;
  }
  if (!RestingStateHolds()) return false;
#ifndef NDEBUG
  // The kept objects are still the cell's and its neighbours', and the full test still ends
  // in the draw alone, also when the counters let the cells below go unread.
  const RestingState& r = resting_;
  const SlotForChip* restsOn = r.slot->slotForChip.Get();
  const auto holderOf = [](const Slot* t) { return t ? t->slotForChip.Get() : nullptr; };
  if (slot.Get() != r.slot || slotForChip.Get() != r.holder || r.holder->GetChip() != r.chip || !restsOn ||
      &restsOn->GetEntity().GetTransform() != r.restsOn || r.slot->GetNearSlotDropDown() != r.down ||
      r.slot->GetNearSlotDropDownLeft() != r.left || r.slot->GetNearSlotDropDownRight() != r.right ||
      holderOf(r.down) != r.downHolder || holderOf(r.left) != r.leftHolder || holderOf(r.right) != r.rightHolder ||
      !chip.SameTarget(r.chip) || !OnlyDrawsNow()) {
    std::fprintf(stderr, "SlotGravity: the kept resting state of cell (%d, %d) no longer holds\n", r.slot->x,
                 r.slot->y);
    std::abort();
  }
#endif
  // `chip` names the kept chip already: the reaction that kept it set it so and only this
  // component writes it (read only by the full reaction, which sets it first). The order's draw
  // is made as the full reaction makes it, less the unused conversion of its value.
  (void)engine::Random::Engine().NextU64();
  // With the chip asleep, every change of what this step reads moves the board's rest stamp or
  // closes the level's gate: until then the pass makes the draw itself.
  if (resting_.chip->Asleep()) engine::World::UpdateIsOneDraw(this, &SleepGate, FallingStamp(*level));
  return true;
}

std::uint64_t SlotGravity::SleepGate() {
  const GameMain* level = GameMain::main.Get();
  if (!level) return HELD_BIT | engine::ObjectDeaths();
  // Held, a cell or generator only needs its links, which the deaths watch.
  if (!level->CanIGravity()) return HELD_BIT | JustGenerated(*level) | engine::ObjectDeaths();
  return FallingStamp(*level);
}

void SlotGravity::NothingWhileHeld() {
  if (slot.Get() && slotForChip.Get()) engine::World::UpdateIsNothing(this, &SleepGate, SleepGate());
}

bool SlotGravity::StepIsNothing() const {
  const SlotForChip* holder = slotForChip.Get();
  if (!slot.Get() || !holder) return false;
  const GameMain* level = GameMain::main.Get();
  if (!level || !level->CanIGravity()) return true;
  const Chip* c = holder->GetChip();
  return !resting_.kept && chip.Get() == c && (!c || (!c->canMove && c->Asleep()));
}

void SlotGravity::CheckAsleep() {
#ifndef NDEBUG
  const GameMain* level = GameMain::main.Get();
  const SlotForChip* holder = slotForChip.Get();
  const Chip* held = holder ? holder->GetChip() : nullptr;
  if (!level || !level->CanIGravity() || !held || !held->canMove) {
    // The pass skips this cell: the step, worked out in full beside it, must leave the
    // generator, the kept state and the examined chip as they are.
    const engine::Random before = engine::Random::Engine();
    const RestingState kept = resting_;
    const engine::Ref<Chip> examined = chip;
    const bool nothing = StepIsNothing();
    const bool handedOn = FullReaction();
    const bool keptStands = resting_.kept == kept.kept;
    resting_ = kept;
    engine::Random copy = before;
    engine::Random after = engine::Random::Engine();
    if (!nothing || handedOn || copy.NextU64() != after.NextU64() || !(chip == examined) ||
        (!keptStands && level && level->CanIGravity())) {
      std::fprintf(stderr, "SlotGravity: the pass skipped cell (%d, %d), whose step would not be nothing\n",
                   slot.Get() ? slot->x : -1, slot.Get() ? slot->y : -1);
      std::abort();
    }
    return;
  }
  // The pass draws for this cell in its place: the resting step, worked out in full beside it
  // on a copy of the generator, must be that draw and nothing else.
  const engine::Random before = engine::Random::Engine();
  const RestingState kept = resting_;
  const bool draws = kept.kept && level && level->CanIGravity() && RestingStateHolds() && OnlyDrawsNow() &&
                     resting_.rest == kept.rest && resting_.deaths == kept.deaths && resting_.chip->Asleep() &&
                     chip.SameTarget(resting_.chip);
  engine::Random after = engine::Random::Engine();
  engine::Random copy = before;
  if (!draws || copy.NextU64() != after.NextU64()) {
    std::fprintf(stderr, "SlotGravity: the pass drew for cell (%d, %d), whose step would not be that draw\n",
                 kept.slot ? kept.slot->x : -1, kept.slot ? kept.slot->y : -1);
    std::abort();
  }
#endif
}

[[gnu::always_inline]] inline bool SlotGravity::NothingToHandOn() {
  Slot* s = slot.Get();
  SlotForChip* holder = slotForChip.Get();
  if (!s || !holder) return false;
  GameMain* level = GameMain::main.Get();
  const bool mayFall = level && level->CanIGravity();
  Chip* c = mayFall ? holder->GetChip() : nullptr;
  if (c && c->canMove) {
    // On its way in under the cell's holder, by the chip's own test: the full reaction leaves it
    // to its arrival. A chip at rest, or under any other parent, is weighed there.
    if (const SlotForChip* restsOn = s->slotForChip.Get()) {
      const engine::Transform& placed = c->GetEntity().GetTransform();
      if (placed.Parent() != &restsOn->GetEntity().GetTransform() || Chip::AtHolderOrigin(placed.LocalPosition())) {
        return false;
      }
    }
  }
#ifndef NDEBUG
  // The full reaction beside it ends in the same place: nothing handed on, nothing drawn, and
  // the same chip named as examined.
  engine::Random drawsBefore = engine::Random::Engine();
  engine::Random drawsAfter = drawsBefore;
  const engine::Ref<Chip> examinedBefore = chip;
  const bool handedOn = FullReaction();
  drawsAfter = engine::Random::Engine();
  const bool sameExamined =
      !mayFall ? chip == examinedBefore : holder->GetChip() == c && (c ? chip.SameTarget(c) : chip.Get() == nullptr);
  if (handedOn || resting_.kept || drawsBefore.NextU64() != drawsAfter.NextU64() || !sameExamined) {
    std::fprintf(stderr, "SlotGravity: cell (%d, %d) was answered unlike its full reaction\n", s->x, s->y);
    std::abort();
  }
#endif
  resting_.kept = false;
  // The full reaction names the chip it examined; with the board held still it examines none.
  if (!mayFall) {
    NothingWhileHeld();
  } else {
    chip = c;
    // An empty cell, or one whose chip may not move and sleeps (so that a write of its flag
    // wakes it), does this again until what it holds changes.
    if (!c || (!c->canMove && c->Asleep())) engine::World::UpdateIsNothing(this, &SleepGate, FallingStamp(*level));
  }
  return true;
}

// The resting step and the full reaction's first tests inline: every cell runs this each frame.
void SlotGravity::OnUpdate() {
  if (!RestingStep() && !NothingToHandOn()) FullReaction();
}

bool SlotGravity::GravityReaction() { return RestingStep() || NothingToHandOn() ? false : FullReaction(); }

// Out of line: the resting step above stays small.
[[gnu::noinline]] bool SlotGravity::FullReaction() {
  resting_.kept = false;
  Slot* s = slot.Get();
  SlotForChip* holder = slotForChip.Get();
  if (!s || !holder) {
    TakeLinks();
    s = slot.Get();
    holder = slotForChip.Get();
  }
  bool movedStraight = false;
  for (;;) {
    GameMain* level = GameMain::main.Get();
    if (!level || !level->CanIGravity()) break;
    if (!s || !holder) break;
    Chip* c = holder->GetChip();
    chip = c;
    if (!c || !c->canMove) break;
    // Still travelling towards this cell: it is examined again when it arrives.
    if (!ChipRestsOn(*c, *s)) break;

    Slot* down = s->GetNearSlotDropDown();
    // A drop wall on the downstream edge stops the fall (the cells still match across it).
    if (down && down->gravity && !down->GetChip() && !down->isPausingGravity && !s->IsExistDropWall()) {
      down->SetChip(c);
      // A cell without a holder takes nothing; the chip would be examined here forever.
      if (holder->GetChip() == c) break;
      movedStraight = true;
      continue;
    }
    if (s->DropLock()) break;
    // Both slides run on the same chip, so when both targets are open the second one wins;
    // drawing the order makes each diagonal equally likely. The order is drawn even when
    // neither diagonal is open: the generator's draws decide the rest of the level.
    const bool leftFirst = engine::Random::Engine().Value() > 0.5f;
    Slot* left = s->GetNearSlotDropDownLeft();
    Slot* right = s->GetNearSlotDropDownRight();
    // Neither slide would take the chip: it rests. A fall that only a drop wall stops is weighed
    // afresh each frame, for the walls have no counter.
    if (!SlideTakes(left) && !SlideTakes(right)) {
      if (!OpenBelow(down, down ? down->slotForChip.Get() : nullptr)) KeepRestingState(s, holder, c, down, left, right);
      break;
    }
    if (leftFirst) {
      Slide(left);
      Slide(right);
    } else {
      Slide(right);
      Slide(left);
    }
    break;
  }
  return movedStraight;
}

void SlotGravity::SlideLeft() {
  if (Slot* s = slot.Get()) Slide(s->GetNearSlotDropDownLeft());
}

void SlotGravity::SlideRight() {
  if (Slot* s = slot.Get()) Slide(s->GetNearSlotDropDownRight());
}

void SlotGravity::Slide(Slot* target) {
  Chip* c = chip.Get();
  // A cell that its own upstream chain is still filling is not free to slide into.
  if (!c || !SlideTakes(target)) return;
  target->SetChip(c);
}

}  // namespace game
