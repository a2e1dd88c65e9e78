/*
 * Runs the obstacle turns of a level as coroutines: crows move, pastry bags shoot, slimes breed,
 * chameleons change color, candy factories finish, and a digging board moves on. Each routine
 * first waits for the game to be idle, then works on the pieces the board holds at that moment;
 * DoBombCandyFactory instead waits inside its scan. The crow and chameleon turns clear isPlaying
 * while they run and use a hit or change counter, reset beforehand, to decide whether an effect
 * needs extra time. DoMatchEndProcess ties the factory wait to the digging step, in that order.
 */
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/SlotGravity.h"
#include "board/model/MapData.h"
#include "data/util/Utils.h"
#include "pieces/blocks/CandyFactory.h"
#include "pieces/blocks/GreenSlimeParent.h"
#include "pieces/blocks/PastryBag.h"
#include "pieces/chips/Crow.h"
#include "pieces/chips/SimpleChip.h"
#include "play/GameMain.h"

namespace game {

namespace {

// A magical crow's hit plays its effect after the step.
constexpr float MAGICAL_CROW_HIT_TIME = 0.4f;
constexpr float CROW_SETTLE_TIME = 0.1f;
constexpr float CHAMELEON_CHANGE_TIME = 0.8f;
constexpr float SPEW_POLL = 0.2f;

engine::Routine WaitIdle(GameMain& gm) {
  co_await Utils::WaitFor([&gm]() { return gm.CanIWait(); }, 0.1f);
}

// Returns a snapshot, so a caller can go on looping after the board's own list changes. A piece
// may still vanish between the copy and its turn, which is why callers test Get() again.
template <class T>
std::vector<engine::Ref<T>> Living(const std::vector<engine::Ref<T>>& list) {
  std::vector<engine::Ref<T>> living;
  for (const engine::Ref<T>& ref : list) {
    if (ref.Get() != nullptr) living.push_back(ref);
  }
  return living;
}

}  // namespace

engine::Routine GameMain::DoMoveCrow() {
  magicalCrowHitCount = 0;
  co_await WaitIdle(*this);
  if (isGameResult) co_return;
  BoardManager* board = BoardManager::main.Get();
  // Both early exits come before any flag is touched, so leaving here cannot strand the game with
  // isPlaying off or the drop locked.
  if (board == nullptr) co_return;
  isPlaying = false;
  isLockDrop = true;
  engine::BusyCounter::Token busy = animate.Hold();
  for (const engine::Ref<Crow>& ref : Living(board->listCrowBlock)) {
    if (Crow* crow = ref.Get()) crow->MoveCrow();
  }
  co_await engine::Seconds{CrowMovingTime + CROW_SETTLE_TIME};
  if (magicalCrowHitCount > 0) co_await engine::Seconds{MAGICAL_CROW_HIT_TIME};
  SlotGravity::Reshading();
  isPlaying = true;
  busy.Release();
  isLockDrop = false;
  co_await WaitIdle(*this);
}

engine::Routine GameMain::DoShotPastryBag() {
  co_await WaitIdle(*this);
  co_await Utils::WaitFor([this]() { return CanIGravity(); }, 0.1f);
  BoardManager* board = BoardManager::main.Get();
  engine::RoutineHandle last;
  if (board != nullptr) {
    for (const engine::Ref<PastryBag>& ref : Living(board->listPastryBag)) {
      PastryBag* bag = ref.Get();
      // With canMakeChocolateJail false no bag shoots this time, but the loop still spends a frame
      // per bag. The flag is set back to true at the end, so the block lasts for one call.
      if (bag != nullptr && canMakeChocolateJail) last = bag->StartRoutine(bag->ShotChocolate());
      co_await engine::NextFrame{};
    }
  }
  // The bags shoot in parallel; the last one started is the last to end.
  while (last.IsRunning()) co_await engine::NextFrame{};
  canMakeChocolateJail = true;
}

engine::Routine GameMain::DoBreedingSlime() {
  co_await WaitIdle(*this);
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr) co_return;
  for (const engine::Ref<GreenSlimeParent>& ref : Living(board->listSlime)) {
    if (GreenSlimeParent* slime = ref.Get()) slime->Breeding();
    co_await engine::NextFrame{};
  }
}

engine::Routine GameMain::DoChameleonChangeColor() {
  co_await WaitIdle(*this);
  BoardManager* board = BoardManager::main.Get();
  engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr;
  if (isGameResult || group == nullptr) co_return;
  isPlaying = false;
  // Must be zeroed before the DoDynamic calls, since the pause below depends on what is counted
  // during them.
  chameleonColorChanged = 0;
  std::vector<SimpleChip*> chips;
  group->CollectInChildren(chips);
  for (SimpleChip* chip : chips) chip->DoDynamic();
  if (chameleonColorChanged > 0) co_await engine::Seconds{CHAMELEON_CHANGE_TIME};
  isPlaying = true;
  co_await engine::NextFrame{};
  co_await WaitIdle(*this);
}

// Each scan stops at the first living factory that is not complete, waits a frame and starts again
// from the first. With three factories and the second unfinished, the third is not looked at until
// the second is done. Vanished factories count as done, and so does a missing board.
engine::Routine GameMain::DoBombCandyFactory() {
  canBombCandyFactory = true;
  completeBombCandyFactory = false;
  for (;;) {
    BoardManager* board = BoardManager::main.Get();
    bool allDone = true;
    if (board != nullptr) {
      // A copy: the board's list may change while a check waits.
      const std::vector<engine::Ref<CandyFactory>> factories = board->listCandyFactory;
      for (const engine::Ref<CandyFactory>& ref : factories) {
        while (!CanIWait()) co_await engine::NextFrame{};
        const CandyFactory* factory = ref.Get();
        if (factory != nullptr && !factory->completeBombCandyFactory) {
          allDone = false;
          break;
        }
      }
    }
    if (allDone) break;
    co_await engine::NextFrame{};
  }
  completeBombCandyFactory = true;
  canBombCandyFactory = false;
}

engine::Routine GameMain::DoMatchEndProcess() {
  co_await WaitIdle(*this);
  BoardManager* board = BoardManager::main.Get();
  if (board != nullptr && !board->listCandyFactory.empty()) co_await DoBombCandyFactory();
  co_await Utils::WaitFor([this]() { return CanISpewCandyFactory(); }, SPEW_POLL);
  // Fetched again because the waits above may have outlasted the board found earlier.
  board = BoardManager::main.Get();
  if (board != nullptr && MapData::main && MapData::main->target == GoalTarget::Digging && CheckDiggingCondition()) {
    co_await board->ProcessDigMoveNextLine();
  }
}

}  // namespace game
