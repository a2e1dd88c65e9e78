/*
 * Keeps the running state of a level and turns each spent move into a settled board. TurnEnd takes
 * the move and starts a routine that waits for the busy counters, finishes the match, then moves
 * the board and lets the obstacles act; `isTurnResultEnd` is false meanwhile and holds back input
 * and shuffles. Goal items are counted twice: reserved when they set off, and subtracted from the
 * real count when they land. Display and sound are reached through optional hooks, so each is
 * tested before it is called. Routines look the board up again after a wait, because it may have
 * gone in between.
 */
#include "play/GameMain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/pool/Pool.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Targets.h"
#include "pieces/blocks/GreenSlimeParent.h"
#include "pieces/blocks/PastryBag.h"
#include "pieces/chips/Crow.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/PlayHooks.h"
#include "play/ScoreManager.h"

namespace game {

namespace {

// Scale pulse of a flying goal item and where it ends.
constexpr float THROW_SCALE_PULSE = 1.18f;
constexpr float THROW_END_SCALE_GINGER_MAN = 0.1f;
constexpr float THROW_END_SCALE_BLOCK = 0.5f;
constexpr float THROW_FADE_TIME = 0.1f;
// The item starts fading this long before it reaches the icon, so it vanishes on arrival; the
// landscape layout's icons sit closer to the board.
constexpr float THROW_FADE_LEAD_PORTRAIT = 0.3f;
constexpr float THROW_FADE_LEAD_LANDSCAPE = 0.2f;
// The move count after which the player is told that few moves are left.
constexpr int FIVE_MOVES_NOTICE = 5;

// Whether an obstacle of the list is still on the board.
template <class T>
bool AnyLeft(const std::vector<engine::Ref<T>>& list) {
  // A destroyed obstacle leaves an empty handle behind, so a list that is not empty proves
  // nothing.
  return std::any_of(list.begin(), list.end(), [](const engine::Ref<T>& ref) { return ref.Get() != nullptr; });
}

std::vector<engine::SpriteRenderer*> SpritesOf(engine::Entity& item) {
  std::vector<engine::SpriteRenderer*> sprites;
  item.CollectInChildren(sprites, true);
  return sprites;
}

}  // namespace

GameMain::GameMain() = default;
GameMain::~GameMain() = default;

void GameMain::OnCreate() {
  main = this;
  UsedBoosterCountForSync = {};
  UsedBoosterCount = {};
  DefaultSortingLayerID = engine::SortingLayers::Id("Default");
  GameEffectSortingLayerID = engine::SortingLayers::Id("GameEffect");
  PlayHooks& hooks = PlayHooks::Get();
  PlayerDataManager& player = PlayerDataManager::Instance();
  player._adContinueCnt = 0;
  player._getCollectCnt = 0;
  if (hooks.setEventSystem) hooks.setEventSystem(true);
  engine::Time::SetTargetFrameRate(LOW_FPS);
  if (hooks.levelControllerCreated) hooks.levelControllerCreated();
  isGameEnd = true;
}

// Reopens both block sounds, so each plays at most once between two updates, however many blocks
// break or fall together.
void GameMain::OnUpdate() {
  soundBlockCrushCap = false;
  soundBlockDropCap = false;
}

void GameMain::OnDestroy() {
  // The board, pieces and popups of the next scene test `main` before use; a handle left on a
  // destroyed controller would let them write into freed state.
  if (main.Get() == this) main.Reset();
}

void GameMain::Score(int value) {
  score_ = value;
  if (auto& set = PlayHooks::Get().setTargetScore) set(value);
}

void GameMain::MoveCount(int value) {
  // A turn ended at zero moves stays at zero, and the hook is given the clamped value.
  moveCount_ = std::max(0, value);
  if (auto& set = PlayHooks::Get().setMoveCount) set(moveCount_);
}

// `animate` itself is left out, so one animation does not forbid another. CanIMatch leaves out
// `matching` for the same reason.
bool GameMain::CanIAnimate() const { return gravity.Value() == 0 && matching.Value() == 0 && rolling.Value() == 0; }

bool GameMain::CanIMatch() const { return animate.Value() == 0 && gravity.Value() == 0 && rolling.Value() == 0; }

bool GameMain::CanINextTurn() const {
  return isTurnResultEnd && animate.Value() == 0 && matching.Value() == 0 && gravity.Value() == 0 &&
         rolling.Value() == 0;
}

bool GameMain::CanIShuffle() const {
  return animate.Value() == 0 && matching.Value() == 0 && gravity.Value() == 0 && rolling.Value() == 0 &&
         fillingMilkEffectCount.Value() == 0 && isTurnResultEnd && !isLockDrop && !isJustGenerateChip;
}

// `isTurnResultEnd` must stay out of this test: the turn routines wait on it while that flag is
// false and would never finish. Goal items in flight do not block it either, since their
// reservation already counts for the success test.
bool GameMain::CanIWait() const {
  return animate.Value() == 0 && matching.Value() == 0 && gravity.Value() == 0 && rolling.Value() == 0 &&
         fillingMilkEffectCount.Value() == 0 && throwingMoveEffectCount.Value() == 0;
}

void GameMain::PlaySoundBlockRemove() {
  if (soundBlockCrushCap) return;
  soundBlockCrushCap = true;
  if (auto& play = PlayHooks::Get().playCap) play(SFXIndex::BlockRemove);
}

void GameMain::PlaySoundBlockDrop() {
  if (soundBlockDropCap) return;
  soundBlockDropCap = true;
  if (auto& play = PlayHooks::Get().playCap) play(SFXIndex::BlockDrop);
}

void GameMain::Reset() {
  GameMain* gm = main.Get();
  if (gm == nullptr) return;
  PlayHooks& hooks = PlayHooks::Get();
  if (PoolManager::IsEnablePoolGameEffect()) PoolManager::PoolGameEffect().DespawnAll();
  if (PoolManager::IsEnablePoolGameBlocks()) PoolManager::PoolGameBlocks().DespawnAll();
  if (BoardManager* board = BoardManager::main.Get()) board->DestroySlotGroup();
  // A counter left above zero would keep the Can tests false and lock the new level.
  gm->animate.Reset();
  gm->gravity.Reset();
  gm->matching.Reset();
  gm->rolling.Reset();
  gm->eventCount = 0;
  gm->lastMovementId = 0;
  gm->score_ = 0;
  gm->isTurnResultEnd = true;
  gm->outOfGame = false;
  ResetBoard();
  gm->isPlaying = true;
  gm->isGameResult = false;
  // Without map data the current move count is kept. The setter also refreshes the display.
  gm->MoveCount(MapData::main ? MapData::main->moveCount : gm->MoveCount());
  gm->isBonusTime = false;
  gm->currentTurn_ = VSTurn::Player;
  gm->PauseControl = false;
  gm->shuffleOccurredCount = 0;
  // With every count at zero, IsGameSuccess reports a win in collect mode, so the goals have to be
  // filled in after this and before it is asked.
  gm->countOfEachTargetCount.fill(0);
  gm->countOfEachTargetCountPreValue.fill(0);
  gm->UsedBoosterCountForSync.fill(0);
  gm->UsedBoosterCount.fill(0);
  gm->reachedTheTarget = false;
  gm->IsUseBooster = false;
  gm->canMakeChocolateJail = true;
  gm->canBombCandyFactory = false;
  // Must start true, because WaitDynamicBoardCommon waits for as long as it is false.
  gm->completeBombCandyFactory = true;
  // The board builder resets the controller for a level's first board only, so this is where a
  // level starts: the per-level statistics must not carry the previous level's boosters and
  // continues into this level's logs.
  if (hooks.levelStarted) hooks.levelStarted();
}

// Can be called alone to clear the milk counter, which blocks both waiting and shuffling, without
// restarting the level.
void GameMain::ResetBoard() {
  if (GameMain* gm = main.Get()) gm->fillingMilkEffectCount.Reset();
}

void GameMain::TurnStart() {
  // The combo starts over even when there is no board to prepare.
  comboCount_ = 0;
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr) return;
  if (MapBoardData* data = board->boardData) {
    for (MapDataMovingSlot& region : data->listMovingSlot) region.TurnStartGamePlay();
    for (MapDataRotationSlot& region : data->listRotationSlot) region.TurnStartGamePlay();
  }
  board->RemoveTutorialOutlineEffect();
}

void GameMain::TurnEnd(bool /*passToBossTurn*/) {
  PlayHooks& hooks = PlayHooks::Get();
  bestMove.reset();
  // Set before the routine starts, so CheckSwap refuses a further swap from this moment on.
  isTurnResultEnd = false;
  MoveCount(MoveCount() - 1);
  ++usedMoveCount;
  const int usedMoves = hooks.addUsedMoveCount ? hooks.addUsedMoveCount() : usedMoveCount;
  if (hooks.setActiveButtonAdBooster) {
    // The third used move hides the button and wins over the other case. In a level of 8 moves the
    // third one leaves 5, so the button is switched off and not on.
    if (usedMoves == 3) {
      hooks.setActiveButtonAdBooster(false);
    } else if (MoveCount() == 5) {
      hooks.setActiveButtonAdBooster(true);
    }
  }
  StartRoutine(WaitPlayResult());
}

// Costs no move and leaves the used-move count alone; only the settling of the board is shared
// with a normal turn.
void GameMain::TurnEndAfterUsingBooster() {
  bestMove.reset();
  if (BoardManager* board = BoardManager::main.Get()) board->RemoveTutorialOutlineEffect();
  StartRoutine(WaitPlayResultAfterUsingBooster(false));
}

engine::Routine GameMain::WaitPlayResult() {
  // Callers may start their crushes after TurnEnd, as the fruit-box chain does. Without this frame
  // the counters could still read zero and the wait would end too early.
  co_await engine::NextFrame{};
  co_await Utils::WaitFor([this]() { return CanIWait(); }, 0.1f);
  // A move that finishes the level moves no board part and wakes no obstacle.
  if (isGameResult || isConnectedLurivan || IsGameSuccess(true)) {
    // An early exit has to raise the flag too, or input and shuffles would stay closed.
    isTurnResultEnd = true;
    co_return;
  }
  // The move's matching has ended: jam bottles spew and a digging board scrolls before the board
  // moves and the obstacles act.
  co_await DoMatchEndProcess();
  co_await WaitDynamicBoard(false, 0.0f);
  if (!isGameResult && MoveCount() == FIVE_MOVES_NOTICE) co_await ShowTextEffect(SpawnStringEffectType::TextEffect5Move);
  isTurnResultEnd = true;
}

engine::Routine GameMain::WaitPlayResultAfterUsingBooster(bool firstMove) {
  // With the result already known the settling is skipped, but the flag, the event count and the
  // turn start below still run.
  if (!isGameResult && !isConnectedLurivan) {
    isTurnResultEnd = false;
    co_await engine::NextFrame{};
    co_await Utils::WaitFor([this]() { return CanIWait(); }, 0.1f);
    // A booster's hits end like a move's matching; then the board may move, but obstacles keep
    // still and no notice shows.
    co_await DoMatchEndProcess();
    co_await WaitDynamicBoardCommon(firstMove);
  }
  isTurnResultEnd = true;
  EventCounter();
  TurnStart();
}

engine::Routine GameMain::WaitDynamicBoard(bool firstMove, float delayTime) {
  while (!Slot::isFirstJellyComplete) co_await engine::NextFrame{};
  if (delayTime > 0.0f) co_await engine::Seconds{delayTime};
  isTurnResultEnd = false;
  if (!isGameResult) {
    // A paused turn uses up one count and skips the board motion as well as the obstacles. With a
    // count of 2, two turns pass without either and the third acts again.
    if (ObsPauseTurnCount > 0) {
      --ObsPauseTurnCount;
    } else {
      co_await WaitDynamicBoardCommon(firstMove);
      // Chameleons change once per turn, after the board motion and before the other obstacles.
      if (!firstMove) co_await DoChameleonChangeColor();
      // Looked up afresh because the steps awaited above take time, and the last pastry bag may be
      // gone by now.
      if (BoardManager* board = BoardManager::main.Get(); board != nullptr && AnyLeft(board->listPastryBag)) {
        co_await DoShotPastryBag();
      }
      if (BoardManager* board = BoardManager::main.Get(); board != nullptr && AnyLeft(board->listSlime)) {
        co_await DoBreedingSlime();
      }
    }
  }
  // Runs for paused turns and finished levels too. `isTurnResultEnd` is left false here, and the
  // caller raises it once its own last step is done.
  EventCounter();
}

engine::Routine GameMain::WaitDynamicBoardCommon(bool moveBoardForce) {
  while (!completeBombCandyFactory) co_await engine::NextFrame{};
  if (isConnectedLurivan || isGameResult) co_return;
  BoardManager* board = BoardManager::main.Get();
  if (board != nullptr) {
    // Rails and crows stay still when the motion is forced, while moving and rotating regions are
    // run and told about it.
    if (!moveBoardForce && !board->listRailStartSlot.empty()) co_await DoMoveRailBoard();
    board = BoardManager::main.Get();
    if (board != nullptr && board->boardData != nullptr && !board->boardData->listMovingSlot.empty()) {
      co_await DoMoveBoard(moveBoardForce);
    }
    board = BoardManager::main.Get();
    if (board != nullptr && board->boardData != nullptr && !board->boardData->listRotationSlot.empty()) {
      co_await DoRotationBoard(moveBoardForce);
    }
    board = BoardManager::main.Get();
    if (!moveBoardForce && board != nullptr && AnyLeft(board->listCrowBlock)) co_await DoMoveCrow();
  }
  // The board changed, so the cached hint no longer holds.
  SetBestMovesNull();
}

// Also writes `reachedTheTarget`, so the latest call decides what that field says. With two items
// still flying as the last ones needed, the reserved counts give true and the real counts false.
bool GameMain::IsGameSuccess(bool isPreValueCheck) {
  reachedTheTarget = false;
  if (!isCollectMode) return false;
  const CollectCounts& counts = isPreValueCheck ? countOfEachTargetCountPreValue : countOfEachTargetCount;
  if (std::any_of(counts.begin(), counts.end(), [](int c) { return c > 0; })) return false;
  reachedTheTarget = true;
  return true;
}

bool GameMain::IsVerdictDue() {
  // Counted first and reserved last, as the level loop asks, so `reachedTheTarget` reads the same.
  const bool met = IsGameSuccess(false);
  const bool reserved = IsGameSuccess(true);
  return met || reserved || MoveCount() <= 0;
}

void GameMain::PrevThrowCollectItem(CollectBlockType type) {
  if (!IsCountedKind(type)) return;
  int& reserved = countOfEachTargetCountPreValue[Index(type)];
  // Stops at zero, so items beyond the goal cannot drive the reservation negative.
  if (reserved > 0) --reserved;
  if (type == CollectBlockType::ChocolateJail) canMakeChocolateJail = false;
}

void GameMain::DecreaseCollect(CollectBlockType type, bool countPrevValue) {
  if (!IsCountedKind(type)) return;
  PlayHooks& hooks = PlayHooks::Get();
  // For callers that did not reserve the item earlier; one reserved at take-off must pass false or
  // it would be taken off twice.
  if (countPrevValue) PrevThrowCollectItem(type);
  int friendsOnBoard = -1;
  if (type == CollectBlockType::RescueFriend) {
    // The figure leaves the board even when the goal is already met, so this count drops before
    // `remaining` is tested. It stays -1 when there is no board, and the goal count is shown
    // instead.
    if (BoardManager* board = BoardManager::main.Get()) friendsOnBoard = --board->remainRescueFriendInBoard;
  }
  int& remaining = countOfEachTargetCount[Index(type)];
  if (remaining > 0) {
    --remaining;
    // Only items the goal still needs add to the score.
    Score(Score() + ScoreManager::Instance().GetScoreUnit(ScoreType::CollectItem));
    int shown = remaining;
    // In play the friends' icon counts the figures left on the board; the editor shows the goal.
    if (type == CollectBlockType::RescueFriend && friendsOnBoard >= 0 &&
        !(hooks.isMapToolScene && hooks.isMapToolScene())) {
      shown = friendsOnBoard;
    }
    if (hooks.updateCollect) hooks.updateCollect(type, shown);
  } else if (type == CollectBlockType::LurivanConnect) {
    // The connector goal has no count; -1 only tells its icon that the path grew.
    if (hooks.updateCollect) hooks.updateCollect(type, -1);
  }
}

void GameMain::DecreaseCollectCandy(engine::Vec3 position, int id) {
  if (id < 0 || id > 5) return;
  const auto type = static_cast<CollectBlockType>(id);
  // Tests the reserved count, so no more candies fly than are needed: with 3 left and 5 matched in
  // one go, three fly and two are ignored.
  if (countOfEachTargetCountPreValue[Index(type)] <= 0) return;
  PrevThrowCollectItem(type);
  // The id is added to the first colour's effect and also used directly as the goal type, so both
  // enums must list these six colours in a row and in the same order.
  const auto kind = static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::CandyCollectTailBlockRed) + id);
  engine::Entity* marker = SpawnStringEffect::GetSpawnEffectObject(kind);
  if (marker == nullptr) {
    // Nothing flies, so nothing would ever land: reserved for ever, the goal could not be met.
    DecreaseCollect(type, false);
    return;
  }
  marker->GetTransform().SetPosition(position);
  ThrowCollectItem(marker, type, 0.0f, &engine::Pools::Get(PoolManager::POOL_GAME_EFFECT));
}

float GameMain::CalculateThrowingTime(engine::Vec3 from, engine::Vec3 to) {
  const float slots = (to - from).Length() / SLOT_OFFSET;
  // The cube root keeps long flights short: one slot takes `throwFlyingTime`, 8 slots twice that
  // and 27 slots three times.
  return throwFlyingTime * std::cbrt(slots);
}

// The goal should already be reserved through PrevThrowCollectItem, because landing lowers only
// the real count. For a kind that is not counted it returns at once and the item stays with the
// caller.
void GameMain::ThrowCollectItem(engine::Entity* item, CollectBlockType type, float startDelay, engine::Pool* pool) {
  if (!IsCountedKind(type)) return;
  PlayHooks& hooks = PlayHooks::Get();
  // Marks the item as in flight. The token moves into whichever routine is started below and is
  // released there when the wait ends.
  engine::BusyCounter::Token flight = throwingCollectItemCount.Hold();
  const engine::Vec3 start = item != nullptr ? item->GetTransform().Position() : engine::Vec3{};
  const engine::Vec3 target = hooks.collectIconPosition ? hooks.collectIconPosition(type) : engine::Vec3{};
  const float duration = CalculateThrowingTime(start, target);
  // Handles rather than pointers, as the item or its pool may be destroyed during the flight.
  const engine::Ref<engine::Entity> itemRef(item);
  const engine::Ref<engine::Pool> poolRef(pool);

  // The goal is already met: the item stays where it is for the time a flight would take and is
  // then removed without being counted.
  if (type != CollectBlockType::LurivanConnect && countOfEachTargetCount[Index(type)] == 0) {
    StartRoutine(WaitCompleteThrowCollectItem(duration, itemRef, type, poolRef, false, std::move(flight)));
    return;
  }

  // Items thrown in the same frame leave one after another: the first waits 0, the second one
  // `throwingIntervalTime`, the third two. ResetThrowingTerm sets the count back on the next
  // frame.
  const int batchIndex = throwingIntervalCount++;
  StartRoutine(ResetThrowingTerm());
  const float flightDelay = throwingIntervalTime * static_cast<float>(batchIndex);
  const bool portrait = !hooks.isOrientationPortrait || hooks.isOrientationPortrait();
  const float fadeLead = portrait ? THROW_FADE_LEAD_PORTRAIT : THROW_FADE_LEAD_LANDSCAPE;

  if (type != CollectBlockType::PocketCandy) StartRoutine(PlayCapAfter(duration, SFXIndex::CollectGet));

  if (item != nullptr) {
    engine::Transform& t = item->GetTransform();
    for (engine::SpriteRenderer* sprite : SpritesOf(*item)) {
      sprite->color = engine::Color::White();
      engine::tw::Fade([sprite]() { return sprite->color; }, [sprite](engine::Color c) { sprite->color = c; }, 0.0f,
                       THROW_FADE_TIME, sprite)
          .SetDelay(duration + flightDelay - fadeLead);
    }
    engine::tw::Move(t, target, duration).SetEase(engine::Ease::InOutCubic).SetDelay(flightDelay);

    const float half = duration / 2.0f;
    // Zero means no scaling. The colour kinds come before RescueGingerMan in the enum and keep it,
    // so a new kind's place in the enum decides whether it shrinks.
    float endScale = 0.0f;
    if (type == CollectBlockType::RescueGingerMan) {
      endScale = THROW_END_SCALE_GINGER_MAN;
    } else if (type == CollectBlockType::Crow || type == CollectBlockType::MagicalCrow) {
      StartRoutine(Utils::LookAtTarget(engine::Ref<engine::Transform>(&t), duration));
      endScale = THROW_END_SCALE_BLOCK;
    } else if (Index(type) >= Index(CollectBlockType::RescueGingerMan)) {
      endScale = THROW_END_SCALE_BLOCK;
    }
    // The colour pictures fly at their own size.
    if (endScale > 0.0f) {
      engine::tw::Scale(t, t.LocalScale() * THROW_SCALE_PULSE, half).SetDelay(startDelay);
      // Starts when the growth ends: a flight of 0.8 seconds grows for 0.4 and shrinks for 0.4.
      // The pulse multiplies the item's own scale, while the end scale is a fixed value.
      engine::tw::Scale(t, endScale, half).SetDelay(half + startDelay);
    }
  }
  StartRoutine(
      WaitCompleteThrowCollectItem(duration + flightDelay - fadeLead, itemRef, type, poolRef, true, std::move(flight)));
}

engine::Routine GameMain::WaitCompleteThrowCollectItem(float waitTime, engine::Ref<engine::Entity> item,
                                                       CollectBlockType type, engine::Ref<engine::Pool> pool,
                                                       bool count, engine::BusyCounter::Token flight) {
  co_await engine::Seconds{waitTime};
  flight.Release();
  // The item may have vanished on the way; it is then skipped here but still counted below.
  RemoveThrowCollectItem(item.Get(), pool.Get());
  if (count) DecreaseCollect(type, false);
}

void GameMain::RemoveThrowCollectItem(engine::Entity* item, engine::Pool* pool) {
  if (item == nullptr) return;
  if (pool == nullptr) {
    engine::Object::Destroy(item);
    return;
  }
  // Tweens are stopped first, or one still running would overwrite the scale and colour restored
  // next. The pool hands the same entity out again, so it has to go back at full size and opacity.
  engine::tw::KillAllInTree(*item);
  item->GetTransform().SetLocalScale({1, 1, 1});
  for (engine::SpriteRenderer* sprite : SpritesOf(*item)) sprite->color = engine::Color::White();
  pool->Despawn(*item);
}

engine::Routine GameMain::ResetThrowingTerm() {
  // Each throw starts this routine, and several ending in one frame do no harm since all of them
  // write zero.
  co_await engine::NextFrame{};
  throwingIntervalCount = 0;
}

engine::Routine GameMain::PlayCapAfter(float delay, SFXIndex index) {
  co_await engine::Seconds{delay};
  if (auto& play = PlayHooks::Get().playCap) play(index);
}

}  // namespace game
