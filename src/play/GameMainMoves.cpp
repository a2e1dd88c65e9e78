#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysis.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/util/Utils.h"
#include "engine/core/Log.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "pieces/chips/Chip.h"
#include "pieces/combinations/BombMixEffect.h"
#include "play/AnimationAssistant.h"
#include "play/GameMain.h"

namespace game {

namespace {

// Reshuffle passes before a board that cannot be made playable loses the level.
constexpr int SHUFFLE_PASS_LIMIT = 1001;
constexpr float SHUFFLE_START_DELAY = 0.2f;
constexpr float HINT_POLL = 0.5f;
// The hint's potential floor: a move must beat a plain three-match to be chosen by potential.
constexpr int HINT_POTENTIAL_FLOOR = 3;
// Two mixing specials of potential 5 each are the strongest mix.
constexpr int HINT_TOP_MIX_PRODUCT = 25;
constexpr int HINT_TOP_MIX_SCORE = 100;
// The shuffle's gather and spread take a third of a second each, the booster's arc one second
// and its way back half a second.
constexpr float SHUFFLE_GATHER_SPEED = 3.0f;
constexpr float BOOSTER_ARC_SPEED = 1.0f;
constexpr float BOOSTER_BACK_SPEED = 2.0f;

ChipType KindAt(const Slot* s) {
  const Chip* c = s != nullptr ? s->GetChip() : nullptr;
  return c != nullptr ? c->chipType : ChipType::None;
}

bool IsSimpleChip(const Chip* c) { return c != nullptr && c->chipType == ChipType::SimpleChip; }

// The pair test common to the move search and the mix check: both cells exist, neither is a
// tunnel cell, and no wall stands between them.
bool PairOpen(const MapBoardData& d, int ax, int ay, int bx, int by, bool horizontal) {
  if (!d.slots[ax][ay] || !d.slots[bx][by]) return false;
  if (d.tunnel[ax][ay] != 0 || d.tunnel[bx][by] != 0) return false;
  return horizontal ? !d.wallsV[ax][ay] : !d.wallsH[ax][ay];
}

// Every neighbouring pair of cells in the search order: horizontal pairs column by column, then
// vertical pairs.
template <class F>
void ForEachPair(F&& visit) {
  for (int x = 0; x + 1 < MapData::MaxWidth; ++x) {
    for (int y = 0; y < MapData::MaxHeight; ++y) {
      if (!visit(x, y, x + 1, y, true)) return;
    }
  }
  for (int x = 0; x < MapData::MaxWidth; ++x) {
    for (int y = 0; y + 1 < MapData::MaxHeight; ++y) {
      if (!visit(x, y, x, y + 1, false)) return;
    }
  }
}

// The simple chips that take part in a shuffle: on a slot without a block.
std::vector<engine::Ref<Chip>> ShuffledChips(const std::vector<SlotForChip*>& holders) {
  std::vector<engine::Ref<Chip>> chips;
  for (SlotForChip* h : holders) {
    Chip* c = h->GetChip();
    const Slot* s = h->slot.Get();
    if (IsSimpleChip(c) && s != nullptr && s->GetBlock() == nullptr) chips.emplace_back(c);
  }
  return chips;
}

// One reshuffle pass: each holder's simple chip trades places with that of a holder drawn
// before it, unless its slot holds a block.
void ReshufflePass(const std::vector<SlotForChip*>& holders) {
  AnimationAssistant* assistant = AnimationAssistant::main.Get();
  if (assistant == nullptr) return;
  for (std::size_t i = 0; i < holders.size(); ++i) {
    const int upper = i < 2 ? 1 : static_cast<int>(i) - 1;
    const auto j = static_cast<std::size_t>(engine::Random::Engine().Range(0, upper));
    SlotForChip* hi = holders[i];
    SlotForChip* hj = holders[j];
    const Slot* cell = hi->slot.Get();
    if (!IsSimpleChip(hi->GetChip()) || !IsSimpleChip(hj->GetChip()) || cell == nullptr || cell->GetBlock() != nullptr) {
      continue;
    }
    assistant->SwapTwoItemNow(hi->GetChip(), hj->GetChip());
  }
}

// Spherical interpolation of two offsets: the direction turns evenly, the length runs linearly.
engine::Vec3 Slerp(engine::Vec3 a, engine::Vec3 b, float t) {
  const float la = a.Length();
  const float lb = b.Length();
  if (la <= 0.0f || lb <= 0.0f) return engine::Vec3::Lerp(a, b, t);
  const engine::Vec3 ua = a / la;
  const engine::Vec3 ub = b / lb;
  const float dot = std::clamp(ua.x * ub.x + ua.y * ub.y + ua.z * ub.z, -1.0f, 1.0f);
  const float theta = std::acos(dot) * t;
  engine::Vec3 rel = ub - ua * dot;
  const float lr = rel.Length();
  if (lr <= 1e-6f) return engine::Vec3::Lerp(a, b, t);
  rel = rel / lr;
  const engine::Vec3 dir = ua * std::cos(theta) + rel * std::sin(theta);
  return dir * (la + (lb - la) * t);
}

}  // namespace

void GameMain::AnalizSwap(const Move& move) {
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr) return;
  Slot* a = board->GetSlot(move.fromX, move.fromY);
  Slot* b = board->GetSlot(move.toX, move.toY);
  SlotForChip* ha = a != nullptr ? a->slotForChip.Get() : nullptr;
  SlotForChip* hb = b != nullptr ? b->slotForChip.Get() : nullptr;
  if (ha == nullptr || hb == nullptr || ha->GetChip() == nullptr || hb->GetChip() == nullptr) return;
  // Only the holders' references and the chip grid change: the chips stay where they stand, so
  // the search leaves no trace on the board it looks at.
  std::swap(ha->chip, hb->chip);
  MapBoardData& d = *board->boardData;
  std::swap(d.chips[move.fromX][move.fromY], d.chips[move.toX][move.toY]);
}

namespace {

// Whether two kinds of chip mix, asked of the combination table once per pair of kinds in a
// search: the table does not change while the search runs.
class MixMemo {
 public:
  bool Mixes(ChipType a, ChipType b) {
    const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
    if (ia >= KINDS || ib >= KINDS) return BombMixEffect::ContainsPair(a, b);
    signed char& known = answers_[ia * KINDS + ib];
    if (known < 0) known = BombMixEffect::ContainsPair(a, b) ? 1 : 0;
    return known == 1;
  }

 private:
  static constexpr std::size_t KINDS = static_cast<std::size_t>(ChipType::Empty) + 1;
  std::array<signed char, KINDS * KINDS> answers_ = MakeUnknown();
  static constexpr std::array<signed char, KINDS * KINDS> MakeUnknown() {
    std::array<signed char, KINDS * KINDS> unknown{};
    unknown.fill(-1);
    return unknown;
  }
};

// The copy's fits (FlatMatchGrid::Fits within the copy's size) with a border of two cells that
// fit nothing, so the search's quick test reads any cell it asks without a bounds test.
class PaddedFits {
 public:
  explicit PaddedFits(const FlatMatchGrid& cells) {
    fits_.fill(NONE);
    for (int x = 0; x < std::min(cells.Width(), BOARD_WIDTH); ++x) {
      for (int y = 0; y < std::min(cells.Height(), BOARD_HEIGHT); ++y) {
        const MatchCell& c = cells.CellOf(x, y);
        fits_[Index(x, y)] = c.hasSlot && c.canBeCrush && c.hasChip && c.matchable ? std::int64_t{c.colour} : NONE;
      }
    }
  }
  // For x and y no more than two cells off the board.
  [[gnu::always_inline]] bool Fits(int x, int y, int colour) const { return fits_[Index(x, y)] == colour; }

 private:
  static constexpr int PAD = 2;
  static constexpr int SIDE = BOARD_HEIGHT + 2 * PAD;
  static constexpr std::int64_t NONE = INT64_MIN;
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>((x + PAD) * SIDE + y + PAD); }
  std::array<std::int64_t, static_cast<std::size_t>((BOARD_WIDTH + 2 * PAD) * SIDE)> fits_;
};

// Whether the chip of the neighbour (ox, oy) may match once swapped onto the holder of (tx, ty),
// told from the copy before the swap: false only where the analysis over the swapped copy finds
// nothing, by the test it ends with on most cells (no two fitting cells in a line with the chip,
// no square of fitting cells around it). Only the neighbour's cell differs from the copy then:
// it takes the chip of (tx, ty). A holder away from its cell is left to the whole analysis.
[[gnu::always_inline]] inline bool ArrivalMayMatch(const FlatMatchGrid& cells, const PaddedFits& padded, const Slot* at,
                                                   int tx, int ty, int ox, int oy) {
  if (at == nullptr) return false;
  const int w = cells.Width(), h = cells.Height();
  if (at->x != tx || at->y != ty || tx >= w || ty >= h || ox >= w || oy >= h) return true;
  const MatchCell& self = cells.CellOf(ox, oy);
  if (!self.hasChip || !self.matchable || self.muteki) return false;
  const MatchCell& here = cells.CellOf(tx, ty);
  if (!here.hasSlot || !here.canBeCrush) return false;
  const int colour = self.colour;
  const auto fits = [&padded, colour](int x, int y) __attribute__((always_inline)) { return padded.Fits(x, y, colour); };
  // The neighbour's slot with the chip that leaves (tx, ty) for it; the other cells as copied.
  const bool there = self.hasSlot && self.canBeCrush && here.hasChip && here.matchable && here.colour == colour;
  const bool right = ox > tx ? there : fits(tx + 1, ty);
  const bool left = ox < tx ? there : fits(tx - 1, ty);
  const bool up = oy > ty ? there : fits(tx, ty + 1);
  const bool down = oy < ty ? there : fits(tx, ty - 1);
  if (!(right || left || up || down)) return false;
  const bool row = (left && (right || fits(tx - 2, ty))) || (right && fits(tx + 2, ty));
  const bool column = (down && (up || fits(tx, ty - 2))) || (up && fits(tx, ty + 2));
  const bool upSquare = up && ((right && fits(tx + 1, ty + 1)) || (left && fits(tx - 1, ty + 1)));
  const bool downSquare = down && ((right && fits(tx + 1, ty - 1)) || (left && fits(tx - 1, ty - 1)));
  return row || column || upSquare || downSquare;
}

#ifndef NDEBUG
bool SameMoves(const std::vector<GameMain::Move>& a, const std::vector<GameMain::Move>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const GameMain::Move& m = a[i];
    const GameMain::Move& n = b[i];
    if (m.fromX != n.fromX || m.fromY != n.fromY || m.toX != n.toX || m.toY != n.toY || m.potencial != n.potencial ||
        m.solution != n.solution) {
      return false;
    }
  }
  return true;
}
#endif

}  // namespace

std::vector<GameMain::Move> GameMain::FindMoves(bool cpuAI) {
  std::vector<Move> moves;
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || !board->GetEntity().IsActive() || board->boardData == nullptr) return moves;
  if (!BombMixEffect::isInit) BombMixEffect::Initialize();
  const MapBoardData& d = *board->boardData;
  // The board stands still during the search, so every cell is read once, and a trial swap is
  // made in the copy alone. What a chip brings to its new cell (colour, matchability,
  // invulnerability, potential) does not follow which holder holds it: its hole test reads
  // whether the cells beside its own holder hold a chip, and a trial swap leaves every holder
  // holding one. So the swapped copy gives each holder the chip fields AnalizSwap's swap on the
  // board would. The resolver's read, while it stands, is that copy made already.
  FlatMatchGrid cells =
      ResolverReadStands() ? resolverInputs_.Scan().Grid() : FlatMatchGrid{LiveMatchGrid(*board)};
#ifndef NDEBUG
  {
    // The resolver's read, when it stands, is the copy a read now makes.
    const FlatMatchGrid fresh{LiveMatchGrid(*board)};
    bool same = fresh.Width() == cells.Width() && fresh.Height() == cells.Height();
    for (int x = 0; x < BOARD_WIDTH && same; ++x) {
      for (int y = 0; y < BOARD_HEIGHT && same; ++y) same = fresh.At(x, y) == cells.At(x, y);
    }
    if (!same) {
      engine::LogError("the move search's copy of the board and a read of the board disagree");
      std::abort();
    }
  }
#endif
  MixMemo mixes;
  // Each cell's slot, holder, chip and the holder's own slot, looked up once for every pair.
  struct CellRefs {
    const Slot* slot = nullptr;
    const SlotForChip* holder = nullptr;
    const Chip* chip = nullptr;
    const Slot* at = nullptr;
    ChipType kind = ChipType::None;
  };
  std::array<CellRefs, static_cast<std::size_t>(BOARD_WIDTH * BOARD_HEIGHT)> refs{};
  for (int x = 0; x < BOARD_WIDTH; ++x) {
    for (int y = 0; y < BOARD_HEIGHT; ++y) {
      CellRefs& r = refs[static_cast<std::size_t>(x * BOARD_HEIGHT + y)];
      r.slot = board->GetSlot(x, y);
      r.holder = r.slot != nullptr ? r.slot->slotForChip.Get() : nullptr;
      r.chip = r.holder != nullptr ? r.holder->GetChip() : nullptr;
      r.at = r.holder != nullptr ? r.holder->slot.Get() : nullptr;
      r.kind = r.chip != nullptr ? r.chip->chipType : ChipType::None;
    }
  }
  const auto inCopy = [&cells](int x, int y) { return x < cells.Width() && y < cells.Height(); };
  const PaddedFits padded(cells);
  ForEachPair([&](int ax, int ay, int bx, int by, bool horizontal) {
    if (!PairOpen(d, ax, ay, bx, by, horizontal)) return true;
    if (d.blocks[ax][ay] != IBlockType::None || d.blocks[bx][by] != IBlockType::None) return true;
    const CellRefs& a = refs[static_cast<std::size_t>(ax * BOARD_HEIGHT + ay)];
    const CellRefs& b = refs[static_cast<std::size_t>(bx * BOARD_HEIGHT + by)];
    if (a.slot == nullptr || b.slot == nullptr) return true;
    if (mixes.Mixes(a.kind, b.kind)) {
      moves.push_back(Move{ax, ay, 0, std::nullopt, bx, by});
      return true;
    }
    if (d.chips[ax][ay] == d.chips[bx][by]) return true;
    // The chips change places only when both holders hold one.
    const bool swaps = a.chip != nullptr && b.chip != nullptr;
    const auto trySwap = [&](Move& tried) {
      if (swaps) cells.SwapChips(ax, ay, bx, by);
      const struct {
        const CellRefs& cell;
        const Chip* chip;
        int x, y;
      } trial[2] = {{a, swaps ? b.chip : a.chip, ax, ay}, {b, swaps ? a.chip : b.chip, bx, by}};
      for (const auto& t : trial) {
        // As SlotForChip::MatchAnaliz, over the copy: the holder's chip at its slot's cell.
        if (t.chip == nullptr || t.cell.at == nullptr) continue;
        const MatchCell self = inCopy(t.x, t.y) ? ChipFields(cells.At(t.x, t.y)) : ChipMatchCell(t.chip);
        if (!MayMatch(cells, t.cell.at->x, t.cell.at->y, self)) continue;
        std::optional<Solution> s = AnalyseMatch(cells, t.cell.at->x, t.cell.at->y, self, cpuAI, true);
        if (!s) continue;
        if (!tried.solution || s->potential > tried.potencial) tried.solution = s;
        tried.potencial += s->potential;
      }
      if (swaps) cells.SwapChips(ax, ay, bx, by);
    };
    // Most trial swaps line up nothing at either cell, which a few fits of the copy tell before
    // any swap is made.
    if (swaps && !ArrivalMayMatch(cells, padded, a.at, ax, ay, bx, by) &&
        !ArrivalMayMatch(cells, padded, b.at, bx, by, ax, ay)) {
#ifndef NDEBUG
      // Debug and sanitizer builds make the swap beside it and prove it matches nothing.
      Move tried{ax, ay, 0, std::nullopt, bx, by};
      trySwap(tried);
      if (tried.solution || tried.potencial != 0) {
        engine::LogError("the move search passed over a swap that matches");
        std::abort();
      }
#endif
      return true;
    }
    Move move{ax, ay, 0, std::nullopt, bx, by};
    trySwap(move);
    if (move.solution && (move.potencial != 0 || (a.kind != ChipType::SimpleChip && b.kind != ChipType::SimpleChip))) {
      moves.push_back(move);
    }
    return true;
  });
#ifndef NDEBUG
  // Debug and sanitizer builds search again with every trial swap made on the board and its
  // chips asked afresh, and prove the copy's search gives the same moves in the same order.
  FlatMatchGrid again{LiveMatchGrid(*board)};
  std::vector<Move> onBoard;
  ForEachPair([&](int ax, int ay, int bx, int by, bool horizontal) {
    if (!PairOpen(d, ax, ay, bx, by, horizontal)) return true;
    if (d.blocks[ax][ay] != IBlockType::None || d.blocks[bx][by] != IBlockType::None) return true;
    Slot* sa = board->GetSlot(ax, ay);
    Slot* sb = board->GetSlot(bx, by);
    if (sa == nullptr || sb == nullptr) return true;
    const ChipType ta = KindAt(sa);
    const ChipType tb = KindAt(sb);
    Move move{ax, ay, 0, std::nullopt, bx, by};
    if (BombMixEffect::ContainsPair(ta, tb)) {
      onBoard.push_back(move);
      return true;
    }
    if (d.chips[ax][ay] == d.chips[bx][by]) return true;
    const SlotForChip* ha = sa->slotForChip.Get();
    const SlotForChip* hb = sb->slotForChip.Get();
    const bool swaps = ha != nullptr && hb != nullptr && ha->GetChip() != nullptr && hb->GetChip() != nullptr;
    AnalizSwap(move);
    if (swaps) again.SwapChips(ax, ay, bx, by);
    for (const SlotForChip* holder : {ha, hb}) {
      const Chip* c = holder != nullptr ? holder->GetChip() : nullptr;
      const Slot* at = holder != nullptr ? holder->slot.Get() : nullptr;
      if (c == nullptr || at == nullptr) continue;
      std::optional<Solution> s = AnalyseMatch(again, at->x, at->y, ChipMatchCell(c), cpuAI, true);
      if (!s) continue;
      if (!move.solution || s->potential > move.potencial) move.solution = s;
      move.potencial += s->potential;
    }
    if (swaps) again.SwapChips(ax, ay, bx, by);
    AnalizSwap(move);
    if (move.solution && (move.potencial != 0 || (ta != ChipType::SimpleChip && tb != ChipType::SimpleChip))) {
      onBoard.push_back(move);
    }
    return true;
  });
  if (!SameMoves(moves, onBoard)) {
    engine::LogError("the move search over its copy of the board and the one with trial swaps on the board disagree");
    std::abort();
  }
#endif
  return moves;
}

bool GameMain::IsCanMixMoves() const {
  const BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr) return false;
  if (!BombMixEffect::isInit) BombMixEffect::Initialize();
  const MapBoardData& d = *board->boardData;
  bool mix = false;
  ForEachPair([&](int ax, int ay, int bx, int by, bool horizontal) {
    if (!PairOpen(d, ax, ay, bx, by, horizontal)) return true;
    mix = BombMixEffect::ContainsPair(KindAt(board->GetSlot(ax, ay)), KindAt(board->GetSlot(bx, by)));
    return !mix;
  });
  return mix;
}

void GameMain::ShowHintLookAtMeEffect(int x, int y) {
  const BoardManager* board = BoardManager::main.Get();
  const Slot* s = board != nullptr ? board->GetSlot(x, y) : nullptr;
  if (Chip* c = s != nullptr ? s->GetChip() : nullptr) c->LookAtMe(eventCount);
}

void GameMain::ShowHintFlashingEffect(int x, int y) {
  const BoardManager* board = BoardManager::main.Get();
  const Slot* s = board != nullptr ? board->GetSlot(x, y) : nullptr;
  if (Chip* c = s != nullptr ? s->GetChip() : nullptr) c->Flashing(eventCount);
}

void GameMain::ShowHintCloseToYouEffect(int x, int y, engine::Vec3 direction) {
  const BoardManager* board = BoardManager::main.Get();
  const Slot* s = board != nullptr ? board->GetSlot(x, y) : nullptr;
  if (Chip* c = s != nullptr ? s->GetChip() : nullptr) c->CloseToYou(eventCount, direction);
}

void GameMain::ShowHint() {
  BoardManager* board = BoardManager::main.Get();
  if (!isPlaying || board == nullptr || board->boardData == nullptr || IsMovingNextMap || !MapData::main ||
      main.Get() == nullptr) {
    return;
  }
  const std::vector<Move> moves = FindMoves(false);
  const MapBoardData& d = *board->boardData;
  if (board->enabledTutorialOutlineEffect) {
    for (const Move& m : moves) {
      if (!m.solution) continue;
      const bool forward = m.fromX == d.tutorial1X && m.fromY == d.tutorial1Y && m.toX == d.tutorial2X && m.toY == d.tutorial2Y;
      const bool backward = m.fromX == d.tutorial2X && m.fromY == d.tutorial2Y && m.toX == d.tutorial1X && m.toY == d.tutorial1Y;
      if (forward || backward) bestMove = m;
    }
  }
  const auto lastWith = [&moves](auto&& pred) -> std::optional<Move> {
    std::optional<Move> found;
    for (const Move& m : moves) {
      if (m.solution && pred(*m.solution)) found = m;
    }
    return found;
  };
  if (!bestMove) bestMove = lastWith([](const Solution& s) { return s.itemBlock51Count > 0; });
  if (!bestMove) {
    bestMove = lastWith([](const Solution& s) {
      return s.itemBlock33Count > 0 || s.itemBlock41Count > 0 || s.boxCombinationCount > 0;
    });
  }
  if (!bestMove && !moves.empty()) {
    int best = HINT_POTENTIAL_FLOOR;
    std::size_t index = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const Move& m = moves[i];
      int score = 0;
      if (m.solution) {
        score = m.solution->potential;
      } else {
        const Chip* a = board->GetSlot(m.fromX, m.fromY) ? board->GetSlot(m.fromX, m.fromY)->GetChip() : nullptr;
        const Chip* b = board->GetSlot(m.toX, m.toY) ? board->GetSlot(m.toX, m.toY)->GetChip() : nullptr;
        score = (a != nullptr ? a->GetPotential() : 0) * (b != nullptr ? b->GetPotential() : 0);
        if (score == HINT_TOP_MIX_PRODUCT) score = HINT_TOP_MIX_SCORE;
      }
      if (score > best) {
        best = score;
        index = i;
      }
    }
    if (best > HINT_POTENTIAL_FLOOR) bestMove = moves[index];
  }
  if (!bestMove && !moves.empty()) {
    bestMove = moves[static_cast<std::size_t>(engine::Random::Engine().Range(0, static_cast<int>(moves.size())))];
  }
  if (!bestMove) return;

  const Move& hint = *bestMove;
  if (!hint.solution) {
    ShowHintLookAtMeEffect(hint.fromX, hint.fromY);
    ShowHintLookAtMeEffect(hint.toX, hint.toY);
    return;
  }
  const Solution& s = *hint.solution;
  if (s.h) {
    for (int x = s.x - s.negH; x <= s.x + s.posH; ++x) {
      if (x != s.x) ShowHintLookAtMeEffect(x, s.y);
    }
  }
  if (s.v) {
    for (int y = s.y - s.negV; y <= s.y + s.posV; ++y) {
      if (y != s.y) ShowHintLookAtMeEffect(s.x, y);
    }
  }
  for (std::size_t i = 0; i < s.boxCombinationPos.size(); ++i) {
    if (!s.boxCombinationPos[i]) continue;
    const int ox = findBoxCombinationOffsetX[i];
    const int oy = findBoxCombinationOffsetY[i];
    ShowHintLookAtMeEffect(s.x + ox, s.y);
    ShowHintLookAtMeEffect(s.x, s.y + oy);
    ShowHintLookAtMeEffect(s.x + ox, s.y + oy);
  }
  if (hint.fromX != s.x || hint.fromY != s.y) ShowHintLookAtMeEffect(hint.fromX, hint.fromY);
  if (hint.toX != s.x || hint.toY != s.y) ShowHintLookAtMeEffect(hint.toX, hint.toY);
}

engine::Routine GameMain::ShowingHintRoutine() {
  int hintOrder = 0;
  for (;;) {
    float idle = 0.0f;
    co_await Utils::WaitFor([this]() { return CanIWait(); }, HINT_POLL);
    while (idle < HINT_IDLE_TIME && CanIWait()) {
      idle += engine::Time::Delta();
      co_await engine::NextFrame{};
    }
    // Once per board event: no second hint until the board changes.
    if (idle >= HINT_IDLE_TIME && hintOrder < eventCount) {
      hintOrder = eventCount;
      ShowHint();
    }
  }
}

engine::Routine GameMain::Shuffle(bool f) {
  if (!isPlaying || !CanIShuffle()) co_return;
  co_await engine::Seconds{SHUFFLE_START_DELAY};
  if (!CanIShuffle() || !isPlaying) co_return;
  std::vector<Move> moves = FindMoves(false);
  if (!(moves.empty() || f) || rolling.Value() > 0 || IsCanMixMoves() || isGameResult || IsVerdictDue()) co_return;
  isPlaying = false;
  co_await ShowTextEffect(SpawnStringEffectType::TextEffectShuffle);

  BoardManager* board = BoardManager::main.Get();
  engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr;
  if (group == nullptr) {
    isPlaying = true;
    co_return;
  }
  std::vector<SlotForChip*> holders;
  group->CollectInChildren(holders);
  std::map<const Slot*, engine::Vec3> slotPositions;
  for (SlotForChip* h : holders) {
    if (const Slot* s = h->slot.Get()) slotPositions[s] = s->GetTransform().Position();
  }
  const engine::Vec3 centre = group->GetTransform().Position();
  // Chips off their slots would start falling back, and a falling chip matches nothing: no fall
  // starts while the board is shuffled.
  engine::BusyCounter::Token busy = animate.Hold();
  // Each simple chip travels between its slot and the middle of the board.
  const auto travel = [&](bool toCentre) -> engine::Routine {
    for (float t = 0.0f; t < 1.0f;) {
      t = std::min(1.0f, t + SHUFFLE_GATHER_SPEED * engine::Time::UnscaledDelta());
      for (const engine::Ref<Chip>& ref : ShuffledChips(holders)) {
        Chip* c = ref.Get();
        const auto at = slotPositions.find(c->GetSlot());
        if (at == slotPositions.end()) continue;
        c->GetTransform().SetPosition(toCentre ? engine::Vec3::Lerp(at->second, centre, t)
                                               : engine::Vec3::Lerp(centre, at->second, t));
      }
      co_await engine::NextFrame{};
    }
  };
  co_await travel(true);

  std::vector<Solution> standing = FindSolutions();
  for (int pass = 0; f || moves.empty() || !standing.empty(); ++pass) {
    if (pass == SHUFFLE_PASS_LIMIT) {
      ResultGameLose(GameFailResultReason::ShuffleLimit);
      co_return;
    }
    f = false;
    EventCounter();
    ReshufflePass(holders);
    moves = FindMoves(false);
    standing = FindSolutions();
  }
  co_await travel(false);
  busy.Release();
  isPlaying = true;
  ++shuffleOccurredCount;
}

engine::Routine GameMain::ShuffleBooster() {
  if (!isPlaying || !CanIShuffle()) co_return;
  co_await engine::Seconds{SHUFFLE_START_DELAY};
  if (!CanIShuffle() || !isPlaying) co_return;
  std::vector<Move> moves = FindMoves(false);
  if (rolling.Value() > 0 || isGameResult) co_return;
  BoardManager* board = BoardManager::main.Get();
  engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr;
  if (group == nullptr) co_return;
  isPlaying = false;
  std::vector<SlotForChip*> holders;
  group->CollectInChildren(holders);
  std::map<const Slot*, engine::Vec3> slotPositions;
  for (SlotForChip* h : holders) {
    if (const Slot* s = h->slot.Get()) slotPositions[s] = s->GetTransform().Position();
  }

  std::vector<Solution> standing = FindSolutions();
  // Always one pass; at the limit the board stays as the last pass left it and play goes on,
  // since the player chose to shuffle and the level is not lost by it.
  for (int pass = 0; (pass == 0 || moves.empty() || !standing.empty()) && pass < SHUFFLE_PASS_LIMIT; ++pass) {
    EventCounter();
    ReshufflePass(holders);
    moves = FindMoves(false);
    standing = FindSolutions();
  }
  co_await engine::NextFrame{};

  engine::BusyCounter::Token busy = animate.Hold();
  std::map<const Chip*, engine::Vec3> start;
  std::map<const Chip*, engine::Vec3> current;
  for (const engine::Ref<Chip>& ref : ShuffledChips(holders)) {
    const Chip* c = ref.Get();
    start[c] = c->GetTransform().Position();
    current[c] = start[c];
  }
  const engine::Vec3 centre = group->GetTransform().Position();
  for (float t = 0.0f; t < 1.0f;) {
    t = std::min(1.0f, t + BOOSTER_ARC_SPEED * engine::Time::UnscaledDelta());
    for (const engine::Ref<Chip>& ref : ShuffledChips(holders)) {
      Chip* c = ref.Get();
      const auto s = start.find(c);
      if (s == start.end()) continue;
      const engine::Vec3 mid = (s->second + centre) * 0.5f;
      const engine::Vec3 arc = mid + (s->second.y >= 0.0f ? engine::Vec3{-1, 0, 0} : engine::Vec3{1, 0, 0});
      const engine::Vec3 at = arc + Slerp(s->second - arc, centre - arc, t);
      c->GetTransform().SetPosition(at);
      current[c] = at;
    }
    co_await engine::NextFrame{};
  }
  for (float t = 0.0f; t < 1.0f;) {
    t = std::min(1.0f, t + BOOSTER_BACK_SPEED * engine::Time::UnscaledDelta());
    for (const engine::Ref<Chip>& ref : ShuffledChips(holders)) {
      Chip* c = ref.Get();
      const auto from = current.find(c);
      const auto to = slotPositions.find(c->GetSlot());
      if (from == current.end() || to == slotPositions.end()) continue;
      c->GetTransform().SetPosition(engine::Vec3::Lerp(from->second, to->second, t));
    }
    co_await engine::NextFrame{};
  }
  busy.Release();
  isPlaying = true;
  SetBestMovesNull();
}

}  // namespace game
