/*
 * Sends a circular crush over the board from the piece's cell, either after the long build-up of a
 * double rainbow swap or almost at once with a camera shake for the booster. Both routines wait
 * for a holder, call BeginWave, await Wave and finish with EndWave. That order matters: BeginWave
 * stores the centre that Wave reads from sx and sy and sets the drop lock that EndWave clears.
 */
#include "pieces/combinations/RainbowRainbowMixEffect.h"

#include <set>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "engine/render/Camera.h"
#include "engine/tween/Targets.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float BUILD_UP = 2.5f;
constexpr float WAVE_START = 0.12f;
constexpr float RING_STEP = 0.1f;

}  // namespace

BombMixEffect::Cell RainbowRainbowMixEffect::BeginWave() {
  const Cell cell = StartRunning();
  if (GameMain* gm = GameMain::main.Get()) gm->isLockDrop = true;
  sx = cell.x;
  sy = cell.y;
  return cell;
}

void RainbowRainbowMixEffect::StartMixEffect() { StartRoutine(MixEffect()); }

engine::Routine RainbowRainbowMixEffect::MixEffect() {
  if (engine::Entity* make = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowRainbowMixMake)) {
    make->GetTransform().SetPosition(GetTransform().Position() + engine::Vec3{-1, 21, 0});
    make->GetTransform().SetLocalScale(baseScale);
    // Its 3.45 s run from the spawn, before the wait for a holder, while the build-up is timed
    // from after that wait.
    ReturnToOwnPool(*make, 3.45f);
  }
  co_await WaitForHolder();
  const Cell cell = BeginWave();
  LevelLink::PlaySound(SFXIndex::RainbowRainbowBombMix);
  co_await engine::Seconds{BUILD_UP};
  if (engine::Entity* remove = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::RainbowRainbowMixRemove)) {
    remove->GetTransform().SetPosition(GetTransform().Position());
    remove->GetTransform().SetLocalScale(baseScale);
    ReturnToOwnPool(*remove, 1.9f);
  }
  co_await engine::Seconds{WAVE_START};
  co_await Wave(cell.isPaintJelly, WaveKind::Mix);
  // No finish crush: the piece's own cell was hit in the first ring.
  EndWave();
}

engine::Routine RainbowRainbowMixEffect::BoosterKingCandyEffect() {
  co_await WaitForHolder();
  const Cell cell = BeginWave();
  if (engine::Camera* camera = engine::Camera::Main()) {
    engine::tw::Shake(camera->GetTransform(), 1.3f, 20.0f, 10, 90);
  }
  co_await engine::Seconds{WAVE_START};
  co_await Wave(cell.isPaintJelly, WaveKind::Booster);
  EndWave();
}

void RainbowRainbowMixEffect::EndWave() {
  IsMatching(false);
  if (GameMain* gm = GameMain::main.Get()) gm->isLockDrop = false;
  destroingLock = false;
  StartRoutine(DestroyChipFunction(false));
}

// Each pass scans the whole disc of radius r, and the set of cells already hit reduces it to the
// new ring. The set compares slot addresses only and never reads through them.
engine::Routine RainbowRainbowMixEffect::Wave(bool isPaintJelly, WaveKind /*kind*/) {
  std::set<const Slot*> hit;
  for (int r = 1; r <= MAX_RING; ++r) {
    bool any = false;
    for (int x = sx - r; x <= sx + r; ++x) {
      for (int y = sy - r; y <= sy + r; ++y) {
        // Radius 1 covers the centre and its four neighbours. Radius 2 adds eight cells, among
        // them the diagonal (1, 1), since 1 + 1 is at most 4; (2, 1) gives 5 and waits for radius
        // 3.
        if ((sx - x) * (sx - x) + (sy - y) * (sy - y) > r * r) continue;
        BoardManager* board = BoardManager::main.Get();
        if (board == nullptr || !Inside(x, y)) continue;
        const Slot* s = board->GetSlot(x, y);
        if (s == nullptr || !hit.insert(s).second) continue;
        any = true;
        board->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id, Side::Null, isPaintJelly, -1,
                         false);
      }
    }
    // Only a ring that hit something new takes time, so radii past the board's edge add no delay
    // at the end.
    if (any) co_await engine::Seconds{RING_STEP};
  }
}

}  // namespace game
