/*
 * Picks a cell worth hitting, reserves it and, when the chip is crushed, sends a homing flyer
 * there. ChooseTarget runs the board's slots through a list of preferences and returns a
 * Chip2x2Target recording the mark or goal count that the choice took. HoveringChip hands that
 * record to the flyer, while GiveBack reverses the mark and the count if no flight follows. The
 * shared state is each slot's _isTargeting, the targetLevel of blocks and crusts, and the level's
 * remaining goal counts, so a choice changes bookkeeping before anything flies.
 */
#include "pieces/chips/Chip2x2.h"

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Random.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/blocks/RockCandy.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/chips/Chip2x2Homing.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/SpawnStringBlock.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float MAKE_EFFECT_TIME = 0.5f;
constexpr float CRUSH_EFFECT_TIME = 1.0f;
// The flyer starts in front of the board.
constexpr engine::Vec3 FLYER_OFFSET{0, 0, -20};

// Marked sets _isTargeting, and GiveBack or the flyer's arrival clears it; until then the filters
// that ask Free pass the slot over.
bool Free(const Slot& s) { return !s._isTargeting; }
// A slot without a jelly renderer counts as unpainted, just like one whose renderer is switched
// off.
bool Unpainted(const Slot& s) {
  const engine::SpriteRenderer* r = s.JellyLayer.Get();
  return r == nullptr || !r->IsEnabled();
}
bool HoldsBringDown(const Slot& s) {
  const Chip* c = s.GetChip();
  return c != nullptr && c->chipType == ChipType::BringDown;
}
// A crust counts only while its renderer is enabled; a missing crust or renderer gives false.
bool RockCandyShows(const Slot& s) {
  const RockCandy* rc = s.rockCandy.Get();
  const engine::SpriteRenderer* r = rc != nullptr ? rc->crustRenderer.Get() : nullptr;
  return r != nullptr && r->IsEnabled();
}

// The raw pointers are meant for the choice being made and not for keeping. Refs that no longer
// resolve are skipped, and without a board the list is empty.
std::vector<Slot*> AllSlots() {
  std::vector<Slot*> slots;
  const BoardManager* board = BoardManager::main.Get();
  if (board == nullptr) return slots;
  for (const auto& [key, ref] : board->slots) {
    if (Slot* s = ref.Get()) slots.push_back(s);
  }
  return slots;
}

template <class Pred>
std::vector<Slot*> Filter(const std::vector<Slot*>& all, Pred pred) {
  std::vector<Slot*> out;
  for (Slot* s : all) {
    if (pred(*s)) out.push_back(s);
  }
  return out;
}

// Range leaves out its upper bound, so a list of 3 gives index 0, 1 or 2. An empty list has no
// valid index and yields nullptr.
Slot* PickRandom(const std::vector<Slot*>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(engine::Random::Engine().Range(0, static_cast<int>(list.size())))];
}

// A block or crust with more than one layer left unclaimed is claimed by count, not marked, so
// several flyers may share it.
bool ClaimByCount(Slot& p) {
  BlockInterface* block = p.GetBlock();
  RockCandy* rc = p.rockCandy.Get();
  // On a slot without a crust, a block at targetLevel 3 takes two flyers by count (3 to 2, then 2
  // to 1). The third finds 1, gets false here, and ClaimOrMark marks the slot for it alone.
  if (block != nullptr && block->targetLevel > 1) {
    --block->targetLevel;
    return true;
  }
  if (block != nullptr && RockCandyShows(p)) {
    --block->targetLevel;
    return true;
  }
  if (rc != nullptr && rc->targetLevel > 1) {
    --rc->targetLevel;
    return true;
  }
  return false;
}

// A null slot gives an empty, unmarked target, so the result of PickRandom can be passed in
// unchecked.
Chip2x2Target Marked(Slot* s, CollectBlockType counted = CollectBlockType::Null) {
  Chip2x2Target t;
  t.slot = s;
  if (s != nullptr) {
    s->_isTargeting = true;
    t.marked = true;
  }
  t.countedGoal = counted;
  return t;
}

// After a claim by count `marked` stays false, so GiveBack will not clear a mark that a later
// flyer puts on the same slot.
Chip2x2Target ClaimOrMark(Slot* p) {
  Chip2x2Target claimed;
  claimed.slot = p;
  if (ClaimByCount(*p)) return claimed;
  return Marked(p);
}

std::vector<Slot*> BringDownLanes(const std::vector<Slot*>& all) {
  return Filter(all, [](const Slot& s) { return Free(s) && s.canBeCrush && HoldsBringDown(s); });
}

// Any free, crushable slot with an ordinary chip; the target is empty when there is none.
Chip2x2Target LastResort(const std::vector<Slot*>& all) {
  return Marked(PickRandom(Filter(all, [](const Slot& s) {
    const Chip* c = s.GetChip();
    return Free(s) && s.canBeCrush && c != nullptr && !c->isSpecialBlock;
  })));
}

Side LaneSide(DropDirection d) {
  switch (d) {
    case DropDirection::Up:
      return Side::Top;
    case DropDirection::Right:
      return Side::Right;
    case DropDirection::Left:
      return Side::Left;
    default:
      return Side::Bottom;
  }
}

}  // namespace

void Chip2x2::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::Chip2x2;
  aniType = IdleAnimationType::Chip2x2;
}

void Chip2x2::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {
  Utils::PlayChildrenParticleSystem(&GetEntity());
}

void Chip2x2::ShowCreateEffect(bool isCombineRainbow) {
  _tartgetSlot.Reset();
  reserved_ = Chip2x2Target{};
  if (isCombineRainbow) {
    // The paint under the chip decides which preferences ChooseTarget follows. A chip with no
    // parent, or with a parent that is no slot, counts as unpainted.
    const engine::Transform* parent = GetTransform().Parent();
    const Slot* under = parent != nullptr ? parent->GetEntity().GetComponent<Slot>() : nullptr;
    reserved_ = ChooseTarget(under != nullptr && under->IsPaintedJelly);
    _tartgetSlot = reserved_.slot;
  }
  Chip::ShowCreateEffect(isCombineRainbow);
  engine::Entity* effect = SpawnStringBlock::GetSpawnBlockObjectChip2x2Make(id);
  AttachMakeEffect(*this, effect);
  makeEffect_ = effect;
  canMove = false;
  MatchAnalysisChanges::BumpChip(this);
  StartRoutine(WaitCreateEffect(engine::Ref<engine::Entity>(effect)));
}

// The effect is held by Ref because it may be gone when the wait ends; ReturnEffectToPool accepts
// the null that Get then gives.
engine::Routine Chip2x2::WaitCreateEffect(engine::Ref<engine::Entity> effect) {
  canMove = true;
  MatchAnalysisChanges::BumpChip(this);
  co_await engine::Seconds{MAKE_EFFECT_TIME};
  ReturnEffectToPool(effect.Get(), PoolManager::PoolGameBlocks());
  makeEffect_.Reset();
  Utils::EnableAllSpriteRenderer(&GetEntity());
}

engine::Routine Chip2x2::DestroyChipFunction(bool /*isCombine*/) {
  canMove = false;
  MatchAnalysisChanges::BumpChip(this);
  IsMatching(true);
  StopBounceEffect();
  Utils::DisableAllSpriteRenderer(&GetEntity());
  ShowCrushEffect(SpawnStringEffect::GetSpawnEffectObjectChip2x2Crush(id), GetTransform().Position(),
                  CRUSH_EFFECT_TIME);
  // The flyer leaves before the drop delay, while the chip still sits in its slot and can supply
  // the start position and paint.
  Slot* from = GetSlot();
  if (from != nullptr) {
    // The reservation made at creation flies, with the goal count it took.
    HoveringChip(from, id, nullptr, reserved_);
    // The flyer owns the reservation from here on. Left in place, it would be given back by
    // OnDespawn while the flyer is still under way.
    reserved_ = Chip2x2Target{};
    _tartgetSlot.Reset();
  }
  co_await engine::Seconds{GameMain::BlockDropDelayTime};
  ParentRemoveFromBoard();
  canMove = false;
  MatchAnalysisChanges::BumpChip(this);
  IsMatching(false);
  ReturnDestroyedChip();
}

void Chip2x2::OnDespawn() {
  // A chip despawned before WaitCreateEffect has finished still carries the effect as its child,
  // so the effect must be detached before the chip itself is put away.
  if (engine::Entity* effect = makeEffect_.Get()) ReturnEffectToPool(effect, PoolManager::PoolGameBlocks());
  makeEffect_.Reset();
  // A reserved target the chip never flew to goes back, so the cell is not left marked.
  if (reserved_.slot.Get() != nullptr) GiveBack(reserved_);
  reserved_ = Chip2x2Target{};
  Chip::OnDespawn();
}

bool Chip2x2::HoveringChip(Slot* fromSlot, int colorID, Powerup /*powerUp*/, std::function<void(Slot*)> onComplete,
                           Slot* targetSlot) {
  if (fromSlot == nullptr) return false;
  Chip2x2Target target;
  if (targetSlot != nullptr) {
    target.slot = targetSlot;
    // A mark already on the caller's slot is adopted by this flyer, which then clears it if the
    // flight is called off.
    target.marked = targetSlot->_isTargeting;
  } else {
    target = ChooseTarget(fromSlot->IsPaintedJelly);
  }
  return HoveringChip(fromSlot, colorID, std::move(onComplete), target);
}

// Takes over the reservation in `target`: a true result means the flyer holds it, and the failing
// paths give back whatever is still reserved.
bool Chip2x2::HoveringChip(Slot* fromSlot, int colorID, std::function<void(Slot*)> onComplete, Chip2x2Target target) {
  if (fromSlot == nullptr) {
    GiveBack(target);
    return false;
  }
  LevelLink::PlaySound(SFXIndex::Bomb2x2Start);
  if (target.slot.Get() == nullptr) target = ChooseTarget(fromSlot->IsPaintedJelly);
  if (target.slot.Get() == nullptr) return false;
  engine::Entity* e = SpawnStringEffect::GetSpawnEffectObjectChip2x2Hovering(colorID);
  // A colour without a flyer of its own borrows the one of colour 0.
  if (e == nullptr) e = SpawnStringEffect::GetSpawnEffectObjectChip2x2Hovering(0);
  if (e == nullptr) {
    GiveBack(target);
    return false;
  }
  e->GetTransform().SetPosition(fromSlot->GetTransform().Position() + FLYER_OFFSET);
  Chip2x2Homing* homing = e->GetComponent<Chip2x2Homing>();
  // Flyers are reused, so one that has flown before may already have the component; a second would
  // move the same object twice.
  if (homing == nullptr) homing = &e->AddComponent<Chip2x2Homing>();
  // The start cell's paint is passed twice: first for the crush on arrival, then for choosing
  // again in flight.
  homing->Init(target, colorID, fromSlot->IsPaintedJelly, std::move(onComplete), fromSlot->IsPaintedJelly);
  return true;
}

Slot* Chip2x2::TargetSlot(bool isPaintJelly) { return ChooseTarget(isPaintJelly).slot.Get(); }

// On paint the order is unpainted blocks, cells under bring-down items, any unpainted cell, then
// LastResort. Off paint it is an open colour goal, blocks or visible crusts, cells under
// bring-down items, then LastResort. The result is already reserved, so a caller that does not use
// it must pass it to GiveBack.
Chip2x2Target Chip2x2::ChooseTarget(bool isPaintJelly) {
  const std::vector<Slot*> all = AllSlots();
  if (isPaintJelly) {
    const std::vector<Slot*> a = Filter(all, [](const Slot& s) {
      return Free(s) && Unpainted(s) && s.canBeCrush && s.GetBlock() != nullptr;
    });
    if (!a.empty()) return ClaimOrMark(PickRandom(a));
    const std::vector<Slot*> b = BringDownLanes(all);
    if (!b.empty()) {
      if (Slot* r = SearchBringDown(b)) return Marked(r);
      return LastResort(all);
    }
    const std::vector<Slot*> c = Filter(all, [](const Slot& s) { return Free(s) && Unpainted(s) && s.canBeCrush; });
    if (!c.empty()) return Marked(PickRandom(c));
    return LastResort(all);
  }
  CollectBlockType counted = CollectBlockType::Null;
  if (Slot* goal = CollectBlock(all, &counted)) return Marked(goal, counted);
  const std::vector<Slot*> a = Filter(all, [](const Slot& s) {
    return Free(s) && ((s.GetBlock() != nullptr && s.canBeCrush) || RockCandyShows(s));
  });
  if (!a.empty()) return ClaimOrMark(PickRandom(a));
  const std::vector<Slot*> b = BringDownLanes(all);
  if (!b.empty()) {
    if (Slot* r = SearchBringDown(b)) return Marked(r);
  }
  return LastResort(all);
}

Slot* Chip2x2::CollectBlock(const std::vector<Slot*>& allSlots, CollectBlockType* counted) {
  int colour = -1;
  // Only the first open goal is tried. With counts 0, none and 4 for kinds 0, 1 and 2, kind 2 is
  // chosen; if no free chip has that id, the result is nullptr and later kinds are not looked at.
  for (int c = 0; c < 6 && colour < 0; ++c) {
    const int* remain = LevelLink::CollectRemainCount(static_cast<CollectBlockType>(c));
    if (remain != nullptr && *remain != 0) colour = c;
  }
  if (colour < 0) return nullptr;
  const std::vector<Slot*> list = Filter(allSlots, [colour](const Slot& s) {
    const Chip* c = s.GetChip();
    return Free(s) && c != nullptr && c->id == colour;
  });
  Slot* pick = PickRandom(list);
  if (pick == nullptr) return nullptr;
  const auto kind = static_cast<CollectBlockType>(colour);
  if (int* remain = LevelLink::CollectRemainCount(kind)) {
    // The count drops only once a chip has been found, so a failed search costs the goal nothing.
    // Counting now keeps the next flyer from chasing a goal that this one will complete.
    --*remain;
    if (counted != nullptr) *counted = kind;
  }
  return pick;
}

// Walks from each item along its drop direction and returns the first usable cell, in list order
// and not at random. It reserves nothing; ChooseTarget marks the result.
Slot* Chip2x2::SearchBringDown(const std::vector<Slot*>& alltargetSlot) {
  for (Slot* s : alltargetSlot) {
    const Side side = LaneSide(s->DropDir());
    Slot* n = s->Item(side);
    if (n == nullptr) continue;
    if (Free(*n)) {
      if (!HoldsBringDown(*n)) return n;
      // With items A and B stacked above a plain chip C, A's neighbour B is free but is an item
      // itself, so the walk goes on and returns C.
      for (Slot* next = n->Item(side); next != nullptr; next = next->Item(side)) {
        if (!Free(*next) || HoldsBringDown(*next)) continue;
        return next;
      }
    } else {
      for (Slot* next = n->Item(side); next != nullptr; next = next->Item(side)) {
        if (Free(*next)) return next;
      }
    }
  }
  return nullptr;
}

void Chip2x2::GiveBack(const Chip2x2Target& target) {
  Slot* s = target.slot.Get();
  // An unmarked target leaves the flag alone, since the mark may belong to another flyer.
  if (s != nullptr && target.marked) s->_isTargeting = false;
  // A goal at 4 went to 3 when CollectBlock chose the slot and returns to 4 here.
  if (target.countedGoal != CollectBlockType::Null) {
    if (int* remain = LevelLink::CollectRemainCount(target.countedGoal)) ++*remain;
  }
}

}  // namespace game
