#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/model/BoardPosition.h"
#include "board/model/CollectBlockType.h"
#include "board/model/GoalTarget.h"
#include "board/model/Powerup.h"
#include "data/util/RescueGingerManSize.h"
#include "engine/audio/SoundFacility.h"
#include "engine/core/BusyCounter.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/ResolverInputs.h"
#include "play/SFXIndex.h"
#include "play/ScoreManager.h"
#include "play/VerdictHooks.h"

namespace engine {
class Camera;
class Pool;
class UiImage;
}  // namespace engine

namespace game {

class Chip;
class MapData;
class MapDataMovingSlot;
struct ResPacketLevelClearRateLog;

// Whose turn it is; the computer's only on versus levels.
enum class VSTurn : std::int32_t { Player = 0, CPU = 1 };

enum class GameFailResultReason : std::int32_t {
  None = 0,
  Clear = 1,
  UserManualQuitButton = 2,
  ScoreNoStar = 3,
  MissionFailed = 4,
  NoMoreMoveCount = 5,
  ShuffleLimit = 6,
  NotMoveBlock = 7,
  Other = 8,
};

// The controller of the level being played: moves, score, goal counters, play-state flags, the
// busy counters the level's routines raise while they work and the guards they poll. One lives
// in the game scene and is reached as `GameMain::main`.
class GameMain final : public engine::Component {
 public:
  // One match found at a slot (filled by the slot's match analysis).
  struct Solution {
    int aiBackStoneCount = 0;
    int aiBackStoneIncludeRescueGingerManCount = 0;
    int aiBackStoneNullCount = 0;
    int boxCombinationCount = 0;
    // Up-left, down-right, up-right, down-left: the order of the box offsets.
    std::array<bool, 4> boxCombinationPos{};
    int color = 0;
    int count = 0;
    bool h = false;
    int itemBlock33Count = 0;
    int itemBlock41Count = 0;
    int itemBlock51Count = 0;
    int negH = 0;
    int negV = 0;
    int posH = 0;
    int posV = 0;
    int potential = 0;
    bool v = false;
    int x = 0;
    int y = 0;

    bool IsCreateItemBlock() const {
      return boxCombinationCount > 0 || itemBlock33Count > 0 || itemBlock41Count > 0 || itemBlock51Count > 0;
    }
    bool operator==(const Solution&) const = default;
  };

  // A possible swap and the best match it makes (none for two specials that mix).
  struct Move {
    int fromX = 0;
    int fromY = 0;
    int potencial = 0;
    std::optional<Solution> solution;
    int toX = 0;
    int toY = 0;
  };

  static constexpr std::size_t COLLECT_KIND_COUNT = static_cast<std::size_t>(CollectBlockType::Max);
  // Boosters Hammer to PreSimpleBomb.
  static constexpr std::size_t BOOSTER_KIND_COUNT = 8;
  // The board's size in cells and the distance between slot centres, as the level record and
  // the live board define them.
  static constexpr int BOARD_WIDTH = 9;
  static constexpr int BOARD_HEIGHT = 9;
  static constexpr float SLOT_OFFSET = 68.0f;
  static constexpr float MOVING_SLOT_TIME = 1.0f;
  // The frame rate while a level runs.
  static constexpr int LOW_FPS = 50;

  using CollectCounts = std::array<int, COLLECT_KIND_COUNT>;
  using BoosterCounts = std::array<int, BOOSTER_KIND_COUNT>;

  // The controller of the running game scene. A weak handle: it reads null once that controller
  // is destroyed, so nothing reaches a controller of a scene that was left.
  static inline engine::Ref<GameMain> main;

  static inline float BounceTweenTime = 0.3f;
  static inline float BlockDropDelayTime = 0.15f;
  static inline int DefaultSortingLayerID = 0;
  static inline int GameEffectSortingLayerID = 0;
  static inline bool rewardMove3ByADStart = false;
  static inline int Game_key = 0;
  static inline int retryCount = 0;
  static inline bool showForceAD = true;
  static inline float throwFlyingTime = 0.5f;
  static inline float CrowMovingTime = 0.583f;
  static inline float waitingTimeMovingBoardByOne = 0.4f;

  GameMain();
  ~GameMain() override;

  // Scene references.
  engine::Ref<engine::Camera> UIGameCamera;
  engine::Ref<engine::Camera> GameEffectCamera;
  engine::Ref<engine::UiImage> UIGameBG;
  engine::SpriteRef SpriteFilledMilk;
  std::string PrefabTutorialOutlineEffect;
  std::string PrefabTutorialGuideCursor;

  // Busy counters: raised while a routine works, all 0 on a quiet board. Reset starts a new
  // epoch, so a raise held by a routine stopped with the old level releases nothing.
  engine::BusyCounter animate;
  engine::BusyCounter matching;
  engine::BusyCounter rolling;
  engine::BusyCounter gravity;
  engine::BusyCounter fillingMilkEffectCount;
  engine::BusyCounter throwingMoveEffectCount;
  engine::BusyCounter throwingCollectItemCount;
  engine::BusyCounter SpewingCandyFactoryCount;
  // Position of the next goal-item launch within the current frame's batch.
  int throwingIntervalCount = 0;

  // Play-state flags.
  bool isPlaying = false;
  bool isBonusTime = false;
  bool isGameResult = false;
  bool isTurnResultEnd = true;
  bool isLockDrop = false;
  bool isJustGenerateChip = false;
  bool isFirstBoardSetting = false;
  bool isGameEnd = false;
  bool waitContinue = false;
  bool isCollectMode = false;
  bool reachedTheTarget = false;
  bool IsMovingNextMap = false;
  bool outOfGame = false;
  bool doingStartCameraTween = false;
  bool PauseControl = false;
  bool IsGettingItem = false;
  bool IsUseBooster = false;
  bool alredyGetMoveByAD = false;
  bool isRecvLevelFailBonus = false;
  bool soundBlockCrushCap = false;
  bool soundBlockDropCap = false;
  bool isConnectedLurivan = false;
  bool isConnectedOnlyLurivan = false;
  bool canBombCandyFactory = false;
  bool completeBombCandyFactory = true;
  bool canMakeChocolateJail = false;
  bool canMakeOreoCracker = false;
  // The first refill of the board is still to come; any swap ends it.
  bool firstChipGeneration = true;

  // Moves, score and turn.
  int usedMoveCount = 0;
  int remainMoveCount = 0;
  int StarPoint = 0;
  int failReason = static_cast<int>(GameFailResultReason::None);
  int ObsPauseTurnCount = 0;
  int shuffleOccurredCount = 0;
  // Swaps kept in this level (a match, or a forced swap).
  int swapEvent = 0;

  // Goal counters by collect kind: still to collect; the same less the items already flying;
  // the counts at level start.
  CollectCounts countOfEachTargetCount{};
  CollectCounts countOfEachTargetCountPreValue{};
  int targetBringDownCount = 0;
  int createdBringDownCount = 0;
  int targetBringDownRemainCount = 0;
  int targetOreoMilkHeight = 0;
  int curOreoMilkHeight = -1;
  BoosterCounts UsedBoosterCountForSync{};
  BoosterCounts UsedBoosterCount{};
  int magicalCrowHitCount = 0;
  int chameleonColorChanged = 0;
  std::array<std::array<bool, BOARD_HEIGHT>, BOARD_WIDTH> isChecked{};

  // Match and hint bookkeeping.
  int lastMovementId = 0;
  int eventCount = 0;
  int shuffleOrder = 0;
  std::optional<Move> bestMove;
  const std::array<int, 4> findBoxCombinationOffsetX{-1, 1, 1, -1};
  const std::array<int, 4> findBoxCombinationOffsetY{1, -1, 1, -1};

  // Timing and motion settings.
  float movingSlotTime = MOVING_SLOT_TIME;
  engine::Ease movingSlotEase = engine::Ease::Linear;
  float MoveRailAnimationDuration = 0.4f;
  float waitingTimeOfMoveBoard = 0.2f;
  float RoationBoardAnimationDuration = 0.5f;
  float throwingIntervalTime = 0.2f;
  float showTextEffectBaseDelayTime = 0.9f;
  engine::Vec3 CPUCursorOffset{25, -25, 0};

  // The end-of-level bonus sounds.
  engine::SoundHandle endSound;
  engine::SoundHandle loopSound;

  // Matches handed in by AddSolution; the resolver keeps its own per frame.
  std::vector<Solution> solutions;

  // Properties.
  int Score() const { return score_; }
  // Stores the score and has the display count up to it.
  void Score(int value);
  int MoveCount() const { return moveCount_; }
  // Stores max(0, value) and shows it.
  void MoveCount(int value);
  int ComboCount() const { return comboCount_; }
  void ComboCount(int value) { comboCount_ = value; }
  VSTurn CurrentTurn() const { return currentTurn_; }
  const CollectCounts& CountOfEachTargetCountOrigionValue() const { return countOfEachTargetCountOrigionValue_; }
  void CountOfEachTargetCountOrigionValue(const CollectCounts& value) { countOfEachTargetCountOrigionValue_ = value; }

  // Guards: pure tests of the counters and flags, valid for the frame in which they are read.
  bool CanIAnimate() const;
  bool CanIMatch() const;
  bool CanINextTurn() const;
  bool CanIShuffle() const;
  // Inline: every cell's gravity and every falling chip ask it each frame.
  bool CanIGravity() const {
    // An animation blocks new falls, but a fall already under way may go on.
    return !isLockDrop && (animate.Value() == 0 || gravity.Value() >= 1);
  }
  bool CanIWait() const;
  bool IsCompletedThrowCollectItem() const { return throwingCollectItemCount.Value() == 0; }
  bool CanMoveBoard() const { return fillingMilkEffectCount.Value() == 0; }
  bool CanISpewCandyFactory() const { return SpewingCandyFactoryCount.Value() == 0; }

  // Digging boards (GameMainDigging.cpp): whether the board scrolls one more line, setting the
  // slot move time and ease of that line.
  bool CheckDiggingCondition();

  // Counters and small operations.
  void EventCounter() { ++eventCount; }
  int GetMovementID() { return ++lastMovementId; }
  void StartCombo() { comboCount_ = 0; }
  void IncreaseMoveCount(int count) { MoveCount(MoveCount() + count); }
  int GetRemainMoveCount() const { return remainMoveCount; }
  void SetBestMovesNull() { bestMove.reset(); }
  // At most once per frame each, so a cascade crushing many blocks in one frame plays one sound.
  void PlaySoundBlockRemove();
  void PlaySoundBlockDrop();

  // The reset done when the first board of a level is built, on `main`; nothing without one.
  static void Reset();
  static void ResetBoard();

  // Level start. The analytics step callers run just before the game scene is (re)loaded.
  static void CompleteGameStart();
  // Makes the stored level of that number the level being played and starts it.
  void StartProto(int level);
  void StartProto(std::shared_ptr<MapData> mapData);
  // One character per pre-booster slot: "1" chosen for this level, "0" not.
  static std::string GetConvertLogPrevBooster();
  // Stops every routine of the old level and starts the new level's routines and the resolver;
  // the limitation is not used.
  void StartSession(GoalTarget sessionType, int limitationType);
  // The moves the current level starts with beyond its own, by the player's fail or clear streak.
  int DynamicBalanc() const;
  // The party-time cut of the start moves (0 when the event is off or shows no icon).
  int GetPartyTimeMove() const;
  static void OnStartCompleteServer(const ResPacketLevelClearRateLog* reply);
  // The start banner's close.
  void OnMessageStartCompleted();
  // The board preparation that runs once the start banner is gone.
  void ProcessAfterOnMessageStartCompleted();
  void PlayGameBGM();
  void SkipTutorial();
  // Turns a random simple chip into the buff's special (or flies moves for buff 12).
  engine::Routine playWithBuffItems(int buffID, int moveCount);

  // Match resolver: one match a frame on the second scheduler.
  // Every match standing on the board, column by column, bottom to top.
  std::vector<Solution> FindSolutions() const;
  // FindSolutions().empty(), answered by the resolver's last scan while nothing it reads has
  // moved since: a caller that waits for a settled board asks it every frame.
  bool NoMatchStanding() const;
  // Changes the resolver saw on the board, and the scans it ran for them: a board that stays
  // the same is scanned once.
  std::uint64_t ResolverChangeCount() const { return resolverInputs_.ChangeCount(); }
  std::uint64_t ResolverScanCount() const { return resolverScans_; }
  // Crushes one match, makes the special its shape earns and scores it.
  void MatchSolution(const Solution& solution);
  // Plays the combo sound of the match count so far and counts this match.
  void IncCombo();
  // A full-screen text notice (shuffle, five moves, bonus time).
  engine::Routine ShowTextEffect(SpawnStringEffectType effectTextType);
  void AddSolution(const Solution& s) { solutions.push_back(s); }
  // A special made for a make-special goal flies its picture to the goal while one is unlaunched.
  void DecreaseCollectMakeSpecialBlock(CollectBlockType type, engine::Vec3 position, int id);

  // Turns.
  void TurnStart();
  // Spends one move and starts the wait for the move's result; the argument is not used.
  void TurnEnd(bool passToBossTurn);
  // A booster was used: no move is spent; the board may move, then a new turn starts.
  void TurnEndAfterUsingBooster();

  // Level loop and verdict.
  // The popup that offers the continue when the moves run out, as a popup kind of the popup
  // manager: the collect-info form for a non-paying player with more than one goal item left on
  // a level past the ad-reward level, else the plain one.
  enum class GameOverPopup : std::int32_t { PopupGameOver = 7, PopupGameOverCollectInfo = 42 };
  GameOverPopup GetGameOverPoupupType() const;
  // The continue after a loss, once the bought or rewarded moves have landed.
  void DoGameContinue();
  void Continue();
  void AddExtraMoves();
  // Every number-chocolate block of the board whose number is `order` turns into its chip.
  void ActiveNumberChocolate(int order);
  // The win and the loss: the level has its verdict and play stops; the reason is kept in
  // failReason (Clear for a win).
  void ResultGameWin();
  void ResultGameLose(GameFailResultReason reason);
  // The automatic reshuffle of a board without a possible swap; `f` forces one pass.
  engine::Routine Shuffle(bool f);
  // The shuffle booster's shuffle: the board is shuffled whether or not a move exists.
  engine::Routine ShuffleBooster();
  // True when every goal counter (the reserved ones with isPreValueCheck) is at or below 0, in
  // collect mode only.
  bool IsGameSuccess(bool isPreValueCheck);
  // Whether the level loop's verdict checks have something to decide: every goal met or in the
  // air, or no move left. No automatic shuffle starts then.
  bool IsVerdictDue();

  // Collect goals: an item reserves its goal when it is launched and counts when it lands.
  void PrevThrowCollectItem(CollectBlockType type);
  void DecreaseCollect(CollectBlockType type, bool countPrevValue);
  // A crushed chip of colour `id` (0-5) flies its colour's collect marker from `position` to the
  // goal widget when that goal still expects chips (reserving one at once); otherwise nothing.
  void DecreaseCollectCandy(engine::Vec3 position, int id);
  // After a covering block or rock-candy layer at (x, y) was hit: a rescue figure under tiles
  // whose cells are all uncovered now is freed.
  void CheckRescueGingerMan(int x, int y);
  // throwFlyingTime × (distance / slot distance)^(1/3): one slot takes 0.5 s, eight take 1 s.
  static float CalculateThrowingTime(engine::Vec3 from, engine::Vec3 to);
  // Flies the item to its goal icon and counts it on arrival; for a met goal (other than the
  // path connector) it stays put for the flight time and is removed without counting. The item
  // goes back to `pool`, or is destroyed when there is none.
  void ThrowCollectItem(engine::Entity* item, CollectBlockType type, float startDelay, engine::Pool* pool);
  void RemoveThrowCollectItem(engine::Entity* item, engine::Pool* pool);


  // ---- Between moves: board motion (GameMainMotion.cpp) ----
  // One cell a sliding slot leaves and the cell it goes to.
  struct FromToCoordinate {
    int FromX = 0;
    int FromY = 0;
    int ToX = 0;
    int ToY = 0;
    bool operator==(const FromToCoordinate&) const = default;
  };
  // At level start the sliding and turning parts pulse in scale instead of moving.
  static inline bool onFirstAction = false;
  // The (from, to) cells of the slide under way, in the order the slots moved.
  engine::OrderedMap<BoardPosition, BoardPosition> moveGeneratorPosition;
  // One step of every rail loop: each chip, block and gravity flag goes one slot along.
  engine::Routine DoMoveRailBoard();
  // The cell next to a rail cell from which a chip enters it, by the cell's rail picture.
  static BoardPosition RailEntryOffset(int railImage);
  // The slot steps of one slide, leading edge first, so moving them in order overwrites nothing.
  static std::vector<FromToCoordinate> GetMovingPathEachSlot(const MapDataMovingSlot& region);
  engine::Routine DoMoveBoard(bool firstMove);
  engine::Routine DoRotationBoard(bool firstMove);
  // One quarter turn of the square at `index` of the sub-board's turning squares.
  engine::Routine DoRotationBoardEachBoard(std::size_t index, bool firstMove);
  engine::Routine DoScaleMovingBoard(std::size_t index);
  engine::Routine DoScaleRotationBoard(std::size_t index);

  // ---- Between moves: obstacle turns (GameMainObstacleTurns.cpp) ----
  engine::Routine DoMoveCrow();
  engine::Routine DoShotPastryBag();
  engine::Routine DoBreedingSlime();
  engine::Routine DoChameleonChangeColor();
  engine::Routine DoBombCandyFactory();
  // Once the move's matching has ended: candy-factory explosions, then a digging board's scroll.
  engine::Routine DoMatchEndProcess();

  // ---- Mode goals: path, milk and rescue (GameMainModeGoals.cpp) ----
  // Depth-first path search from a cell, filling milk as it goes; true when the exit is reached
  // with no friend left to rescue.
  bool CheckLurivan(int x, int y);
  // The search again from every filled cell not yet visited (milk stranded behind a block).
  bool RemainCheckLurivan();
  // Spreads milk one step; true when no unfilled slot touches filled milk.
  bool CheckRemainSlotHaveToFillMilk();
  engine::Routine waitConnectedLurivan();
  engine::Routine AnimateRescueGingerManObject(engine::Ref<engine::Entity> objBear, RescueGingerManSize size);
  // The chips of every rainbow bomb, then of every simple bomb, on the board.
  std::vector<Chip*> FindPowerups() const;

  // ---- Move search, hints and shuffles (GameMainMoves.cpp) ----
  // Every swap that makes a match or mixes two specials: horizontal pairs, then vertical ones.
  std::vector<Move> FindMoves(bool cpuAI);
  // Exchanges the chips of the move's two slots; applied twice it restores the board.
  void AnalizSwap(const Move& move);
  bool IsCanMixMoves() const;
  void ShowHint();
  void ShowHintLookAtMeEffect(int x, int y);
  void ShowHintFlashingEffect(int x, int y);
  void ShowHintCloseToYouEffect(int x, int y, engine::Vec3 direction);
  // The quiet time after which a hint shows.
  static constexpr float HINT_IDLE_TIME = 7.0f;

  // The verdict flows: the win with its end-of-level bonus and result chain, the loss with its
  // continue offer and fail-streak help, quit, retry and the way back (GameMainResult.cpp,
  // GameMainLose.cpp, GameMainQuit.cpp).

  // The bonus run: the kinds converted chips get, in turn; the next one; finished passes.
  std::array<Powerup, 3> createPowerupOrder{Powerup::ColorHBomb, Powerup::ColorVBomb, Powerup::SimpleBomb};
  int createIndex = 0;
  int stepCount = 0;

  void DoStartSweetFestival();
  engine::Routine ProcessSweetFestival();
  // The touch-to-skip of the bonus: the moves left when it began are scored at once.
  void SkipGameEndBonus();
  // The stored result and analytics of a clear, then the result chain.
  void PopupOpenWin();
  void DoGameResultProcess(bool isSuccess, int reason = 0);
  void OpenPigEvent();
  void OpenPigBank();
  void OpenClearPopup();
  void OnEventCloseBonusLevelClearReward();
  void OnEventWinPopupNext();
  // Queues the start popup of the player's current level.
  void OpenPopupGameResult();
  void OnEventWinPopupClose();
  void OnEventLosePopupClose();
  void OnEventBonusLevelClearPopupOK();
  void EndLoadScene();
  // Goal items collected so far.
  int GetDailyBonusLevelRewardTreasureCount() const;

  // The fail-streak help, then the game-over popup.
  engine::Routine PopupFiveMoveMore(GameFailResultReason reason);
  // The game-over popup's close: the player gave up.
  void PopupOpenLose();
  void AppEventGameFail();
  void ProcessGameLose();
  void OpenFailPopup();

  // The exit button and the back key in a level.
  void OnPressButtonExit();
  void OnEventExit();
  void OnEventGameRetry();
  void OnEventExitYes();
  bool CheckClearEventOn() const;
  void ProcessGameQuit(bool IsExitRetry);
  void ForceQuitProgress(bool IsExitRetry);
  void WaitNetworkGameExitRetry();
  // The level-end log's arguments: "1"/"0" per in-game booster kind 3 to 7, and the open goals'
  // text codes and reserved counts in collect-kind order.
  std::string GetIngameUseBooster() const;
  std::array<std::string, 4> GetLeftGoalName() const;
  std::array<int, 4> GetLeftGoalCount() const;
  void BackToMapTool();
  void GotoGameToLobby(bool isWin);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  static std::size_t Index(CollectBlockType type) { return static_cast<std::size_t>(type); }
  static bool IsCountedKind(CollectBlockType type) {
    return type > CollectBlockType::Null && type < CollectBlockType::Max;
  }

  engine::Routine FindingSolutionsRoutine();
  // FindSolutions over the resolver's last read of the board.
  std::vector<Solution> FindSolutions(const ResolverInputs& inputs) const;
  // The resolver's last read of the board is what a read now would give: the board is still
  // (so no chip's matchability follows its position) and nothing the read depends on has moved
  // since it was taken.
  bool ResolverReadStands() const;
  engine::Routine GamePlaySession();
  engine::Routine ShowingHintRoutine();
  engine::Routine LurivanRoutine();
  engine::Routine firstDyanmicBoard(float delayTime);
  engine::Routine SoundConnectDelay(float delay);
  void StartBoardScaleIn();
  void PlayStartGoalSound(GoalTarget goal);
  // A special of `powerup` in place of the simple chip at (x, y), with its effect.
  void MakeBuffSpecial(int x, int y, Powerup powerup);
  engine::Routine WaitPlayResult();
  engine::Routine WaitPlayResultAfterUsingBooster(bool firstMove);
  engine::Routine WaitDynamicBoard(bool firstMove, float delayTime);
  engine::Routine WaitDynamicBoardCommon(bool moveBoardForce);
  engine::Routine WaitCompleteThrowCollectItem(float waitTime, engine::Ref<engine::Entity> item, CollectBlockType type,
                                               engine::Ref<engine::Pool> pool, bool count,
                                               engine::BusyCounter::Token flight);
  engine::Routine ResetThrowingTerm();
  engine::Routine PlayCapAfter(float delay, SFXIndex index);

  // The verdict flows' own steps.
  bool CameFromMapTool() const;
  void SendLevelEndLog(bool isClear);
  LevelResultStats ResultStats() const;
  // The clear and fail streaks of the player's current level.
  void UpdateLevelStreaks(bool isWin);
  // Removes the board and goes back to the lobby (or the editor) after a result popup.
  void LeaveAfterResult(bool isWin);

  int moveCount_ = 0;
  int score_ = 0;
  int comboCount_ = 0;
  ResolverInputs resolverInputs_;
  // What moves when the board may have changed under the resolver, as it stood at its last read.
  struct ResolverKey {
    std::uint64_t changes = 0;
    std::uint64_t deaths = 0;
    std::uint64_t board = 0;
    bool still = true;
    bool operator==(const ResolverKey&) const = default;
  };
  ResolverKey ResolverKeyNow(const BoardManager& board) const;
  std::optional<ResolverKey> resolverKey_;
  // The key at the last read of every cell.
  std::optional<ResolverKey> resolverWholeRead_;
  std::uint64_t resolverScans_ = 0;
  // The last scan found no match (a found one is rescanned for until it is gone).
  bool resolverFoundNone_ = false;
  VSTurn currentTurn_ = VSTurn::Player;
  CollectCounts countOfEachTargetCountOrigionValue_{};
};

}  // namespace game
