/*
 * Wears a dig cell down layer by layer and, when the last one breaks, releases what the cell's
 * kind holds: a piece flown to a goal, extra moves or a bomb burst. BlockCrush counts the layers
 * and starts ReleaseRoutine once; that routine picks the release by ranges of the block type's
 * number and then calls the common removal. The bursts work through the board manager's SlotCrush,
 * with coordinates taken from the dig's own slot.
 */
#include "pieces/blocks/Dig.h"

#include <cstdlib>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/model/MapData.h"
#include "data/util/PoolManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Random.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "pieces/common/SpawnStringGamePlaying.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr int SUCCESS_BUY_MOVE = static_cast<int>(SpawnStringEffectType::SuccessBuyMove);

// Both ends belong to the range. The callers pass plain numbers, so renumbering IBlockType would
// change which release a cell gets.
bool InKinds(IBlockType kind, int first, int last) {
  const int t = static_cast<int>(kind);
  return t >= first && t <= last;
}

// Accepts null, so the bursts can pass a spawn result straight in.
void PlaceEffect(engine::Entity* effect, engine::Vec3 at, float lifetime) {
  if (!effect) return;
  effect->GetTransform().SetPosition(at);
  ReturnToOwnPool(*effect, lifetime);
}

void CrushCell(int x, int y, ScoreType score, bool includeChip, int fromCrushId, Side dir, bool paint) {
  if (BoardManager* bm = BoardManager::main.Get()) {
    bm->SlotCrush(x, y, false, score, includeChip, 0, fromCrushId, dir, paint, -1, false);
  }
}

}  // namespace

void Dig::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  MatchAnalysisChanges::Bump();
  eventCountBorn = CurrentEventCount();
  changeAnimator = GetComponent<engine::Animator>();
}

void Dig::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
  if (!AcceptHitOncePerEvent(eventCountBorn)) return;
  level -= 1;
  PlayCrushSound(blockType);
  if (engine::Animator* a = changeAnimator.Get()) {
    // The top layers of the deeper cells have no level-down clip of their own: they skip to it.
    const bool skip = a->IsInState("Obstacle_D_normal_lv3_Candy") || a->IsInState("Obstacle_D_normal_lv2_Candy") ||
                      a->IsInState("Obstacle_D_normal_lv3") || a->IsInState("Obstacle_D_normal_lv2");
    a->SetTrigger(skip ? "SetSkip" : "SetLevelDown");
    a->SetTrigger("SetLevelDownComplete");
  }
  // destroying makes the release start once, even if more hits arrive while the object waits for
  // its removal.
  if (level == 0 && !destroying) {
    destroying = true;
    StartRoutine(ReleaseRoutine());
  }
}

void Dig::PlayCrushSound(IBlockType kind) const {
  auto& play = PlayHooks::Get().playCap;
  if (!play) return;
  // BlockCrush lowers level before calling this, so the first hit on a three-layer cell arrives
  // here as 2 and the last hit as 0. Other values are silent.
  switch (level) {
    case 0:
      play(SFXIndex::DigLastBlock);
      break;
    case 1:
      play(SFXIndex::DigBlock);
      break;
    case 2:
      play(kind == IBlockType::Digging_HP3_Bomb2 ? SFXIndex::Dig5Move : SFXIndex::DigBlock);
      break;
    default:
      break;
  }
}

void Dig::SlotClushDig(int x, int y, int fromCrushId, bool doPaintJelly) {
  if (x < 0 || x >= MapData::MaxWidth || y < 0 || y >= MapData::MaxHeight) return;
  CrushCell(x, y, ScoreType::ChipCrushByItemBlock, true, fromCrushId, FindRollingDirection(x, y), doPaintJelly);
}

// Positive dy means Top, so rows count upward. For example, (3, 1) gives Right, (1, -2) gives
// Bottom, and (2, -2) gives Right or Bottom. With both offsets zero the draw still happens, but
// either outcome is Null.
Side Dig::FindRollingDirection(int dx, int dy) {
  const Side horizontal = dx > 0 ? Side::Right : dx < 0 ? Side::Left : Side::Null;
  const Side vertical = dy > 0 ? Side::Top : dy < 0 ? Side::Bottom : Side::Null;
  if (std::abs(dx) > std::abs(dy)) return horizontal;
  if (std::abs(dx) < std::abs(dy)) return vertical;
  return engine::Random::Engine().Range(0, 2) == 0 ? horizontal : vertical;
}

// Kinds outside the listed ranges release nothing and go straight to the removal.
engine::Routine Dig::ReleaseRoutine() {
  if (InKinds(blockType, 24, 26)) {
    co_await FlyCollectPiece(CollectBlockType::DiggingCandy,
                             static_cast<int>(SpawnStringGamePlayingType::EffectDiggingCollect));
  } else if (InKinds(blockType, 42, 50)) {
    // Each treasure grade covers three consecutive kinds: 42 to 44 give 0, 45 to 47 give 1, and 48
    // to 50 give 2. Kind 46, for instance, becomes (46 - 42) / 3 = 1 and flies to the G2 goal. The
    // grade is also added to the G1 effect type below, so those effect types must stay
    // consecutive.
    const int grade = (static_cast<int>(blockType) - 42) / 3;
    static constexpr CollectBlockType GOALS[3] = {CollectBlockType::DiggingTreasure_G1,
                                                  CollectBlockType::DiggingTreasure_G2,
                                                  CollectBlockType::DiggingTreasure_G3};
    co_await FlyCollectPiece(GOALS[grade],
                             static_cast<int>(SpawnStringGamePlayingType::EffectDiggingCollectTreasureG1) + grade);
  } else if (InKinds(blockType, 27, 29)) {
    BurstBomb1();
  } else if (InKinds(blockType, 30, 32)) {
    if (auto& thrower = LevelLink::Get().throwPurchasedItemEffectForDigging) {
      thrower(SUCCESS_BUY_MOVE, EXTRA_MOVES, GetTransform().Position(), false);
    }
    if (GameMain* gm = GameMain::main.Get()) gm->IsGettingItem = true;
  } else if (InKinds(blockType, 33, 35)) {
    BurstBomb3();
  }
  // Reached after every release. For a collect or treasure piece the call comes once the piece has
  // waited RELEASE_WAIT and been thrown; if no piece could be spawned, it comes at once.
  CommonRemove(REMOVE_DELAY);
}

engine::Routine Dig::FlyCollectPiece(CollectBlockType goal, int pieceKind) {
  engine::Entity* piece = SpawnStringGamePlaying::GetSpawnObject(static_cast<SpawnStringGamePlayingType>(pieceKind));
  if (!piece) co_return;
  const engine::Ref<engine::Entity> pieceRef(piece);
  piece->GetTransform().SetPosition(GetTransform().Position());
  piece->GetTransform().SetLocalScale({1, 1, 1});
  co_await engine::Seconds{RELEASE_WAIT};
  // The piece may have gone during the wait, so the raw pointer is fetched again from the Ref.
  piece = pieceRef.Get();
  if (!piece) co_return;
  if (engine::Entity* trail = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::BringDownEffectTrail)) {
    trail->GetTransform().SetParent(&piece->GetTransform(), false);
    trail->GetTransform().SetLocalPosition({0, 0, 0});
    const auto& where = PlayHooks::Get().collectIconPosition;
    const engine::Vec3 goalAt = where ? where(goal) : engine::Vec3{};
    // The trail goes back to its pool after the computed flight time from here to the goal icon,
    // so it lasts about as long as the throw. Without an icon hook the time is worked out to a
    // default position.
    ReturnToOwnPool(*trail, GameMain::CalculateThrowingTime(trail->GetTransform().Position(), goalAt));
  }
  GameMain* gm = GameMain::main.Get();
  // With no game to throw it, the piece is returned here, or it would stay on the board.
  if (!gm) {
    ReturnToOwnPool(*piece);
    co_return;
  }
  gm->PrevThrowCollectItem(goal);
  gm->ThrowCollectItem(piece, goal, 0, &PoolManager::PoolGamePlaying());
}

// Hits 13 cells: the 3x3 square around the dig and one more cell two steps out on each side. From
// (4, 4) these are columns 3 to 5 by rows 3 to 5, then (6, 4), (2, 4), (4, 6) and (4, 2).
// SlotClushDig drops those outside the largest board.
void Dig::BurstBomb1() {
  Slot* s = slot.Get();
  if (!s) return;
  const engine::Vec3 at = GetTransform().Position();
  PlaceEffect(SpawnStringEffect::GetSpawnEffectObjectSimpleBombCrush(0), at, 1.0f);
  PlaceEffect(SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixRemove(0), at, 1.0f);
  const int x = s->x;
  const int y = s->y;
  const bool paint = s->IsPaintedJelly;
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) SlotClushDig(x + i, y + j, 0, paint);
  }
  SlotClushDig(x + 2, y, 0, paint);
  SlotClushDig(x - 2, y, 0, paint);
  SlotClushDig(x, y + 2, 0, paint);
  SlotClushDig(x, y - 2, 0, paint);
  // The dig's own cell gets a second crush under the bomb's score type, this time without its
  // chip.
  CrushCell(x, y, ScoreType::CrushItem3x3, false, -1, Side::Null, false);
}

// Clears the dig's column from the inside out, one cell above and one below per step.
void Dig::BurstBomb3() {
  Slot* s = slot.Get();
  BoardManager* bm = BoardManager::main.Get();
  if (!s || !bm) return;
  PlaceEffect(SpawnStringEffect::GetSpawnEffectObjectVBombCrush(0), GetTransform().Position(), 1.2f);
  const int x = s->x;
  const int y = s->y;
  const bool paint = s->IsPaintedJelly;
  const int h = bm->boardData ? bm->boardData->height : MapData::MaxHeight;
  // No row is farther than h - 1 away, so k reaches both ends from any y. With h = 9 and y = 2,
  // the upward half hits rows 3 to 8 and the downward half rows 1 and 0; the range tests skip the
  // rest.
  for (int k = 1; k < h; ++k) {
    if (y + k >= 0 && y + k < h) CrushCell(x, y + k, ScoreType::ChipCrushByItemBlock, true, 0, Side::Top, paint);
    if (y - k >= 0 && y - k < h) CrushCell(x, y - k, ScoreType::ChipCrushByItemBlock, true, 0, Side::Bottom, paint);
  }
  CrushCell(x, y, ScoreType::CrushItem4x1, false, -1, Side::Null, false);
}

}  // namespace game
