/*
 * Counts hits on a jam factory and, once it is full, throws jam drops that recolour chips
 * elsewhere on the board. Hits arrive through BlockCrush and count down from CreateCount; at zero
 * SpreadJam starts, waits for the level to allow it, picks random chips and runs one ThrowJamDrop
 * for each. Boosters start SpreadJam directly, without the count. The factory stays on its slot
 * and refills afterwards.
 */
#include "pieces/blocks/CandyFactory.h"

#include <algorithm>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/anim/Animator.h"
#include "engine/pool/Pool.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "pieces/chips/Chip.h"
#include "pieces/blocks/BlockEffects.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr float HELD_FOR = 0.1f;
constexpr float DROP_INTERVAL = 0.1f;
constexpr float SPREAD_TIME = 1.9f;
constexpr float DROP_DESPAWN_DELAY = 0.5f;
constexpr engine::Vec3 DROP_START{0, 30, -1};
constexpr float DROP_ARC = 300.0f;

}  // namespace

void CandyFactory::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  needCreateCandyCount = CreateCount;
  // Starting at the current count makes the factory ignore hits from the event in which it was set
  // up.
  eventCountBorn = CurrentEventCount();
}

void CandyFactory::Trigger(const char* name) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

void CandyFactory::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
  if (!AcceptHitOncePerEvent(eventCountBorn)) return;
  CrushedByNearSlot();
}

void CandyFactory::CrushedByNearSlot() {
  const GameMain* gm = GameMain::main.Get();
  if (gm != nullptr && gm->isGameResult) return;
  needCreateCandyCount -= 1;
  // During a spread the count is zero or lower, so further hits stop here and can't start a second
  // one. With a CreateCount of 3, the third hit spreads and a fourth gives -1.
  if (needCreateCandyCount < 0) return;
  Trigger("InputJam");
  PlayCap(SFXIndex::JamFilling);
  if (needCreateCandyCount == 0) StartRoutine(SpreadJam(false, false));
}

// Hammer throws its drops one after another, CandyPack all at once; other boosters do nothing.
void CandyFactory::SpewCandyByBooster(BoosterType booster) {
  if (booster == BoosterType::Hammer) {
    StartRoutine(SpreadJam(true, true));
  } else if (booster == BoosterType::CandyPack) {
    StartRoutine(SpreadJam(true, false));
  }
}

engine::Routine CandyFactory::SpreadJam(bool isExplode, bool beInterval) {
  int multiply = 1;
  if (isExplode) {
    needCreateCandyCount = 0;
    multiply = 2;
  }
  completeBombCandyFactory = false;
  if (engine::Animator* a = animator.Get()) {
    // A fill trigger still pending from the last hit could otherwise play after the burst.
    a->ResetTrigger("InputJam");
    a->SetTrigger("ExplodeJam");
  }
  const auto level = [] { return GameMain::main.Get(); };
  const auto group = [] {
    BoardManager* board = BoardManager::main.Get();
    return board != nullptr ? board->slotGroup.Get() : nullptr;
  };
  if (level() == nullptr || group() == nullptr) co_return;

  while (level() != nullptr && !level()->canBombCandyFactory) co_await engine::NextFrame{};
  // The conditions also pass when the level is gone, so the routine can end instead of waiting for
  // it; the pointers are read again afterwards.
  co_await Utils::WaitFor([level] { return level() == nullptr || level()->CanIWait(); }, HELD_FOR);
  co_await Utils::WaitFor([level] { return level() == nullptr || level()->CanISpewCandyFactory(); }, HELD_FOR);
  GameMain* gm = level();
  engine::Entity* slots = group();
  if (gm == nullptr || slots == nullptr) co_return;
  Trigger("EndWating");
  engine::BusyCounter::Token spewing = gm->SpewingCandyFactoryCount.Hold();

  std::vector<Chip*> chips;
  slots->CollectInChildren(chips);
  // Held as Refs because chips can disappear during the waits before their turn.
  std::vector<engine::Ref<Chip>> candidates;
  for (Chip* chip : chips) {
    const Slot* s = chip->GetSlot();
    if (chip->id == SpewCandyID || s == nullptr || s->GetBlock() != nullptr || s->isSafeObs) continue;
    candidates.emplace_back(chip);
  }
  co_await engine::Seconds{engine::Random::Engine().Range(0.01f, 0.1f)};
  Utils::Shuffle(candidates, engine::Random::Engine());
  std::vector<engine::RoutineHandle> drops;
  // An explosion doubles the drops: a SpewCandyCount of 3 gives 6, or fewer when there are fewer
  // candidates.
  const int wanted = multiply * SpewCandyCount;
  for (int i = 0; i < wanted && i < static_cast<int>(candidates.size()); ++i) {
    Chip* c = candidates[static_cast<std::size_t>(i)].Get();
    Slot* s = c != nullptr ? c->GetSlot() : nullptr;
    if (s != nullptr) drops.push_back(StartRoutine(ThrowJamDrop(engine::Ref<Slot>(s))));
    if (beInterval) co_await engine::Seconds{DROP_INTERVAL};
  }
  if (!drops.empty()) {
    // Drops start in order and fly equally long, so waiting for the last covers the earlier ones.
    const engine::RoutineHandle last = drops.back();
    while (last.IsRunning()) co_await engine::NextFrame{};
  }
  spewing.Release();
  needCreateCandyCount = CreateCount;
  co_await Utils::WaitFor([level] { return level() == nullptr || level()->CanIWait(); }, HELD_FOR);
  // Zero means new hits have already started another spread, which sets the flag itself.
  if (needCreateCandyCount != 0) completeBombCandyFactory = true;
  if (GameMain* g = level()) g->SetBestMovesNull();
}

engine::Routine CandyFactory::ThrowJamDrop(engine::Ref<Slot> targetSlot) {
  Slot* s = targetSlot.Get();
  if (s == nullptr || s->GetChip() == nullptr) co_return;
  const engine::Vec3 targetPos = s->GetTransform().Position();
  const engine::Vec3 origin = GetTransform().Position();
  const engine::Vec3 start = origin + DROP_START;
  // The arc peaks towards a point midway in x and 300 above the higher end: from (0, 0) to (200,
  // 100) the control point is (100, 400).
  const engine::Vec3 control{(origin.x + targetPos.x) / 2.0f, std::max(origin.y, targetPos.y) + DROP_ARC, 0.0f};
  const engine::Ref<engine::Entity> drop(SpawnStringEffect::GetSpawnEffectObjectJamShoot(SpewCandyID));
  if (engine::Entity* d = drop.Get()) {
    // Remembered so that OnDestroy can return a drop whose flight was cut short.
    listObjDropEffect.push_back(drop);
    d->GetTransform().SetPosition(start);
  }
  PlayCap(SFXIndex::JamThrowing);
  // Time is added unscaled, so a flight lasts about one second.
  for (float t = 0.0f; t < 1.0f; t += engine::Time::Delta()) {
    if (engine::Entity* d = drop.Get()) d->GetTransform().SetPosition(Utils::Bezier(t, start, control, targetPos));
    co_await engine::NextFrame{};
  }
  if (engine::Entity* d = drop.Get()) ReturnToOwnPool(*d, DROP_DESPAWN_DELAY);
  s = targetSlot.Get();
  BoardManager* board = BoardManager::main.Get();
  if (s == nullptr || board == nullptr) co_return;
  if (engine::Entity* spread = SpawnStringEffect::GetSpawnEffectObjectJamSpread(SpewCandyID)) {
    spread->GetTransform().SetPosition(targetPos);
    ReturnToOwnPool(*spread, SPREAD_TIME);
  }
  PlayCap(SFXIndex::JamDrop);
  const engine::Ref<Chip> before(s->GetChip());
  board->GetNewSimpleChip(s->x, s->y, targetPos, SpewCandyID);
  if (Chip* old = before.Get()) {
    // The old chip goes only if the slot no longer holds it, so a failed replacement leaves it in
    // place.
    if (old->GetEntity().IsActive() && s->GetChip() != old) {
      old->ParentRemove();
      ReturnToOwnPool(old->GetEntity());
    }
  }
}

void CandyFactory::OnDestroy() {
  for (const engine::Ref<engine::Entity>& ref : listObjDropEffect) {
    engine::Entity* drop = ref.Get();
    if (drop == nullptr) continue;
    if (engine::Pool* pool = OwningPool(*drop)) pool->Despawn(*drop);
  }
  listObjDropEffect.clear();
  BlockInterface::OnDestroy();
}

}  // namespace game
