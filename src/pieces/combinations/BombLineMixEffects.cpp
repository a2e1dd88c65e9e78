/*
 * Runs the area, band and cross crushes of bomb and line-bomb pairs. StartMixEffect starts a
 * routine that waits for the holder, takes a snapshot of the piece's cell through StartRunning,
 * plays effect and sound, and then sends its hits through HitCell. The snapshot serves the whole
 * run, so coordinates and jelly paint stay those of the start. The piece's own cell is crushed
 * last, after which the area and band pieces leave through Finish and the cross piece through
 * ReturnToBlocks.
 */
#include "pieces/combinations/BombLineMixEffects.h"

#include <cstdlib>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/MapBoardData.h"
#include "engine/time/Random.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float BAND_START = 0.3f;
constexpr float BAND_STEP = 0.05f;
constexpr float LINE_START = 0.15f;
constexpr float LINE_STEP = 0.04f;
constexpr float LINE_END = 0.12f;

// Without a board the size is 0, so the sweep loops end without a hit.
int BoardWidth() {
  const BoardManager* b = BoardManager::main.Get();
  return b != nullptr && b->boardData != nullptr ? b->boardData->width : 0;
}
int BoardHeight() {
  const BoardManager* b = BoardManager::main.Get();
  return b != nullptr && b->boardData != nullptr ? b->boardData->height : 0;
}

}  // namespace

Side SimpleSimpleMixEffect::FindRollingDirection(int x, int y) {
  const Side xSide = x > 0 ? Side::Right : (x < 0 ? Side::Left : Side::Null);
  const Side ySide = y > 0 ? Side::Top : (y < 0 ? Side::Bottom : Side::Null);
  const int ax = std::abs(x);
  const int ay = std::abs(y);
  // Offset (2, 1) gives Right and (-1, -2) gives Bottom, while (1, -1) gives Right or Bottom by
  // chance. At (0, 0) both candidates are Null, so the draw makes no difference.
  if (ax == ay) return engine::Random::Engine().Range(0, 2) == 0 ? xSide : ySide;
  return ax > ay ? xSide : ySide;
}

void SimpleSimpleMixEffect::StartMixEffect() { StartRoutine(MixEffect()); }

engine::Routine SimpleSimpleMixEffect::MixEffect() {
  co_await WaitForHolder();
  const Cell cell = StartRunning();
  sx = cell.x;
  sy = cell.y;
  ShowCrushEffect(SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::BombBombMixCrush),
                  GetTransform().Position(), 1.2f);
  PlayCapSound(SFXIndex::SimpleSimpleBombMix);
  // All 25 offsets are hit without a wait between them, and HitCell drops those off the board: in
  // a corner 9 cells remain. A destroy routine started on the piece by the centre hit would wait
  // on destroingLock until Finish.
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) HitCell(sx + dx, sy + dy, FindRollingDirection(dx, dy), cell.isPaintJelly, subId);
  }
  co_await engine::Seconds{1.0f};
  Finish(cell, ScoreType::MixItem3x3to3x3);
}

// The band pieces: the line bomb's line, three cells thick, swept outward from the piece.
engine::Routine BombMixEffect::SweepBand(bool vertical) {
  co_await WaitForHolder();
  const Cell cell = StartRunning();
  if (id != -1) {
    engine::Entity* e = vertical ? SpawnStringEffect::GetSpawnEffectObjectVBombBombMixCrush(id)
                                 : SpawnStringEffect::GetSpawnEffectObjectHBombBombMixCrush(id);
    ShowCrushEffect(e, GetTransform().Position(), 1.6f);
  }
  PlayCapSound(SFXIndex::HVBombSimpleBombMix);
  co_await engine::Seconds{BAND_START};
  // Along the sweep a, across it b; the cell at (a, b) in board terms.
  const int along = vertical ? BoardHeight() : BoardWidth();
  const int across = vertical ? BoardWidth() : BoardHeight();
  // At column 3, row 5 the horizontal band has a0 = 3 and b0 = 5, the vertical one a0 = 5 and b0 =
  // 3.
  const int a0 = vertical ? cell.y : cell.x;
  const int b0 = vertical ? cell.x : cell.y;
  const Side forward = vertical ? Side::Top : Side::Left;
  const Side backward = vertical ? Side::Bottom : Side::Right;
  // The horizontal band starts to the left, the vertical one upward.
  const int firstSign = vertical ? 1 : -1;
  auto hit = [&](int a, int b, Side side) {
    if (vertical) {
      HitCell(b, a, side, cell.isPaintJelly, subId);
    } else {
      HitCell(a, b, side, cell.isPaintJelly, subId);
    }
  };
  for (int i = 0; i < along; ++i) {
    for (int b = b0 - 1; b <= b0 + 1; ++b) {
      // The piece's own cell is left to Finish. This check trims the band's thickness at the
      // board's edge, while HitCell drops the cells past the ends of the sweep.
      if (b < 0 || b >= across || (i == 0 && b == b0)) continue;
      hit(a0 + firstSign * i, b, forward);
      // At i = 0 both directions name the same cell, so the backward hits start at 1 to avoid
      // hitting it twice.
      if (i > 0) hit(a0 - firstSign * i, b, backward);
    }
    // This pause comes at each step, even once both fronts are off the board: 9 columns take 9 ×
    // 0.05 = 0.45 seconds.
    co_await engine::Seconds{BAND_STEP};
  }
  Finish(cell, ScoreType::MixItem4x1to3x3);
}

engine::Routine BombMixEffect::SweepLine(int x, int y, bool vertical, bool isPaintJelly) {
  const int length = vertical ? BoardHeight() : BoardWidth();
  // Starts at 1 because the caller crushes the centre itself, and runs to length - 1, enough to
  // reach the far edge from any cell.
  for (int i = 1; i < length; ++i) {
    const bool first = vertical ? HitCell(x, y + i, Side::Top, isPaintJelly, subId)
                                : HitCell(x - i, y, Side::Left, isPaintJelly, subId);
    const bool second = vertical ? HitCell(x, y - i, Side::Bottom, isPaintJelly, subId)
                                 : HitCell(x + i, y, Side::Right, isPaintJelly, subId);
    // Steps with both fronts off the board cost no time. From x = 2 on a board 9 wide, the left
    // front ends at i = 2 and the right one at i = 6, so there are six pauses and steps 7 and 8
    // pass at once.
    if (first || second) co_await engine::Seconds{LINE_STEP};
  }
}

void SimpleHBombMixEffect::StartMixEffect() { StartRoutine(SweepBand(false)); }

void SimpleVBombMixEffect::StartMixEffect() { StartRoutine(SweepBand(true)); }

void HVBombMixEffect::StartMixEffect() { StartRoutine(MixEffect()); }

engine::Routine HVBombMixEffect::MixEffect() {
  co_await WaitForHolder();
  const Cell cell = StartRunning();
  sx = cell.x;
  sy = cell.y;
  if (id != -1) {
    ShowCrushEffect(SpawnStringEffect::GetSpawnEffectObjectHVBombMixCrush(id), GetTransform().Position(), 1.5f);
  }
  PlayCapSound(SFXIndex::HVBombMix);
  ownLockSlot_ = GetSlot();
  if (Slot* s = ownLockSlot_.Get()) s->PauseGravity(0);
  // Out of its holder, so the sweeps never reach the piece itself.
  ParentRemove();
  co_await engine::Seconds{LINE_START};
  // Cleared before either sweep starts, so a true left from an earlier use of this pooled piece
  // cannot end the wait below early.
  isCompleteHLine = false;
  isCompleteVLine = false;
  StartRoutine(RemoveHLine(sx, sy, cell.isPaintJelly));
  StartRoutine(RemoveVLine(sx, sy, cell.isPaintJelly));
  while (!isCompleteHLine || !isCompleteVLine) co_await engine::NextFrame{};
  co_await engine::Seconds{LINE_END};
  IsMatching(false);
  // The piece left its holder before the sweeps, so its cell is crushed by the saved coordinates,
  // and gravity there resumes only afterwards.
  CrushOwnCell(sx, sy, ScoreType::MixItem4x1to4x1);
  if (Slot* s = ownLockSlot_.Get()) s->ResumeGravity();
  ownLockSlot_.Reset();
  // The cells of the combination are this piece's own: the moved chip's resumes by itself, and
  // the piece's cell is the lock just released.
  lockGravitySlot.Reset();
  ReturnToBlocks();
}

engine::Routine HVBombMixEffect::RemoveHLine(int x, int y, bool isPaintJelly) {
  isCompleteHLine = false;
  // The flag is set only after the whole sweep has been awaited; MixEffect needs both flags, so
  // the longer of the two lines decides when it goes on.
  co_await SweepLine(x, y, false, isPaintJelly);
  isCompleteHLine = true;
}

engine::Routine HVBombMixEffect::RemoveVLine(int x, int y, bool isPaintJelly) {
  isCompleteVLine = false;
  co_await SweepLine(x, y, true, isPaintJelly);
  isCompleteVLine = true;
}

}  // namespace game
