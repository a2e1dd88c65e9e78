#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/MatchAnalysis.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/ChipType.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/util/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectDeaths.h"
#include "engine/pool/Pool.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/Camera.h"
#include "play/GameMain.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceSpawn.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

struct Cell {
  int x = 0;
  int y = 0;
  bool operator==(const Cell&) const = default;
};

// The special a match earns by its shape; None for a plain match (or a square alone).
enum class Shape { None, Bomb, HBomb, VBomb, Rainbow };

Shape ShapeOf(const GameMain::Solution& s) {
  if (s.count == 4) {
    if (s.v && s.h) return Shape::Bomb;
    if (s.v) return Shape::HBomb;
    if (s.h) return Shape::VBomb;
    return Shape::None;
  }
  if (s.count >= 5) {
    // An L or T whose arms are at most 4 long makes a bomb; a longer arm or a straight five a
    // rainbow bomb.
    if (s.v && s.h && s.negH + s.posH <= 3 && s.negV + s.posV <= 3) return Shape::Bomb;
    if (s.v || s.h) return Shape::Rainbow;
  }
  return Shape::None;
}

ScoreType ScoreOf(Shape shape) {
  switch (shape) {
    case Shape::Bomb:
      return ScoreType::MakeItem3x3;
    case Shape::HBomb:
    case Shape::VBomb:
      return ScoreType::MakeItem4x1;
    case Shape::Rainbow:
      return ScoreType::MakeItem5x1;
    case Shape::None:
      break;
  }
  return ScoreType::Match3;
}

CollectBlockType GoalOf(Shape shape) {
  switch (shape) {
    case Shape::Bomb:
      return CollectBlockType::MakeSimpleBomb;
    case Shape::HBomb:
      return CollectBlockType::MakeHBomb;
    case Shape::VBomb:
      return CollectBlockType::MakeVBomb;
    case Shape::Rainbow:
      return CollectBlockType::MakeRainbowChip;
    case Shape::None:
      break;
  }
  return CollectBlockType::Null;
}

void Remove(std::vector<Cell>& cells, Cell c) { cells.erase(std::remove(cells.begin(), cells.end(), c), cells.end()); }
bool Contains(const std::vector<Cell>& cells, Cell c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); }

// A cell that may join the match: it exists, can be crushed and holds a matchable chip of
// `colour`.
Chip* MatchingChip(const BoardManager& board, int x, int y, int colour) {
  Slot* s = board.GetSlot(x, y);
  if (s == nullptr || !s->canBeCrush) return nullptr;
  Chip* c = s->GetChip();
  if (c == nullptr || c->id != colour || !c->IsMatchable()) return nullptr;
  return c;
}

bool AnyPainted(const BoardManager& board, const std::vector<Cell>& cells) {
  return std::any_of(cells.begin(), cells.end(), [&](Cell c) {
    const Slot* s = board.GetSlot(c.x, c.y);
    return s != nullptr && s->IsPaintedJelly;
  });
}

}  // namespace

#ifndef NDEBUG
namespace {

// Every holder's own analysis over the live board, each cell read when first asked: what the
// scan over a copy of the board must find.
std::vector<GameMain::Solution> FindSolutionsOnTheBoard(const BoardManager& board) {
  std::vector<GameMain::Solution> found;
  const MapBoardData& data = *board.boardData;
  const LiveMatchGrid live(board);
  const CachedMatchGrid cells(live);
  for (int x = 0; x < BOARD_WIDTH; ++x) {
    for (int y = 0; y < BOARD_HEIGHT; ++y) {
      if (!data.slots[x][y]) continue;
      const Slot* s = board.GetSlot(x, y);
      const SlotForChip* holder = s != nullptr ? s->slotForChip.Get() : nullptr;
      if (holder == nullptr) continue;
      if (std::optional<GameMain::Solution> match = holder->MatchAnaliz(false, cells)) found.push_back(*match);
    }
  }
  return found;
}

}  // namespace
#endif

std::vector<GameMain::Solution> GameMain::FindSolutions() const {
  std::vector<Solution> found;
  const BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr) return found;
  const MapBoardData& data = *board->boardData;
  // Nothing changes the board during the pass, so each cell is read once for all the analyses,
  // and a cell's chip is the one its holder holds: the copy gives the holder's own chip fields.
  const FlatMatchGrid cells{LiveMatchGrid(*board)};
  for (int x = 0; x < BOARD_WIDTH; ++x) {
    for (int y = 0; y < BOARD_HEIGHT; ++y) {
      if (!data.slots[x][y]) continue;
      const Slot* s = board->GetSlot(x, y);
      const SlotForChip* holder = s != nullptr ? s->slotForChip.Get() : nullptr;
      // As SlotForChip::MatchAnaliz: the holder's chip at its slot's cell.
      const Chip* c = holder != nullptr ? holder->chip.Get() : nullptr;
      const Slot* at = holder != nullptr ? holder->slot.Get() : nullptr;
      if (c == nullptr || at == nullptr) continue;
      const MatchCell self = x < cells.Width() && y < cells.Height() ? ChipFields(cells.At(x, y)) : ChipMatchCell(c);
      if (!MayMatch(cells, at->x, at->y, self)) continue;
      if (std::optional<Solution> match = AnalyseMatch(cells, at->x, at->y, self, false, true)) found.push_back(*match);
    }
  }
#ifndef NDEBUG
  if (found != FindSolutionsOnTheBoard(*board)) {
    engine::LogError("the match scan over a copy of the board and the one over the board disagree");
    std::abort();
  }
#endif
  return found;
}

std::vector<GameMain::Solution> GameMain::FindSolutions(const ResolverInputs& inputs) const {
  KeptMatchScan& scan = inputs.Scan();
  scan.Rescan();
  std::vector<Solution> found;
  // Column-major, as the board's cells are scanned.
  for (int x = 0; x < BOARD_WIDTH; ++x) {
    for (int y = 0; y < BOARD_HEIGHT; ++y) {
      if (const std::optional<Solution>& match = scan.Found(x, y)) found.push_back(*match);
    }
  }
#ifndef NDEBUG
  // Debug and sanitizer builds prove every kept scan against a whole one of the read, and that
  // against one of the live board.
  std::vector<Solution> whole;
  for (const std::optional<Solution>& match : scan.WholeScan()) {
    if (match) whole.push_back(*match);
  }
  if (found != whole) {
    engine::LogError("the resolver's kept scan and a whole scan of its read disagree on the board's matches");
    std::abort();
  }
  if (found != FindSolutions()) {
    engine::LogError("the resolver's read of the board and the board itself disagree on its matches");
    std::abort();
  }
#endif
  return found;
}

GameMain::ResolverKey GameMain::ResolverKeyNow(const BoardManager& board) const {
  return ResolverKey{MatchAnalysisChanges::count, engine::ObjectDeaths(), board.Serial(), gravity.Value() == 0};
}

bool GameMain::ResolverReadStands() const {
  const BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr || !resolverKey_) return false;
  // The routine reads again only when the key moves, and proves each frame that the read it
  // keeps is the board's: the same key now means the same read.
  const ResolverKey key = ResolverKeyNow(*board);
  return key.still && key == *resolverKey_;
}

bool GameMain::NoMatchStanding() const {
  // The last scan is of the read as it stands: every change of the read is scanned for.
  const bool none = ResolverReadStands() && resolverFoundNone_ ? true : FindSolutions().empty();
#ifndef NDEBUG
  if (none != FindSolutions().empty()) {
    engine::LogError("the resolver's answer that no match stands and a scan of the board disagree");
    std::abort();
  }
#endif
  return none;
}

engine::Routine GameMain::FindingSolutionsRoutine() {
  for (;;) {
    const BoardManager* board = BoardManager::main.Get();
    if ((isPlaying || isBonusTime) && board != nullptr && board->slotGroup.Get() != nullptr &&
        board->boardData != nullptr) {
      // A board that found no match and has not changed since finds none again. Nothing it
      // reads on a still board changes without moving one of these, so only then is it read again.
      const ResolverKey key = ResolverKeyNow(*board);
      // While anything falls, whether a chip may match follows its position and speed from frame
      // to frame, so a moving board is read every frame.
      const bool moved = !key.still || !resolverKey_ || *resolverKey_ != key;
      resolverKey_ = key;
      // Nothing but a chip's position and speed (and the board's stillness) changes what a cell
      // reads without moving the counter, the deaths or the board, so while those stand where
      // they stood at the last whole read only each chip's matchability is read again.
      const bool sameCells = resolverWholeRead_ && resolverWholeRead_->changes == key.changes &&
                             resolverWholeRead_->deaths == key.deaths && resolverWholeRead_->board == key.board;
#ifndef NDEBUG
      const ResolverInputs before = resolverInputs_;
#endif
      bool changed = false;
      if (moved && sameCells) {
        changed = resolverInputs_.RefreshMatchable();
      } else if (moved) {
        // With no object dead and the same board, the changes since the last read name what
        // they touched, unless one did not.
        const bool sameObjects = resolverWholeRead_ && resolverWholeRead_->deaths == key.deaths &&
                                 resolverWholeRead_->board == key.board;
        changed = sameObjects ? resolverInputs_.RefreshNamed(*board, resolverWholeRead_->changes)
                              : resolverInputs_.Refresh(*board);
        resolverWholeRead_ = key;
      }
#ifndef NDEBUG
      // Debug and sanitizer builds read the whole board on every frame and prove that the read
      // kept or made is the same, so the key moved wherever the board did.
      ResolverInputs whole = before;
      const bool wholeChanged = whole.Refresh(*board);
      std::string cells;
      for (int x = 0; x < BOARD_WIDTH; ++x) {
        for (int y = 0; y < BOARD_HEIGHT; ++y) {
          if (!(whole.Cell(x, y) == resolverInputs_.Cell(x, y))) cells += " " + std::to_string(x) + "," + std::to_string(y);
        }
      }
      if (!cells.empty() || whole.Width() != resolverInputs_.Width() || whole.Height() != resolverInputs_.Height() ||
          (wholeChanged && !changed)) {
        engine::LogError("the board changed what the resolver reads without moving its change counter, at" + cells);
        std::abort();
      }
#endif
      if (changed || !resolverFoundNone_) {
        ++resolverScans_;
        const std::vector<Solution> found = FindSolutions(resolverInputs_);
        resolverFoundNone_ = found.empty();
        const Solution* best = nullptr;
        // Column-major order decides between equal potentials.
        for (const Solution& s : found) {
          if (best == nullptr || s.potential > best->potential) best = &s;
        }
        if (best != nullptr) MatchSolution(*best);
      } else {
#ifndef NDEBUG
        // A skipped scan is proved right by a full one in debug and sanitizer builds.
        if (!FindSolutions().empty()) {
          engine::LogError("the resolver skipped a scan of a board with a match: a change went unseen");
          std::abort();
        }
#endif
      }
    }
    co_await engine::NextFrame{};
  }
}

void GameMain::IncCombo() {
  const int step = std::min(9, comboCount_);
  if (auto& play = PlayHooks::Get().playSound) play(static_cast<SFXIndex>(static_cast<int>(SFXIndex::Combo_1) + step));
  ++comboCount_;
}

void GameMain::MatchSolution(const Solution& solution) {
  ++eventCount;
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr) return;
  const int x = solution.x;
  const int y = solution.y;
  Slot* centreSlot = board->GetSlot(x, y);
  Chip* centre = centreSlot != nullptr ? centreSlot->GetChip() : nullptr;
  if (centre == nullptr || !centreSlot->canBeCrush || !centre->IsMatchable()) return;
  const int colour = centre->id;
  const MapBoardData& data = *board->boardData;
  PlayHooks& hooks = PlayHooks::Get();
  const bool playerTurn = currentTurn_ == VSTurn::Player;

  // Squares: the placement is the highest movement id seen so far, carried from square to square.
  std::vector<Cell> squareCells;
  std::array<std::optional<Cell>, 4> squarePlacement{};
  int squareBestId = -1;
  Cell squareBest{x, y};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!solution.boxCombinationPos[i]) continue;
    const int a = x + findBoxCombinationOffsetX[i];
    const int b = y + findBoxCombinationOffsetY[i];
    if (a < 0 || a >= data.width || b < 0 || b >= data.height) continue;
    const Cell corners[4] = {{a, b}, {x, b}, {a, y}, {x, y}};
    bool complete = true;
    for (const Cell& c : corners) {
      Chip* chip = MatchingChip(*board, c.x, c.y, colour);
      if (chip == nullptr) {
        complete = false;
        continue;
      }
      if (chip->movementID > squareBestId) {
        squareBestId = chip->movementID;
        squareBest = c;
      }
    }
    if (!complete) continue;
    for (const Cell& c : corners) squareCells.push_back(c);
    squarePlacement[i] = squareBest;
  }

  // Runs: each arm stops at the first cell that cannot join; on equal movement ids the cell
  // scanned first keeps the placement.
  std::vector<Cell> runCells;
  int placementId = -1;
  Cell placement{x, y};
  int matchId = colour;
  auto consider = [&](Cell c, const Chip& chip) {
    if (chip.movementID > placementId) {
      placementId = chip.movementID;
      placement = c;
      matchId = chip.id;
    }
  };
  auto scan = [&](int dx, int dy) {
    for (int cx = x + dx, cy = y + dy;; cx += dx, cy += dy) {
      Chip* chip = MatchingChip(*board, cx, cy, colour);
      if (chip == nullptr) return;
      runCells.push_back({cx, cy});
      consider({cx, cy}, *chip);
    }
  };
  if (solution.h) {
    scan(1, 0);
    scan(-1, 0);
  }
  if (solution.v) {
    scan(0, 1);
    scan(0, -1);
  }
  consider({x, y}, *centre);
  runCells.push_back({x, y});

  const bool jellyLevel = board->Level() != nullptr && board->Level()->target == GoalTarget::Jelly;
  bool doPaintJelly = jellyLevel && AnyPainted(*board, runCells);

  bool madeSpecial = false;
  const Shape shape = ShapeOf(solution);
  if (shape != Shape::None) {
    madeSpecial = true;
    const int px = placement.x;
    const int py = placement.y;
    Remove(squareCells, placement);
    IncCombo();
    const ScoreType score = ScoreOf(shape);
    board->SlotCrush(px, py, true, score, true, solution.count - 1, matchId, Side::Null, doPaintJelly, -1, false);
    Slot* at = board->GetSlot(px, py);
    const engine::Vec3 position = at != nullptr ? at->GetTransform().Position() : board->GetSlotPosition(px, py);
    if (at != nullptr) {
      if (Chip* left = at->GetChip()) left->HideChip(true);
    }
    switch (shape) {
      case Shape::Bomb:
        board->GetNewBomb(px, py, position, matchId, true);
        break;
      case Shape::HBomb:
        board->GetNewColorHBomb(px, py, position, matchId, true);
        break;
      case Shape::VBomb:
        board->GetNewColorVBomb(px, py, position, matchId, true);
        break;
      case Shape::Rainbow:
        board->GetNewRainbowBomb(px, py, position, true);
        break;
      case Shape::None:
        break;
    }
    DecreaseCollectMakeSpecialBlock(GoalOf(shape), position, shape == Shape::Rainbow ? 0 : matchId);
    Remove(runCells, placement);
    if (hooks.playCap) hooks.playCap(SFXIndex::Fusion);
    if (placementId == lastMovementId && playerTurn && hooks.countMadeSpecial) hooks.countMadeSpecial(score);
  }

  if (solution.boxCombinationCount > 0) {
    for (const Cell& c : squareCells) {
      if (!Contains(runCells, c)) runCells.push_back(c);
    }
    if (jellyLevel) doPaintJelly = AnyPainted(*board, runCells);
    if (!madeSpecial) {
      for (const std::optional<Cell>& square : squarePlacement) {
        if (!square) continue;
        const Cell m = *square;
        Slot* at = board->GetSlot(m.x, m.y);
        Chip* placed = at != nullptr ? at->GetChip() : nullptr;
        const int squareId = placed != nullptr ? placed->movementID : -1;
        madeSpecial = true;
        placement = m;
        IncCombo();
        board->SlotCrush(m.x, m.y, true, ScoreType::MakeItem2x2, true, solution.count - 1, matchId, Side::Null,
                         doPaintJelly, -1, true);
        const engine::Vec3 position = at != nullptr ? at->GetTransform().Position() : board->GetSlotPosition(m.x, m.y);
        if (at != nullptr) {
          if (Chip* left = at->GetChip()) left->HideChip(true);
        }
        board->GetNewChip2x2(m.x, m.y, position, matchId, true);
        DecreaseCollectMakeSpecialBlock(CollectBlockType::MakeCandyChip, position, 0);
        Remove(runCells, m);
        if (hooks.playCap) hooks.playCap(SFXIndex::Fusion);
        if (squareId == lastMovementId && playerTurn && hooks.countMadeSpecial) {
          hooks.countMadeSpecial(ScoreType::MakeItem2x2);
        }
        break;
      }
    }
  }

  for (const Cell& c : runCells) {
    if (!madeSpecial) {
      board->SlotCrush(c.x, c.y, true, ScoreType::None, true, 0, matchId, Side::Null, doPaintJelly, -1, false);
      continue;
    }
    Slot* s = board->GetSlot(c.x, c.y);
    Chip* chip = s != nullptr ? s->GetChip() : nullptr;
    if (chip == nullptr) continue;
    const bool simple = chip->chipType == ChipType::SimpleChip;
    const engine::Ref<Chip> chipRef(chip);
    const bool blockTookIt =
        board->SlotCrush(c.x, c.y, true, ScoreType::None, !simple, 0, matchId, Side::Null, doPaintJelly, -1, false);
    // A simple chip joins the new special unless a block on its cell took the hit for it.
    if (!blockTookIt && simple) {
      if (Chip* still = chipRef.Get()) still->CombineBomb(placement.x, placement.y);
    }
  }

  if (!madeSpecial) {
    IncCombo();
    board->SetScore(placement.x, placement.y, ScoreType::Match3, matchId, 0);
  }
}

void GameMain::DecreaseCollectMakeSpecialBlock(CollectBlockType type, engine::Vec3 position, int id) {
  if (!IsCountedKind(type) || countOfEachTargetCountPreValue[Index(type)] <= 0) return;
  std::optional<SpawnStringEffectType> picture;
  if (type == CollectBlockType::MakeSimpleBomb || type == CollectBlockType::MakeHBomb ||
      type == CollectBlockType::MakeVBomb) {
    if (id >= 0 && id <= 5) {
      picture = static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::CandyCollectTailRed) + id);
    }
  } else if (type == CollectBlockType::MakeRainbowChip) {
    picture = SpawnStringEffectType::CollectMakeRainbowBlock;
  } else if (type == CollectBlockType::MakeCandyChip) {
    picture = SpawnStringEffectType::CollectMakeCandyBlock;
  }
  PrevThrowCollectItem(type);
  engine::Entity* item = picture ? SpawnStringEffect::GetSpawnEffectObject(*picture) : nullptr;
  if (item == nullptr) {
    // Without a picture in the air nothing would land to count the reserved item.
    DecreaseCollect(type, false);
    return;
  }
  item->GetTransform().SetLocalScale({1, 1, 1});
  item->GetTransform().SetPosition(position);
  ThrowCollectItem(item, type, 0.0f, &engine::Pools::Get(PoolManager::POOL_GAME_EFFECT));
}

engine::Routine GameMain::ShowTextEffect(SpawnStringEffectType effectTextType) {
  float delay = showTextEffectBaseDelayTime;
  const BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->slotGroup.Get() == nullptr) co_return;
  PlayHooks& hooks = PlayHooks::Get();
  if (hooks.playSound) {
    hooks.playSound(SFXIndex::SlidePopupShow);
    hooks.playSoundDelayed(SFXIndex::SlidePopupHide, showTextEffectBaseDelayTime);
    if (effectTextType == SpawnStringEffectType::TextEffectSweetParty) hooks.playSound(SFXIndex::SweetFestivalStart);
    if (effectTextType == SpawnStringEffectType::TextEffectShuffle) hooks.playSound(SFXIndex::Shuffle);
  }
  engine::BusyCounter::Token busy = animate.Hold();
  engine::Entity* text = SpawnStringEffect::GetSpawnEffectObject(effectTextType);
  if (text != nullptr) {
    engine::Vec3 at{};
    if (engine::Camera* camera = engine::Camera::Main()) at = camera->GetTransform().Position();
    text->GetTransform().SetPosition(at);
  }
  co_await engine::NextFrame{};
  if (effectTextType == SpawnStringEffectType::TextEffectSweetParty) {
    if (engine::Entity* finale = ContentAssistant::GetItem("Eff_Finale")) {
      const engine::Entity* group = board->slotGroup.Get();
      const float groupY = group != nullptr ? group->GetTransform().Position().y : 0.0f;
      finale->GetTransform().SetPosition({0, groupY - 4 * BoardManager::slotoffset, 800});
      engine::Object::Destroy(finale, 4.0f);
      delay = 1.2f;
    }
  }
  if (text != nullptr) ReturnToOwnPool(*text, showTextEffectBaseDelayTime);
  co_await engine::Seconds{delay};
  if (effectTextType == SpawnStringEffectType::TextEffectSweetParty && hooks.showTouchToSkipEndBonus) {
    hooks.showTouchToSkipEndBonus();
  }
  busy.Release();
}

}  // namespace game
