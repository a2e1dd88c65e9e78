/*
 * Runs a slime parent that spreads children over neighbouring chips, is stunned by ordinary hits
 * and is killed by the hammer. Breeding searches outward through the connected children for a chip
 * cell without a block, plays the growth from a slime beside it and puts a new child there. The
 * routines overlap in time and share state: isCrushed marks death, isEffecting covers the start of
 * a stun, a live objCrushedEffect means stunned, and CanBreeding set to false costs one breeding
 * call.
 */
#include "pieces/blocks/GreenSlimeParent.h"

#include <algorithm>
#include <cstddef>

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/Slot.h"
#include "board/live/SlotGravity.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/anim/Animator.h"
#include "engine/time/Random.h"
#include "pieces/blocks/GreenSlimeChild.h"
#include "pieces/blocks/ObstacleAction.h"
#include "pieces/blocks/BlockEffects.h"
#include "pieces/boosters/CellBoosters.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr float STUN_END_TIME = 0.333f;
constexpr float STUN_START_TIME = 0.167f;
constexpr float BREED_EFFECT_TIME = 1.217f;
constexpr float BREED_WAIT = 0.5f;
constexpr float MAKE_SOUND_DELAY = 0.3f;
constexpr float GROW_START_TIME = 0.667f;
constexpr float GROW_END_TIME = 0.833f;
constexpr float DEATH_START_TIME = 0.417f;
constexpr int START_BLOCK_TRIES = 150;

// A loop effect that stays under the parent until it is taken back.

}  // namespace

void GreenSlimeParent::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  listSimeChild.clear();
}

void GreenSlimeParent::ShowSprites(bool show) {
  ShowPieceSprites(GetEntity(), show, {objCrushedEffect.Get(), objDeathLoopEffect.Get()});
}

void GreenSlimeParent::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
  // The hammer's own crush of the cell is not a hit: the hammer kills the parent instead.
  if (BoosterMagicHammer::isMagicHammerUsing || isCrushed || isEffecting) return;
  StartRoutine(StunnedByCrush());
}

void GreenSlimeParent::CrushByBooster(BoosterType booster) {
  if (booster == BoosterType::Hammer) StartRoutine(CrushByMagicHammer());
}

void GreenSlimeParent::Breeding() { StartRoutine(DoBreeding()); }

// Walks depth-first through touching children and gathers block-free cells with a chip around
// them. The caller clears both lists first. A free cell beside several visited slimes is added
// once for each, which raises its chance of being drawn.
void GreenSlimeParent::FindAvailableSlot(Slot& start) {
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr) return;
  for (Side side : Utils::straightSides) {
    Slot* n = board->GetNearSlot(start.x, start.y, side);
    if (n == nullptr) continue;
    const BlockInterface* b = n->GetBlock();
    if (b == nullptr && n->GetChip() != nullptr) {
      availableSlot.emplace_back(n);
    } else if (b != nullptr && b->blockType == IBlockType::GreenSlimeChild) {
      const bool seen = std::any_of(searchedSlot.begin(), searchedSlot.end(),
                                    [n](const engine::Ref<Slot>& s) { return s.Get() == n; });
      if (seen) continue;
      // Marked before the recursion, or two adjacent children would send the search back and forth
      // without end.
      searchedSlot.emplace_back(n);
      FindAvailableSlot(*n);
    }
  }
}

engine::Routine GreenSlimeParent::EndStun() {
  if (engine::Entity* loop = objCrushedEffect.Get()) ReturnToOwnPool(*loop);
  // Emptied before the wait, because the other routines read a live reference as a parent that is
  // still stunned.
  objCrushedEffect.Reset();
  ShowEffectAt(SpawnStringEffectType::GreenSlimeParentStunEnd, GetTransform().Position(), STUN_END_TIME);
  co_await engine::Seconds{STUN_END_TIME};
  ShowSprites(true);
}

engine::Routine GreenSlimeParent::DoBreeding() {
  if (isCrushed) co_return;
  // A hit costs one turn. After a stun, the first call lands here and just restores the flag, with
  // the parent still stunned; the next call ends the stun and breeds.
  if (!CanBreeding) {
    CanBreeding = true;
    co_return;
  }
  if (objCrushedEffect.Get() != nullptr) co_await EndStun();

  // Input and drops wait until the last obstacle acting this turn has ended.
  ObstacleAction::Hold acting = ObstacleAction::Begin();
  availableSlot.clear();
  searchedSlot.clear();
  if (Slot* own = slot.Get()) FindAvailableSlot(*own);
  Utils::Shuffle(availableSlot, engine::Random::Engine());
  if (availableSlot.empty()) {
    SlotGravity::Reshading();
    co_return;
  }

  StartRoutine(ShowParentBreedingEffect());
  co_await engine::Seconds{BREED_WAIT};

  // Copied out of the member list, which another breeding run would clear, and held as a Ref
  // because waits follow.
  const engine::Ref<Slot> target = availableSlot[0];
  StartRoutine(PlayCapAfter(MAKE_SOUND_DELAY, SFXIndex::GreenSlimeMake));
  BoardManager* board = BoardManager::main.Get();
  engine::Ref<BlockInterface> startBlock;
  int startSide = 0;
  // Draws random sides until a slime is found next to the target, so each adjacent slime can be
  // the source. With one such side a draw succeeds one time in four, so 150 tries hardly ever run
  // out. If none is found, the growth effect is skipped but the child is still made.
  for (int i = 0; i < START_BLOCK_TRIES && board != nullptr && target.Get() != nullptr; ++i) {
    const int s = engine::Random::Engine().Range(0, 4);
    const Side side = Utils::straightSides[static_cast<std::size_t>(s)];
    const Slot* t = target.Get();
    // side is the direction of growth, so the source lies on the opposite side of the target: for
    // Top, the slime below it grows upward.
    Slot* from = board->GetNearSlot(t->x, t->y, Utils::MirrorSide(side));
    BlockInterface* b = from != nullptr ? from->GetBlock() : nullptr;
    if (b != nullptr && (b->blockType == IBlockType::GreenSlime || b->blockType == IBlockType::GreenSlimeChild)) {
      startBlock = engine::Ref<BlockInterface>(b);
      startSide = s;
      break;
    }
  }
  if (BlockInterface* b = startBlock.Get()) {
    const bool child = b->blockType == IBlockType::GreenSlimeChild;
    // A child source is hidden while the growth effect plays in its place. The breeding parent's
    // own sprites are handled by ShowParentBreedingEffect.
    if (child) Utils::DisableAllSpriteRenderer(&b->GetEntity());
    const engine::Vec3 at = b->GetTransform().Position();
    // startSide is an index into Utils::straightSides added to the first effect type, so that
    // array and the effect types must keep the same order.
    ShowEffectAt(static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::GreenSlimeBreedingStartT) + startSide),
               at, GROW_START_TIME);
    ShowEffectAt(static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::GreenSlimeBreedingEndT) + startSide),
               at, GROW_END_TIME);
    co_await engine::Seconds{GROW_START_TIME};
    if (child) {
      if (BlockInterface* still = startBlock.Get()) Utils::EnableAllSpriteRenderer(&still->GetEntity());
    }
  }

  Slot* t = target.Get();
  // Up to 0.5 + 0.667 = 1.167 seconds have passed since the choice, so the cell may have gained a
  // block or the hammer may have struck; in either case no child is made.
  if (t != nullptr && t->GetBlock() == nullptr && !isCrushed) {
    engine::Entity* e = ContentAssistant::GetItem("Obstacle_Slime_idle", t->GetTransform().Position());
    auto* child = e != nullptr ? e->GetComponent<GreenSlimeChild>() : nullptr;
    if (e != nullptr && child == nullptr) engine::Object::Destroy(e);
    if (child != nullptr) {
      e->SetName("GreenSlimeChild_" + std::to_string(t->x) + "x" + std::to_string(t->y));
      e->GetTransform().SetParent(&t->GetTransform(), true);
      t->SetBlock(child);
      // Must come before Initialize, which returns without closing the cell when the child has no
      // slot.
      child->slot = engine::Ref<Slot>(t);
      child->Initialize(this);
      listSimeChild.emplace_back(child);
    }
  }
  // Held until the child is on its cell, so drops don't resume while the target is still open.
  acting.Release();
  SlotGravity::Reshading();
}

engine::Routine GreenSlimeParent::ShowParentBreedingEffect() {
  ShowSprites(false);
  PlayCap(SFXIndex::GreenSlimeParentBreed);
  ShowEffectAt(SpawnStringEffectType::GreenSlimeParentBreed, GetTransform().Position(), BREED_EFFECT_TIME);
  // Runs beside DoBreeding, not inside it: with a growth effect the child appears after about
  // 1.167 seconds, just before the parent's sprites return at 1.217.
  co_await engine::Seconds{BREED_EFFECT_TIME};
  ShowSprites(true);
  if (engine::Animator* a = animator.Get()) a->Play(IdleAnimationName);
}

engine::Routine GreenSlimeParent::StunnedByCrush() {
  // A parent that is already stunned takes no further stun, and its breeding flag stays as it is.
  if (objCrushedEffect.Get() != nullptr) co_return;
  CanBreeding = false;
  // Covers the gap in which the loop effect doesn't exist yet, so BlockCrush can't start a second
  // stun.
  isEffecting = true;
  ShowSprites(false);
  PlayCap(SFXIndex::GreenSlimeParentHit);
  ShowEffectAt(SpawnStringEffectType::GreenSlimeParentStunStart, GetTransform().Position(), STUN_START_TIME);
  co_await engine::Seconds{STUN_START_TIME};
  PlayCap(SFXIndex::GreenSlimeParentStun);
  // The hammer may have struck during the start effect; a dying parent must not get a stun loop.
  if (!isCrushed) {
    objCrushedEffect = AttachEffect(SpawnStringEffectType::GreenSlimeParentStunLoop, GetTransform(), {}, 0.0f);
  }
  isEffecting = false;
}

engine::Routine GreenSlimeParent::CrushByMagicHammer() {
  if (isCrushed) co_return;
  // Set before the first wait, so a second hammer call, a new hit or a new breeding call stops at
  // once.
  isCrushed = true;
  if (objCrushedEffect.Get() != nullptr) co_await EndStun();
  // Follows EndStun, which shows the sprites again as its last step.
  ShowSprites(false);
  PlayCap(SFXIndex::GreenSlimeParentHit);
  AttachEffect(SpawnStringEffectType::GreenSlimeParentDeathStart, GetTransform(), {}, DEATH_START_TIME);
  co_await engine::Seconds{DEATH_START_TIME};
  // isCrushed stays true from here on, so the parent neither breeds nor reacts to hits while this
  // loop plays.
  objDeathLoopEffect = AttachEffect(SpawnStringEffectType::GreenSlimeParentDeathLoop, GetTransform(), {}, 0.0f);
}

}  // namespace game
