/*
 * Takes the simple chip resting above the pocket and sends it to the pocket-candy goal. OnUpdate
 * polls the slot above every frame, hides a chip that qualifies and calls GoalIn. The routine
 * behind it reserves the goal, plays the entry effect and throws a collect piece to the goal icon,
 * with a finishing effect on arrival.
 */
#include "pieces/blocks/Pocket.h"

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "data/util/PoolManager.h"
#include "pieces/chips/Chip.h"
#include "pieces/blocks/BlockEffects.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "pieces/common/SpawnStringGamePlaying.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr float ENTRY_EFFECT_TIME = 1.667f;
constexpr float FINISH_EFFECT_TIME = 0.8f;
constexpr float THROW_DELAY = 0.1f;
constexpr float REACH_SOUND_LEAD = 0.15f;

// The effect is named after the edge the candy crosses, opposite to its movement: a candy moving
// towards Bottom comes in through the top. Left falls to the default case.
SpawnStringEffectType EntryEffect(Side direction) {
  switch (direction) {
    case Side::Top:
      return SpawnStringEffectType::PocketGoalInBottom;
    case Side::Bottom:
      return SpawnStringEffectType::PocketGoalInTop;
    case Side::Right:
      return SpawnStringEffectType::PocketGoalInLeft;
    default:
      return SpawnStringEffectType::PocketGoalInRight;
  }
}

}  // namespace

void Pocket::OnCreate() {
  BlockInterface::OnCreate();
  blockType = IBlockType::Pocket;
}

void Pocket::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
}

void Pocket::OnUpdate() {
  GameMain* gm = GameMain::main.Get();
  const Slot* s = slot.Get();
  BoardManager* board = BoardManager::main.Get();
  if (gm == nullptr || s == nullptr || board == nullptr || destroying || !gm->isPlaying) return;
  // After a candy taken at event count 12, the pocket stays shut until the count is no longer 12.
  // The starting value of -1 leaves it open for the first event.
  if (lastTakenEvent_ == gm->eventCount) return;
  if (gm->countOfEachTargetCountPreValue[static_cast<std::size_t>(CollectBlockType::PocketCandy)] <= 0) return;
  const Slot* above = board->GetNearSlot(s->x, s->y, Side::Top);
  Chip* candy = above != nullptr && above->GetBlock() == nullptr ? above->GetChip() : nullptr;
  // Only a chip at rest is taken. One that is moving, being destroyed, locked or not yet standing
  // on its slot is looked at again next frame.
  if (candy == nullptr || candy->chipType != ChipType::SimpleChip || candy->move || candy->destroing ||
      candy->isLockOnCrowMove || !candy->StandsOn(*above->slotForChip.Get())) {
    return;
  }
  lastTakenEvent_ = gm->eventCount;
  candy->HideChip(false);
  GoalIn(Side::Bottom);
}

void Pocket::GoalIn(Side direction) { StartRoutine(GoalInRoutine(direction)); }

engine::Routine Pocket::GoalInRoutine(Side direction) {
  GameMain* gm = GameMain::main.Get();
  if (gm == nullptr) co_return;
  gm->PrevThrowCollectItem(CollectBlockType::PocketCandy);
  const engine::Vec3 at = GetTransform().Position();
  if (engine::Entity* entry = SpawnStringEffect::GetSpawnEffectObject(EntryEffect(direction))) {
    entry->GetTransform().SetPosition(at);
    ReturnToOwnPool(*entry, ENTRY_EFFECT_TIME);
  }
  const auto& iconAt = PlayHooks::Get().collectIconPosition;
  // Without the icon hook the target is a default Vec3, and the throw still runs.
  const engine::Vec3 target = iconAt ? iconAt(CollectBlockType::PocketCandy) : engine::Vec3{};
  PlayCap(SFXIndex::PocketballGoalIn);
  engine::Entity* piece = SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType::PocketCollect);
  float t = 0.0f;
  if (piece != nullptr) {
    piece->GetTransform().SetPosition(at);
    piece->GetTransform().SetLocalScale({1, 1, 1});
    t = GameMain::CalculateThrowingTime(at, target);
    // The sound starts 0.15 seconds before the computed arrival, so a flight of 1 second plays it
    // at 0.85.
    StartRoutine(PlayCapAfter(t - REACH_SOUND_LEAD, SFXIndex::PocketballReachedTarget));
    gm->ThrowCollectItem(piece, CollectBlockType::PocketCandy, THROW_DELAY, &PoolManager::PoolGamePlaying());
  } else {
    // With no piece to throw, the goal is lowered directly. The time t stays 0, so the finishing
    // effect follows without a flight to wait for.
    gm->DecreaseCollect(CollectBlockType::PocketCandy, false);
  }
  co_await engine::Seconds{t};
  if (engine::Entity* finish = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::PocketCollectFinish)) {
    finish->GetTransform().SetPosition(target);
    finish->GetTransform().SetLocalScale({1, 1, 1});
    ReturnToOwnPool(*finish, FINISH_EFFECT_TIME);
  }
}

}  // namespace game
