#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/time/Random.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/blocks/NumberChocolateBlock.h"
#include "pieces/chips/Chip.h"
#include "play/AnimationAssistant.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "play/SwapSearch.h"

namespace game {

namespace {

// Reshuffle passes before a board that cannot be made playable loses the level.
constexpr int SHUFFLE_PASS_LIMIT = 1001;
constexpr float SHUFFLE_START_DELAY = 0.2f;

}  // namespace

GameMain::GameOverPopup GameMain::GetGameOverPoupupType() const {
  int left = 0;
  for (int c : countOfEachTargetCount) left += c;
  const ServerDataTable& tables = ServerDataTable::Instance();
  const PlayerDataManager& player = PlayerDataManager::Instance();
  if (isCollectMode && left > 1 && !player.IsPayUser() && tables.AD_REWARD_FAILPOPUPFREEMOVE_ONOFF == 1 &&
      player.CurrentLevelNo >= tables.AD_REWARD_LEVEL) {
    return GameOverPopup::PopupGameOverCollectInfo;
  }
  return GameOverPopup::PopupGameOver;
}

void GameMain::DoGameContinue() {
  PlayGameBGM();
  Continue();
}

void GameMain::Continue() {
  waitContinue = false;
  isPlaying = true;
  isGameResult = false;
}

void GameMain::AddExtraMoves() {
  if (!isPlaying) return;
  MoveCount(MoveCount() + 5);
  waitContinue = false;
}

void GameMain::ActiveNumberChocolate(int order) { NumberChocolateBlock::ActiveNumberChocolateOnBoard(order); }

bool GameMain::HasPossibleSwap() const {
  const BoardManager* board = BoardManager::main.Get();
  return board != nullptr && !FindPossibleSwaps(*board).empty();
}

engine::Routine GameMain::ShuffleBooster() {
  co_await Shuffle(true);
  isPlaying = true;
}

engine::Routine GameMain::Shuffle(bool f) {
  if (!isPlaying || !CanIShuffle()) co_return;
  co_await engine::Seconds{SHUFFLE_START_DELAY};
  if (!CanIShuffle() || !isPlaying) co_return;
  bool noSwap = !HasPossibleSwap();
  if (!(noSwap || f) || rolling.Value() > 0 || isGameResult) co_return;
  isPlaying = false;
  co_await ShowTextEffect(SpawnStringEffectType::TextEffectShuffle);

  const BoardManager* board = BoardManager::main.Get();
  const engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr;
  if (group == nullptr) {
    isPlaying = true;
    co_return;
  }
  std::vector<SlotForChip*> holders;
  group->CollectInChildren(holders);
  AnimationAssistant* assistant = AnimationAssistant::main.Get();
  auto simple = [](const SlotForChip* h) {
    const Chip* c = h->GetChip();
    return c != nullptr && c->chipType == ChipType::SimpleChip;
  };
  // The chips change holders at once and then travel there with their own fall once play resumes.
  for (int pass = 0; f || noSwap || !FindSolutions().empty(); ++pass) {
    if (pass == SHUFFLE_PASS_LIMIT) {
      ResultGameLose(GameFailResultReason::ShuffleLimit);
      co_return;
    }
    f = false;
    EventCounter();
    for (std::size_t i = 0; i < holders.size(); ++i) {
      const int upper = i < 2 ? 1 : static_cast<int>(i) - 1;
      const auto j = static_cast<std::size_t>(engine::Random::Engine().Range(0, upper));
      SlotForChip* hi = holders[i];
      SlotForChip* hj = holders[j];
      const Slot* cell = hi->slot.Get();
      if (!simple(hi) || !simple(hj) || cell == nullptr || cell->GetBlock() != nullptr) continue;
      if (assistant != nullptr) assistant->SwapTwoItemNow(hi->GetChip(), hj->GetChip());
    }
    noSwap = !HasPossibleSwap();
  }
  isPlaying = true;
  ++shuffleOccurredCount;
}

}  // namespace game
