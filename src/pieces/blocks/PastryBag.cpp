/*
 * Runs a piece that covers a random chip with a chocolate jail every few turn actions.
 * ShotChocolate is the turn's entry: it skips a stunned turn, counts the others and awaits
 * DoShotChocolate when the count is full. Hits and the hammer arrive at other times through
 * BlockCrush and CrushByBooster. While shooting_ is set they leave only isStunned or isCrushed
 * behind, and ShotChocolate acts on those flags later.
 */
#include "pieces/blocks/PastryBag.h"

#include <algorithm>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGravity.h"
#include "board/model/MapBoardData.h"
#include "data/util/Utils.h"
#include "engine/anim/Animator.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "pieces/blocks/ChocolateJail.h"
#include "pieces/blocks/ObstacleAction.h"
#include "pieces/boosters/CellBoosters.h"
#include "pieces/chips/Chip.h"
#include "pieces/blocks/BlockEffects.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr float STUN_END_TIME = 0.15f;
constexpr float STUN_START_TIME = 0.583f;
constexpr float ACTION_EFFECT_TIME = 1.667f;
constexpr float ACTION_SOUND_DELAY = 0.416f;
constexpr float ACTION_WAIT = 0.567f;
constexpr float DROP_WAIT = 1.08f;
constexpr float SHOW_WAIT = 0.02f;
constexpr float JAIL_MAKE_TIME = 1.083f;
constexpr float JAIL_SOUND_DELAY = 0.333f;
constexpr float DAMAGED_TIME = 0.833f;
constexpr float DROP_DESPAWN_DELAY = 0.5f;
constexpr engine::Vec3 DROP_START{0, 30, -1};
constexpr float DROP_ARC = 300.0f;

bool IsCoveredKind(IBlockType t) {
  return t == IBlockType::ChocolateJail || t == IBlockType::GreenSlime || t == IBlockType::GreenSlimeChild;
}

}  // namespace

void PastryBag::Initialize() {
  // The offset is added to the current position, so a second call would shift the bag again.
  GetTransform().SetPosition(GetTransform().Position() + PosOffset);
  if (Slot* s = slot.Get()) s->gravity = false;
  aniType = IdleAnimationType::PastryBag;
}

void PastryBag::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(AnimationController::IdleAnimationName);
}

void PastryBag::ShowSprites(bool show) {
  ShowPieceSprites(GetEntity(), show, {mObjCrushedEffect.Get(), objCrushedEffect.Get()});
}

void PastryBag::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
  // The bag stays on its cell; only its cell of the block grid forgets it.
  Crush();
  // The hammer's own crush of the cell is not a hit: the hammer crushes the bag instead.
  if (BoosterMagicHammer::isMagicHammerUsing || isStunned || isCrushed) return;
  StartRoutine(StunnedByCrush());
}

void PastryBag::CrushByBooster(BoosterType booster) {
  if (booster == BoosterType::Hammer) StartRoutine(CrushByMagicHammer());
}

bool PastryBag::IsShotCandidate(const Slot& s) {
  if (s.GetBlock() != nullptr || s.GetChip() == nullptr) return false;
  const BoardManager* board = BoardManager::main.Get();
  const MapBoardData* data = board != nullptr ? board->boardData : nullptr;
  // Without map data, or for a cell outside its grid, the block and chip test alone decides.
  if (data == nullptr || !data->InGrid(s.x, s.y)) return true;
  if (IsCoveredKind(data->blocks[s.x][s.y]) || data->rail[s.x][s.y] || data->tunnel[s.x][s.y] != 0) return false;
  const BoardPosition at{s.x, s.y};
  return !data->dicGeneratorDropBlock.Contains(at) && !data->dicGeneratorSpecialDropBlock.Contains(at);
}

engine::Routine PastryBag::EndStun() {
  // The loop effect has no end time of its own, so it is handed back here before the end effect
  // plays. The bag's sprites return only after that effect, to keep the two pictures from
  // overlapping.
  if (engine::Entity* loop = mObjCrushedEffect.Get()) ReturnToOwnPool(*loop);
  mObjCrushedEffect.Reset();
  ShowEffectAt(SpawnStringEffectType::PastryBagStunEnd, GetTransform().Position() + effectPosOffset, STUN_END_TIME);
  co_await engine::Seconds{STUN_END_TIME};
  ShowSprites(true);
}

engine::Routine PastryBag::ShotChocolate() {
  if (isCrushed) co_return;
  // A stun costs one whole action, which is not counted either. The loop effect stays up through
  // it and is ended by the following action, which then counts as usual.
  if (isStunned) {
    isStunned = false;
    co_return;
  }
  if (mObjCrushedEffect.Get() != nullptr) co_await EndStun();
  const int counted = currentTurnCount;
  // With makeTurnCount 1, the first action finds 0, stores 1 and returns. The second finds 1,
  // resets the count to 0 and shoots.
  currentTurnCount = counted + 1;
  // The count before the step is compared: a bag shoots on every (makeTurnCount + 1)-th action.
  if (counted < makeTurnCount) co_return;
  currentTurnCount = 0;
  shooting_ = true;
  co_await DoShotChocolate();
  shooting_ = false;
  shotCoroutine = {};
  // A hammer blow during the shot only set isCrushed. With shooting_ now false, the routine gets
  // past its guard and plays the crush.
  if (isCrushed) StartRoutine(CrushByMagicHammer());
}

engine::Routine PastryBag::DoShotChocolate() {
  BoardManager* board = BoardManager::main.Get();
  const engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr;
  if (group == nullptr) co_return;
  std::vector<Chip*> chips;
  group->CollectInChildren(chips);
  std::vector<engine::Ref<Chip>> candidates;
  for (Chip* chip : chips) {
    const Slot* s = chip->GetSlot();
    // The slot must point back at the chip, which leaves out a chip that still names a slot now
    // held by another.
    if (s != nullptr && s->GetChip() == chip && IsShotCandidate(*s)) candidates.emplace_back(chip);
  }
  // The turn count is already back at 0 here, so a bag without a target waits a full cycle before
  // it tries again.
  if (candidates.empty()) co_return;
  Utils::Shuffle(candidates, engine::Random::Engine());
  Chip* first = candidates[0].Get();
  // Both the slot and the chip's position are taken now, because the chip may be gone by the time
  // the jail effect needs its place.
  const engine::Ref<Slot> target(first->GetSlot());
  const engine::Vec3 chipAt = first->GetTransform().Position();
  Slot* t = target.Get();

  engine::Entity* e = ContentAssistant::GetItem("ChocolateJail", t->GetTransform().Position());
  auto* jailComponent = e != nullptr ? e->GetComponent<ChocolateJail>() : nullptr;
  if (e != nullptr && jailComponent == nullptr) engine::Object::Destroy(e);
  if (jailComponent == nullptr) co_return;
  const engine::Ref<ChocolateJail> jail(jailComponent);
  e->SetName("ChocolateJail_" + std::to_string(t->x) + "x" + std::to_string(t->y));
  e->GetTransform().SetParent(&t->GetTransform(), true);
  // The jail takes the slot before the first wait, so another bag shooting in the same turn finds
  // a block there and picks a different cell.
  t->SetBlock(jailComponent);
  jailComponent->slot = target;
  jailComponent->Initialize();
  // The jail already counts on the board but stays invisible until its make effect has played.
  Utils::DisableAllSpriteRenderer(e);

  // Opened after the last early return, so a bag that shoots nothing never pauses the board. The
  // pause lasts about 0.567 + 1.08 + 0.02 + 1.083 = 2.75 seconds.
  ObstacleAction::Hold acting = ObstacleAction::Begin();
  ShowSprites(false);
  ShowEffectAt(SpawnStringEffectType::PastryBagAction, GetTransform().Position() + effectPosOffset, ACTION_EFFECT_TIME);
  StartRoutine(PlayCapAfter(ACTION_SOUND_DELAY, SFXIndex::PastryBagAction));
  co_await engine::Seconds{ACTION_WAIT};
  StartRoutine(ThrowChocolateDrop(t->GetTransform().Position()));
  // Slightly longer than the drop's flight of about one second, so the jail effect starts after
  // the landing.
  co_await engine::Seconds{DROP_WAIT};
  ShowSprites(true);
  co_await engine::Seconds{SHOW_WAIT};
  ShowEffectAt(SpawnStringEffectType::ChocolateJailMake, chipAt, JAIL_MAKE_TIME);
  StartRoutine(PlayCapAfter(JAIL_SOUND_DELAY, SFXIndex::PastryBagChocolateJailCreate));
  co_await engine::Seconds{JAIL_MAKE_TIME};
  // Looked up again through the reference, since the jail may have been destroyed during the
  // waits.
  if (ChocolateJail* j = jail.Get()) Utils::EnableAllSpriteRenderer(&j->GetEntity());
  acting.Release();
  SlotGravity::Reshading();
}

engine::Routine PastryBag::ThrowChocolateDrop(engine::Vec3 targetPos) {
  const engine::Vec3 origin = GetTransform().Position();
  engine::Entity* drop = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ThrowingChocolateDrop);
  if (drop == nullptr) co_return;
  const engine::Ref<engine::Entity> ref(drop);
  const engine::Vec3 start = origin + DROP_START;
  // The control point lies halfway across and 300 above the higher end: from y 100 to y 40 it sits
  // at y 400. The curve bends towards it without reaching it.
  const engine::Vec3 control{(origin.x + targetPos.x) / 2.0f, std::max(origin.y, targetPos.y) + DROP_ARC, 0.0f};
  drop->GetTransform().SetPosition(start);
  for (float t = 0.0f; t < 1.0f; t += engine::Time::Delta()) {
    if (engine::Entity* d = ref.Get()) d->GetTransform().SetPosition(Utils::Bezier(t, start, control, targetPos));
    co_await engine::NextFrame{};
  }
  // The last frame can stop short of t = 1, so the drop is set exactly on the target before it is
  // returned half a second later.
  if (engine::Entity* d = ref.Get()) {
    d->GetTransform().SetPosition(targetPos);
    ReturnToOwnPool(*d, DROP_DESPAWN_DELAY);
  }
}

engine::Routine PastryBag::StunnedByCrush() {
  // Set ahead of the guard, so a hit during a shot still costs the next action even though no stun
  // effect is shown.
  isStunned = true;
  if (shooting_ || mObjCrushedEffect.Get() != nullptr) co_return;
  ShowSprites(false);
  const engine::Vec3 at = GetTransform().Position() + effectPosOffset;
  ShowEffectAt(SpawnStringEffectType::PastryBagStunStart, at, STUN_START_TIME);
  PlayCap(SFXIndex::PastryBagStun);
  co_await engine::Seconds{STUN_START_TIME};
  // The hammer may have struck during the wait, and a loop started then would play over the
  // crushed bag.
  if (!isCrushed) mObjCrushedEffect = ShowEffectAt(SpawnStringEffectType::PastryBagStunLoop, at, 0.0f);
}

engine::Routine PastryBag::CrushByMagicHammer() {
  // Set before any return, because ShotChocolate reads it after a shot to decide whether to start
  // this routine again.
  isCrushed = true;
  // A shot in progress lands first; it restarts this routine when it ends.
  if (shooting_ || objCrushedEffect.Get() != nullptr) co_return;
  // A stunned bag first ends its loop effect, which would otherwise go on playing beside the
  // crushed picture.
  if (mObjCrushedEffect.Get() != nullptr) co_await EndStun();
  ShowSprites(false);
  AttachEffect(SpawnStringEffectType::PastryBagDamaged, GetTransform(), effectPosOffset, DAMAGED_TIME);
  co_await engine::Seconds{DAMAGED_TIME};
  objCrushedEffect = AttachEffect(SpawnStringEffectType::PastryBagCrushed, GetTransform(), effectPosOffset, 0.0f);
}

}  // namespace game
