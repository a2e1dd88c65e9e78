/*
 * Starts a level and then runs its turn loop. StartProto installs the map as MapData::main, seeds
 * the random stream, builds the board, launches the session coroutines and sets the move counter.
 * Once the start banner closes, ProcessAfterOnMessageStartCompleted prepares the board and starts
 * firstDyanmicBoard, which plays the start boosters one by one. GamePlaySession runs beside it as
 * a coroutine and decides between win, loss and shuffle whenever the board is quiet. The two sides
 * meet only in controller state such as isPlaying, isTurnResultEnd and the move counter. Display,
 * sound, ads and analytics are reached through optional PlayHooks entries, tested before each
 * call.
 */
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/GlobalSetting.h"
#include "data/server/NetRequests.h"
#include "data/server/ResPackets.h"
#include "data/server/ServerDataTable.h"
#include "data/util/Utils.h"
#include "engine/audio/SoundFacility.h"
#include "engine/time/Random.h"
#include "engine/tween/Targets.h"
#include "engine/ui/UiImage.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/SimpleChip.h"
#include "pieces/common/AnimationController.h"
#include "pieces/boosters/CellBoosters.h"
#include "play/GameMain.h"
#include "play/LevelSeed.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

// The music connection of the game scene.
constexpr const char* GAME_BGM = "BGM";
constexpr float START_SCALE_DELAY = 0.1f;
constexpr float START_SCALE_TIME = 0.8f;
// Absolute scales, not factors: the board grows from 0.7 and the background from 1.3, each ending
// at the scale it had before the tween.
constexpr float BOARD_START_SCALE = 0.7f;
constexpr float BACKGROUND_START_SCALE = 1.3f;
constexpr int FORCED_AD_LEVEL = 300;
constexpr float BUFF_EFFECT_LIFE = 2.0f;
constexpr float BUFF_PAUSE = 1.0f;
// Buff 12 flies moves instead of making a chip.
constexpr int BUFF_MOVES = 12;
// Compared for equality, so the help comes at a fail streak of exactly 10 and not at 11.
constexpr int FAIL_STREAK_HELP = 10;
// Shared by the plus-move pre-booster and the ad reward at level start. The banner moves in
// firstDyanmicBoard pass their own 3.
constexpr int PLUS_MOVE_BUFF_MOVES = 3;

// One goal's opening sound and the seconds from its start until the game music begins.
struct GoalSound {
  GoalTarget goal;
  SFXIndex sound;
  float musicDelay;
};

// A goal without a row here plays no opening sound, and its music follows with a delay of 0.
constexpr GoalSound GOAL_SOUNDS[] = {
    {GoalTarget::Score, SFXIndex::GameStartGoalTargetNormal, 3.6f},
    {GoalTarget::BringDown, SFXIndex::GameStartGoalTargetBringDown, 3.6f},
    {GoalTarget::Lurivan, SFXIndex::GameStartGoalTargetLurivan, 3.6f},
    {GoalTarget::RescueVS, SFXIndex::GameStartGoalTargetVS, 4.366f},
    {GoalTarget::RescueGingerMan, SFXIndex::GameStartGoalTargetGingerman, 4.366f},
    {GoalTarget::Jelly, SFXIndex::GameStartGoalTargetJelly, 2.7f},
    {GoalTarget::Digging, SFXIndex::GameStartGoalTargetDigging, 2.7f},
};

// The buffs a pre-booster gives at level start, in order.
std::vector<std::pair<int, int>> PreBoosterBuffs(BoosterType kind) {
  switch (kind) {
    case BoosterType::PrePlusMove:
      return {{BUFF_MOVES, PLUS_MOVE_BUFF_MOVES}};
    case BoosterType::PreHBomb:
      return {{3, 1}, {4, 1}};
    case BoosterType::PreSimpleBomb:
      // The pair appears twice because a chip buff makes one chip per call; the second number of a
      // pair counts only for BUFF_MOVES.
      return {{5, 1}, {5, 1}};
    default:
      return {};
  }
}

// Empty for an id that makes no chip; the caller then leaves the board alone.
std::optional<Powerup> BuffPowerup(int buffID) {
  switch (buffID) {
    case 3:
      return Powerup::ColorHBomb;
    case 4:
      return Powerup::ColorVBomb;
    case 5:
      return Powerup::SimpleBomb;
    case 6:
      return Powerup::RainbowBomb;
    case 13:
      return Powerup::Chip2x2;
    default:
      return std::nullopt;
  }
}

// The streak value of a dynamic-balance row: entry `streak` of `values`, the last entry for any
// streak past the table.
int StreakValue(const std::vector<int>& values, int streak, int first) {
  // With 11 values and first = 0, streak 3 reads index 3, while streaks 10 and 25 both read the
  // last entry. A streak below `first` also gets the last entry. The table must not be empty,
  // since back() needs an element.
  const int index = streak - first;
  if (index >= 0 && index < static_cast<int>(values.size()) - 1) return values[static_cast<std::size_t>(index)];
  return values.back();
}

// The first row of ids 1, 2, ... whose level range holds `level`.
template <class Row>
const Row* CoveringRow(const std::map<std::int32_t, Row>& table, int level) {
  // Ids are tried from 1 up to the row count, so rows must be numbered from 1 without gaps to be
  // sure of being found. Where ranges overlap, the lowest id wins. The result points into the
  // table and lives only as long as that row.
  const int rows = static_cast<int>(table.size());
  for (int id = 1; id <= rows; ++id) {
    auto it = table.find(id);
    if (it == table.end()) continue;
    if (it->second.min_level <= level && level <= it->second.max_level) return &it->second;
  }
  return nullptr;
}

// A chip with a missing holder, slot or block counts as not covered, so a caller that needs the
// slot must still check for it.
bool CoveredByChipHoldingBlock(const Chip& chip) {
  const SlotForChip* holder = chip.parentSlot.Get();
  const Slot* slot = holder != nullptr ? holder->slot.Get() : nullptr;
  const BlockInterface* block = slot != nullptr ? slot->GetBlock() : nullptr;
  return block != nullptr && MapData::IsBlockTypeIncludingChip(block->blockType);
}

}  // namespace

void GameMain::CompleteGameStart() {
  const int gid = MapData::main ? MapData::main->gid : 0;
  if (auto& analytics = PlayHooks::Get().completeGameStart) analytics(gid);
}

std::string GameMain::GetConvertLogPrevBooster() {
  std::string text;
  // One digit per slot in slot order: true, false, true gives "101". StartProto reads it before
  // firstDyanmicBoard clears the marks.
  for (bool run : PlayerDataManager::Instance().runPreBooster) text += run ? '1' : '0';
  return text;
}

void GameMain::OnStartCompleteServer(const ResPacketLevelClearRateLog* reply) {
  // A missing reply or one without its play part leaves the previous key in place.
  if (reply != nullptr && reply->m_PLAY) Game_key = reply->m_PLAY->game_key;
}

void GameMain::StartProto(int level) {
  MapData::main = std::make_shared<MapData>(level);
  StartProto(MapData::main);
}

void GameMain::StartProto(std::shared_ptr<MapData> mapData) {
  if (!mapData) return;
  // Seeded before the board is built, so every later draw from this stream in the level, such as
  // the chip choice in playWithBuffItems, repeats for the same seed.
  LevelSeed::Start(mapData->gid);
  PlayHooks& hooks = PlayHooks::Get();
  const MapData& logged = MapData::main ? *MapData::main : *mapData;
  // The level does not wait for the reply: offline, later logs carry the previous game key.
  NetRequestLevelClearRateLog::RequestLevelStart(logged.gid, GetConvertLogPrevBooster(), logged.moveCount,
                                                 GlobalSetting::MapVersion, &GameMain::OnStartCompleteServer);
  // Replacing the global may free the map it held, so `logged` must not be used from here on.
  MapData::main = std::move(mapData);
  MapData& level = *MapData::main;
  level.currentBoardDataIndex = 0;
  level.currentLineDataIndex = 0;
  isRecvLevelFailBonus = false;
  if (hooks.initGamePlay) hooks.initGamePlay();
  if (BoardManager* board = BoardManager::main.Get()) board->StartBoard();
  // Has to come before the banner and the goal sound: it stops the running routines, and both of
  // those start routines that must survive.
  StartSession(level.target, 0);

  // The balance can be negative. The start log above has already taken the unadjusted count.
  level.moveCount += DynamicBalanc();
  const std::vector<MapDataCollectBlock> goals(level.collectBlocks.begin(), level.collectBlocks.end());
  // With 30 moves, a balance of +2 and a party cut of 3, this call passes 32 and the one after the
  // cut passes 29, while level.moveCount stays 32.
  if (hooks.reset) hooks.reset(0, level.moveCount, level.scorePoint, goals, level.gid);
  // The party-time cut lives only in the counter; the level keeps its balanced moves.
  MoveCount(level.moveCount - GetPartyTimeMove());
  if (hooks.reset) hooks.reset(0, MoveCount(), level.scorePoint, goals, level.gid);

  const bool fromEditor = hooks.cameFromMapTool && hooks.cameFromMapTool();
  if (fromEditor) {
    ProcessAfterOnMessageStartCompleted();
  } else {
    const engine::Ref<GameMain> self(this);
    // The banner may close after the controller is gone, so the action holds a Ref and checks it
    // instead of capturing `this`.
    auto onClose = [self] {
      if (GameMain* gm = self.Get()) gm->OnMessageStartCompleted();
    };
    // Without a banner nobody would ever close it, so the board is prepared at once.
    if (!hooks.openStartBanner || !hooks.openStartBanner(onClose)) OnMessageStartCompleted();
  }
  if (hooks.showUITween) hooks.showUITween();
  PlayStartGoalSound(level.target);
  if (hooks.sendLobbyTimeSpent) hooks.sendLobbyTimeSpent(level.gid);
  StartBoardScaleIn();

  const PlayerDataManager& player = PlayerDataManager::Instance();
  if (player.CurrentLevelNo >= FORCED_AD_LEVEL && player.PayCount == 0 && showForceAD) {
    // Cleared before the hook is asked, so the ad is requested at most once until the flag is set
    // again.
    showForceAD = false;
    if (hooks.showForcedInterstitial) hooks.showForcedInterstitial();
  }
  isGameEnd = false;
  if (hooks.isPartyTimeShown && hooks.isPartyTimeShown() && hooks.runPartyEventBooster) hooks.runPartyEventBooster();
}

void GameMain::StartSession(GoalTarget sessionType, int /*limitationType*/) {
  // Both stops come first; placed after the starts below, they would end the new level's own
  // routines.
  engine::LevelScheduler().StopAll();
  StopAllRoutines();
  // A level starts alike whatever the level before it left in this controller: a board motion
  // cut off by a quit left the drop locked, a hammer cut off left the board's pieces deaf, and an
  // old shuffle mark above the new level's event count kept every shuffle from starting.
  isLockDrop = false;
  BoosterMagicHammer::isMagicHammerUsing = false;
  shuffleOrder = 0;
  failReason = static_cast<int>(GameFailResultReason::None);
  waitContinue = false;
  usedMoveCount = 0;
  // A level without a jelly goal has no first jelly to wait for, so the mark is set at once; a
  // jelly level leaves it as it is.
  if (sessionType != GoalTarget::Jelly) Slot::isFirstJellyComplete = true;
  StartRoutine(GamePlaySession());
  if (sessionType == GoalTarget::Lurivan) StartRoutine(LurivanRoutine());
  StartRoutine(ShowingHintRoutine());
  // Watched by this controller, so the resolver dies with the game scene.
  engine::LevelScheduler().Start(FindingSolutionsRoutine(), engine::Ref<engine::Object>(this));
  bestMove.reset();
  AnimationController::Instance().ProcessAnimation();
}

// Returns a signed change of the start moves, picked by streak: a fail streak of 2 gives try_2, a
// clear streak of 2 gives minus suc_2. Any clear streak above 0 takes precedence over the fail
// count.
int GameMain::DynamicBalanc() const {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int level = player.CurrentLevelNo;
  // Only the player's current level is balanced, and only inside the test group; any other level
  // keeps its own moves.
  if (!MapData::main || MapData::main->gid != level || !player.Get2X2AB_Test()) return 0;
  const ServerDataTable& tables = ServerDataTable::Instance();
  if (player.lastLevelStreakClearCount <= 0) {
    const PacketDataSpecDynamicTry* row = CoveringRow(tables.m_dicTableDynamicTry, level);
    if (row == nullptr) return 0;
    // The list order is the lookup: position 0 belongs to a streak of 0 here, but to a streak of 1
    // in the success list below.
    const std::vector<int> tries{row->try_0, row->try_1, row->try_2, row->try_3, row->try_4, row->try_5,
                                 row->try_6, row->try_7, row->try_8, row->try_9, row->try_10};
    return StreakValue(tries, player.lastLevelStreakFailCount, 0);
  }
  const PacketDataSpecDynamicSuc* row = CoveringRow(tables.m_dicTableDynamicSuc, level);
  if (row == nullptr) return 0;
  const std::vector<int> successes{row->suc_1, row->suc_2, row->suc_3, row->suc_4, row->suc_5,
                                   row->suc_6, row->suc_7, row->suc_8, row->suc_9, row->suc_10};
  return -StreakValue(successes, player.lastLevelStreakClearCount, 1);
}

// Needs both hooks; without them, or while party time is not shown, nothing is cut.
int GameMain::GetPartyTimeMove() const {
  const PlayHooks& hooks = PlayHooks::Get();
  if (!hooks.isPartyTimeShown || !hooks.isPartyTimeShown() || !hooks.partyTimeMoveDecreaseCount) return 0;
  return hooks.partyTimeMoveDecreaseCount();
}

void GameMain::PlayStartGoalSound(GoalTarget goal) {
  engine::SoundFacility::Get().StopMusic();
  float delay = 0.0f;
  for (const GoalSound& entry : GOAL_SOUNDS) {
    if (entry.goal != goal) continue;
    if (auto& play = PlayHooks::Get().playSound) play(entry.sound);
    delay = entry.musicDelay;
  }
  StartRoutine(SoundConnectDelay(delay));
}

engine::Routine GameMain::SoundConnectDelay(float delay) {
  co_await engine::Seconds{delay};
  PlayGameBGM();
}

void GameMain::PlayGameBGM() { engine::SoundFacility::Get().PlayMusic(GAME_BGM); }

void GameMain::StartBoardScaleIn() {
  const BoardManager* board = BoardManager::main.Get();
  engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr;
  if (group != nullptr) {
    doingStartCameraTween = true;
    engine::Transform& t = group->GetTransform();
    // Read before the shrink, because this value is where the tween must end.
    const engine::Vec3 own = t.LocalScale();
    t.SetLocalScale({BOARD_START_SCALE, BOARD_START_SCALE, 1});
    const engine::Ref<GameMain> self(this);
    // The flag set above stays up for about 0.9 seconds, the 0.1 delay plus the 0.8 tween, and is
    // dropped only when the tween completes.
    engine::tw::Scale(t, own, START_SCALE_TIME)
        .SetEase(engine::Ease::OutQuad)
        .SetDelay(START_SCALE_DELAY)
        .OnComplete([self] {
          if (GameMain* gm = self.Get()) gm->doingStartCameraTween = false;
        });
  }
  if (engine::UiImage* background = UIGameBG.Get()) {
    engine::Transform& t = background->GetTransform();
    const engine::Vec3 own = t.LocalScale();
    t.SetLocalScale({BACKGROUND_START_SCALE, BACKGROUND_START_SCALE, 1});
    engine::tw::Scale(t, own, START_SCALE_TIME).SetEase(engine::Ease::OutQuad).SetDelay(START_SCALE_DELAY);
  }
}

void GameMain::OnMessageStartCompleted() {
  if (auto& refresh = PlayHooks::Get().updateTextBoosterCount) refresh();
  ProcessAfterOnMessageStartCompleted();
}

void GameMain::SkipTutorial() {
  // On a Lurivan level the call below clears this flag again.
  isPlaying = true;
  ProcessAfterOnMessageStartCompleted();
}

void GameMain::ProcessAfterOnMessageStartCompleted() {
  if (!MapData::main) return;
  const MapData& level = *MapData::main;
  PlayHooks& hooks = PlayHooks::Get();
  BoardManager* board = BoardManager::main.Get();
  if (level.target == GoalTarget::Jelly && board != nullptr) {
    board->GenerateJellyFirst();
    board->GenerateEmptyTile();
  }
  float delay = 0.0f;
  if (level.target == GoalTarget::Lurivan) {
    // Holds GamePlaySession in its first wait, so no verdict is taken while the path level is
    // still in its start delay.
    isPlaying = false;
    delay = 1.0f;
  }
  StartRoutine(firstDyanmicBoard(delay));
  const int tutorial = ServerDataTable::Instance().GetTutorialIndex(level.gid);
  if (tutorial >= 0 && hooks.openLiteTutorial) hooks.openLiteTutorial(tutorial);
  // Level 3 asks for page 7 in addition to any page the table gives it.
  if (level.gid == 3 && hooks.openLiteTutorial) hooks.openLiteTutorial(7);
  if (rewardMove3ByADStart) {
    // Cleared before the moves are thrown, so one reward pays out once.
    rewardMove3ByADStart = false;
    if (hooks.throwPurchasedMoves) hooks.throwPurchasedMoves(PLUS_MOVE_BUFF_MOVES);
  }
}

// Waits for the board's moving parts, then plays the start help strictly in turn: banner moves,
// marked pre-boosters, fail-streak bomb. Each buff is awaited, so the next one begins only after
// the last has finished.
engine::Routine GameMain::firstDyanmicBoard(float delayTime) {
  isFirstBoardSetting = true;
  co_await engine::NextFrame{};
  co_await WaitDynamicBoard(true, delayTime);
  // A path level clears play for its start delay; board parts that move give it back when they
  // run, and a board without them must not stay frozen.
  if (!isPlaying && !isGameResult && MapData::main && MapData::main->target == GoalTarget::Lurivan) isPlaying = true;

  PlayHooks& hooks = PlayHooks::Get();
  if (hooks.startBannerMovesByAd && hooks.startBannerMovesByAd()) co_await playWithBuffItems(BUFF_MOVES, 3);

  PlayerDataManager& player = PlayerDataManager::Instance();
  const int gid = MapData::main ? MapData::main->gid : 0;
  bool used = false;
  // The two lists are parallel: slot i of the marks belongs to kind i of the enabled boosters. The
  // shorter one bounds the loop.
  for (std::size_t i = 0; i < player.runPreBooster.size() && i < PlayerDataManager::enablePreBoosterIndexes.size();
       ++i) {
    if (!player.runPreBooster[i]) continue;
    const BoosterType kind = PlayerDataManager::enablePreBoosterIndexes[i];
    // The enum value of the kind doubles as its index in BoosterCount.
    const auto stock = static_cast<std::size_t>(kind);
    // A remembered choice whose stock ran out is not a free booster: it stays marked, unplayed.
    if (stock >= player.BoosterCount.size() || player.BoosterCount[stock] <= 0) {
      // Clearing the mark drops the choice: no buff plays, no use is sent and the stock is not
      // touched.
      player.runPreBooster[i] = false;
      continue;
    }
    for (const auto& [buff, count] : PreBoosterBuffs(kind)) co_await playWithBuffItems(buff, count);
    if (hooks.sendPreBoosterUsed) hooks.sendPreBoosterUsed(gid, static_cast<int>(i));
    // One unit is charged per booster, however many buffs it gave. The stock was checked before
    // the awaits above, and the clamp keeps it from going below 0 if it changed meanwhile.
    player.BoosterCount[stock] = std::max(0, player.BoosterCount[stock] - 1);
    const auto flag = static_cast<std::size_t>(PlayerDataManager::GetPreBoosterIndex(kind));
    if (flag < player.runPreBooster.size()) player.runPreBooster[flag] = false;
    used = true;
  }
  if (used) player.SaveBoosterData();

  if (player.lastLevelStreakFailCount == FAIL_STREAK_HELP) co_await playWithBuffItems(6, 1);
  // GamePlaySession declares no loss while this is false, so it is raised only after the start
  // help has had its chance to add moves.
  isTurnResultEnd = true;
  isFirstBoardSetting = false;
}

// Waits for a quiet board, then either flies `moveCount` moves to the counter or turns one random
// chip into a special. moveCount matters only for BUFF_MOVES. A board without chips ends the call
// early in both cases.
engine::Routine GameMain::playWithBuffItems(int buffID, int moveCount) {
  co_await Utils::WaitFor([this] { return CanIWait(); }, 0.1f);
  const BoardManager* board = BoardManager::main.Get();
  const engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr;
  if (group == nullptr) co_return;
  std::vector<SimpleChip*> chips;
  group->CollectInChildren(chips);
  if (chips.empty()) co_return;
  if (buffID == BUFF_MOVES) {
    if (auto& fly = PlayHooks::Get().throwPurchasedMoves) fly(moveCount);
    co_return;
  }
  const std::optional<Powerup> powerup = BuffPowerup(buffID);
  if (!powerup) co_return;
  // The draw never reaches the last chip in hierarchy order (a single chip is its own draw).
  const int drawable = std::max(1, static_cast<int>(chips.size()) - 1);
  // Scans the same range as the draw: with 5 chips, indexes 0 to 3. A free chip at index 4 alone
  // would not help, as the loop below could never pick it.
  const bool anyFree = std::any_of(chips.begin(), chips.begin() + drawable,
                                   [](const SimpleChip* c) { return !CoveredByChipHoldingBlock(*c); });
  // Every drawable chip under a chip-holding block: drawing again could never end.
  if (!anyFree) co_return;
  const SimpleChip* chosen = nullptr;
  while (chosen == nullptr) {
    // Covered chips are rejected and drawn again, so the number of draws taken from the seeded
    // stream varies with the board.
    const SimpleChip* c = chips[static_cast<std::size_t>(engine::Random::Engine().Range(0, drawable))];
    if (!CoveredByChipHoldingBlock(*c)) chosen = c;
  }
  const SlotForChip* holder = chosen->parentSlot.Get();
  const Slot* slot = holder != nullptr ? holder->slot.Get() : nullptr;
  // A chip without a slot passes the covered test as free, so it can be drawn and has to be caught
  // here.
  if (slot == nullptr) co_return;
  MakeBuffSpecial(slot->x, slot->y, *powerup);
  co_await engine::Seconds{BUFF_PAUSE};
}

void GameMain::MakeBuffSpecial(int x, int y, Powerup powerup) {
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr) return;
  board->AddPowerup(x, y, powerup, -1);
  if (auto& play = PlayHooks::Get().playSound) play(SFXIndex::MakeDailyRewardBuffItem);
  if (engine::Entity* effect = ContentAssistant::GetItem("Eff_DB_booster", board->GetSlotPosition(x, y))) {
    // The effect lives 2 seconds against a pause of 1, so the effects of consecutive buffs can
    // overlap.
    engine::Object::Destroy(effect, BUFF_EFFECT_LIFE);
  }
}

// Loads the goal counters, then loops once per quiet board: win, then loss, then shuffle. The
// routine returns only on a win; after a loss it parks until play continues.
engine::Routine GameMain::GamePlaySession() {
  isCollectMode = false;
  targetBringDownCount = targetBringDownRemainCount;
  countOfEachTargetCount.fill(0);
  countOfEachTargetCountPreValue.fill(0);
  if (MapData::main) {
    for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
      const CollectBlockType type = goal.GetCollectBlockType();
      // Entries without a block name, without a positive count or of an uncounted kind are
      // skipped; if none is left, isCollectMode stays false.
      if (goal.blockType.empty() || goal.count <= 0 || !IsCountedKind(type)) continue;
      countOfEachTargetCountOrigionValue_[Index(type)] = goal.count;
      countOfEachTargetCountPreValue[Index(type)] = goal.count;
      countOfEachTargetCount[Index(type)] = goal.count;
      isCollectMode = true;
      // Both kinds share one pair of counters, so in a level listing both, the later entry's count
      // stands.
      if (type == CollectBlockType::BringDown || type == CollectBlockType::OreoCracker) {
        targetBringDownRemainCount = goal.count;
        targetBringDownCount = goal.count;
      }
    }
  }
  if (auto& total = PlayHooks::Get().setTotalCollectCount) total(countOfEachTargetCount);
  ActiveNumberChocolate(1);

  // The verdict is taken only on a quiet board, and a loss only after the last move's turn end,
  // so a cascade that completes the goals on the last move still wins.
  for (;;) {
    while (!isPlaying) co_await engine::NextFrame{};
    while (!(CanIWait() && completeBombCandyFactory)) co_await engine::NextFrame{};
    if (IsGameSuccess(false)) {
      ResultGameWin();
      co_return;
    }
    if (IsGameSuccess(true)) {
      // Every goal item is counted or in the air: the win waits for the last to land.
      while (!IsGameSuccess(false)) co_await engine::NextFrame{};
      ResultGameWin();
      co_return;
    }
    if (MoveCount() <= 0 && isTurnResultEnd && !reachedTheTarget) {
      const int oneStar = MapData::main ? MapData::main->scorePoint[0] : 0;
      // With a first star at 1000, a score of 900 loses as ScoreNoStar and 1000 as MissionFailed.
      ResultGameLose(Score() < oneStar ? GameFailResultReason::ScoreNoStar : GameFailResultReason::MissionFailed);
      // Raised after ResultGameLose returns, so whatever resumes play must clear it later than
      // that call.
      waitContinue = true;
      while (waitContinue) co_await engine::NextFrame{};
    }
    while (!CanINextTurn()) co_await engine::NextFrame{};
    // While a result is showing, the loop goes back to the top instead of reaching the shuffle.
    if (isGameResult) {
      co_await engine::NextFrame{};
      continue;
    }
    co_await Utils::WaitFor([this]() { return CanINextTurn(); }, 0.1f);
    while (fillingMilkEffectCount.Value() != 0) co_await engine::NextFrame{};
    // A move made while the loop polled above may have met the goals or spent the last move:
    // such a board is decided by the checks at the top, never by a shuffle that could lose it.
    if (IsVerdictDue()) {
      co_await engine::NextFrame{};
      continue;
    }
    if (isPlaying && shuffleOrder < eventCount) {
      // Marked before the await, so each event count gets one shuffle check: at count 5 and mark 4
      // it runs and sets the mark to 5, then rests until the count reaches 6.
      shuffleOrder = eventCount;
      co_await Shuffle(false);
    }
    co_await Utils::WaitFor([this]() { return CanINextTurn(); }, 0.1f);
    co_await engine::NextFrame{};
  }
}

}  // namespace game
